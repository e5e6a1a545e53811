#pragma once

#include "CoreDataHelper.h"
#include "NavigationController.h"
#include "Sandbox.h"
#include "SidePanelController.h"
#include "User.h"
#include "ViewController.h"
#include "Window.h"

#include <QCoreApplication>
#include <QDir>
#include <QtTest>
#include <QPointer>

#include <memory>

// A shown window whose side-panel container holds a screen in a navigation controller
// in its centre and a plain right panel, over a fresh store.
template<class Screen>
struct ProfileStage
{
    Sandbox sandbox;
    std::unique_ptr<Window> window;
    SidePanelController *panels = nullptr;
    QPointer<Screen> screen;

    explicit ProfileStage(const Sandbox::Options &options = {})
        : sandbox(options)
    {
        CoreDataHelper::forgetStackForTesting();
    }

    // The store is filled first, so the screen opens with it.
    Screen *show()
    {
        window = std::make_unique<Window>();
        panels = new SidePanelController;
        panels->setRightPanel(new ViewController);
        screen = new Screen;
        panels->setCenterPanel(new NavigationController(screen));
        window->setRootViewController(panels);
        window->makeKeyAndVisible();
        return screen;
    }

    ~ProfileStage()
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CoreDataHelper::forgetStackForTesting();
    }

    // Writes what the window shows when TRELVO_SCREENSHOTS names a folder.
    void keepScreenshot(const QString &name) const
    {
        const QString folder = qEnvironmentVariable("TRELVO_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        QVERIFY(window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
    }

    QVariantList history(const QByteArray &archive) const
    {
        User *user = CoreDataHelper::getUser();
        return user ? user->transformNSDataToNSArray(archive).value_or(QVariantList()) : QVariantList();
    }
};
