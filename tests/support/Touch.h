#pragma once

#include <QPoint>

class QWidget;

// A finger on a widget: a drag from one point to another in even steps, each step
// the given milliseconds after the last (slow steps end without a flick). Points are
// in the widget's coordinates; events go to the widget and, when it ignores them, to
// its parents, as real touches do.
class Touch
{
public:
    static void drag(QWidget *widget, const QPoint &from, const QPoint &to, int steps = 5,
                     int msecsPerStep = 16);
    // The same in parts, for a finger held still (a long press) before it moves.
    static void press(QWidget *widget, const QPoint &at);
    static void move(QWidget *widget, const QPoint &to, int steps = 5, int msecsPerStep = 16);
    static void release(QWidget *widget, const QPoint &at);

    // The same on whatever the window shows at the point where the finger lands, as a
    // real touch goes, with points in the window's coordinates: the finger keeps its
    // place on the screen while what it pressed moves (a panel dragged along). A press
    // returns the widget that takes the touch.
    static QWidget *pressAt(QWidget *window, const QPoint &at);
    static void moveAt(QWidget *window, QWidget *pressed, const QPoint &to, int steps = 5, int msecsPerStep = 16);
    static void releaseAt(QWidget *window, QWidget *pressed, const QPoint &at);
    static void dragAt(QWidget *window, const QPoint &from, const QPoint &to, int steps = 5,
                       int msecsPerStep = 16);
};
