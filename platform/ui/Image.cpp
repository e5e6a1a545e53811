#include "Image.h"

#include "Bundle.h"
#include "FileLocations.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>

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
QString renditionFile(const QString &folder, const QString &path, const QString &key)
{
    QFile picture(path);
    if (!picture.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(picture.readAll());
    hash.addData(key.toUtf8());
    return folder + QString::fromLatin1(hash.result().toHex());
}

bool keptFormat(int format)
{
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32;
}

// Null unless the file holds a whole rendition.
QImage readRendition(const QString &file)
{
    QFile in(file);
    RenditionHeader header;
    if (file.isEmpty() || !in.open(QIODevice::ReadOnly)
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
    return image;
}

// Written beside the file and renamed over it, so that a reader finds a whole file or
// none. Not synced: a rendition lost with the machine is drawn again.
void writeRendition(const QString &file, const QImage &image)
{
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

// A rendition neither in memory nor on disk: the picture read and drawn, then kept on
// disk. The picture is read into a buffer that the thread's next picture reuses.
QImage drawAndKeep(const Image::Drawing &drawing, const QString &path, qreal scale, const QString &file)
{
    thread_local QImage buffer;
    // Read into as the reader leaves an image, so that it is reused.
    if (buffer.format() == QImage::Format_ARGB32_Premultiplied)
        buffer.reinterpretAsFormat(QImage::Format_ARGB32);
    if (!read(path, &buffer))
        return {};
    buffer.setDevicePixelRatio(scale);
    QImage image = drawing.draw(buffer);
    if (!file.isEmpty() && !image.isNull())
        writeRendition(file, image);
    return image;
}

// Renditions kept on disk are read, the others drawn, and kept for the next start.
QImage keptOrDrawn(const Image::Drawing &drawing, const QString &path, qreal scale, const QString &file)
{
    const QImage kept = readRendition(file);
    return kept.isNull() ? drawAndKeep(drawing, path, scale, file) : kept;
}

QString renditionsFolder()
{
    return FileLocations::cachesDirectory() + QStringLiteral("/Renditions/");
}

// The workers that draw renditions ahead of their views' paint.
QThreadPool &drawers()
{
    static QThreadPool pool;
    static const bool setUp = [] {
        pool.setMaxThreadCount(qBound(1, QThread::idealThreadCount() - 1, 3));
        // Their pictures are the application's: those begun end before it does, those
        // not begun are dropped.
        qAddPostRoutine([] {
            pool.clear();
            pool.waitForDone();
        });
        return true;
    }();
    Q_UNUSED(setUp)
    return pool;
}

// A rendition drawn ahead: a worker draws it, unless the view paints before one has
// started it, and then the painting thread draws it itself instead of waiting.
struct Ahead
{
    Ahead(Image::Drawing drawing, QString path, qreal scale, QString file)
        : drawing(std::move(drawing))
        , path(std::move(path))
        , scale(scale)
        , file(std::move(file))
    {
    }

    Image::Drawing drawing;
    QString path;
    qreal scale;
    QString file;
    std::atomic<bool> claimed = false;
    QSemaphore done;
    QImage image;

    void drawUnlessStarted()
    {
        if (claimed.exchange(true))
            return;
        image = drawAndKeep(drawing, path, scale, file);
        done.release();
    }
    QImage take()
    {
        drawUnlessStarted();
        done.acquire();
        return std::move(image);
    }
};

// Those drawing or drawn ahead and not yet asked for, by name and key.
QHash<QString, std::shared_ptr<Ahead>> &ahead()
{
    static QHash<QString, std::shared_ptr<Ahead>> drawings;
    return drawings;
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

QPixmap Image::rendition(const Drawing &drawing)
{
    qreal scale = 1;
    const QString path = pathOf(drawing.name, &scale);
    if (path.isEmpty())
        return {};
    const QString cacheKey = path + QLatin1Char('#') + drawing.key;
    if (auto found = cache().constFind(cacheKey); found != cache().constEnd())
        return *found;
    const std::shared_ptr<Ahead> drawnAhead = ahead().take(cacheKey);
    QImage image = drawnAhead ? drawnAhead->take()
                              : keptOrDrawn(drawing, path, scale, renditionFile(renditionsFolder(), path, drawing.key));
    if (image.isNull())
        return {};
    const QPixmap pixmap = QPixmap::fromImage(std::move(image));
    cache().insert(cacheKey, pixmap);
    return pixmap;
}

void Image::drawAhead(const QList<Drawing> &drawings)
{
    for (const Drawing &drawing : drawings) {
        qreal scale = 1;
        const QString path = pathOf(drawing.name, &scale);
        if (path.isEmpty())
            continue;
        const QString cacheKey = path + QLatin1Char('#') + drawing.key;
        if (cache().contains(cacheKey) || ahead().contains(cacheKey))
            continue;
        // Kept ones are read here, as a worker's first use costs more than a read.
        const QString file = renditionFile(renditionsFolder(), path, drawing.key);
        if (QImage kept = readRendition(file); !kept.isNull()) {
            cache().insert(cacheKey, QPixmap::fromImage(std::move(kept)));
            continue;
        }
        auto one = std::make_shared<Ahead>(drawing, path, scale, file);
        ahead().insert(cacheKey, one);
        drawers().start([one] { one->drawUnlessStarted(); });
    }
}

void Image::clearCache()
{
    drawers().waitForDone();
    ahead().clear();
    cache().clear();
}
