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
    // What `draw` makes of the image of that name, made once for each name and key and
    // kept on disk for the next start too (as long as the picture's bytes stay the same).
    // The picture it is given is read into a buffer that the next picture reuses, so that
    // many small renditions of large pictures keep no full-size copy.
    static QPixmap rendition(const QString &name, const QString &key,
                             const std::function<QImage(const QImage &picture)> &draw);
    struct Drawing
    {
        QString name;
        QString key;
        std::function<QImage(const QImage &picture)> draw;
    };
    // Several renditions at once, for a screen that shows many pictures: those neither in
    // memory nor on disk are drawn side by side, `draw` running on workers too.
    static QList<QPixmap> renditions(const QList<Drawing> &drawings);
    static void clearCache();
};
