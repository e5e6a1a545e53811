#pragma once

#include "IndexPath.h"
#include "ScrollView.h"
#include "TableViewCell.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class TableViewDataSource;
class TableViewDelegate;

// Rows of one section from a data source, one under the other at the heights the
// delegate gives, without separator lines. Only the cells of rows in sight exist. A
// tap selects a row; a swipe to the left uncovers the row's delete button, and a tap
// anywhere else covers it again. Rows inserted, deleted or moved slide to their new
// places.
class TableView : public ScrollView
{
    Q_OBJECT

public:
    enum class RowAnimation { None, Automatic, Right };

    explicit TableView(QWidget *parent = nullptr);

    TableViewDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(TableViewDataSource *dataSource);
    TableViewDelegate *delegate() const { return m_tableDelegate; }
    void setDelegate(TableViewDelegate *delegate);
    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);

    void registerClass(const QString &reuseIdentifier, std::function<TableViewCell *()> make);
    // A cell put aside for reuse, or a new one.
    TableViewCell *dequeueReusableCellWithIdentifier(const QString &reuseIdentifier);

    // Asks the data source again for everything.
    void reloadData();
    // Asks again for the cells of these rows.
    void reloadRowsAtIndexPaths(const QList<IndexPath> &indexPaths, RowAnimation animation);
    // The data source has gained (lost) these rows already.
    void insertRowsAtIndexPaths(const QList<IndexPath> &indexPaths, RowAnimation animation);
    void deleteRowsAtIndexPaths(const QList<IndexPath> &indexPaths, RowAnimation animation);

    int numberOfRows() const { return int(m_heights.size()); }
    QRect rectForRowAtIndexPath(const IndexPath &indexPath) const;
    // Cells are made when the table is next laid out (or asked for them), so a table
    // loaded and changed before it shows makes each cell once, in its final state.
    void layoutIfNeeded();
    TableViewCell *cellForRowAtIndexPath(const IndexPath &indexPath);
    QList<TableViewCell *> visibleCells();
    std::optional<IndexPath> indexPathForCell(const TableViewCell *cell);
    std::optional<IndexPath> indexPathForRowAtPoint(const QPointF &contentPoint) const;
    std::optional<IndexPath> indexPathForSelectedRow() const;
    void deselectRowAtIndexPath(const IndexPath &indexPath, bool animated);
    // True while a row shows its delete button.
    bool isEditing() const { return m_revealed >= 0; }
    // Also a row that may be swiped open.
    bool takesSidewaysDrag() const override;

    static constexpr double RowAnimationSeconds = 0.3;
    static constexpr double SwipeSeconds = 0.2;

protected:
    // Moves one row's cell to another place, the rows between sliding by one.
    void moveRow(int from, int to);
    // A cell the table neither places nor puts aside while it is held (a row lifted
    // by a finger).
    void setFloatingCell(TableViewCell *cell) { m_floating = cell; }
    int rowAt(const QPointF &contentPoint) const;

    void contentOffsetChanged() override;
    void tapped(const QPointF &contentPoint) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setNeedsLayout();
    void relayout();
    // Old row i is row map[i] now, or gone at -1.
    void applyChange(const QList<int> &map, RowAnimation animation);
    void computeLayout();
    void updateVisibleCells(double seconds);
    void leave(TableViewCell *cell, RowAnimation animation);
    void recycle(TableViewCell *cell);
    void coverDeleteButton(bool animated);
    void deleteTapped(TableViewCell *cell);

    TableViewDataSource *m_dataSource = nullptr;
    TableViewDelegate *m_tableDelegate = nullptr;
    double m_rowHeight = 44;
    QList<double> m_tops;
    QList<double> m_heights;
    QHash<int, QPointer<TableViewCell>> m_visible;
    QList<QPointer<TableViewCell>> m_leaving;
    QHash<QString, QList<QPointer<TableViewCell>>> m_pool;
    QHash<QString, std::function<TableViewCell *()>> m_factories;
    QPointer<TableViewCell> m_floating;
    int m_selected = -1;
    // The row showing its delete button, and the row being swiped.
    int m_revealed = -1;
    int m_swiped = -1;
    int m_pressRow = -1;
    QPointF m_pressPosition;
    bool m_swallowTouch = false;
    bool m_pressOnEditableRow = false;
    bool m_updating = false;
    bool m_needsLayout = false;
    bool m_layoutPosted = false;
};
