/*
 * Lays items out in lines across the scroll direction, section after section, and keeps each
 * item's frame in content coordinates. Counts come from the data source and sizes and insets from
 * the delegate when one is set, otherwise from the view's own properties. After each layout or
 * scroll, only items whose frames meet the visible area get cells: new ones come from the data
 * source, and those that leave are hidden and pooled by reuse identifier for dequeueReusableCell.
 * At most one index path is selected, and a cell created later takes its state from it.
 */
#include "CollectionView.h"

#include "CollectionViewDataSource.h"
#include "CollectionViewDelegate.h"

#include <QSet>

#include <cmath>

namespace {
// Fractional cell sizes (153.6 points) must still fill a line exactly.
constexpr double fitTolerance = 0.01;

// Rounding both edges instead of origin and size keeps neighbours touching: left 153.6, width
// 153.6 gives 154 to 307, width 153.
QRect pixelFrame(const QRectF &frame)
{
    const int left = int(std::lround(frame.left()));
    const int top = int(std::lround(frame.top()));
    const int right = int(std::lround(frame.left() + frame.width()));
    const int bottom = int(std::lround(frame.top() + frame.height()));
    return QRect(left, top, right - left, bottom - top);
}
} // namespace

CollectionView::CollectionView(QWidget *parent)
    : ScrollView(parent)
{
}

void CollectionView::setDataSource(CollectionViewDataSource *dataSource)
{
    m_dataSource = dataSource;
    reloadData();
}

// The same object is also the scroll delegate; the layout is redone because the delegate can
// supply sizes and insets.
void CollectionView::setDelegate(CollectionViewDelegate *delegate)
{
    m_collectionDelegate = delegate;
    ScrollView::setDelegate(delegate);
    relayout();
}

void CollectionView::setScrollDirection(Qt::Orientation direction)
{
    m_direction = direction;
    relayout();
}

void CollectionView::setItemSize(const QSizeF &size)
{
    m_itemSize = size;
    relayout();
}

void CollectionView::setSectionInset(const QMarginsF &inset)
{
    m_sectionInset = inset;
    relayout();
}

void CollectionView::setMinimumLineSpacing(double spacing)
{
    m_lineSpacing = spacing;
    relayout();
}

void CollectionView::setMinimumInteritemSpacing(double spacing)
{
    m_interitemSpacing = spacing;
    relayout();
}

void CollectionView::registerClass(const QString &reuseIdentifier,
                                   std::function<CollectionViewCell *()> make)
{
    m_factories.insert(reuseIdentifier, std::move(make));
}

// The newest pooled cell is reused first; null entries are skipped. A reused cell is deselected
// and prepared, and its selection is set again by updateVisibleCells.
CollectionViewCell *CollectionView::dequeueReusableCell(const QString &reuseIdentifier,
                                                        const IndexPath &)
{
    auto &pool = m_pool[reuseIdentifier];
    while (!pool.isEmpty()) {
        CollectionViewCell *cell = pool.takeLast();
        if (cell) {
            cell->setSelected(false);
            cell->prepareForReuse();
            return cell;
        }
    }
    const auto make = m_factories.value(reuseIdentifier);
    CollectionViewCell *cell = make ? make() : nullptr;
    // Without a factory, or with one that returns null, a plain cell is still returned so the
    // caller always gets a cell.
    if (!cell) {
        qWarning("No cell is registered for the reuse identifier \"%s\"", qPrintable(reuseIdentifier));
        cell = new CollectionViewCell;
    }
    cell->m_reuseIdentifier = reuseIdentifier;
    cell->setParent(contentView());
    // A new cell stays hidden until updateVisibleCells gives it a frame and shows it.
    cell->hide();
    return cell;
}

// Every visible cell goes back to its pool and the selection is dropped before the data source is
// asked again.
void CollectionView::reloadData()
{
    for (const auto &cell : std::as_const(m_visible)) {
        if (cell)
            recycle(cell);
    }
    m_visible.clear();
    m_selected.reset();
    computeLayout();
    updateVisibleCells();
}

