#pragma once

#include "RADataObject.h"
#include "TreeView.h"
#include "TreeViewDataSource.h"
#include "TreeViewDelegate.h"
#include "ViewController.h"

#include <QHash>
#include <QPair>
#include <QPointer>

class RATableViewCell;

// What the left and the right menu share: a two-level tree of groups and items with
// one group in the selected look, the accordion step on a tap, the styling of every row
// and swipe deletion. A menu brings its tree, its icon pairs and what a tap opens.
// The tree view hands out the nodes as TreeItem: a node is its RADataObject.
class SideMenu : public ViewController, public TreeViewDataSource, public TreeViewDelegate
{
    Q_OBJECT

public:
    explicit SideMenu(QObject *parent = nullptr);

    QList<RADataObjectPtr> data;
    RADataObjectPtr selectedItem;
    TreeView *treeView() const { return m_treeView; }

    static const QColor menuBackground;

    // Tree view data source
    int numberOfChildrenOfItem(TreeView *treeView, TreeItem item) override;
    TreeItem child(TreeView *treeView, int index, TreeItem item) override;
    TableViewCell *cellForItem(TreeView *treeView, TreeItem item) override;
    bool canEditRowForItem(TreeView *treeView, TreeItem item) override;
    void commitEditingStyle(TreeView *treeView, TableViewCell::EditingStyle style, TreeItem item) override;
    // Tree view delegate
    double heightForRowForItem(TreeView *treeView, TreeItem item) override;
    bool shouldExpandRowForItem(TreeView *treeView, TreeItem item) override;
    void willExpandRowForItem(TreeView *treeView, TreeItem item) override;
    void willCollapseRowForItem(TreeView *treeView, TreeItem item) override;

protected:
    // Lit (selected) and dim (plain) icon of each group root, by the root's shown name.
    QHash<QString, QPair<QString, QString>> m_icons;
    // The left menu clears a root's background on systems below 8.0 too.
    bool m_clearsBackgroundOnOldSystems = false;

    static RADataObject *nodeOf(TreeItem item) { return static_cast<RADataObject *>(item); }
    // The tree's own reference to a node shown in it.
    RADataObjectPtr sharedNode(TreeItem item) const;
    // The row's cell while it is in sight.
    RATableViewCell *rowCell(TreeItem item) const;

    // Makes the tree view in the frame, opens selectedItem and puts the tree under
    // every other subview.
    void setUpTreeView(const QRect &frame);
    // On a tapped root other than selectedItem: selectedItem collapses and goes plain.
    void accordionStep(TreeItem tapped);
    void applySelectedLook(RATableViewCell *cell, const QString &rootName);
    void applyPlainLook(RATableViewCell *cell, const QString &rootName);
    // A new navigation controller with the screen as its root goes into the centre panel.
    void putInCenter(ViewController *screen);

private:
    void clearBackgroundOnOldSystems(RATableViewCell *cell);

    QPointer<TreeView> m_treeView;
};
