/*
 * Runs a single-section table on ScrollView. computeLayout takes row tops and heights from the
 * delegate, or a fixed row height. updateVisibleCells keeps a cell in m_visible for each row whose
 * rectangle meets the visible content area: new cells come from the data source, and cells no
 * longer in view return to per-identifier pools that dequeueReusableCellWithIdentifier draws from.
 * Inserts, deletes and moves become a map from old rows to new rows. applyChange uses it to rekey
 * the cells, animate those that leave and slide the rest. Layout is deferred: setNeedsLayout posts
 * one queued layout, and calls that read cells force it first. A leftward swipe on an editable row
 * uncovers a delete button; one row shows it at a time, and the next press covers it.
 */
#include "TableView.h"

#include "Animation.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"
#include "ViewAnimation.h"

#include <QMouseEvent>
#include <QSet>

#include <cmath>

namespace {
// Distance a finger moves sideways before a touch becomes a swipe.
constexpr double swipeSlop = 8;
} // namespace

TableView::TableView(QWidget *parent)
    : ScrollView(parent)
{
}

void TableView::setDataSource(TableViewDataSource *dataSource)
{
    // Setting a data source reloads everything, which drops the visible cells, the selection and
    // any swipe.
    m_dataSource = dataSource;
    reloadData();
}

void TableView::setDelegate(TableViewDelegate *delegate)
{
    m_tableDelegate = delegate;
    // The delegate also serves ScrollView; row heights come from it, so the layout is recomputed.
    ScrollView::setDelegate(delegate);
    relayout();
}

void TableView::setRowHeight(double height)
{
    m_rowHeight = height;
    relayout();
}

void TableView::registerClass(const QString &reuseIdentifier, std::function<TableViewCell *()> make)
{
    // A second registration for the same identifier replaces the first factory.
    m_factories.insert(reuseIdentifier, std::move(make));
}

TableViewCell *TableView::dequeueReusableCellWithIdentifier(const QString &reuseIdentifier)
{
    auto &pool = m_pool[reuseIdentifier];
    // Null entries in the pool are discarded and the search goes on; a cell that is found is
    // prepared before it is returned.
    while (!pool.isEmpty()) {
        TableViewCell *cell = pool.takeLast();
        if (cell) {
            cell->prepareForReuse();
            return cell;
        }
    }
    const auto make = m_factories.value(reuseIdentifier);
    TableViewCell *cell = make ? make() : nullptr;
    // With no factory, or one that returns null, a warning is logged and a plain TableViewCell is
    // used, so the caller still gets a cell.
    if (!cell) {
        qWarning("No cell is registered for the reuse identifier \"%s\"", qPrintable(reuseIdentifier));
        cell = new TableViewCell;
    }
    // The identifier is stored on the cell so that recycle returns it to the same pool. The cell
    // stays hidden until updateVisibleCells places and shows it.
    cell->m_reuseIdentifier = reuseIdentifier;
    cell->setParent(contentView());
    cell->hide();
    // Connected only when a cell is made; a cell taken from the pool already has this connection.
    connect(cell, &TableViewCell::deleteButtonTapped, this, [this, cell] { deleteTapped(cell); });
    return cell;
}

void TableView::reloadData()
{
    // Leaving cells are brought to the end of their animations before everything is reloaded.
    for (const auto &cell : std::as_const(m_leaving)) {
        if (cell)
            ViewAnimation::finish(cell);
    }
    for (const auto &cell : std::as_const(m_visible)) {
        // The floating cell is not pooled, although it is dropped from m_visible with the rest.
        if (cell && cell != m_floating)
            recycle(cell);
    }
    m_visible.clear();
    // The selection, the revealed delete button and the swipe all name rows that may no longer
    // exist.
    m_selected = -1;
    m_revealed = -1;
    m_swiped = -1;
    computeLayout();
    // Cells are made by the queued layout rather than here, so a reload followed by several
    // changes builds the cells only once.
    setNeedsLayout();
}

