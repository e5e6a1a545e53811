#pragma once

class QWidget;
class View;

// The two 1-point lines that part the cells of the calendar's day list: one along
// the top and one down the right side, each kept 20 points clear of the corners.
class SeparatorLines
{
public:
    explicit SeparatorLines(QWidget *cell);

    // Places the lines for the cell's current size and keeps them over its content.
    void layout();

    View *horizontal() const { return m_horizontal; }
    View *vertical() const { return m_vertical; }

private:
    QWidget *m_cell;
    View *m_horizontal;
    View *m_vertical;
};
