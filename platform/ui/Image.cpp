#include "Image.h"

#include "Bundle.h"
#include "FileLocations.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImageReader>

#include <cstdio>
#include <cstring>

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

// A rendition on disk: this header, then the image's pixels.
struct RenditionHeader
{
    char magic[4];
    qint32 width;
    qint32 height;
    qint32 format;
    double ratio;
};
constexpr char renditionMagic[4] = {'T', 'R', 'R', '1'};

// Named for the picture's bytes and the key, so that a changed picture is drawn again.
QString renditionFile(const QString &path, const QString &key)
{
    QFile picture(path);
    if (!picture.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(picture.readAll());
    hash.addData(key.toUtf8());
    return FileLocations::cachesDirectory() + QStringLiteral("/Renditions/")
        + QString::fromLatin1(hash.result().toHex());
}

bool keptFormat(int format)
{
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32;
}

// Null unless the file holds a whole rendition.
QPixmap readRendition(const QString &file)
{
    QFile in(file);
    RenditionHeader header;
    if (!in.open(QIODevice::ReadOnly)
        || in.read(reinterpret_cast<char *>(&header), sizeof header) != qint64(sizeof header)
        || std::memcmp(header.magic, renditionMagic, sizeof renditionMagic) != 0 || !keptFormat(header.format)
        || header.width <= 0 || header.height <= 0 || header.width > 4096 || header.height > 4096
        || !(header.ratio > 0))
        return {};
    QImage image(header.width, header.height, QImage::Format(header.format));
    const qint64 bytes = image.sizeInBytes();
    if (in.size() != qint64(sizeof header) + bytes || in.read(reinterpret_cast<char *>(image.bits()), bytes) != bytes)
        return {};
    image.setDevicePixelRatio(header.ratio);
    return QPixmap::fromImage(std::move(image));
}

// Written beside the file and renamed over it, so that a reader finds a whole file or
// none. Not synced: a rendition lost with the machine is drawn again.
void writeRendition(const QString &file, const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage();
    if (!keptFormat(image.format()))
        return;
    RenditionHeader header;
    std::memcpy(header.magic, renditionMagic, sizeof renditionMagic);
    header.width = image.width();
    header.height = image.height();
    header.format = image.format();
    header.ratio = image.devicePixelRatio();
    QDir().mkpath(file.section(QLatin1Char('/'), 0, -2));
    const QString part = file + QStringLiteral(".part");
    QFile out(part);
    bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && out.write(reinterpret_cast<const char *>(&header), sizeof header) == qint64(sizeof header)
        && out.write(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()) == image.sizeInBytes();
    out.close();
    written = written && std::rename(QFile::encodeName(part).constData(), QFile::encodeName(file).constData()) == 0;
    if (!written)
        QFile::remove(part);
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
    const QString file = renditionFile(path, key);
    QPixmap pixmap = file.isEmpty() ? QPixmap() : readRendition(file);
    if (pixmap.isNull()) {
        static QImage buffer;
        // Read into as the reader leaves an image, so that it is reused.
        if (buffer.format() == QImage::Format_ARGB32_Premultiplied)
            buffer.reinterpretAsFormat(QImage::Format_ARGB32);
        if (!read(path, &buffer))
            return {};
        buffer.setDevicePixelRatio(scale);
        pixmap = draw(buffer);
        if (!file.isEmpty() && !pixmap.isNull())
            writeRendition(file, pixmap);
    }
    cache().insert(cacheKey, pixmap);
    return pixmap;
}

void Image::clearCache()
{
    cache().clear();
}
