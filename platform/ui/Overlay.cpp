#include "Overlay.h"

#include "ViewAnimation.h"

void Overlay::cover(QWidget *overlay, QWidget *view)
{
    if (view) {
        QWidget *host = view->window();
        overlay->setParent(host);
        overlay->setGeometry(host->rect());
    }
    // Shown before anything is placed in it: a hidden widget gets its pending resize
    // when shown, which would undo a placement made before.
    overlay->show();
    overlay->raise();
}

void Overlay::slideIn(QWidget *panel, const QRect &frame, double seconds, std::function<void()> completion)
{
    const int bottom = panel->parentWidget() ? panel->parentWidget()->height() : frame.bottom();
    panel->setGeometry(frame.translated(0, bottom - frame.top()));
    ViewAnimation::moveTo(panel, frame, seconds, std::move(completion));
}

void Overlay::slideOut(QWidget *panel, double seconds, std::function<void()> completion)
{
    const int bottom = panel->parentWidget() ? panel->parentWidget()->height() : panel->geometry().bottom();
    ViewAnimation::moveTo(panel, panel->geometry().translated(0, bottom - panel->y()), seconds,
                          std::move(completion));
}
