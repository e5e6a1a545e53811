#include "Layer.h"

#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {
// Device rows per band: a row of a rectangle is one span for the engine, and fewer
// than 96 spans are blended at once on the calling thread.
constexpr double rowsPerBand = 64;
// A row of a smoothed corner is a few spans.
constexpr double cornerRowsPerBand = 8;

// The painter's scale, when it maps the rows from top to bottom onto whole device
// rows without turning them; 0 otherwise.
double wholeRowsScale(const QPainter &painter, double top, double bottom)
{
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxScale || transform.m22() <= 0)
        return 0;
    const auto whole = [](double y) { return y == std::round(y); };
    return whole(transform.map(QPointF(0, top)).y()) && whole(transform.map(QPointF(0, bottom)).y())
        ? transform.m22()
        : 0;
}

// The same, when the rectangle's columns fall on whole device pixels too.
double wholePixelsScale(const QPainter &painter, const QRectF &rect)
{
    const QRectF device = painter.deviceTransform().mapRect(rect);
    return device == QRectF(device.toRect()) ? wholeRowsScale(painter, rect.top(), rect.bottom()) : 0;
}

// Calls each with every band of the rows, from the top.
void forEachBand(const QRectF &rows, double bandRows, const std::function<void(const QRectF &band)> &each)
{
    for (int band = 0; rows.top() + band * bandRows < rows.bottom(); ++band) {
        const double top = rows.top() + band * bandRows;
        each(QRectF(rows.left(), top, rows.width(), std::min(bandRows, rows.bottom() - top)));
    }
}

// Runs paint once for each band of the rows, clipped to it.
void paintInBands(QPainter &painter, const QRectF &rows, double bandRows, const std::function<void()> &paint)
{
    forEachBand(rows, bandRows, [&](const QRectF &band) {
        painter.save();
        painter.setClipRect(band, Qt::IntersectClip);
        paint();
        painter.restore();
    });
}
} // namespace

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
    const QRectF bounds = m_owner->rect();
    // A rectangle on whole device pixels comes out the same filled plainly: an opaque
    // colour is then one fill of memory, not a smoothed shape drawn row by row.
    const double scale = wholePixelsScale(painter, bounds);
    painter.save();
    if (m_cornerRadius <= 0 && scale > 0) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        fillInBands(painter, bounds, brush);
        painter.restore();
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    const QPainterPath path = shape();
    if (scale <= 0) {
        painter.drawPath(path);
        painter.restore();
        return;
    }
    // So do the rows between rounded corners; the corners' rows are drawn smoothed, a
    // few at a time. A corner is as tall as its radius, at most half the height (the
    // shape's own rule), rounded up to whole device rows so that the bands meet.
    const double corner = std::ceil(std::min(m_cornerRadius, bounds.height() / 2) * scale) / scale;
    const double topEnd = bounds.top() + corner;
    const double bottomStart = std::max(bounds.bottom() - corner, topEnd);
    const auto draw = [&] { painter.drawPath(path); };
    paintInBands(painter, QRectF(bounds.left(), bounds.top(), bounds.width(), corner), cornerRowsPerBand / scale, draw);
    paintInBands(painter, QRectF(bounds.left(), bottomStart, bounds.width(), bounds.bottom() - bottomStart),
                 cornerRowsPerBand / scale, draw);
    painter.setRenderHint(QPainter::Antialiasing, false);
    fillInBands(painter, QRectF(bounds.left(), topEnd, bounds.width(), bottomStart - topEnd), brush);
    painter.restore();
}

void Layer::fillInBands(QPainter &painter, const QRectF &rect, const QBrush &brush)
{
    if (rect.isEmpty())
        return;
    const double scale = wholeRowsScale(painter, rect.top(), rect.bottom());
    if (scale <= 0) {
        painter.fillRect(rect, brush);
        return;
    }
    forEachBand(rect, rowsPerBand / scale, [&](const QRectF &band) { painter.fillRect(band, brush); });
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
