#include "Image.h"

#include "Bundle.h"

#include <QHash>
#include <QImageReader>

namespace {
QHash<QString, QPixmap> &cache()
{
    static QHash<QString, QPixmap> images;
    return images;
}

struct Variant
{
    const char *suffix;
    qreal scale;
};
constexpr Variant variants[] = {{"", 1.0}, {"@2x", 2.0}, {"@3x", 3.0}};

// The bundle file of the name, with the scale its suffix gives; empty when none.
QString pathOf(const QString &name, qreal *scale)
{
    QString base = name;
    if (base.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        base.chop(4);
    if (!Bundle::isSafeName(base))
        return {};
    for (const Variant &variant : variants) {
        const QString path = Bundle::pathForResource(base + QLatin1String(variant.suffix), QStringLiteral("png"));
        if (!path.isEmpty()) {
            *scale = variant.scale;
            return path;
        }
    }
    return {};
}

// The bundle's images are PNG files, read by the built-in reader: a reader left to guess
// the format loads every image plugin to ask it first. The pixels end premultiplied, as
// a pixmap keeps them, converted in place rather than copied. An image of the size and
// format of the file is read into without a new buffer.
bool read(const QString &path, QImage *image)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    if (!reader.read(image))
        return false;
    if (image->format() == QImage::Format_ARGB32)
        image->convertTo(QImage::Format_ARGB32_Premultiplied);
    return true;
}
} // namespace

QPixmap Image::named(const QString &name)
{
    qreal scale = 1;
    const QString path = pathOf(name, &scale);
    if (path.isEmpty())
        return {};
    auto found = cache().constFind(path);
    if (found != cache().constEnd())
        return *found;
    QImage image;
    if (!read(path, &image))
        return {};
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(scale);
    cache().insert(path, pixmap);
    return pixmap;
}

QPixmap Image::rendition(const QString &name, const QString &key,
                         const std::function<QPixmap(const QImage &picture)> &draw)
{
    qreal scale = 1;
    const QString path = pathOf(name, &scale);
    if (path.isEmpty())
        return {};
    const QString cacheKey = path + QLatin1Char('#') + key;
    auto found = cache().constFind(cacheKey);
    if (found != cache().constEnd())
        return *found;
    static QImage buffer;
    // Read into as the reader leaves an image, so that it is reused.
    if (buffer.format() == QImage::Format_ARGB32_Premultiplied)
        buffer.reinterpretAsFormat(QImage::Format_ARGB32);
    if (!read(path, &buffer))
        return {};
    buffer.setDevicePixelRatio(scale);
    const QPixmap pixmap = draw(buffer);
    cache().insert(cacheKey, pixmap);
    return pixmap;
}

void Image::clearCache()
{
    cache().clear();
}
