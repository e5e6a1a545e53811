#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

#include <functional>

// What the overlays (alerts, cards, sheets, pickers) share: each lies over the whole
// window of the view it is shown over, takes every touch there, and slides its panel
// in from the bottom edge and out again.
class Overlay
{
public:
    // Makes the overlay a child of the view's window (or of the view itself when it
    // has none) that covers it, shown on top.
    static void cover(QWidget *overlay, QWidget *view);
    // Places the panel below the bottom of its parent, then slides it to the frame.
    static void slideIn(QWidget *panel, const QRect &frame, double seconds,
                        std::function<void()> completion = {});
    // Slides the panel down until it lies below the bottom of its parent.
    static void slideOut(QWidget *panel, double seconds, std::function<void()> completion = {});

    // The overlay of that kind laid last over the view's window that is still shown.
    template<typename T>
    static T *topmost(QWidget *view, const std::function<bool(const T *)> &shown)
    {
        if (!view)
            return nullptr;
        const QList<T *> overlays = view->window()->template findChildren<T *>(Qt::FindDirectChildrenOnly);
        for (auto it = overlays.crbegin(); it != overlays.crend(); ++it) {
            if (shown(*it))
                return *it;
        }
        return nullptr;
    }
};