void CollectionView::relayout()
{
    computeLayout();
    updateVisibleCells();
}

// Counts come from the last layout, not the data source, and an unknown section gives 0.
int CollectionView::numberOfItemsInSection(int section) const
{
    return section >= 0 && section < m_frames.size() ? int(m_frames.at(section).size()) : 0;
}

QRectF CollectionView::frameForItemAtIndexPath(const IndexPath &indexPath) const
{
    if (indexPath.item < 0 || indexPath.item >= numberOfItemsInSection(indexPath.section))
        return {};
    return m_frames.at(indexPath.section).at(indexPath.item);
}

CollectionViewCell *CollectionView::cellForItemAtIndexPath(const IndexPath &indexPath) const
{
    return m_visible.value(indexPath);
}

// Built from the frames so the list comes in section and item order.
QList<CollectionViewCell *> CollectionView::visibleCells() const
{
    QList<CollectionViewCell *> cells;
    for (int section = 0; section < m_frames.size(); ++section) {
        for (int item = 0; item < m_frames.at(section).size(); ++item) {
            if (CollectionViewCell *cell = m_visible.value({section, item}))
                cells << cell;
        }
    }
    return cells;
}

// Only cells on screen are found; a pooled cell gives no index path.
std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell *cell) const
{
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        if (it.value() == cell)
            return it.key();
    }
    return std::nullopt;
}

// The point is in content coordinates, and the first frame containing it wins.
std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(const QPointF &contentPoint) const
{
    for (int section = 0; section < m_frames.size(); ++section) {
        const QList<QRectF> &frames = m_frames.at(section);
        for (int item = 0; item < frames.size(); ++item) {
            if (frames.at(item).contains(contentPoint))
                return IndexPath{section, item};
        }
    }
    return std::nullopt;
}

void CollectionView::selectItemAtIndexPath(const IndexPath &indexPath)
{
    // Selecting a new item deselects the old one first, so at most one is selected.
    if (m_selected && *m_selected != indexPath)
        deselectItemAtIndexPath(*m_selected);
    m_selected = indexPath;
    if (CollectionViewCell *cell = cellForItemAtIndexPath(indexPath))
        cell->setSelected(true);
}

// The stored selection is cleared only when it matches; the cell, if visible, is deselected either
// way.
void CollectionView::deselectItemAtIndexPath(const IndexPath &indexPath)
{
    if (m_selected == indexPath)
        m_selected.reset();
    if (CollectionViewCell *cell = cellForItemAtIndexPath(indexPath))
        cell->setSelected(false);
}

void CollectionView::contentOffsetChanged()
{
    updateVisibleCells();
}

void CollectionView::tapped(const QPointF &contentPoint)
{
    const std::optional<IndexPath> tapped = indexPathForItemAtPoint(contentPoint);
    if (!tapped)
        return;
    // The delegate's deselect call may destroy this view, so the guard is checked before touching
    // it again.
    QPointer<CollectionView> self(this);
    // Tapping the selected item again sends no deselect but sends didSelect again.
    if (m_selected && *m_selected != *tapped) {
        const IndexPath old = *m_selected;
        deselectItemAtIndexPath(old);
        if (m_collectionDelegate)
            m_collectionDelegate->didDeselectItemAtIndexPath(this, old);
    }
    if (!self)
        return;
    selectItemAtIndexPath(*tapped);
    if (m_collectionDelegate)
        m_collectionDelegate->didSelectItemAtIndexPath(this, *tapped);
}

void CollectionView::resizeEvent(QResizeEvent *event)
{
    ScrollView::resizeEvent(event);
    // The line length depends on the width or height, so a resize lays out again.
    relayout();
}

