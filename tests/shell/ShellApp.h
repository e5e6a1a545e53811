/*
 * App is a fixture that builds a Sandbox and then a launched Application over a store holding a
 * single routine. Its helpers reach the panels, the centre screen and the presented editor, and
 * drive the side menus and buttons. Member order matters: sandbox is declared first, so it is
 * built before app and destroyed after it. Lookups return null rather than failing when the
 * expected screen is absent, which leaves the assertion to the caller.
 */
#pragma once

#include "../menus/MenusFixture.h"
#include "../routines/RoutinesFixture.h"

#include "AlertView.h"
#include "Application.h"
#include "Cells.h"
#include "CollectionView.h"
#include "CreateCustomRoutinesVC.h"
#include "Left.h"
#include "Right.h"

#include <QAbstractButton>
#include <QtTest>

// The app launched over a store holding one catalogue routine of five exercises.
struct App
{
    Sandbox sandbox;
    Application app;

    explicit App(const Sandbox::Options &options = {})
        : sandbox(options)
    {
        // Drops any store kept from an earlier App, marks seeding done and adds routine 4 with
        // exercises 1 to 5, all before launch.
        CoreDataHelper::forgetStackForTesting();
        SeedImport::markSeeded();
        RoutinesFixture::addRoutine({.id = 4, .exercises = {1, 2, 3, 4, 5}});
        app.launch();
    }
    ~App()
    {
        // Detaching the root controller and flushing deferred deletes tears the screens down while
        // the store still exists; the store is forgotten only afterwards.
        app.window()->setRootViewController(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CoreDataHelper::forgetStackForTesting();
    }

    Left *left() const { return qobject_cast<Left *>(app.root()->leftPanel()); }
    Right *right() const { return qobject_cast<Right *>(app.root()->rightPanel()); }
    NavigationController *centreNavigation() const
    {
        return qobject_cast<NavigationController *>(app.root()->centerPanel());
    }
    // value(0) gives null when the stack is empty.
    ViewController *centreScreen() const { return centreNavigation()->viewControllers().value(0); }
    CenterVC *mainScreen() const { return qobject_cast<CenterVC *>(centreScreen()); }

    // A row of a side menu, tapped as the finger does; the panel opens first.
    void leftMenu(const QStringList &rows)
    {
        // The panel opens before its tree is tapped, and rows are tapped in order, for example a
        // group and then an entry under it.
        app.root()->showLeftPanel(false);
        for (const QString &row : rows)
            MenusFixture::tap(left()->treeView(), row);
    }
    void rightMenu(const QString &row)
    {
        app.root()->showRightPanel(false);
        MenusFixture::tap(right()->treeView(), row);
    }

    void tap(QAbstractButton *button)
    {
        // A null button fails the calling test here instead of reaching mouseClick.
        QVERIFY2(button, "no such button");
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The editor over the main screen, for a copy of the catalogue routine.
    CreateCustomRoutinesVC *editFromCard()
    {
        // Returns null when the first card is not laid out; otherwise the Edit choice of the alert
        // opens the editor.
        auto *card = static_cast<Cells *>(mainScreen()->myCollectionView()->cellForItemAtIndexPath({0, 0}));
        if (!card)
            return nullptr;
        tap(card->editAction());
        tap(AlertView::shownOver(mainScreen())->button(QStringLiteral("Edit")));
        return editor();
    }
    // The editor opened from the left menu's "Custom Workouts".
    CreateCustomRoutinesVC *newRoutine()
    {
        leftMenu({QStringLiteral("Create"), QStringLiteral("Custom Workouts")});
        return editor();
    }
    NavigationController *presented() const
    {
        return qobject_cast<NavigationController *>(app.root()->presentedViewController());
    }
    CreateCustomRoutinesVC *editor() const
    {
        // Null when nothing is presented or when the presented stack's first controller is not the
        // editor.
        return presented() ? qobject_cast<CreateCustomRoutinesVC *>(presented()->viewControllers().value(0))
                           : nullptr;
    }
};
