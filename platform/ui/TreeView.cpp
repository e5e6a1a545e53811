/*
 * Shows a tree through a flat TableView: m_rows lists the visible items in display order, each
 * with its parent, depth and open state, and the tree serves as the table's data source and
 * delegate by turning row numbers into items. Opening a node splices its child rows in after it;
 * closing removes its subtree, the run of following rows deeper than it. Each change to m_rows is
 * paired with an insert, delete or reload on the table, keeping the table's row count equal to
 * m_rows.size(). Items are found by a linear search of the rows.
 */
#include "TreeView.h"

#include "TreeViewDelegate.h"

#include <QPointer>

namespace {
constexpr double defaultRowHeight = 44;
}

TreeView::TreeView(QWidget *parent)
    : View(parent)
    , m_table(new TableView(this))
{
    m_table->setDelegate(this);
    m_table->setDataSource(this);
}

void TreeView::setDataSource(TreeViewDataSource *dataSource)
{
    m_dataSource = dataSource;
    // Rebuilds the rows from the new data source and reloads the table.
    reloadData();
}

void TreeView::setDelegate(TreeViewDelegate *delegate)
{
    m_delegate = delegate;
    // Only the table reloads, so row heights are asked again without rebuilding the rows.
    m_table->reloadData();
}

void TreeView::registerClass(const QString &reuseIdentifier, std::function<TableViewCell *()> make)
{
    m_table->registerClass(reuseIdentifier, std::move(make));
}

TableViewCell *TreeView::dequeueReusableCellWithIdentifier(const QString &reuseIdentifier)
{
    return m_table->dequeueReusableCellWithIdentifier(reuseIdentifier);
}

void TreeView::reloadData()
{
    // Items open now stay open after the rebuild if the data source still gives them.
    QList<TreeItem> open;
    for (const Row &row : std::as_const(m_rows)) {
        if (row.expanded)
            open << row.item;
    }
    // nullptr stands for the root, whose children are the level-0 rows.
    m_rows = childRows(nullptr, 0, open, false);
    m_table->reloadData();
}

QList<TreeView::Row> TreeView::childRows(TreeItem item, int level, const QList<TreeItem> &open, bool expandAll)
{
    QList<Row> rows;
    if (!m_dataSource)
        return rows;
    // Depth-first, so each item is followed directly by its open descendants.
    const int count = m_dataSource->numberOfChildrenOfItem(this, item);
    for (int index = 0; index < count; ++index) {
        Row row;
        row.item = m_dataSource->child(this, index, item);
        row.parent = item;
        row.level = level;
        row.expanded = expandAll || open.contains(row.item);
        rows << row;
        if (row.expanded)
            rows << childRows(row.item, level + 1, open, expandAll);
    }
    return rows;
}

void TreeView::expandRowForItem(TreeItem item, bool expandChildren, RowAnimation animation)
{
    const int row = rowOf(item);
    // Unknown or already open items change nothing.
    if (row < 0 || m_rows.at(row).expanded)
        return;
    m_rows[row].expanded = true;
    // An empty open list means grandchildren open only when expandChildren is true, and then the
    // whole subtree opens.
    const QList<Row> children = childRows(item, m_rows.at(row).level + 1, {}, expandChildren);
    QList<IndexPath> inserted;
    for (int index = 0; index < children.size(); ++index) {
        // Row 3 with two children puts them at rows 4 and 5.
        m_rows.insert(row + 1 + index, children.at(index));
        inserted << IndexPath{0, row + 1 + index};
    }
    m_table->insertRowsAtIndexPaths(inserted, animation);
}

void TreeView::collapseRowForItem(TreeItem item, RowAnimation animation)
{
    const int row = rowOf(item);
    if (row < 0 || !m_rows.at(row).expanded)
        return;
    m_rows[row].expanded = false;
    // The half-open range of rows after the node that are deeper than it.
    const auto [begin, end] = subtree(row);
    QList<IndexPath> deleted;
    for (int index = begin; index < end; ++index)
        deleted << IndexPath{0, index};
    m_rows.remove(begin, end - begin);
    m_table->deleteRowsAtIndexPaths(deleted, animation);
}

