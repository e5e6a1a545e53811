/*
 * Animates a widget's geometry with a property animation that is a child of the widget and carries
 * a fixed object name only while it runs, so the running one is found by that name among the
 * widget's direct children. moveTo first stops and completes any running animation, finish lands
 * it at its end value, and isAnimating looks for it. A completion is moved out before it runs, so
 * it runs at most once whichever path ends the animation.
 */
#include "ViewAnimation.h"

#include "Animation.h"

#include <QPropertyAnimation>
#include <QWidget>

namespace {
const char *const runningName = "trelvoFrameAnimation";

class FrameAnimation : public QPropertyAnimation
{
public:
    FrameAnimation(QWidget *widget, std::function<void()> completion)
        : QPropertyAnimation(widget, "geometry", widget)
        , m_completion(std::move(completion))
    {
        // The name marks this animation as the widget's running one for running().
        setObjectName(QLatin1String(runningName));
        // Natural ends complete here; stopping paths call complete() themselves.
        connect(this, &QAbstractAnimation::finished, this, [this] { complete(); });
    }

    // Takes the animation out of the running set before its completion runs, so the
    // completion may start a new animation of the same widget.
    void complete()
    {
        // Clearing the name hides this animation from running() at once, before deleteLater takes
        // effect.
        setObjectName(QString());
        // Moving the completion out and emptying the member means a second complete() call runs
        // nothing.
        auto completion = std::move(m_completion);
        m_completion = {};
        deleteLater();
        if (completion)
            completion();
    }

private:
    std::function<void()> m_completion;
};

FrameAnimation *running(const QWidget *widget)
{
    return widget->findChild<FrameAnimation *>(QLatin1String(runningName),
                                               Qt::FindDirectChildrenOnly);
}
} // namespace

void ViewAnimation::moveTo(QWidget *widget, const QRect &frame, double seconds,
                           std::function<void()> completion)
{
    if (!widget)
        return;
    // The replaced animation's completion runs first, and the widget stays where the stop left it,
    // not at the old end.
    if (FrameAnimation *old = running(widget)) {
        old->stop();
        old->complete();
    }
    const int duration = Animation::milliseconds(seconds);
    // A zero duration or a widget already at the frame makes no animation; the completion runs
    // before the call returns.
    if (duration <= 0 || widget->geometry() == frame) {
        widget->setGeometry(frame);
        if (completion)
            completion();
        return;
    }
    // Parented to the widget, so it goes if the widget is destroyed.
    auto *animation = new FrameAnimation(widget, std::move(completion));
    animation->setDuration(duration);
    animation->setStartValue(widget->geometry());
    animation->setEndValue(frame);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->start();
}

void ViewAnimation::finish(QWidget *widget)
{
    if (!widget)
        return;
    if (FrameAnimation *animation = running(widget)) {
        animation->stop();
        // The end value is the frame moveTo set.
        widget->setGeometry(animation->endValue().toRect());
        animation->complete();
    }
}

bool ViewAnimation::isAnimating(const QWidget *widget)
{
    return widget && running(widget);
}