void TableView::setNeedsLayout()
{
    m_needsLayout = true;
    // m_layoutPosted allows only one queued call at a time; further requests only set
    // m_needsLayout.
    if (m_layoutPosted)
        return;
    m_layoutPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_layoutPosted = false;
            layoutIfNeeded();
        },
        Qt::QueuedConnection);
}

void TableView::layoutIfNeeded()
{
    // updateVisibleCells clears m_needsLayout.
    if (m_needsLayout)
        updateVisibleCells(0);
}

void TableView::reloadRowsAtIndexPaths(const QList<IndexPath> &indexPaths, RowAnimation)
{
    for (const IndexPath &indexPath : indexPaths) {
        // Taking the cell out makes updateVisibleCells ask the data source for a fresh one; the
        // animation argument is not used.
        TableViewCell *cell = m_visible.take(indexPath.row());
        if (cell && cell != m_floating)
            recycle(cell);
        if (m_revealed == indexPath.row())
            m_revealed = -1;
    }
    relayout();
}

void TableView::relayout()
{
    computeLayout();
    // When a layout is pending, cells are left for it to build.
    if (!m_needsLayout)
        updateVisibleCells(0);
}

void TableView::insertRowsAtIndexPaths(const QList<IndexPath> &indexPaths, RowAnimation animation)
{
    QList<int> inserted;
    for (const IndexPath &indexPath : indexPaths)
        inserted << indexPath.row();
    std::sort(inserted.begin(), inserted.end());
    // An old row moves down by the number of new rows at or before its new place.
    QList<int> map;
    int added = 0;
    for (int row = 0; row < numberOfRows(); ++row) {
        // With rows 1 and 3 inserted, rows 0, 1, 2 and 3 map to 0, 2, 4 and 5, which leaves places
        // 1 and 3 free.
        while (added < inserted.size() && inserted.at(added) <= row + added)
            ++added;
        map << row + added;
    }
    applyChange(map, animation);
}

void TableView::deleteRowsAtIndexPaths(const QList<IndexPath> &indexPaths, RowAnimation animation)
{
    QSet<int> deleted;
    for (const IndexPath &indexPath : indexPaths)
        deleted.insert(indexPath.row());
    QList<int> map;
    int kept = 0;
    for (int row = 0; row < numberOfRows(); ++row)
        map << (deleted.contains(row) ? -1 : kept++);
    applyChange(map, animation);
}

void TableView::moveRow(int from, int to)
{
    // A move to the same place, or to or from an out-of-range row, is ignored.
    if (from == to || from < 0 || to < 0 || from >= numberOfRows() || to >= numberOfRows())
        return;
    QList<int> map;
    // Moving 1 to 3 maps row 1 to 3, and rows 2 and 3 to 1 and 2. Moving 3 to 1 maps row 3 to 1,
    // and rows 1 and 2 to 2 and 3.
    for (int row = 0; row < numberOfRows(); ++row) {
        int moved = row;
        if (row == from)
            moved = to;
        else if (from < to && row > from && row <= to)
            moved = row - 1;
        else if (from > to && row >= to && row < from)
            moved = row + 1;
        map << moved;
    }
    applyChange(map, RowAnimation::Automatic);
}

void TableView::applyChange(const QList<int> &map, RowAnimation animation)
{
    // Any revealed delete button is covered at once, because its row may move.
    coverDeleteButton(false);
    // The selection follows its row through the map; a deleted selected row becomes −1.
    m_selected = m_selected >= 0 && m_selected < map.size() ? map.at(m_selected) : -1;
    if (m_needsLayout) {
        // Nothing has been laid out since the last load: the cells are made later,
        // where the rows are by then.
        computeLayout();
        return;
    }
    QHash<int, QPointer<TableViewCell>> moved;
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        TableViewCell *cell = it.value();
        if (!cell)
            continue;
        // A key beyond the map's size counts as a deleted row.
        const int row = it.key() < map.size() ? map.at(it.key()) : -1;
        if (row >= 0)
            moved.insert(row, cell);
        else if (cell != m_floating)
            leave(cell, animation);
    }
    // The visible cells are now keyed by their new rows; computeLayout then supplies their new
    // frames.
    m_visible = moved;
    computeLayout();
    // Rows beyond what the data source now holds go.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (it.key() >= numberOfRows()) {
            if (it.value() && it.value() != m_floating)
                leave(it.value(), animation);
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    // Kept cells slide to their new frames over RowAnimationSeconds, and rows newly in view get
    // cells.
    updateVisibleCells(animation == RowAnimation::None ? 0 : RowAnimationSeconds);
}

