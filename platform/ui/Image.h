#pragma once

#include <QList>
#include <QPixmap>
#include <QString>

#include <functional>

class QImage;

// Images of the bundle, found by name as the phone does: "name" finds name.png, or
// name@2x.png / name@3x.png drawn at their size in points. A name from data is only
// ever a name inside the bundle; a missing image is a null pixmap.
class Image
{
public:
    static QPixmap named(const QString &name);
    // A rendition: what `draw` makes of the image of that name, made once for each name
    // and key and kept on disk for the next start too (as long as the picture's bytes stay
    // the same). The picture it is given is read into a buffer that the thread's next
    // picture reuses, so that many small renditions of large pictures keep no full-size copy.
    struct Drawing
    {
        QString name;
        QString key;
        std::function<QImage(const QImage &picture)> draw;
    };
    // The rendition now: from memory, from a drawing begun ahead (drawn here if no worker
    // has started it yet), from disk, or drawn here.
    static QPixmap rendition(const Drawing &drawing);
    // The pictures a screen shows beside the one painting now, to be taken up by
    // `rendition` later: those kept on disk are read now, those still to draw are begun
    // on the workers. Their `draw` runs while the caller goes on, so it holds what it
    // needs by value.
    static void drawAhead(const QList<Drawing> &drawings);
    static void clearCache();
};
