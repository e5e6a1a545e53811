/*
 * Test fixture for the side menus. start makes a fresh Sandbox and drops the cached store stack,
 * show builds a new key Window holding a SidePanelController with the given side panels and a
 * CenterVC at the root of a NavigationController, and stop tears these down in reverse order. The
 * static helpers find tree rows by name, scroll a row into sight, send finger taps and swipes at
 * its centre, and read a cell's colours and image names for comparison. Call start before show and
 * stop after each test; stop leaves the raw container pointer as it is, so use container() and
 * centerScreen() only between show and stop.
 */
#pragma once

#include "Button.h"
#include "CenterVC.h"
#include "CoreDataHelper.h"
#include "Label.h"
#include "NavigationController.h"
#include "RADataObject.h"
#include "RATableViewCell.h"
#include "Sandbox.h"
#include "ScreenCheck.h"
#include "SeedImport.h"
#include "SidePanelController.h"
#include "TableView.h"
#include "TreeView.h"
#include "UserDefaults.h"
#include "Touch.h"
#include "Window.h"

#include <QTest>

#include <memory>

// A fresh sandbox and store per test, and a side-panel container in a window with a
// main screen in the centre and the given menus at the sides.
class MenusFixture
{
public:
    void start(const Sandbox::Options &options = {})
    {
        // Replaces any earlier sandbox first, so the stack forgotten on the next line is opened
        // again inside this sandbox on its next use.
        m_sandbox = std::make_unique<Sandbox>(options);
        CoreDataHelper::forgetStackForTesting();
        SeedImport::markSeeded();
    }
    void stop()
    {
        // The window goes first, then the store stack, then the sandbox whose files the stack
        // used: the reverse of start and show.
        m_window.reset();
        CoreDataHelper::forgetStackForTesting();
        m_sandbox.reset();
    }

    Sandbox &sandbox() { return *m_sandbox; }

    SidePanelController *show(ViewController *left, ViewController *right)
    {
        // Each call builds a new window, destroying the one from an earlier call; a null side
        // panel is simply left unset.
        m_window = std::make_unique<Window>();
        m_container = new SidePanelController;
        if (left)
            m_container->setLeftPanel(left);
        if (right)
            m_container->setRightPanel(right);
        m_container->setCenterPanel(new NavigationController(new CenterVC));
        m_window->setRootViewController(m_container);
        m_window->makeKeyAndVisible();
        return m_container;
    }
    Window *window() const { return m_window.get(); }
    // Writes what the window shows when TRELVO_SCREENSHOTS names a folder.
    void keepScreenshot(const QString &name) const { ScreenCheck::keepScreenshot(m_window.get(), name); }
    SidePanelController *container() const { return m_container; }

    // The screen at the root of the centre's navigation controller.
    ViewController *centerScreen() const
    {
        auto *navigation = qobject_cast<NavigationController *>(m_container->centerPanel());
        return navigation ? navigation->viewControllers().value(0) : nullptr;
    }

    // static_cast does no check, so every item the tree shows must be an RADataObject.
    static RADataObject *node(TreeItem item) { return static_cast<RADataObject *>(item); }
    static QStringList rowNames(TreeView *tree)
    {
        QStringList names;
        for (TreeItem item : tree->rowItems())
            names += node(item)->name;
        return names;
    }
    static RADataObject *row(TreeView *tree, const QString &name, int occurrence = 0)
    {
        // Counts only rows with a matching name, because occurrence is decremented only on a
        // match: with occurrence 1 the first match takes it from 1 to 0 and the second match is
        // returned. With fewer matches, or a row that is collapsed and so not listed, the result
        // is null.
        for (TreeItem item : tree->rowItems()) {
            if (node(item)->name == name && occurrence-- == 0)
                return node(item);
        }
        return nullptr;
    }
    // The row scrolled into sight, in the table's own coordinates.
    static QRect rowRect(TreeView *tree, RADataObject *item)
    {
        TableView *table = tree->tableView();
        const IndexPath path{0, int(tree->rowItems().indexOf(item))};
        QRect rect = table->rectForRowAtIndexPath(path);
        // The furthest the table can scroll; 0 when the content is shorter than the table.
        const double bottom = qMax(0.0, table->contentSize().height() - table->height());
        // Scrolls only when the row sticks out above or below the view, putting its top at the top
        // of the view as far as the scroll range allows. Example: content 500 high, table 200, a
        // row starting at 440: bottom is 300, the offset becomes 300, and the returned rect starts
        // at 140.
        if (rect.top() - table->contentOffset().y() < 0 || rect.bottom() - table->contentOffset().y() > table->height())
            table->setContentOffset(QPointF(0, qBound(0.0, double(rect.top()), bottom)));
        return rect.translated(0, -int(table->contentOffset().y()));
    }
    // A finger tap in the middle of the row.
    static void tap(TreeView *tree, const QString &name, int occurrence = 0)
    {
        RADataObject *item = row(tree, name, occurrence);
        QVERIFY2(item, qPrintable(QStringLiteral("no row %1").arg(name)));
        QTest::mouseClick(tree->tableView(), Qt::LeftButton, {}, rowRect(tree, item).center());
    }
    // A finger swiped to the left over the row uncovers its delete button.
    static Button *swipe(TreeView *tree, const QString &name)
    {
        RADataObject *item = row(tree, name);
        if (!item)
            return nullptr;
        const QRect rect = rowRect(tree, item);
        // A leftward drag of 100 pixels from the row's centre; the delete button is read from the
        // cell the tree shows for the item, or null when there is no cell.
        Touch::drag(tree->tableView(), rect.center(), rect.center() - QPoint(100, 0), 5, 100);
        TableViewCell *shown = tree->cellForItem(item);
        return shown ? shown->deleteButton() : nullptr;
    }
    static RATableViewCell *cell(TreeView *tree, const QString &name)
    {
        RADataObject *item = row(tree, name);
        if (!item)
            return nullptr;
        // Called only for its scrolling, so the row has a cell on screen before cellForItem is
        // asked for it.
        rowRect(tree, item);
        return qobject_cast<RATableViewCell *>(tree->cellForItem(item));
    }

    struct Look
    {
        QColor gradientTop;
        QColor title;
        QString icon;
        QString arrow;
    };
    static Look look(RATableViewCell *cell)
    {
        // A cell without a gradient layer yields an invalid QColor for gradientTop.
        return {cell->gradientLayer() ? cell->gradientLayer()->layer()->gradientTop() : QColor(),
                cell->customTitleLabel()->textColor(), cell->iconName(), cell->arrowName()};
    }

private:
    std::unique_ptr<Sandbox> m_sandbox;
    std::unique_ptr<Window> m_window;
    SidePanelController *m_container = nullptr;
};
