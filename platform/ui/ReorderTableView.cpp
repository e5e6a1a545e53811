/*
 * Reorders rows by long press and drag. A press on a movable row starts the timer, and lift takes
 * the touch over from scrolling and floats the cell. Each move then drags the cell and reports at
 * most one row move, and release animates the cell into its row. Moving past the slop before the
 * timer fires cancels it.
 */
#include "ReorderTableView.h"

#include "TableViewDataSource.h"
#include "ViewAnimation.h"

#include <QMouseEvent>

#include <cmath>

namespace {
// A finger that moves further than this before the press is long scrolls instead.
constexpr double pressSlop = 8;
constexpr double liftedOpacity = 0.85;
} // namespace

ReorderTableView::ReorderTableView(QWidget *parent)
    : TableView(parent)
{
}

void ReorderTableView::mousePressEvent(QMouseEvent *event)
{
    m_longPress.stop();
    // A touch that covers a delete button again does nothing else.
    const bool editing = isEditing();
    TableView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || editing)
        return;
    m_pressPosition = event->position();
    m_pressRow = rowAt(event->position() + contentOffset());
    // A press on no row (-1), or on a row the data source won't move, only scrolls.
    if (m_pressRow >= 0 && dataSource() && dataSource()->canMoveRowAtIndexPath(this, {0, m_pressRow}))
        m_longPress.start(LongPressSeconds, false, [this] { lift(); });
}

void ReorderTableView::lift()
{
    TableViewCell *cell = cellForRowAtIndexPath({0, m_pressRow});
    if (!cell)
        return;
    // The touch is the lifted row's from now on, not a scroll, tap or swipe.
    cancelTracking();
    m_lifted = m_pressRow;
    // Example: cell top at 120 in the content and finger at 30 with offset 100 (130 in the
    // content) give a grip of -10, so the cell keeps its top 10 above the finger.
    m_grip = cell->y() - (m_pressPosition.y() + contentOffset().y());
    setFloatingCell(cell);
    ViewAnimation::finish(cell);
    cell->raise();
    cell->layer()->setOpacity(liftedOpacity);
}

void ReorderTableView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_lifted < 0) {
        if ((event->position() - m_pressPosition).manhattanLength() > pressSlop)
            m_longPress.stop();
        TableView::mouseMoveEvent(event);
        return;
    }
    event->accept();
    TableViewCell *cell = cellForRowAtIndexPath({0, m_lifted});
    if (!cell)
        return;
    const double finger = event->position().y() + contentOffset().y();
    const double lowest = std::max(0.0, contentSize().height() - cell->height());
    cell->move(cell->x(), int(std::lround(std::clamp(finger + m_grip, 0.0, lowest))));
    // The finger is held inside the content, so past either end it still hits the first or last
    // row.
    const double inside = std::clamp(finger, 0.0, std::max(0.0, contentSize().height() - 1));
    const int target = rowAt(QPointF(width() / 2.0, inside));
    if (target < 0 || target == m_lifted)
        return;
    // Lifted row 2 under a finger now over row 5 becomes one move from 2 to 5, and the lifted row
    // is then 5.
    const int from = m_lifted;
    m_lifted = target;
    if (dataSource())
        dataSource()->moveRowAtIndexPath(this, {0, from}, {0, target});
    moveRow(from, target);
}

void ReorderTableView::mouseReleaseEvent(QMouseEvent *event)
{
    m_longPress.stop();
    if (m_lifted < 0) {
        TableView::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    drop();
}

void ReorderTableView::drop()
{
    TableViewCell *cell = cellForRowAtIndexPath({0, m_lifted});
    m_lifted = -1;
    setFloatingCell(nullptr);
    if (!cell)
        return;
    cell->layer()->setOpacity(1);
    ViewAnimation::moveTo(cell, rectForRowAtIndexPath(*indexPathForCell(cell)), RowAnimationSeconds);
}
