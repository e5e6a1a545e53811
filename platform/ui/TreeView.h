#pragma once

#include "TableView.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"
#include "TreeViewDataSource.h"
#include "View.h"

#include <QList>

class TreeViewDelegate;

// A tree shown as rows: the nodes of the top level, and under each open node its
// children, indented by level as their cells choose. A tap first reports the node to
// the delegate, then opens or closes its row as the delegate allows, announcing it
// first. Rows opened or closed from code announce nothing.
class TreeView : public View, private TableViewDataSource, private TableViewDelegate
{
    Q_OBJECT

public:
    using RowAnimation = TableView::RowAnimation;

    explicit TreeView(QWidget *parent = nullptr);

    TreeViewDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(TreeViewDataSource *dataSource);
    TreeViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(TreeViewDelegate *delegate);

    void registerClass(const QString &reuseIdentifier, std::function<TableViewCell *()> make);
    TableViewCell *dequeueReusableCellWithIdentifier(const QString &reuseIdentifier);

    // Asks the data source again for every node; open rows whose nodes remain stay open.
    void reloadData();
    void expandRowForItem(TreeItem item, bool expandChildren, RowAnimation animation);
    void collapseRowForItem(TreeItem item, RowAnimation animation);
    // The data source has gained (lost) the children at these indexes of the parent
    // already.
    void insertItemsAtIndexes(const QList<int> &indexes, TreeItem parent, RowAnimation animation);
    void deleteItemsAtIndexes(const QList<int> &indexes, TreeItem parent, RowAnimation animation);
    void reloadRowsForItems(const QList<TreeItem> &items, RowAnimation animation);

    // Of a node shown in a row: its level (0 on the top level, -1 when not shown),
    // whether it is open, its parent (nullptr on the top level) and its cell, if in
    // sight.
    int levelForCellForItem(TreeItem item) const;
    bool isCellForItemExpanded(TreeItem item) const;
    TreeItem parentForItem(TreeItem item) const;
    TableViewCell *cellForItem(TreeItem item) const;
    // The node of every row, top to bottom.
    QList<TreeItem> rowItems() const;

    bool isEditing() const { return m_table->isEditing(); }
    TableView *tableView() const { return m_table; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Row
    {
        TreeItem item = nullptr;
        TreeItem parent = nullptr;
        int level = 0;
        bool expanded = false;
    };

    int rowOf(TreeItem item) const;
    // The children of a node as rows; those in the set (or all, with expandAll) open.
    QList<Row> childRows(TreeItem item, int level, const QList<TreeItem> &open, bool expandAll);
    // Where the rows of a node's children begin and end.
    std::pair<int, int> subtree(int parentRow) const;
    QList<int> directChildRows(int parentRow) const;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    bool canEditRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void commitEditingStyle(TableView *tableView, TableViewCell::EditingStyle style,
                            const IndexPath &indexPath) override;
    bool canMoveRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    TableView *m_table;
    TreeViewDataSource *m_dataSource = nullptr;
    TreeViewDelegate *m_delegate = nullptr;
    QList<Row> m_rows;
};
