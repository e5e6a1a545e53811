#pragma once

#include "NavigationController.h"
#include "Overlay.h"
#include "Sandbox.h"
#include "TooltipSequence.h"
#include "ViewController.h"
#include "Window.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>

// A sandbox and a shown window whose root is one plain screen in a navigation
// controller: what a test of an overlay or a view over a screen needs.
struct Stage
{
    Sandbox sandbox;
    Window window;
    ViewController *screen = new ViewController;

    Stage()
    {
        window.setRootViewController(new NavigationController(screen));
        window.makeKeyAndVisible();
    }
};

// Runs the deletions that overlays and cells ask for once they are done.
inline void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Presses whatever an overlay offers the user, even where no finger could reach it.
inline void pressEverything(Overlay *overlay)
{
    if (auto *tooltips = qobject_cast<TooltipSequence *>(overlay)) {
        tooltips->showNextTooltip();
        return;
    }
    for (QAbstractButton *button : overlay->findChildren<QAbstractButton *>())
        button->click();
}
