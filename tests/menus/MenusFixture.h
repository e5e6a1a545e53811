#pragma once

#include "CenterVC.h"
#include "CoreDataHelper.h"
#include "Label.h"
#include "MenuTreeView.h"
#include "NavigationController.h"
#include "RATableViewCell.h"
#include "Sandbox.h"
#include "SeedImport.h"
#include "SidePanelController.h"
#include "UserDefaults.h"
#include "Touch.h"
#include "Window.h"

#include <QDir>
#include <QTest>

#include <memory>

// A fresh sandbox and store per test, and a side-panel container in a window with a
// main screen in the centre and the given menus at the sides.
class MenusFixture
{
public:
    void start(const Sandbox::Options &options = {})
    {
        m_sandbox = std::make_unique<Sandbox>(options);
        CoreDataHelper::forgetStackForTesting();
        SeedImport::markSeeded();
    }
    void stop()
    {
        m_window.reset();
        CoreDataHelper::forgetStackForTesting();
        m_sandbox.reset();
    }

    Sandbox &sandbox() { return *m_sandbox; }

    SidePanelController *show(ViewController *left, ViewController *right)
    {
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
    void keepScreenshot(const QString &name) const
    {
        const QString folder = qEnvironmentVariable("TRELVO_SCREENSHOTS");
        if (folder.isEmpty() || !m_window)
            return;
        QDir().mkpath(folder);
        QVERIFY(m_window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
    }
    SidePanelController *container() const { return m_container; }

    // The screen at the root of the centre's navigation controller.
    ViewController *centerScreen() const
    {
        auto *navigation = qobject_cast<NavigationController *>(m_container->centerPanel());
        return navigation ? navigation->viewControllers().value(0) : nullptr;
    }

    static QStringList rowNames(MenuTreeView *tree)
    {
        QStringList names;
        for (const RADataObjectPtr &item : tree->visibleItems())
            names += item->name;
        return names;
    }
    static RADataObjectPtr row(MenuTreeView *tree, const QString &name, int occurrence = 0)
    {
        for (const RADataObjectPtr &item : tree->visibleItems()) {
            if (item->name == name && occurrence-- == 0)
                return item;
        }
        return {};
    }
    // A finger tap in the middle of the row.
    static void tap(MenuTreeView *tree, const QString &name, int occurrence = 0)
    {
        const RADataObjectPtr item = row(tree, name, occurrence);
        QVERIFY2(item, qPrintable(QStringLiteral("no row %1").arg(name)));
        const QRect rect = tree->rectForItem(item.data());
        if (!tree->rect().contains(rect.center()))
            tree->setContentOffset(QPointF(0, qMin(tree->contentSize().height() - tree->height(),
                                                   tree->contentOffset().y() + rect.top())));
        QTest::mouseClick(tree, Qt::LeftButton, {}, tree->rectForItem(item.data()).center());
    }
    static RATableViewCell *cell(MenuTreeView *tree, const QString &name)
    {
        const RADataObjectPtr item = row(tree, name);
        return item ? tree->cellForItem(item.data()) : nullptr;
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
        return {cell->gradientLayer() ? cell->gradientLayer()->layer()->gradientTop() : QColor(),
                cell->customTitleLabel()->textColor(), cell->iconName(), cell->arrowName()};
    }

private:
    std::unique_ptr<Sandbox> m_sandbox;
    std::unique_ptr<Window> m_window;
    SidePanelController *m_container = nullptr;
};
