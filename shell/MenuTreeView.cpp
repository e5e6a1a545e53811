/*
 * Implements a side menu's tree as a scroll view of stacked rows. The rows form a flat list
 * rebuilt from the data source by a depth-first walk that descends only into expanded nodes.
 * layoutRows keeps a cell on each surviving row, sends the cells of vanished rows to
 * per-identifier reuse pools, stacks the rows by delegate heights and asks the data source for any
 * missing cells. A tap goes to selectItem, which reports to the delegate and then toggles the row.
 * A left swipe over an editable row puts a "Delete" button on it until the next tap, layout or
 * deletion.
 */
#include "MenuTreeView.h"

#include "Button.h"
#include "RATableViewCell.h"

#include <QMouseEvent>
#include <QSet>

namespace {
// How far a touch must move to the left, with little vertical travel, to count as a swipe.
constexpr double swipeDistance = 40;
// Largest vertical travel a swipe may have: a move of (-50, 10) counts, (-30, 0) and (-50, 25) do
// not.
constexpr double swipeSlack = 20;
// Width of the "Delete" button, placed at the row's right end.
constexpr int deleteWidth = 80;
}

// By default no row is editable, so swipes offer nothing unless the data source says otherwise.
bool MenuTreeViewDataSource::canEditRowForItem(MenuTreeView *, RADataObject *) { return false; }
void MenuTreeViewDataSource::commitDeletionForRowForItem(MenuTreeView *, RADataObject *) {}

// The same 44 that layoutRows uses when there is no delegate.
double MenuTreeViewDelegate::heightForRowForItem(MenuTreeView *, RADataObject *) { return 44; }
bool MenuTreeViewDelegate::shouldExpandRowForItem(MenuTreeView *, RADataObject *) { return true; }
bool MenuTreeViewDelegate::shouldCollapseRowForItem(MenuTreeView *, RADataObject *) { return true; }
void MenuTreeViewDelegate::willExpandRowForItem(MenuTreeView *, RADataObject *) {}
void MenuTreeViewDelegate::willCollapseRowForItem(MenuTreeView *, RADataObject *) {}
void MenuTreeViewDelegate::didExpandRowForItem(MenuTreeView *, RADataObject *) {}
void MenuTreeViewDelegate::didSelectRowForItem(MenuTreeView *, RADataObject *) {}

MenuTreeView::MenuTreeView(QWidget *parent)
    : ScrollView(parent)
{
}

void MenuTreeView::registerCell(const QString &identifier, std::function<RATableViewCell *()> factory)
{
    m_factories.insert(identifier, std::move(factory));
}

RATableViewCell *MenuTreeView::dequeueReusableCellWithIdentifier(const QString &identifier)
{
    // The first lookup creates an empty pool for the identifier.
    QList<RATableViewCell *> &pool = m_reusable[identifier];
    if (!pool.isEmpty()) {
        RATableViewCell *cell = pool.takeLast();
        cell->prepareForReuse();
        return cell;
    }
    const auto factory = m_factories.value(identifier);
    // An identifier with no registered factory yields nullptr.
    if (!factory)
        return nullptr;
    RATableViewCell *cell = factory();
    cell->setParent(contentView());
    // The remembered identifier tells layoutRows which pool the cell goes back to.
    m_identifierOf.insert(cell, identifier);
    return cell;
}

void MenuTreeView::reloadData()
{
    layoutRows(true);
}

void MenuTreeView::addRows(const RADataObjectPtr &parent, int level)
{
    // The data source sees nullptr for the top level. For roots A and B, with A expanded over a1
    // and a2, the rows become A(0), a1(1), a2(1), B(0).
    const int count = m_dataSource->numberOfChildrenOfItem(this, parent.data());
    for (int i = 0; i < count; ++i) {
        RADataObjectPtr item = m_dataSource->childOfItem(this, i, parent.data());
        if (!item)
            continue;
        m_rows.append({item, parent, level});
        if (m_expanded.contains(item))
            addRows(item, level + 1);
    }
}