void TableView::leave(TableViewCell *cell, RowAnimation animation)
{
    // With no animation asked for, or animations off, the cell goes straight to its pool.
    if (animation == RowAnimation::None || Animation::milliseconds(RowAnimationSeconds) <= 0) {
        recycle(cell);
        return;
    }
    m_leaving << cell;
    // Lowered so that rows sliding into its place are drawn over it.
    cell->lower();
    const QRect frame = cell->geometry();
    // Right slides the cell off by its own width; any other animation collapses it to zero height
    // at its top.
    const QRect gone = animation == RowAnimation::Right ? frame.translated(frame.width(), 0)
                                                         : QRect(frame.topLeft(), QSize(frame.width(), 0));
    QPointer<TableViewCell> guard(cell);
    ViewAnimation::moveTo(cell, gone, RowAnimationSeconds, [this, guard] {
        // The cell is recycled only if it still exists and is still listed as leaving, so this
        // path pools it at most once.
        if (guard && m_leaving.removeAll(guard) > 0)
            recycle(guard);
    });
}

int TableView::rowAt(const QPointF &contentPoint) const
{
    // Points outside the table's width hit no row; the rest are found by a linear scan of the row
    // tops.
    if (contentPoint.x() < 0 || contentPoint.x() >= width())
        return -1;
    for (int row = 0; row < numberOfRows(); ++row) {
        if (contentPoint.y() >= m_tops.at(row) && contentPoint.y() < m_tops.at(row) + m_heights.at(row))
            return row;
    }
    return -1;
}

QRect TableView::rectForRowAtIndexPath(const IndexPath &indexPath) const
{
    const int row = indexPath.row();
    if (row < 0 || row >= numberOfRows())
        return {};
    // Both edges are rounded, not the height, so neighbouring rows share edges: tops 0, 44.4 and
    // 88.8 give rows 0–44 and 44–89.
    const int top = int(std::lround(m_tops.at(row)));
    const int bottom = int(std::lround(m_tops.at(row) + m_heights.at(row)));
    return QRect(0, top, width(), bottom - top);
}

TableViewCell *TableView::cellForRowAtIndexPath(const IndexPath &indexPath)
{
    // Runs any pending layout first, so that a row in view has its cell.
    layoutIfNeeded();
    return m_visible.value(indexPath.row());
}

