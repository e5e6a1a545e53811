#pragma once

#include "StatusBar.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

class ViewController;

// What the overlays (alerts, cards, sheets, pickers, tooltips) share. Each belongs to
// the screen that shows it: when that screen is popped, dismissed, replaced or
// destroyed, the overlay is withdrawn at once (hidden, deleted later) and from then on
// runs no closure and tells no delegate, so nothing left of it can call into a screen
// that is gone.
class Overlay : public QWidget
{
    Q_OBJECT

public:
    // The screen the overlay was shown over; nullptr once that screen is gone.
    ViewController *owner() const;
    bool isWithdrawn() const { return m_withdrawn; }
    // Takes the overlay away as its owner's leaving does.
    void withdraw();
    // Set: the status bar shows in that style while the overlay is shown. Its owner has
    // the status bar updated once the overlay goes, as it chooses.
    virtual std::optional<StatusBar::Style> statusBarStyleWhileShown() const { return std::nullopt; }

    // The overlay of that kind laid last over the view's window that is still shown.
    template<typename T>
    static T *topmost(QWidget *view, const std::function<bool(const T *)> &shown)
    {
        if (!view)
            return nullptr;
        const QList<T *> overlays = view->window()->template findChildren<T *>(Qt::FindDirectChildrenOnly);
        for (auto it = overlays.crbegin(); it != overlays.crend(); ++it) {
            if (!(*it)->isWithdrawn() && shown(*it))
                return *it;
        }
        return nullptr;
    }

protected:
    explicit Overlay(QWidget *parent = nullptr);

    // Makes the overlay the owner's and lays it over the whole window of the owner's
    // view (or over that view itself when it has no window), shown on top.
    void cover(ViewController *owner);
    // Makes the overlay the owner's without placing it.
    void belongTo(ViewController *owner);
    // Runs when the overlay is withdrawn: the overlay marks itself as no longer shown.
    virtual void didWithdraw() {}

    // Places the panel below the bottom of its parent, then slides it to the frame.
    static void slideIn(QWidget *panel, const QRect &frame, double seconds,
                        std::function<void()> completion = {});
    // Slides the panel down until it lies below the bottom of its parent.
    static void slideOut(QWidget *panel, double seconds, std::function<void()> completion = {});

private:
    QPointer<ViewController> m_owner;
    bool m_withdrawn = false;
};