void MenuTreeView::layoutRows(bool reloadAll, const QList<const RADataObject *> &reloaded)
{
    // Any pending "Delete" is dropped first, since its button may sit on a cell that gets
    // recycled.
    endEditing();
    // Rows that stay keep their cells as they are, restyled or not; only new rows and
    // rows asked for are made again by the data source.
    QHash<const RADataObject *, RATableViewCell *> kept;
    for (const Row &row : std::as_const(m_rows)) {
        // Rows are matched to old cells by node pointer, not by position.
        if (row.cell && !reloadAll && !reloaded.contains(row.item.data()))
            kept.insert(row.item.data(), row.cell);
    }
    QList<Row> old = m_rows;
    m_rows.clear();
    if (m_dataSource)
        addRows({}, 0);
    QSet<RATableViewCell *> staying;
    for (Row &row : m_rows) {
        if (RATableViewCell *cell = kept.value(row.item.data())) {
            row.cell = cell;
            staying.insert(cell);
        }
    }
    for (const Row &row : std::as_const(old)) {
        // Cells left without a row are hidden and pooled, so cellForItem can dequeue them later in
        // this same pass.
        if (row.cell && !staying.contains(row.cell)) {
            row.cell->hide();
            m_reusable[m_identifierOf.value(row.cell)].append(row.cell);
        }
    }

    double top = 0;
    for (Row &row : m_rows) {
        row.top = top;
        row.height = m_delegate ? m_delegate->heightForRowForItem(this, row.item.data()) : 44;
        // Tops accumulate: three rows of 44 get tops 0, 44 and 88, and the content height is 132.
        top += row.height;
    }
    // Cells are asked for after the rows are known, so a data source that asks the
    // tree about levels and expansion gets the new answers.
    for (Row &row : m_rows) {
        if (!row.cell)
            row.cell = m_dataSource->cellForItem(this, row.item.data());
        if (!row.cell)
            continue;
        row.cell->setParent(contentView());
        row.cell->setGeometry(0, int(row.top), width(), int(row.height));
        row.cell->show();
    }
    setContentSize(QSizeF(width(), top));
}

const MenuTreeView::Row *MenuTreeView::rowOf(const RADataObject *item) const
{
    // A linear search; the returned pointer is valid only until the next layout.
    for (const Row &row : m_rows) {
        if (row.item.data() == item)
            return &row;
    }
    return nullptr;
}

const MenuTreeView::Row *MenuTreeView::rowAt(double contentY) const
{
    for (const Row &row : m_rows) {
        // The ranges are half-open, so y = 44 falls in the second of two 44-high rows.
        if (contentY >= row.top && contentY < row.top + row.height)
            return &row;
    }
    return nullptr;
}

int MenuTreeView::levelForCellForItem(const RADataObject *item) const
{
    const Row *row = rowOf(item);
    // Rows that aren't shown report level 0, the same as roots.
    return row ? row->level : 0;
}

bool MenuTreeView::isCellForItemExpanded(const RADataObject *item) const
{
    // Collapsing an ancestor leaves a node in m_expanded, so its children show again when the
    // ancestor reopens.
    for (const RADataObjectPtr &expanded : m_expanded) {
        if (expanded.data() == item)
            return true;
    }
    return false;
}

RADataObjectPtr MenuTreeView::parentForItem(const RADataObject *item) const
{
    const Row *row = rowOf(item);
    return row ? row->parent : RADataObjectPtr();
}

RATableViewCell *MenuTreeView::cellForItem(const RADataObject *item) const
{
    const Row *row = rowOf(item);
    return row ? row->cell : nullptr;
}

QRect MenuTreeView::rectForItem(const RADataObject *item) const
{
    const Row *row = rowOf(item);
    if (!row)
        return {};
    // Viewport coordinates: a row at top 88 scrolled by 50 gives y 38.
    return QRect(0, int(row->top - contentOffset().y()), width(), int(row->height));
}

RADataObjectPtr MenuTreeView::sharedItem(const RADataObject *item) const
{
    const Row *row = rowOf(item);
    return row ? row->item : RADataObjectPtr();
}

QList<RADataObjectPtr> MenuTreeView::visibleItems() const
{
    QList<RADataObjectPtr> items;
    for (const Row &row : m_rows)
        items += row.item;
    return items;
}

void MenuTreeView::expandRowForItem(const RADataObject *item)
{
    const Row *row = rowOf(item);
    if (!row || isCellForItemExpanded(item))
        return;
    // The row's shared pointer is stored, which keeps the node alive while it is expanded.
    m_expanded.append(row->item);
    layoutRows();
}

void MenuTreeView::collapseRowForItem(const RADataObject *item)
{
    const auto before = m_expanded.size();
    // Removes every entry for the node; rows are laid out again only if something was removed.
    m_expanded.removeIf([item](const RADataObjectPtr &node) { return node.data() == item; });
    if (m_expanded.size() != before)
        layoutRows();
}

