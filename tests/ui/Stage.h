#pragma once

#include "NavigationController.h"
#include "Sandbox.h"
#include "ViewController.h"
#include "Window.h"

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