QList<TableViewCell *> TableView::visibleCells()
{
    layoutIfNeeded();
    QList<TableViewCell *> cells;
    // m_visible is a hash, so walking the rows returns the cells in row order.
    for (int row = 0; row < numberOfRows(); ++row) {
        if (TableViewCell *cell = m_visible.value(row))
            cells << cell;
    }
    return cells;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell *cell)
{
    layoutIfNeeded();
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        if (it.value() == cell)
            return IndexPath{0, it.key()};
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPointF &contentPoint) const
{
    const int row = rowAt(contentPoint);
    return row >= 0 ? std::optional<IndexPath>(IndexPath{0, row}) : std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const
{
    return m_selected >= 0 ? std::optional<IndexPath>(IndexPath{0, m_selected}) : std::nullopt;
}

void TableView::deselectRowAtIndexPath(const IndexPath &indexPath, bool)
{
    // Only the selected row can be deselected; the animated flag is not used.
    if (m_selected != indexPath.row())
        return;
    m_selected = -1;
    if (TableViewCell *cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false);
}

void TableView::contentOffsetChanged()
{
    updateVisibleCells(0);
}

void TableView::tapped(const QPointF &contentPoint)
{
    const int row = rowAt(contentPoint);
    if (row < 0)
        return;
    // The old selection is cleared first, and the delegate is told only after the new cell shows
    // as selected.
    if (m_selected >= 0 && m_selected != row)
        deselectRowAtIndexPath({0, m_selected}, false);
    m_selected = row;
    if (TableViewCell *cell = m_visible.value(row))
        cell->setSelected(true);
    if (m_tableDelegate)
        m_tableDelegate->didSelectRowAtIndexPath(this, {0, row});
}

bool TableView::takesSidewaysDrag() const
{
    // Also reports a sideways drag as taken while a touch is swallowed or pressed on an editable
    // row, so a container that checks this leaves the drag to the table.
    return ScrollView::takesSidewaysDrag() || m_swallowTouch || m_pressOnEditableRow;
}

void TableView::mousePressEvent(QMouseEvent *event)
{
    // Each press resets the swipe state.
    m_swiped = -1;
    m_swallowTouch = false;
    m_pressOnEditableRow = false;
    // While a delete button shows, a touch elsewhere only covers it again.
    if (event->button() == Qt::LeftButton && m_revealed >= 0) {
        coverDeleteButton(true);
        m_swallowTouch = true;
        event->accept();
        return;
    }
    m_pressPosition = event->position();
    // Adding contentOffset turns the press position into content coordinates for rowAt.
    m_pressRow = rowAt(event->position() + contentOffset());
    m_pressOnEditableRow = event->button() == Qt::LeftButton && m_pressRow >= 0 && m_dataSource
                           && m_dataSource->canEditRowAtIndexPath(this, {0, m_pressRow});
    ScrollView::mousePressEvent(event);
}

void TableView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_swallowTouch) {
        event->accept();
        return;
    }
    const QPointF moved = event->position() - m_pressPosition;
    // A swipe starts when the finger has moved at least 8 points left, more sideways than
    // vertically, before any scroll drag, on a row the data source allows editing. cancelTracking
    // is then called, and later moves go to the swipe.
    if (m_swiped < 0 && m_pressRow >= 0 && !isDragging() && (event->buttons() & Qt::LeftButton)
        && moved.x() <= -swipeSlop && std::abs(moved.x()) > std::abs(moved.y()) && m_dataSource
        && m_dataSource->canEditRowAtIndexPath(this, {0, m_pressRow})) {
        m_swiped = m_pressRow;
        cancelTracking();
    }
    if (m_swiped >= 0) {
        if (TableViewCell *cell = m_visible.value(m_swiped)) {
            // The slide is the leftward distance clamped to 0 through twice the button's width; a
            // move back to the right gives 0.
            const int offset = std::clamp(int(std::lround(-moved.x())), 0, 2 * TableViewCell::DeleteButtonWidth);
            cell->slideContent(offset, 0);
        }
        event->accept();
        return;
    }
    ScrollView::mouseMoveEvent(event);
}

void TableView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_swallowTouch) {
        m_swallowTouch = false;
        event->accept();
        return;
    }
    if (m_swiped >= 0) {
        const int row = m_swiped;
        m_swiped = -1;
        event->accept();
        TableViewCell *cell = m_visible.value(row);
        // When the swiped row has no cell in view, the swipe just ends.
        if (!cell)
            return;
        // Swiped past half the button: it stays uncovered.
        if (cell->swipeOffset() >= TableViewCell::DeleteButtonWidth / 2) {
            // Only one row is recorded as revealed; the next press covers it again.
            m_revealed = row;
            cell->slideContent(TableViewCell::DeleteButtonWidth, SwipeSeconds);
        } else {
            cell->slideContent(0, SwipeSeconds);
        }
        return;
    }
    ScrollView::mouseReleaseEvent(event);
}