void MenuTreeView::insertItemsAtIndexes(const QList<int> &indexes, const RADataObject *parent)
{
    // The rows are rebuilt from the data source, so the indexes play no part.
    Q_UNUSED(indexes)
    Q_UNUSED(parent)
    layoutRows();
}

void MenuTreeView::deleteItemsAtIndexes(const QList<int> &indexes, const RADataObject *parent)
{
    Q_UNUSED(indexes)
    Q_UNUSED(parent)
    layoutRows();
}

void MenuTreeView::reloadRowsForItems(const QList<const RADataObject *> &items)
{
    // Only the listed nodes get new cells; every other row keeps its own.
    layoutRows(false, items);
}

void MenuTreeView::selectItem(const RADataObject *item)
{
    const Row *row = rowOf(item);
    if (!row)
        return;
    // The handlers below may rebuild the rows; the node stays alive through them.
    const RADataObjectPtr node = row->item;
    if (m_delegate)
        m_delegate->didSelectRowForItem(this, node.data());
    // The delegate's handler may have removed the row; then there is nothing left to toggle.
    if (!rowOf(node.data()))
        return;
    if (isCellForItemExpanded(node.data())) {
        if (m_delegate && !m_delegate->shouldCollapseRowForItem(this, node.data()))
            return;
        if (m_delegate)
            m_delegate->willCollapseRowForItem(this, node.data());
        collapseRowForItem(node.data());
    } else {
        if (m_delegate && !m_delegate->shouldExpandRowForItem(this, node.data()))
            return;
        if (m_delegate)
            m_delegate->willExpandRowForItem(this, node.data());
        expandRowForItem(node.data());
        if (m_delegate)
            m_delegate->didExpandRowForItem(this, node.data());
    }
}

void MenuTreeView::tapped(const QPointF &contentPoint)
{
    // While "Delete" is offered, a tap only withdraws it and selects nothing.
    if (m_editing) {
        endEditing();
        return;
    }
    if (const Row *row = rowAt(contentPoint.y()))
        selectItem(row->item.data());
}

void MenuTreeView::mousePressEvent(QMouseEvent *event)
{
    m_pressPoint = event->position();
    ScrollView::mousePressEvent(event);
}

void MenuTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF travel = event->position() - m_pressPoint;
    if (travel.x() <= -swipeDistance && qAbs(travel.y()) <= swipeSlack && m_dataSource) {
        // The press point plus the scroll offset gives the content y that rowAt expects.
        if (const Row *row = rowAt(m_pressPoint.y() + contentOffset().y())) {
            if (m_dataSource->canEditRowForItem(this, row->item.data())) {
                // The scroll view finishes its own release handling before the button appears.
                ScrollView::mouseReleaseEvent(event);
                offerDeletion(*row);
                return;
            }
        }
    }
    ScrollView::mouseReleaseEvent(event);
}

void MenuTreeView::offerDeletion(const Row &row)
{
    endEditing();
    m_editing = true;
    m_editedItem = row.item;
    // The button sits on the row's cell when there is one, so y 0 is the row's top.
    auto *button = new Button(tr("Delete"), row.cell ? static_cast<QWidget *>(row.cell) : contentView());
    button->setBackgroundColor(QColor(255, 59, 48));
    button->setTitleColor(Qt::white);
    const int height = int(row.height);
    button->setGeometry(width() - deleteWidth, 0, deleteWidth, height);
    button->show();
    button->raise();
    m_deleteButton = button;
    connect(button, &QAbstractButton::clicked, this, [this] {
        // A copy is needed because endEditing clears m_editedItem before the data source is told.
        const RADataObjectPtr item = m_editedItem;
        endEditing();
        if (item && m_dataSource)
            m_dataSource->commitDeletionForRowForItem(this, item.data());
    });
}

void MenuTreeView::endEditing()
{
    m_editing = false;
    m_editedItem.reset();
    if (m_deleteButton)
        m_deleteButton->deleteLater();
    m_deleteButton = nullptr;
}

void MenuTreeView::resizeEvent(QResizeEvent *event)
{
    ScrollView::resizeEvent(event);
    for (const Row &row : std::as_const(m_rows)) {
        if (row.cell)
            row.cell->setGeometry(0, int(row.top), width(), int(row.height));
    }
    setContentSize(QSizeF(width(), contentSize().height()));
}
