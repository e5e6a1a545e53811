#include "ImageView.h"

#include "Image.h"

#include <QPainter>

ImageView::ImageView(QWidget *parent)
    : ImageView(QPixmap(), parent)
{
}

ImageView::ImageView(const QPixmap &image, QWidget *parent)
    : View(parent)
    , m_image(image)
{
    layer()->setPaintsOneThing([] { return true; });
}

void ImageView::setImage(const QPixmap &image)
{
    m_renditionName.clear();
    m_renditionKey.clear();
    m_image = image;
    update();
}

void ImageView::setImageNamed(const QString &name)
{
    setImage(Image::named(name));
}

void ImageView::setImageNamedAtViewSize(const QString &name)
{
    m_renditionName = name;
    drawRendition();
    update();
}

QString ImageView::renditionKey()
{
    return QStringLiteral("%1x%2@%3/%4/%5")
        .arg(width())
        .arg(height())
        .arg(devicePixelRatioF())
        .arg(int(m_contentMode))
        .arg(layer()->masksToBounds());
}

void ImageView::drawRendition()
{
    // A view that was never sized nor shown is about to leave the size it has: it draws
    // at its first paint, once, at the size it shows.
    if (!testAttribute(Qt::WA_Resized) && !isVisible()) {
        m_renditionKey.clear();
        m_image = QPixmap();
        return;
    }
    m_renditionKey = renditionKey();
    const QSize points = size();
    if (layer()->masksToBounds() || points.isEmpty()) {
        m_image = layer()->masksToBounds() ? Image::named(m_renditionName) : QPixmap();
        return;
    }
    const qreal ratio = devicePixelRatioF();
    m_image = Image::rendition(m_renditionName, m_renditionKey, [this, points, ratio](const QImage &picture) {
        // Painted as paintEvent paints the picture, short of the view's alpha, which
        // applies when the rendition is painted one to one.
        QImage canvas(points * ratio, QImage::Format_ARGB32_Premultiplied);
        canvas.setDevicePixelRatio(ratio);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(drawnRect(picture.deviceIndependentSize(), QRectF(QPointF(), QSizeF(points))), picture,
                          QRectF(picture.rect()));
        painter.end();
        return QPixmap::fromImage(std::move(canvas));
    });
}

void ImageView::setContentMode(ContentMode mode)
{
    m_contentMode = mode;
    if (!m_renditionName.isEmpty())
        drawRendition();
    update();
}

QRectF ImageView::drawnRect(const QSizeF &natural, const QRectF &bounds) const
{
    QRectF target = bounds;
    switch (m_contentMode) {
    case ContentMode::ScaleToFill:
        break;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        const QSizeF size = natural.scaled(bounds.size(), m_contentMode == ContentMode::ScaleAspectFit
                                                              ? Qt::KeepAspectRatio
                                                              : Qt::KeepAspectRatioByExpanding);
        target = QRectF(QPointF(), size);
        target.moveCenter(bounds.center());
        break;
    }
    case ContentMode::Center:
        target = QRectF(QPointF(), natural);
        target.moveCenter(bounds.center());
        break;
    }
    return target;
}

void ImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_renditionName.isEmpty() && m_renditionKey != renditionKey())
        drawRendition();
    painter.setOpacity(layer()->paintOpacity());
    layer()->paintBackground(painter);
    if (!m_image.isNull()) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (layer()->masksToBounds()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setClipPath(layer()->shape());
        }
        painter.drawPixmap(drawnRect(m_image.deviceIndependentSize(), rect()), m_image,
                           QRectF(QPointF(), m_image.size()));
        painter.restore();
    }
    layer()->paintBorder(painter);
}