void CollectionView::computeLayout()
{
    m_frames.clear();
    const bool vertical = m_direction == Qt::Vertical;
    const double across = vertical ? width() : height();
    double along = 0;
    // With no data source there are no sections, so the data source is never used in the loop
    // below when it is null.
    const int sections = m_dataSource ? m_dataSource->numberOfSectionsInCollectionView(this) : 0;
    for (int section = 0; section < sections; ++section) {
        const QMarginsF inset = m_collectionDelegate
                                    ? m_collectionDelegate->insetForSectionAtIndex(this, section)
                                    : m_sectionInset;
        const double start = vertical ? inset.left() : inset.top();
        const double limit = across - (vertical ? inset.right() : inset.bottom());
        along += vertical ? inset.top() : inset.left();
        double position = start;
        double lineDepth = 0;
        bool lineEmpty = true;
        QList<QRectF> frames;
        const int items = m_dataSource->numberOfItemsInSection(this, section);
        for (int item = 0; item < items; ++item) {
            const QSizeF size = m_collectionDelegate
                                    ? m_collectionDelegate->sizeForItemAtIndexPath(this, {section, item})
                                    : m_itemSize;
            const double extent = vertical ? size.width() : size.height();
            const double depth = vertical ? size.height() : size.width();
            if (!lineEmpty && position + extent > limit + fitTolerance) {
                // The next line starts below the deepest item of this one plus the line spacing.
                along += lineDepth + m_lineSpacing;
                position = start;
                lineDepth = 0;
                lineEmpty = true;
            }
            frames << (vertical ? QRectF(QPointF(position, along), size)
                                : QRectF(QPointF(along, position), size));
            position += extent + m_interitemSpacing;
            lineDepth = std::max(lineDepth, depth);
            lineEmpty = false;
        }
        along += lineDepth + (vertical ? inset.bottom() : inset.right());
        m_frames << frames;
    }
    // The content spans the whole view across the scroll direction and the last section's far
    // inset along it.
    setContentSize(vertical ? QSizeF(width(), along) : QSizeF(along, height()));
}

void CollectionView::updateVisibleCells()
{
    // The flag stops a nested call while m_visible is being changed; the data source is needed to
    // create cells.
    if (m_updating || !m_dataSource)
        return;
    m_updating = true;
    // The visible area in content coordinates: the scroll offset with the view's size.
    const QRectF seen(contentOffset(), QSizeF(size()));
    QList<IndexPath> wanted;
    for (int section = 0; section < m_frames.size(); ++section) {
        const QList<QRectF> &frames = m_frames.at(section);
        for (int item = 0; item < frames.size(); ++item) {
            if (frames.at(item).intersects(seen))
                wanted << IndexPath{section, item};
        }
    }
    const QSet<IndexPath> keep(wanted.cbegin(), wanted.cend());
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        // Entries whose cell has gone null are dropped without recycling; cells that left the
        // visible area are pooled.
        if (!it.value() || !keep.contains(it.key())) {
            if (it.value())
                recycle(it.value());
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    for (const IndexPath &indexPath : std::as_const(wanted)) {
        CollectionViewCell *cell = m_visible.value(indexPath);
        if (!cell) {
            cell = m_dataSource->cellForItemAtIndexPath(this, indexPath);
            if (!cell)
                continue;
            if (cell->parentWidget() != contentView())
                cell->setParent(contentView());
            // A new cell takes the stored selection, so a selected item scrolled back into view
            // shows as selected.
            cell->setSelected(m_selected == indexPath);
            m_visible.insert(indexPath, cell);
        }
        // Frames are set on every pass, kept cells too, since a relayout may have moved them.
        cell->setGeometry(pixelFrame(frameForItemAtIndexPath(indexPath)));
        cell->show();
    }
    m_updating = false;
}

void CollectionView::recycle(CollectionViewCell *cell)
{
    // A recycled cell stays a child of the content view, hidden, until it is dequeued again.
    cell->hide();
    m_pool[cell->m_reuseIdentifier].append(cell);
}