void TreeView::insertItemsAtIndexes(const QList<int> &indexes, TreeItem parent, RowAnimation animation)
{
    if (!m_dataSource)
        return;
    // -1 stands for the root, so root items can be inserted too.
    const int parentRow = parent ? rowOf(parent) : -1;
    // Children of a closed node have no rows to insert.
    if (parent && (parentRow < 0 || !m_rows.at(parentRow).expanded))
        return;
    const int level = parent ? m_rows.at(parentRow).level + 1 : 0;
    QList<int> sorted = indexes;
    // Ascending order lets each index count earlier insertions: with children A, B and indexes {0,
    // 2}, X goes before A, then index 2 lands before B, giving X, A, Y, B.
    std::sort(sorted.begin(), sorted.end());
    QList<IndexPath> inserted;
    for (int index : std::as_const(sorted)) {
        // Recomputed each pass because the previous insertion shifted the rows.
        const QList<int> siblings = directChildRows(parentRow);
        // An index past the last sibling goes at the end of the parent's subtree.
        const int at = index < siblings.size() ? siblings.at(index) : subtree(parentRow).second;
        Row row;
        row.item = m_dataSource->child(this, index, parent);
        row.parent = parent;
        row.level = level;
        m_rows.insert(at, row);
        inserted << IndexPath{0, at};
    }
    m_table->insertRowsAtIndexPaths(inserted, animation);
}

void TreeView::deleteItemsAtIndexes(const QList<int> &indexes, TreeItem parent, RowAnimation animation)
{
    const int parentRow = parent ? rowOf(parent) : -1;
    if (parent && (parentRow < 0 || !m_rows.at(parentRow).expanded))
        return;
    // Taken once before anything is removed, so the indexes refer to the rows as they stand.
    const QList<int> siblings = directChildRows(parentRow);
    QList<int> gone;
    for (int index : indexes) {
        if (index < 0 || index >= siblings.size())
            continue;
        const int first = siblings.at(index);
        // A deleted item takes its whole visible subtree with it; rows already gathered are
        // skipped.
        const int end = subtree(first).second;
        for (int row = first; row < end; ++row) {
            if (!gone.contains(row))
                gone << row;
        }
    }
    std::sort(gone.begin(), gone.end());
    QList<IndexPath> deleted;
    // Removing from the highest row keeps lower numbers valid, and prepend leaves the paths
    // ascending: {4, 5, 7} removes 7, 5, 4 and reports 4, 5, 7.
    for (auto it = gone.crbegin(); it != gone.crend(); ++it) {
        m_rows.removeAt(*it);
        deleted.prepend(IndexPath{0, *it});
    }
    m_table->deleteRowsAtIndexPaths(deleted, animation);
}

void TreeView::reloadRowsForItems(const QList<TreeItem> &items, RowAnimation animation)
{
    QList<IndexPath> rows;
    for (TreeItem item : items) {
        // Items with no visible row are skipped.
        const int row = rowOf(item);
        if (row >= 0)
            rows << IndexPath{0, row};
    }
    m_table->reloadRowsAtIndexPaths(rows, animation);
}

int TreeView::levelForCellForItem(TreeItem item) const
{
    const int row = rowOf(item);
    return row >= 0 ? m_rows.at(row).level : -1;
}

bool TreeView::isCellForItemExpanded(TreeItem item) const
{
    const int row = rowOf(item);
    return row >= 0 && m_rows.at(row).expanded;
}

TreeItem TreeView::parentForItem(TreeItem item) const
{
    const int row = rowOf(item);
    return row >= 0 ? m_rows.at(row).parent : nullptr;
}

