/*
 * Shows a wheel of columns whose row titles are copied into m_columns from the data source and
 * delegate on each reload. Each column keeps a selected row and a fractional position, and drawing
 * and hit tests follow the position. A single QVariantAnimation at a time eases the position
 * toward a row; only when the column comes to rest does selected change, and the delegate hears
 * only of turns the user made. Presses, drags, releases and wheel notches all end in turnTo.
 */
#include "PickerView.h"

#include "Animation.h"
#include "Font.h"
#include "PickerViewDataSource.h"
#include "PickerViewDelegate.h"
#include "ViewTag.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace {
// Distance a finger moves before a touch turns the wheel.
constexpr double touchSlop = 5;
// How far on a flick carries the wheel: its speed in rows per second times this.
constexpr double flickReach = 0.15;
constexpr double titleSize = 20;
const QColor bandColor(0, 0, 0, 45);
} // namespace

PickerView::PickerView(QWidget *parent)
    : View(parent)
{
    setBackgroundColor(Qt::white);
    resize(320, StandardHeight);
}

PickerView::~PickerView()
{
    stopTurning();
}

void PickerView::setDataSource(PickerViewDataSource *dataSource)
{
    m_dataSource = dataSource;
    reloadAllComponents();
}

void PickerView::setDelegate(PickerViewDelegate *delegate)
{
    m_delegate = delegate;
    reloadAllComponents();
}

int PickerView::tag() const
{
    return ViewTag::of(this);
}

void PickerView::setTag(int tag)
{
    ViewTag::set(this, tag);
}

void PickerView::reloadAllComponents()
{
    // The turn's closures find their column by number, so the turn stops before the column list
    // can shrink. Resizing keeps the selected rows of the columns that remain, and loadColumn then
    // clamps them.
    stopTurning();
    const int components = m_dataSource ? std::max(0, m_dataSource->numberOfComponentsInPickerView(this)) : 0;
    m_columns.resize(components);
    for (int component = 0; component < components; ++component)
        loadColumn(component);
    update();
}

void PickerView::reloadComponent(int component)
{
    if (component < 0 || component >= numberOfComponents())
        return;
    if (m_turning == component)
        stopTurning();
    loadColumn(component);
    update();
}

void PickerView::loadColumn(int component)
{
    Column &column = m_columns[component];
    const int rows = m_dataSource ? std::max(0, m_dataSource->numberOfRowsInComponent(this, component)) : 0;
    column.titles.clear();
    for (int row = 0; row < rows; ++row)
        column.titles << (m_delegate ? m_delegate->titleForRow(this, row, component) : QString());
    // Keeps the selection within the new rows: selected 7 reloaded with 5 rows becomes 4, and with
    // no rows it becomes 0. The position snaps to it, which drops any partial turn.
    column.selected = std::clamp(column.selected, 0, std::max(0, rows - 1));
    column.position = column.selected;
}

int PickerView::numberOfRowsInComponent(int component) const
{
    return component >= 0 && component < numberOfComponents() ? int(m_columns.at(component).titles.size()) : 0;
}

QString PickerView::titleForRow(int row, int component) const
{
    if (row < 0 || row >= numberOfRowsInComponent(component))
        return {};
    return m_columns.at(component).titles.at(row);
}

int PickerView::selectedRowInComponent(int component) const
{
    if (numberOfRowsInComponent(component) == 0)
        return -1;
    return m_columns.at(component).selected;
}

void PickerView::selectRow(int row, int component, bool animated)
{
    if (numberOfRowsInComponent(component) == 0)
        return;
    // The row is clamped first, so 10 in a five-row column becomes 4. The turn is marked as not by
    // the user, so the delegate is not told.
    turnTo(component, boundedRow(component, row), animated, false);
}

