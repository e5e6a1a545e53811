#include "Overlay.h"

#include "ViewAnimation.h"
#include "ViewController.h"

Overlay::Overlay(QWidget *parent)
    : QWidget(parent)
{
}

ViewController *Overlay::owner() const
{
    return m_owner;
}

void Overlay::belongTo(ViewController *owner)
{
    if (!owner || m_owner == owner)
        return;
    m_owner = owner;
    owner->m_overlays.removeAll(nullptr);
    owner->m_overlays.append(this);
}

namespace {
// The window the owner shows in. A screen still loading is not in it yet; its
// container already is.
QWidget *hostOf(ViewController *owner)
{
    for (ViewController *screen = owner; screen; screen = screen->parentViewController()) {
        QWidget *window = screen->view()->window();
        if (window != screen->view() || !screen->parentViewController())
            return window;
    }
    return nullptr;
}
} // namespace

void Overlay::cover(ViewController *owner)
{
    belongTo(owner);
    if (owner) {
        QWidget *host = hostOf(owner);
        setParent(host);
        setGeometry(host->rect());
    }
    // Shown before anything is placed in it: a hidden widget gets its pending resize
    // when shown, which would undo a placement made before.
    show();
    raise();
    if (owner)
        owner->setNeedsStatusBarAppearanceUpdate();
}

void Overlay::withdraw()
{
    if (m_withdrawn)
        return;
    m_withdrawn = true;
    didWithdraw();
    hide();
    // Later: the withdrawal may come from one of the overlay's own buttons.
    deleteLater();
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
