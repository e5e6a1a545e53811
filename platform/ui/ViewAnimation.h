#pragma once

#include <QRect>

#include <functional>

class QWidget;

// Moves a widget to a frame over a duration taken through the platform's animation
// setting. With a zero duration the widget lands at once and the completion runs
// before the call returns. A new animation of the same widget replaces a running
// one; the replaced one's completion still runs, once.
class ViewAnimation
{
public:
    static void moveTo(QWidget *widget, const QRect &frame, double seconds,
                       std::function<void()> completion = {});
    // Lands a running animation of the widget at its end now.
    static void finish(QWidget *widget);
    static bool isAnimating(const QWidget *widget);
};
