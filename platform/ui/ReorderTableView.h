#pragma once

#include "TableView.h"
#include "Timer.h"

// A table whose rows the user reorders: a long press lifts a row, which then follows
// the finger; each time it passes over another row the data source hears of one move
// from the row's present place to the place under the finger, and the rows between
// make room. Lifting the finger drops the row into its place.
class ReorderTableView : public TableView
{
    Q_OBJECT

public:
    explicit ReorderTableView(QWidget *parent = nullptr);

    // The row lifted now, or -1.
    int liftedRow() const { return m_lifted; }

    static constexpr double LongPressSeconds = 0.5;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void lift();
    void drop();

    Timer m_longPress;
    QPointF m_pressPosition;
    int m_pressRow = -1;
    int m_lifted = -1;
    // The lifted cell's top less the finger's, in the content.
    double m_grip = 0;
};
