/*
 * Draws the countdown ring and turns presses and drags into values. Every setter asks for a
 * repaint. setValue holds the value inside 0 to the maximum and emits valueChanged only when that
 * held value differs from the current one. Painting sizes the ring from the widget's smaller side
 * and draws the dim track, the lit arc, and the number above the caption inside it.
 */
#include "CountdownRing.h"

#include "Font.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
// The ring's width as a share of the ring's diameter.
constexpr double ringShare = 0.08;
// The unlit part of the ring is drawn in the ring colour at this alpha.
constexpr double trackAlpha = 0.3;
} // namespace

CountdownRing::CountdownRing(Style style, QWidget *parent)
    : QWidget(parent)
    , m_style(style)
{
}

void CountdownRing::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void CountdownRing::setHighlightColor(const QColor &color)
{
    m_highlightColor = color;
    update();
}

void CountdownRing::setMaxValue(int maxValue)
{
    // A negative maximum becomes 0, which keeps the clamp's lower bound at or below its upper
    // bound.
    m_maxValue = std::max(0, maxValue);
    // Holds the current value to the new maximum: a value of 50 with a new maximum of 30 becomes
    // 30 and emits valueChanged.
    setValue(m_value);
    update();
}

void CountdownRing::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void CountdownRing::setTouchEnabled(bool enabled)
{
    m_touchEnabled = enabled;
    // Without touches the ring lets them through to what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void CountdownRing::setValue(int value)
{
    // With a maximum of 0 every value is held at 0.
    const int held = std::clamp(value, 0, m_maxValue);
    if (held == m_value)
        return;
    m_value = held;
    update();
    emit valueChanged(m_value);
}

void CountdownRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    // The pen is at least 2 pixels wide; on a 100-pixel side it is 8.
    const double pen = std::max(2.0, side * ringShare);
    // The ellipse is one pen width smaller than the side, so the stroke, centred on its outline,
    // stays inside the widget.
    QRectF ring(0, 0, side - pen, side - pen);
    ring.moveCenter(QRectF(rect()).center());

    QColor track = m_color;
    track.setAlphaF(track.alphaF() * trackAlpha);
    painter.setPen(QPen(track, pen, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(ring);
    if (m_maxValue > 0 && m_value > 0) {
        // Lit clockwise from the top.
        const int span = -int(std::lround(360.0 * 16 * m_value / m_maxValue));
        painter.setPen(QPen(m_highlightColor, pen, Qt::SolidLine, Qt::FlatCap));
        // Starts at 90 degrees, the top.
        painter.drawArc(ring, 90 * 16, span);
    }

    painter.setPen(m_color);
    QFont number = Font::system(side * 0.3);
    painter.setFont(number);
    // The number sits at the bottom of the upper 62% of the ring and the caption in the 20% below
    // it.
    const QRectF upper(ring.left(), ring.top(), ring.width(), ring.height() * 0.62);
    painter.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom, QString::number(m_value));
    painter.setFont(Font::system(side * 0.12));
    const QRectF lower(ring.left(), upper.bottom(), ring.width(), ring.height() * 0.2);
    painter.drawText(lower, Qt::AlignHCenter | Qt::AlignTop, m_caption);
}

void CountdownRing::mousePressEvent(QMouseEvent *event)
{
    // A press sets the value at once, without needing a drag.
    setValueFromPoint(event->position());
}

void CountdownRing::mouseMoveEvent(QMouseEvent *event)
{
    setValueFromPoint(event->position());
}

void CountdownRing::setValueFromPoint(const QPointF &point)
{
    const QPointF fromCentre = point - QRectF(rect()).center();
    // Clockwise from the top, 0 to 1.
    double turn = std::atan2(fromCentre.x(), -fromCentre.y()) / (2 * M_PI);
    if (turn < 0)
        turn += 1;
    // With a maximum of 60, a point right of the centre gives 15 and one just left of the top
    // gives 60.
    setValue(int(std::lround(turn * m_maxValue)));
}
