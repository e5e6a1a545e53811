#pragma once

#include "MenuTreeView.h"
#include "RADataObject.h"
#include "ViewController.h"

#include <QHash>
#include <QPair>
#include <QPointer>

class RATableViewCell;

// What the left and the right menu share: a two-level tree of groups and items with
// one group in the selected look, the accordion step on a tap, the styling of every row
// and swipe deletion. A menu brings its tree, its icon pairs and what a tap opens.
class SideMenu : public ViewController, public MenuTreeViewDataSource, public MenuTreeViewDelegate
{
    Q_OBJECT

public:
    explicit SideMenu(QObject *parent = nullptr);

    QList<RADataObjectPtr> data;
    RADataObjectPtr selectedItem;
    MenuTreeView *treeView() const { return m_treeView; }

    static const QColor menuBackground;

    // Tree view data source
    int numberOfChildrenOfItem(MenuTreeView *treeView, RADataObject *item) override;
    RADataObjectPtr childOfItem(MenuTreeView *treeView, int index, RADataObject *item) override;
    RATableViewCell *cellForItem(MenuTreeView *treeView, RADataObject *item) override;
    bool canEditRowForItem(MenuTreeView *treeView, RADataObject *item) override;
    void commitDeletionForRowForItem(MenuTreeView *treeView, RADataObject *item) override;
    // Tree view delegate
    double heightForRowForItem(MenuTreeView *treeView, RADataObject *item) override;
    bool shouldExpandRowForItem(MenuTreeView *treeView, RADataObject *item) override;
    void willExpandRowForItem(MenuTreeView *treeView, RADataObject *item) override;
    void willCollapseRowForItem(MenuTreeView *treeView, RADataObject *item) override;

protected:
    // Lit (selected) and dim (plain) icon of each group root, by the root's shown name.
    QHash<QString, QPair<QString, QString>> m_icons;
    // The left menu clears a root's background on systems below 8.0 too.
    bool m_clearsBackgroundOnOldSystems = false;

    // Makes the tree view in the frame, loads it, opens selectedItem and puts the tree
    // under every other subview.
    void setUpTreeView(const QRect &frame);
    // On a tapped root other than selectedItem: selectedItem collapses and goes plain.
    void accordionStep(RADataObject *tapped);
    void applySelectedLook(RATableViewCell *cell, const QString &rootName);
    void applyPlainLook(RATableViewCell *cell, const QString &rootName);
    // A new navigation controller with the screen as its root goes into the centre panel.
    void putInCenter(ViewController *screen);

private:
    void clearBackgroundOnOldSystems(RATableViewCell *cell);

    QPointer<MenuTreeView> m_treeView;
};
