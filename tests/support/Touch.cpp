#include "Touch.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace {
quint64 clockMSecs = 1000000;

void send(QWidget *widget, QEvent::Type type, const QPointF &at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    event.setTimestamp(clockMSecs);
    QApplication::sendEvent(widget, &event);
}
} // namespace

void Touch::drag(QWidget *widget, const QPoint &from, const QPoint &to, int steps, int msecsPerStep)
{
    steps = qMax(1, steps);
    send(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= steps; ++step) {
        clockMSecs += quint64(qMax(1, msecsPerStep));
        const QPointF at = QPointF(from) + QPointF(to - from) * (double(step) / steps);
        send(widget, QEvent::MouseMove, at, Qt::LeftButton);
    }
    clockMSecs += 1;
    send(widget, QEvent::MouseButtonRelease, to, Qt::NoButton);
    // Touches of later drags must not seem to follow this one at once.
    clockMSecs += 1000;
}
