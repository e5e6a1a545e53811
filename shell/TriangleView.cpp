/*
 * Draws one filled, antialiased triangle in a single colour, with its tip set by the position.
 * Each setter calls update, so a change repaints with no further call. paintEvent gets the outline
 * from corners.
 */
#include "TriangleView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

TriangleView::TriangleView(QWidget *parent)
    : View(parent)
{
}

TriangleView::TriangleView(const QRect &frame, const QColor &color, int position, QWidget *parent)
    : View(parent)
{
    setGeometry(frame);
    m_color = color;
    m_position = position;
}

void TriangleView::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void TriangleView::setPosition(qint32 position)
{
    m_position = position;
    update();
}

// Builds the outline from the rect's corners and the midpoints of its sides. Example: a rect 100
// by 50 at the origin with position 0 gives (0,0), (100,25) and (0,50).
QPolygonF TriangleView::corners(const QRectF &r, qint32 position)
{
    const double midX = r.center().x();
    const double midY = r.center().y();
    switch (position) {
    case 0:
        return QPolygonF({r.topLeft(), QPointF(r.right(), midY), r.bottomLeft()});
    case 1:
        return QPolygonF({r.topLeft(), r.topRight(), QPointF(midX, r.bottom())});
    case 2:
        return QPolygonF({r.topRight(), QPointF(r.left(), midY), r.bottomRight()});
    default:
        return {};
    }
}

void TriangleView::paintEvent(QPaintEvent *event)
{
    // The base view paints first, so the triangle lies over whatever it draws. An empty outline
    // stops after that step.
    View::paintEvent(event);
    const QPolygonF points = corners(QRectF(event->rect()), m_position);
    if (points.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    painter.fillPath(path, m_color);
}
