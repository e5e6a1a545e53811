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

QPixmap ImageView::image()
{
    if (renditionPending())
        drawRenditions({this});
    return m_image;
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
    // Drawn at the first paint, at the size the view shows then, with every other new
    // picture of the window.
    m_renditionName = name;
    m_renditionKey.clear();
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

void ImageView::drawRenditions(const QList<ImageView *> &views)
{
    QList<ImageView *> drawnViews;
    QList<Image::Drawing> drawings;
    for (ImageView *view : views) {
        view->m_renditionKey = view->renditionKey();
        const QSize points = view->size();
        if (view->layer()->masksToBounds() || points.isEmpty()) {
            view->m_image = view->layer()->masksToBounds() ? Image::named(view->m_renditionName) : QPixmap();
            continue;
        }
        const qreal ratio = view->devicePixelRatioF();
        drawings.append({view->m_renditionName, view->m_renditionKey, [view, points, ratio](const QImage &picture) {
                             // Painted as paintEvent paints the picture, short of the view's
                             // alpha, which applies when the rendition is painted one to one.
                             QImage canvas(points * ratio, QImage::Format_ARGB32_Premultiplied);
                             canvas.setDevicePixelRatio(ratio);
                             canvas.fill(Qt::transparent);
                             QPainter painter(&canvas);
                             painter.setRenderHint(QPainter::SmoothPixmapTransform);
                             painter.drawImage(view->drawnRect(picture.deviceIndependentSize(),
                                                               QRectF(QPointF(), QSizeF(points))),
                                               picture, QRectF(picture.rect()));
                             painter.end();
                             return canvas;
                         }});
        drawnViews.append(view);
    }
    const QList<QPixmap> made = Image::renditions(drawings);
    for (qsizetype i = 0; i < drawnViews.size(); ++i)
        drawnViews.at(i)->m_image = made.at(i);
}

void ImageView::setContentMode(ContentMode mode)
{
    m_contentMode = mode;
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
    if (renditionPending()) {
        // Also when a window not yet shown is copied (a blur of the screen being loaded):
        // its pictures then come out together there instead of one by one.
        QWidget *top = window();
        QList<ImageView *> pending{this};
        for (ImageView *view : top->findChildren<ImageView *>()) {
            if (view != this && view->isVisibleTo(top) && view->renditionPending())
                pending.append(view);
        }
        drawRenditions(pending);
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
        painter.drawPixmap(drawnRect(m_image.deviceIndependentSize(), rect()), m_image,
                           QRectF(QPointF(), m_image.size()));
        painter.restore();
    }
    layer()->paintBorder(painter);
}