void TableView::coverDeleteButton(bool animated)
{
    if (m_revealed < 0)
        return;
    if (TableViewCell *cell = m_visible.value(m_revealed))
        cell->slideContent(0, animated ? SwipeSeconds : 0);
    m_revealed = -1;
}

void TableView::deleteTapped(TableViewCell *cell)
{
    const std::optional<IndexPath> indexPath = indexPathForCell(cell);
    // Only the row that is showing its button may delete; a tap from any other cell does nothing.
    if (!indexPath || indexPath->row() != m_revealed)
        return;
    coverDeleteButton(true);
    if (m_dataSource)
        m_dataSource->commitEditingStyle(this, TableViewCell::EditingStyle::Delete, *indexPath);
}

void TableView::resizeEvent(QResizeEvent *event)
{
    ScrollView::resizeEvent(event);
    // A width change alters the content size and every row rectangle, so layout runs at once.
    computeLayout();
    updateVisibleCells(0);
}

void TableView::showEvent(QShowEvent *event)
{
    ScrollView::showEvent(event);
    // Any layout still pending is done when the table is shown.
    layoutIfNeeded();
}

void TableView::computeLayout()
{
    m_tops.clear();
    m_heights.clear();
    // A negative row count is treated as zero. Delegate heights take the place of m_rowHeight for
    // every row.
    const int rows = m_dataSource ? std::max(0, m_dataSource->numberOfRowsInSection(this, 0)) : 0;
    double top = 0;
    for (int row = 0; row < rows; ++row) {
        const double height = m_tableDelegate ? m_tableDelegate->heightForRowAtIndexPath(this, {0, row})
                                              : m_rowHeight;
        m_tops << top;
        m_heights << height;
        top += height;
    }
    setContentSize(QSizeF(width(), top));
}

void TableView::updateVisibleCells(double seconds)
{
    // m_updating blocks re-entry: cellForRowAtIndexPath calls layoutIfNeeded, and the data source
    // may call back into the table while a cell is being made.
    if (m_updating || !m_dataSource)
        return;
    m_updating = true;
    m_needsLayout = false;
    // The visible area in content coordinates.
    const QRectF seen(contentOffset(), QSizeF(size()));
    QSet<int> wanted;
    for (int row = 0; row < numberOfRows(); ++row) {
        if (QRectF(rectForRowAtIndexPath({0, row})).intersects(seen))
            wanted.insert(row);
    }
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        // Destroyed cells and rows out of view are dropped; the floating cell stays even when
        // off-screen.
        if (!it.value() || (!wanted.contains(it.key()) && it.value() != m_floating)) {
            if (it.value())
                recycle(it.value());
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    for (int row = 0; row < numberOfRows(); ++row) {
        if (!wanted.contains(row))
            continue;
        const QRect frame = rectForRowAtIndexPath({0, row});
        TableViewCell *cell = m_visible.value(row);
        if (cell) {
            // A zero duration places the cell at once; the floating cell is never moved here.
            if (cell != m_floating)
                ViewAnimation::moveTo(cell, frame, seconds);
            continue;
        }
        cell = m_dataSource->cellForRowAtIndexPath(this, {0, row});
        if (!cell)
            continue;
        // Cells the data source made itself are moved into the content view.
        if (cell->parentWidget() != contentView())
            cell->setParent(contentView());
        cell->setSelected(m_selected == row);
        cell->setGeometry(frame);
        cell->show();
        // New rows lie beneath the ones sliding to make room for them.
        if (seconds > 0)
            cell->lower();
        m_visible.insert(row, cell);
    }
    m_updating = false;
}

void TableView::recycle(TableViewCell *cell)
{
    ViewAnimation::finish(cell);
    cell->hide();
    cell->slideContent(0, 0);
    cell->setSelected(false);
    // Pooled under its identifier after its content is slid back and it is deselected, so a reused
    // cell starts unswiped and unselected.
    m_pool[cell->m_reuseIdentifier].append(cell);
}
