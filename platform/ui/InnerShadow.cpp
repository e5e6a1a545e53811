/*
 * Lays a shadow over a view as a child widget that covers the view's rect and ignores the mouse.
 * addTo shows it and raises it above the view's other children, the event filter keeps its
 * geometry equal to the view's rect on every resize, and paintEvent fills one gradient band per
 * chosen side through Layer::fillInBands.
 */
#include "InnerShadow.h"

#include "Layer.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

InnerShadow *InnerShadow::addTo(QWidget *view, Sides sides, double depth, const QColor &color)
{
    // A null view gets no shadow, and the caller gets nullptr.
    if (!view)
        return nullptr;
    auto *shadow = new InnerShadow(view, sides, depth, color);
    shadow->show();
    shadow->raise();
    return shadow;
}

InnerShadow::InnerShadow(QWidget *view, Sides sides, double depth, const QColor &color)
    : QWidget(view)
    , m_sides(sides)
    , m_depth(depth)
    , m_color(color)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(view->rect());
    view->installEventFilter(this);
}

bool InnerShadow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // Returning false passes every event on to the view, resizes included.
    return false;
}

void InnerShadow::paintEvent(QPaintEvent *)
{
    // A depth of zero or less paints nothing.
    if (m_depth <= 0)
        return;
    QPainter painter(this);
    QColor clear = m_color;
    clear.setAlpha(0);
    const QRectF bounds = rect();
    auto band = [&](const QRectF &area, const QPointF &edge, const QPointF &inner) {
        QLinearGradient gradient(edge, inner);
        gradient.setColorAt(0, m_color);
        gradient.setColorAt(1, clear);
        Layer::fillInBands(painter, area, gradient);
    };
    // The band depth is capped at the longer side: depth 500 in a 100×20 view gives d = 100, and
    // the side bands are clipped to the widget.
    const double d = std::min(m_depth, std::max(bounds.width(), bounds.height()));
    if (m_sides & Top)
        band(QRectF(0, 0, bounds.width(), d), QPointF(0, 0), QPointF(0, d));
    if (m_sides & Bottom)
        band(QRectF(0, bounds.height() - d, bounds.width(), d), QPointF(0, bounds.height()),
             QPointF(0, bounds.height() - d));
    if (m_sides & Left)
        band(QRectF(0, 0, d, bounds.height()), QPointF(0, 0), QPointF(d, 0));
    if (m_sides & Right)
        band(QRectF(bounds.width() - d, 0, d, bounds.height()), QPointF(bounds.width(), 0),
             QPointF(bounds.width() - d, 0));
}
