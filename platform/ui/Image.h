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
    // The renditions of a screen's pictures, asked for together: those neither in memory
    // nor on disk are drawn side by side, `draw` running on workers too.
    static QList<QPixmap> renditions(const QList<Drawing> &drawings);
    static void clearCache();
};
