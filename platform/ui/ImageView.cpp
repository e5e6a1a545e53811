#include "ImageView.h"

#include "Image.h"

#include <QPainter>

namespace {
// Where a picture of that natural size lands in the bounds.
QRectF drawnRect(ImageView::ContentMode mode, const QSizeF &natural, const QRectF &bounds)
{
    QRectF target = bounds;
    switch (mode) {
    case ImageView::ContentMode::ScaleToFill:
        break;
    case ImageView::ContentMode::ScaleAspectFit:
    case ImageView::ContentMode::ScaleAspectFill: {
        const QSizeF size = natural.scaled(bounds.size(), mode == ImageView::ContentMode::ScaleAspectFit
                                                              ? Qt::KeepAspectRatio
                                                              : Qt::KeepAspectRatioByExpanding);
        target = QRectF(QPointF(), size);
        target.moveCenter(bounds.center());
        break;
    }
    case ImageView::ContentMode::Center:
        target = QRectF(QPointF(), natural);
        target.moveCenter(bounds.center());
        break;
    }
    return target;
}

// The picture as paintEvent paints it at that size, short of the view's alpha, which
// applies when the rendition is painted one to one. Held by value: a drawing begun ahead
// may outlive its view.
Image::Drawing drawingOf(const QString &name, const QString &key, QSize points, qreal ratio,
                         ImageView::ContentMode mode)
{
    return {name, key, [points, ratio, mode](const QImage &picture) {
                QImage canvas(points * ratio, QImage::Format_ARGB32_Premultiplied);
                canvas.setDevicePixelRatio(ratio);
                canvas.fill(Qt::transparent);
                QPainter painter(&canvas);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawImage(drawnRect(mode, picture.deviceIndependentSize(), QRectF(QPointF(), QSizeF(points))),
                                  picture, QRectF(picture.rect()));
                painter.end();
                return canvas;
            }};
}
} // namespace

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

QPixmap ImageView::image()
{
    if (renditionPending())
        drawRendition();
    return m_image;
}

void ImageView::setImage(const QPixmap &image)
{
    m_renditionName.clear();
    m_renditionKey.clear();
    m_aheadKey.clear();
    m_image = image;
    update();
}

void ImageView::setImageNamed(const QString &name)
{
    setImage(Image::named(name));
}

void ImageView::setImageNamedAtViewSize(const QString &name)
{
    // Drawn at the first paint, at the size the view shows then; the window's other new
    // pictures are begun on the workers meanwhile.
    m_renditionName = name;
    m_renditionKey.clear();
    m_aheadKey.clear();
    m_image = QPixmap();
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

bool ImageView::renditionPending()
{
    return !m_renditionName.isEmpty() && m_renditionKey != renditionKey();
}

bool ImageView::drawsRendition()
{
    return !layer()->masksToBounds() && !size().isEmpty();
}

void ImageView::drawRendition()
{
    m_renditionKey = renditionKey();
    if (drawsRendition())
        m_image = Image::rendition(drawingOf(m_renditionName, m_renditionKey, size(), devicePixelRatioF(), m_contentMode));
    else
        m_image = layer()->masksToBounds() ? Image::named(m_renditionName) : QPixmap();
}

void ImageView::drawAhead(const QList<ImageView *> &views)
{
    QList<Image::Drawing> drawings;
    for (ImageView *view : views) {
        view->m_aheadKey = view->renditionKey();
        if (view->drawsRendition())
            drawings.append(drawingOf(view->m_renditionName, view->m_aheadKey, view->size(),
                                       view->devicePixelRatioF(), view->m_contentMode));
    }
    Image::drawAhead(drawings);
}

void ImageView::setContentMode(ContentMode mode)
{
    m_contentMode = mode;
    update();
}

void ImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (renditionPending()) {
        // The first new picture of a window to paint begins the others on the workers,
        // each taken up as its view paints. Also when a window not yet shown is copied
        // (a blur of the screen being loaded), so that those outside the copy go on
        // drawing while the screen does the rest of its work.
        if (m_aheadKey != renditionKey()) {
            QWidget *top = window();
            QList<ImageView *> others;
            for (ImageView *view : top->findChildren<ImageView *>()) {
                if (view != this && view->isVisibleTo(top) && view->renditionPending()
                    && view->m_aheadKey != view->renditionKey())
                    others.append(view);
            }
            drawAhead(others);
        }
        drawRendition();
    }
    painter.setOpacity(layer()->paintOpacity());
    layer()->paintBackground(painter);
    if (!m_image.isNull()) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (layer()->masksToBounds()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setClipPath(layer()->shape());
        }
        painter.drawPixmap(drawnRect(m_contentMode, m_image.deviceIndependentSize(), rect()), m_image,
                           QRectF(QPointF(), m_image.size()));
        painter.restore();
    }
    layer()->paintBorder(painter);
}
