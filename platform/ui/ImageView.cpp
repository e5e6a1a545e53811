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
    m_image = image;
    update();
}

void ImageView::setImageNamed(const QString &name)
{
    setImage(Image::named(name));
}

void ImageView::setContentMode(ContentMode mode)
{
    m_contentMode = mode;
    update();
}

void ImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(layer()->paintOpacity());
    layer()->paintBackground(painter);
    if (!m_image.isNull()) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (layer()->masksToBounds()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setClipPath(layer()->shape());
        }
        const QSizeF natural = m_image.deviceIndependentSize();
        const QRectF bounds = rect();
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
        painter.drawPixmap(target, m_image, QRectF(QPointF(), m_image.size()));
        painter.restore();
    }
    layer()->paintBorder(painter);
}
