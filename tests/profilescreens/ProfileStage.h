#pragma once

#include "CoreDataHelper.h"
#include "NavigationController.h"
#include "Sandbox.h"
#include "ScreenCheck.h"
#include "SidePanelController.h"
#include "User.h"
#include "ViewController.h"
#include "Window.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>
#include <QPointer>

#include <memory>

// The colour of what an empty field draws most strongly on its background: its
// placeholder text. Invalid when it draws nothing.
inline QColor placeholderInk(QWidget *field, const QColor &background)
{
    // No text cursor in the picture.
    field->clearFocus();
    const QImage image = field->grab().toImage();
    QColor ink;
    int farthest = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int distance = std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                + std::abs(c.blue() - background.blue());
            if (distance > farthest) {
                farthest = distance;
                ink = c;
            }
        }
    }
    return ink;
}

// A colour laid over an opaque background.
inline QColor blended(const QColor &over, const QColor &background)
{
    const double a = over.alphaF();
    return QColor::fromRgbF(over.redF() * a + background.redF() * (1 - a), over.greenF() * a + background.greenF() * (1 - a),
                            over.blueF() * a + background.blueF() * (1 - a));
}

inline bool closeColours(const QColor &a, const QColor &b, int tolerance = 8)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Runs the action of a field's own context menu (the one a right click opens) whose
// title starts with the given text.
inline void chooseFromContextMenu(QLineEdit *field, const QString &title)
{
    std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    QAction *action = nullptr;
    for (QAction *candidate : menu->actions()) {
        if (candidate->text().startsWith(title))
            action = candidate;
    }
    QVERIFY2(action, qPrintable(title));
    action->trigger();
}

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
    void keepScreenshot(const QString &name) const { ScreenCheck::keepScreenshot(window.get(), name); }

    QVariantList history(const QByteArray &archive) const
    {
        User *user = CoreDataHelper::getUser();
        return user ? user->transformNSDataToNSArray(archive).value_or(QVariantList()) : QVariantList();
    }
};