TableViewCell *TreeView::cellForItem(TreeItem item) const
{
    const int row = rowOf(item);
    return row >= 0 ? m_table->cellForRowAtIndexPath({0, row}) : nullptr;
}

QList<TreeItem> TreeView::rowItems() const
{
    QList<TreeItem> items;
    for (const Row &row : m_rows)
        items << row.item;
    return items;
}

int TreeView::rowOf(TreeItem item) const
{
    // A null item is the root, which never has a row.
    if (!item)
        return -1;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).item == item)
            return row;
    }
    return -1;
}

std::pair<int, int> TreeView::subtree(int parentRow) const
{
    // The root counts as level -1, so its subtree spans every row.
    const int level = parentRow >= 0 ? m_rows.at(parentRow).level : -1;
    int end = parentRow + 1;
    // With levels [0, 1, 2, 1, 0], subtree(0) is {1, 4}.
    while (end < m_rows.size() && m_rows.at(end).level > level)
        ++end;
    return {parentRow + 1, end};
}

QList<int> TreeView::directChildRows(int parentRow) const
{
    // Direct children lie exactly one level deeper than the parent.
    const int level = parentRow >= 0 ? m_rows.at(parentRow).level + 1 : 0;
    const auto [begin, end] = subtree(parentRow);
    QList<int> rows;
    for (int row = begin; row < end; ++row) {
        if (m_rows.at(row).level == level)
            rows << row;
    }
    return rows;
}

int TreeView::numberOfRowsInSection(TableView *, int)
{
    return int(m_rows.size());
}

TableViewCell *TreeView::cellForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // Rows beyond m_rows get no cell.
    if (!m_dataSource || indexPath.row() >= m_rows.size())
        return nullptr;
    return m_dataSource->cellForItem(this, m_rows.at(indexPath.row()).item);
}

bool TreeView::canEditRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    return m_dataSource && indexPath.row() < m_rows.size()
           && m_dataSource->canEditRowForItem(this, m_rows.at(indexPath.row()).item);
}

void TreeView::commitEditingStyle(TableView *, TableViewCell::EditingStyle style, const IndexPath &indexPath)
{
    if (m_dataSource && indexPath.row() < m_rows.size())
        m_dataSource->commitEditingStyle(this, style, m_rows.at(indexPath.row()).item);
}

bool TreeView::canMoveRowAtIndexPath(TableView *, const IndexPath &)
{
    // Tree rows cannot be reordered.
    return false;
}

double TreeView::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // 44 when there is no delegate.
    if (!m_delegate || indexPath.row() >= m_rows.size())
        return defaultRowHeight;
    return m_delegate->heightForRowForItem(this, m_rows.at(indexPath.row()).item);
}

void TreeView::didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    if (indexPath.row() >= m_rows.size())
        return;
    const TreeItem item = m_rows.at(indexPath.row()).item;
    // Guards against the delegate deleting the tree in its callback.
    QPointer<TreeView> self(this);
    if (m_delegate)
        m_delegate->didSelectRowForItem(this, item);
    // The delegate may have opened or closed other rows, or gone with the tree.
    if (!self || rowOf(item) < 0)
        return;
    // The delegate may veto either way; collapsing has no did-callback, while expanding reports
    // didExpand afterwards.
    if (isCellForItemExpanded(item)) {
        if (m_delegate && !m_delegate->shouldCollapseRowForItem(this, item))
            return;
        if (m_delegate)
            m_delegate->willCollapseRowForItem(this, item);
        collapseRowForItem(item, RowAnimation::Automatic);
    } else {
        if (m_delegate && !m_delegate->shouldExpandRowForItem(this, item))
            return;
        if (m_delegate)
            m_delegate->willExpandRowForItem(this, item);
        expandRowForItem(item, false, RowAnimation::Automatic);
        if (m_delegate)
            m_delegate->didExpandRowForItem(this, item);
    }
}

void TreeView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    // The table fills the tree view.
    m_table->setGeometry(rect());
}