QRect PickerView::componentFrame(int component) const
{
    if (component < 0 || component >= numberOfComponents())
        return {};
    // Columns share the width equally, with edges rounded so neighbours meet exactly: 320 across 3
    // columns gives edges at 0, 107, 213 and 320.
    const double width = double(this->width()) / numberOfComponents();
    const int left = int(std::lround(component * width));
    const int right = int(std::lround((component + 1) * width));
    return QRect(left, 0, right - left, height());
}

QRect PickerView::rowFrame(int row, int component) const
{
    const QRect column = componentFrame(component);
    if (column.isNull())
        return {};
    // The row at the column's position is centred. With a height of 216 it starts at 108 - 16 =
    // 92, the next row starts at 124, and rows move 32 for each unit of position.
    const double top = height() / 2.0 - RowHeight / 2.0
                       + (row - m_columns.at(component).position) * RowHeight;
    return QRect(column.left(), int(std::lround(top)), column.width(), RowHeight);
}

int PickerView::componentAt(const QPoint &point) const
{
    for (int component = 0; component < numberOfComponents(); ++component) {
        if (componentFrame(component).contains(point))
            return component;
    }
    return -1;
}

int PickerView::boundedRow(int component, double row) const
{
    const int last = std::max(0, numberOfRowsInComponent(component) - 1);
    return std::clamp(int(std::lround(row)), 0, last);
}

void PickerView::stopTurning()
{
    m_turning = -1;
    if (QVariantAnimation *turn = m_turn) {
        // The pointer is cleared and the animation disconnected so none of this turn's closures
        // run. The animation is deleted later because this can run inside its own finished
        // handler.
        m_turn = nullptr;
        turn->disconnect(this);
        turn->stop();
        turn->deleteLater();
    }
}

void PickerView::turnTo(int component, int row, bool animated, bool byUser)
{
    stopTurning();
    Column &column = m_columns[component];
    const int duration = animated ? Animation::milliseconds(TurnSeconds) : 0;
    // With no animation, a duration that is not positive, or a column already at the row, the turn
    // ends at once and still goes through cameToRest.
    if (duration <= 0 || column.position == row) {
        column.position = row;
        column.selected = row;
        update();
        cameToRest(component, byUser);
        return;
    }
    m_turning = component;
    m_turn = new QVariantAnimation(this);
    m_turn->setDuration(duration);
    m_turn->setStartValue(column.position);
    // The turn starts from the current, possibly fractional, position. Until it ends, selected
    // still reports the old row.
    m_turn->setEndValue(double(row));
    m_turn->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this, component](const QVariant &value) {
        m_columns[component].position = value.toDouble();
        update();
    });
    connect(m_turn, &QAbstractAnimation::finished, this, [this, component, row, byUser] {
        stopTurning();
        m_columns[component].position = row;
        m_columns[component].selected = row;
        update();
        cameToRest(component, byUser);
    });
    m_turn->start();
}

void PickerView::cameToRest(int component, bool byUser)
{
    if (byUser && m_delegate)
        m_delegate->didSelectRow(this, m_columns.at(component).selected, component);
}

void PickerView::mousePressEvent(QMouseEvent *event)
{
    m_tracked = event->button() == Qt::LeftButton ? componentAt(event->position().toPoint()) : -1;
    // A press outside every column, on an empty column, or with another button tracks nothing, but
    // it is still accepted so it does not pass to the parent.
    if (m_tracked < 0 || numberOfRowsInComponent(m_tracked) == 0) {
        m_tracked = -1;
        event->accept();
        return;
    }
    // A touch stops a turning column where it is.
    if (m_turning == m_tracked)
        stopTurning();
    m_dragging = false;
    m_pressPosition = event->position();
    m_pressRow = m_columns.at(m_tracked).position;
    m_lastPosition = event->position();
    m_lastTime = event->timestamp();
    m_speed = 0;
    event->accept();
}

