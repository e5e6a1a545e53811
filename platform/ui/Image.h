#pragma once

#include <QPixmap>
#include <QString>

// Images of the bundle, found by name as the phone does: "name" finds name.png, or
// name@2x.png / name@3x.png drawn at their size in points. A name from data is only
// ever a name inside the bundle; a missing image is a null pixmap.
class Image
{
public:
    static QPixmap named(const QString &name);
    static void clearCache();
};
