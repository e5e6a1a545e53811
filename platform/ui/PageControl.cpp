/*
 * Paints a centred row of fixed-size dots, one per page, with the current page in its own colour;
 * every setter schedules a repaint.
 */
#include "PageControl.h"

#include <QPainter>

namespace {
constexpr double dotSize = 7;
constexpr double dotGap = 9;
} // namespace

PageControl::PageControl(QWidget *parent)
    : QWidget(parent)
{
}

void PageControl::setNumberOfPages(int pages)
{
    // Negative counts become 0, and the current page is clamped again so it stays inside the new
    // count.
    m_pages = std::max(0, pages);
    setCurrentPage(m_current);
    update();
}

void PageControl::setCurrentPage(int page)
{
    // With zero pages the range is 0 to 0, so the current page becomes 0.
    m_current = std::clamp(page, 0, std::max(0, m_pages - 1));
    update();
}

void PageControl::setPageIndicatorTintColor(const QColor &color)
{
    m_dotColor = color;
    update();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor &color)
{
    m_currentColor = color;
    update();
}

void PageControl::paintEvent(QPaintEvent *)
{
    if (m_pages <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Width of the row: 5 pages give 5×7 + 4×9 = 71, so the first dot starts at (width − 71)/2.
    const double total = m_pages * dotSize + (m_pages - 1) * dotGap;
    double x = (width() - total) / 2;
    const double y = (height() - dotSize) / 2;
    for (int page = 0; page < m_pages; ++page) {
        painter.setBrush(page == m_current ? m_currentColor : m_dotColor);
        painter.drawEllipse(QRectF(x, y, dotSize, dotSize));
        x += dotSize + dotGap;
    }
}
