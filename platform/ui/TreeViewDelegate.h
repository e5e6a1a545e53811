#pragma once

#include "TreeViewDataSource.h"

// Sizes a tree view's rows, decides whether a tapped row may open or close, and hears
// of taps and of the rows a tap opens or closes (not of those opened or closed from
// code).
class TreeViewDelegate
{
public:
    virtual ~TreeViewDelegate() = default;
    virtual double heightForRowForItem(TreeView *treeView, TreeItem item)
    {
        Q_UNUSED(treeView)
        Q_UNUSED(item)
        return 44;
    }
    virtual void didSelectRowForItem(TreeView *treeView, TreeItem item)
    {
        Q_UNUSED(treeView)
        Q_UNUSED(item)
    }
    virtual bool shouldExpandRowForItem(TreeView *treeView, TreeItem item)
    {
        Q_UNUSED(treeView)
        Q_UNUSED(item)
        return true;
    }
    virtual bool shouldCollapseRowForItem(TreeView *treeView, TreeItem item)
    {
        Q_UNUSED(treeView)
        Q_UNUSED(item)
        return true;
    }
    virtual void willExpandRowForItem(TreeView *treeView, TreeItem item)
    {
        Q_UNUSED(treeView)
        Q_UNUSED(item)
    }
    virtual void didExpandRowForItem(TreeView *treeView, TreeItem item)
    {
        Q_UNUSED(treeView)
        Q_UNUSED(item)
    }
    virtual void willCollapseRowForItem(TreeView *treeView, TreeItem item)
    {
        Q_UNUSED(treeView)
        Q_UNUSED(item)
    }
};
