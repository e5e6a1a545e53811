#pragma once

#include "View.h"

// A filled triangle pointing right (0), down (1) or left (2); any other position
// draws nothing.
class TriangleView : public View
{
    Q_OBJECT

public:
    explicit TriangleView(QWidget *parent = nullptr);
    TriangleView(const QRect &frame, const QColor &color, int position, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qint32 position() const { return m_position; }
    void setPosition(qint32 position);

    // The triangle's corners inside r, in drawing order.
    static QPolygonF corners(const QRectF &r, qint32 position);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    qint32 m_position = 0;
};
