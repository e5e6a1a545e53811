#pragma once

#include "View.h"

#include <QList>
#include <QStringList>

class PickerViewDataSource;
class PickerViewDelegate;
class QVariantAnimation;

// A wheel of one or more columns (components) of titled rows; the row of each column
// that rests under the band in the middle is its selected row. The user turns a
// column with a drag, a flick, the mouse wheel or a tap on a row; the delegate hears
// of the row a column comes to rest on. Rows and titles are asked for on reload.
class PickerView : public View
{
    Q_OBJECT

public:
    explicit PickerView(QWidget *parent = nullptr);
    ~PickerView() override;

    PickerViewDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(PickerViewDataSource *dataSource);
    PickerViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(PickerViewDelegate *delegate);
    int tag() const;
    void setTag(int tag);

    void reloadAllComponents();
    // Asks again for the rows of one column; its selected row stays within them.
    void reloadComponent(int component);

    int numberOfComponents() const { return int(m_columns.size()); }
    int numberOfRowsInComponent(int component) const;
    QString titleForRow(int row, int component) const;
    // -1 for a column without rows.
    int selectedRowInComponent(int component) const;
    // Turns the column to the row without telling the delegate.
    void selectRow(int row, int component, bool animated);

    QRect componentFrame(int component) const;
    // Where a row of a column is drawn now (in the middle band when selected).
    QRect rowFrame(int row, int component) const;

    static constexpr int RowHeight = 32;
    static constexpr int StandardHeight = 216;
    static constexpr double TurnSeconds = 0.25;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct Column
    {
        QStringList titles;
        // Fractional while the column turns.
        double position = 0;
        int selected = 0;
    };

    void loadColumn(int component);
    int componentAt(const QPoint &point) const;
    int boundedRow(int component, double row) const;
    void stopTurning();
    // Turns a column to a row; a turn by the user ends with the delegate told.
    void turnTo(int component, int row, bool animated, bool byUser);
    void cameToRest(int component, bool byUser);

    PickerViewDataSource *m_dataSource = nullptr;
    PickerViewDelegate *m_delegate = nullptr;
    QList<Column> m_columns;
    QVariantAnimation *m_turn = nullptr;
    int m_turning = -1;
    int m_tracked = -1;
    bool m_dragging = false;
    QPointF m_pressPosition;
    double m_pressRow = 0;
    QPointF m_lastPosition;
    quint64 m_lastTime = 0;
    double m_speed = 0;
};
