/*
 * Turns finger gestures into left-button mouse events sent straight to a widget, each stamped from
 * one virtual clock shared by every gesture. The plain calls keep the finger's last point in
 * widget coordinates, so a move starts wherever the press or previous move left it. The At calls
 * keep it in window coordinates and map each step into the widget first hit, which keeps getting
 * the events even if it moves. A move or release therefore needs a press before it.
 */
#include "Touch.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace {
// Each step adds at least 1 ms, so two events never share a timestamp and speeds taken from them
// never divide by zero.
quint64 clockMSecs = 1000000;
QPointF lastPosition;
QPointF lastWindowPosition;

void send(QWidget *widget, QEvent::Type type, const QPointF &at, Qt::MouseButtons buttons)
{
    // The event's button is always LeftButton while buttons carries the held state: LeftButton on
    // press and move, NoButton on release.
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    event.setTimestamp(clockMSecs);
    QApplication::sendEvent(widget, &event);
}
} // namespace

void Touch::drag(QWidget *widget, const QPoint &from, const QPoint &to, int steps, int msecsPerStep)
{
    press(widget, from);
    move(widget, to, steps, msecsPerStep);
    release(widget, to);
}

void Touch::press(QWidget *widget, const QPoint &at)
{
    lastPosition = at;
    send(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
}

void Touch::move(QWidget *widget, const QPoint &to, int steps, int msecsPerStep)
{
    // Zero or negative steps become one jump to the target. With 5 steps from (200,30) to (100,30)
    // the moves land at x 180, 160, 140, 120, 100.
    steps = qMax(1, steps);
    const QPointF from = lastPosition;
    for (int step = 1; step <= steps; ++step) {
        clockMSecs += quint64(qMax(1, msecsPerStep));
        lastPosition = from + (QPointF(to) - from) * (double(step) / steps);
        send(widget, QEvent::MouseMove, lastPosition, Qt::LeftButton);
    }
}

void Touch::release(QWidget *widget, const QPoint &at)
{
    clockMSecs += 1;
    send(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
    // Touches of later drags must not seem to follow this one at once.
    clockMSecs += 1000;
}

QWidget *Touch::pressAt(QWidget *window, const QPoint &at)
{
    // The deepest child under the point takes the touch, or the window itself where there is none.
    QWidget *hit = window->childAt(at);
    if (!hit)
        hit = window;
    lastWindowPosition = at;
    press(hit, hit->mapFrom(window, at));
    return hit;
}

void Touch::moveAt(QWidget *window, QWidget *pressed, const QPoint &to, int steps, int msecsPerStep)
{
    steps = qMax(1, steps);
    const QPointF from = lastWindowPosition;
    for (int step = 1; step <= steps; ++step) {
        clockMSecs += quint64(qMax(1, msecsPerStep));
        lastWindowPosition = from + (QPointF(to) - from) * (double(step) / steps);
        send(pressed, QEvent::MouseMove, pressed->mapFrom(window, lastWindowPosition), Qt::LeftButton);
    }
}

void Touch::releaseAt(QWidget *window, QWidget *pressed, const QPoint &at)
{
    release(pressed, pressed->mapFrom(window, QPointF(at)).toPoint());
}

void Touch::dragAt(QWidget *window, const QPoint &from, const QPoint &to, int steps, int msecsPerStep)
{
    QWidget *pressed = pressAt(window, from);
    moveAt(window, pressed, to, steps, msecsPerStep);
    releaseAt(window, pressed, to);
}
