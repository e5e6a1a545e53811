#pragma once

#include "TableViewCell.h"

class TreeView;

// A node of a tree as its owner knows it; the tree view only compares and hands back
// these. The top level of the tree is the node nullptr.
using TreeItem = void *;

// Gives a tree view its nodes, level by level, and makes the cells of their rows
// (through TreeView::dequeueReusableCellWithIdentifier). Rows may be swiped to delete
// where the data source allows it.
class TreeViewDataSource
{
public:
    virtual ~TreeViewDataSource() = default;
    virtual int numberOfChildrenOfItem(TreeView *treeView, TreeItem item) = 0;
    virtual TreeItem child(TreeView *treeView, int index, TreeItem item) = 0;
    virtual TableViewCell *cellForItem(TreeView *treeView, TreeItem item) = 0;

    virtual bool canEditRowForItem(TreeView *treeView, TreeItem item)
    {
        Q_UNUSED(treeView)
        Q_UNUSED(item)
        return false;
    }
    virtual void commitEditingStyle(TreeView *treeView, TableViewCell::EditingStyle style, TreeItem item)
    {
        Q_UNUSED(treeView)
        Q_UNUSED(style)
        Q_UNUSED(item)
    }
};
