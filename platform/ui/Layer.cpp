#include "Layer.h"

#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

Layer::Layer(QWidget *owner)
    : m_owner(owner)
{
}

void Layer::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    changed();
}

void Layer::setGradient(const QColor &top, const QColor &bottom)
{
    m_gradientTop = top;
    m_gradientBottom = bottom;
    changed();
}

void Layer::clearGradient()
{
    m_gradientTop = QColor();
    m_gradientBottom = QColor();
    changed();
}

void Layer::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    updateMask();
    changed();
}

void Layer::setMasksToBounds(bool masks)
{
    m_masksToBounds = masks;
    updateMask();
    changed();
}

void Layer::setBorderWidth(double width)
{
    m_borderWidth = width;
    changed();
}

void Layer::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    changed();
}

void Layer::setOpacity(double opacity)
{
    m_opacity = qBound(0.0, opacity, 1.0);
    const bool paintedByOwner = m_paintsOneThing && m_paintsOneThing() && !hasBackground() && !hasBorder()
                                && !m_owner->findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    if (m_opacity >= 1.0 || paintedByOwner) {
        m_owner->setGraphicsEffect(nullptr);
        m_owner->update();
        return;
    }
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_owner->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(m_owner);
        m_owner->setGraphicsEffect(effect);
    }
    effect->setOpacity(m_opacity);
}

double Layer::paintOpacity() const
{
    return m_owner->graphicsEffect() ? 1.0 : m_opacity;
}

QPainterPath Layer::shape() const
{
    QPainterPath path;
    const QRectF rect = m_owner->rect();
    if (m_cornerRadius > 0)
        path.addRoundedRect(rect, m_cornerRadius, m_cornerRadius);
    else
        path.addRect(rect);
    return path;
}

bool Layer::hasBackground() const
{
    return hasGradient() || (m_backgroundColor.isValid() && m_backgroundColor.alpha() > 0);
}

void Layer::paintBackground(QPainter &painter) const
{
    if (!hasBackground())
        return;
    QBrush brush(m_backgroundColor);
    if (hasGradient()) {
        QLinearGradient gradient(0, 0, 0, m_owner->height());
        gradient.setColorAt(0, m_gradientTop);
        gradient.setColorAt(1, m_gradientBottom);
        brush = QBrush(gradient);
    }
    if (m_cornerRadius <= 0) {
        // A rectangle on whole device pixels comes out the same filled plainly: an
        // opaque colour is then one fill of memory, not a smoothed shape drawn row by row.
        const QRectF device = painter.transform().mapRect(QRectF(m_owner->rect()));
        if (device == QRectF(device.toRect())) {
            const bool smoothed = painter.testRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.fillRect(m_owner->rect(), brush);
            painter.setRenderHint(QPainter::Antialiasing, smoothed);
            return;
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawPath(shape());
    painter.restore();
}

void Layer::paintBorder(QPainter &painter) const
{
    if (!hasBorder())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_borderColor, m_borderWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The border lies inside the bounds, as on the phone.
    const double inset = m_borderWidth / 2;
    const QRectF rect = QRectF(m_owner->rect()).adjusted(inset, inset, -inset, -inset);
    const double radius = qMax(0.0, m_cornerRadius - inset);
    painter.drawRoundedRect(rect, radius, radius);
    painter.restore();
}

void Layer::updateMask()
{
    if (m_masksToBounds && m_cornerRadius > 0 && !m_owner->size().isEmpty())
        m_owner->setMask(QRegion(shape().toFillPolygon().toPolygon()));
    else if (!m_owner->mask().isEmpty())
        m_owner->clearMask();
}

void Layer::changed()
{
    if (m_opacity < 1.0)
        setOpacity(m_opacity); // what the layer draws decides who applies the alpha
    m_owner->update();
}