void PickerView::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (m_tracked < 0)
        return;
    const double moved = event->position().y() - m_pressPosition.y();
    if (!m_dragging && std::abs(moved) >= touchSlop)
        m_dragging = true;
    if (!m_dragging)
        return;
    const int last = numberOfRowsInComponent(m_tracked) - 1;
    // Dragging up raises the position: pressed at 2, a 48-pixel drag up gives 2 + 1.5 = 3.5. The
    // result is held between the first and last row.
    m_columns[m_tracked].position = std::clamp(m_pressRow - moved / RowHeight, 0.0, double(last));
    const double seconds = double(event->timestamp() - m_lastTime) / 1000.0;
    if (seconds > 0)
        m_speed = -(event->position().y() - m_lastPosition.y()) / RowHeight / seconds;
    m_lastPosition = event->position();
    m_lastTime = event->timestamp();
    update();
}

void PickerView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const int component = m_tracked;
    m_tracked = -1;
    if (component < 0)
        return;
    const Column &column = m_columns.at(component);
    double target;
    if (m_dragging) {
        // A finger that rested before lifting does not flick.
        const bool resting = event->timestamp() - m_lastTime > 100;
        // A flick at 25 rows per second carries the column 3.75 rows further, and boundedRow then
        // rounds and clamps the target.
        target = column.position + (resting ? 0 : m_speed * flickReach);
    } else {
        // A tap brings the tapped row to the band: with a height of 216, a tap at y 172 is (172 -
        // 108) / 32 = 2 rows below the middle.
        target = column.position + (event->position().y() - height() / 2.0) / RowHeight;
    }
    m_dragging = false;
    turnTo(component, boundedRow(component, target), true, true);
}

void PickerView::wheelEvent(QWheelEvent *event)
{
    const int component = componentAt(event->position().toPoint());
    // One notch is 120 units. Smaller deltas divide to 0 and are ignored, which passes the event
    // on.
    const int notches = event->angleDelta().y() / 120;
    if (component < 0 || numberOfRowsInComponent(component) == 0 || notches == 0) {
        event->ignore();
        return;
    }
    event->accept();
    // Scrolling up gives positive notches and an earlier row. The step counts from the selected
    // row, not the drawn position, and it is not animated.
    const int row = boundedRow(component, m_columns.at(component).selected - notches);
    if (row != m_columns.at(component).selected)
        turnTo(component, row, false, true);
}

void PickerView::paintEvent(QPaintEvent *event)
{
    View::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double middle = height() / 2.0;
    // Rows are drawn out to one row past half the height: a height of 216 gives 4.375 rows on each
    // side, so a column at 5 draws rows 0 to 10.
    const double halfRows = middle / RowHeight + 1;
    for (int component = 0; component < numberOfComponents(); ++component) {
        const Column &column = m_columns.at(component);
        const QRect frame = componentFrame(component);
        painter.save();
        painter.setClipRect(frame);
        const int first = std::max(0, int(std::floor(column.position - halfRows)));
        const int last = std::min(int(column.titles.size()) - 1, int(std::ceil(column.position + halfRows)));
        for (int row = first; row <= last; ++row) {
            const double distance = std::abs(row - column.position);
            // Rows fade and shrink as they turn away from the band.
            QFont font = Font::system(titleSize - std::min(distance, 3.0));
            painter.setFont(font);
            QColor color = Qt::black;
            // A row one away is drawn at 19 points with alpha 0.75. From three rows away the size
            // stays at 17, and the alpha stops at 0.2 from 3.2 rows away.
            color.setAlphaF(std::max(0.2, 1.0 - distance * 0.25));
            painter.setPen(color);
            painter.drawText(rowFrame(row, component).adjusted(4, 0, -4, 0), Qt::AlignCenter,
                             column.titles.at(row));
        }
        painter.restore();
    }
    painter.setPen(QPen(bandColor, 1));
    // The half-pixel offset keeps the one-pixel band lines sharp; a height of 216 draws them at
    // 92.5 and 124.5.
    const double top = std::round(middle - RowHeight / 2.0) + 0.5;
    painter.drawLine(QPointF(0, top), QPointF(width(), top));
    painter.drawLine(QPointF(0, top + RowHeight), QPointF(width(), top + RowHeight));
}
