#include "Image.h"

#include "Bundle.h"

#include <QHash>

namespace {
QHash<QString, QPixmap> &cache()
{
    static QHash<QString, QPixmap> images;
    return images;
}
} // namespace

QPixmap Image::named(const QString &name)
{
    QString base = name;
    if (base.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        base.chop(4);
    if (!Bundle::isSafeName(base))
        return {};
    struct Variant
    {
        const char *suffix;
        qreal scale;
    };
    static const Variant variants[] = {{"", 1.0}, {"@2x", 2.0}, {"@3x", 3.0}};
    for (const Variant &variant : variants) {
        const QString path =
            Bundle::pathForResource(base + QLatin1String(variant.suffix), QStringLiteral("png"));
        if (path.isEmpty())
            continue;
        auto found = cache().constFind(path);
        if (found != cache().constEnd())
            return *found;
        QPixmap pixmap(path);
        if (pixmap.isNull())
            continue;
        pixmap.setDevicePixelRatio(variant.scale);
        cache().insert(path, pixmap);
        return pixmap;
    }
    return {};
}

void Image::clearCache()
{
    cache().clear();
}
