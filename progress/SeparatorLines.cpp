/*
 * Owns two 1-point line views created as children of the cell. layout has to be called after each
 * resize of the cell, to place the lines and raise them above any children added later. The lines
 * ignore the mouse, so clicks reach the cell underneath.
 */
#include "SeparatorLines.h"

#include "View.h"

namespace {
const QColor lineColor(99, 106, 125);
constexpr int inset = 20;
} // namespace

SeparatorLines::SeparatorLines(QWidget *cell)
    : m_cell(cell)
    , m_horizontal(new View(cell))
    , m_vertical(new View(cell))
{
    for (View *line : {m_horizontal, m_vertical}) {
        line->setBackgroundColor(lineColor);
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void SeparatorLines::layout()
{
    const int width = m_cell->width();
    const int height = m_cell->height();
    // For a 200 by 100 cell: the top line runs from x 20 for 160 points, and the right line sits
    // at x 199 from y 20, 60 points high.
    m_horizontal->setGeometry(inset, 0, qMax(0, width - 2 * inset), 1);
    m_vertical->setGeometry(width - 1, inset, 1, qMax(0, height - 2 * inset));
    // Raised on every layout so that content added after construction cannot cover the lines.
    m_horizontal->raise();
    m_vertical->raise();
}
