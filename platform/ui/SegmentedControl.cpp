/*
 * Draws equal segments as a grey rounded row, with one Label per title and a separate indicator
 * view. The indicator is created before the titles, so they lie above it. Every change of choice,
 * inset or size goes through colourTitles and layoutSegments. A tap chooses a segment only when
 * press and release fall on that same segment.
 */
#include "SegmentedControl.h"

#include "Font.h"
#include "Label.h"
#include "ViewAnimation.h"

#include <QMouseEvent>

#include <cmath>

namespace {
constexpr double segmentRadius = 5;
constexpr int titlePadding = 12;
constexpr int verticalPadding = 8;
constexpr double segmentTitleSize = 13;
} // namespace

SegmentedControl::SegmentedControl(const QStringList &items, QWidget *parent)
    : View(parent)
    , m_items(items)
    , m_indicator(new View(this))
{
    setBackgroundColor(QColor(230, 230, 230));
    layer()->setCornerRadius(segmentRadius);
    layer()->setMasksToBounds(true);
    m_indicator->setBackgroundColor(Qt::white);
    m_indicator->layer()->setBorderWidth(1);
    m_indicator->layer()->setBorderColor(QColor(0, 0, 0, 25));
    // Hidden until a segment is chosen.
    m_indicator->hide();
    for (const QString &item : items) {
        auto *title = new Label(item, this);
        title->setAlignment(Qt::AlignCenter);
        title->setFont(Font::system(segmentTitleSize));
        // Clicks pass through the titles to the control.
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_titles << title;
    }
    colourTitles();
    resize(sizeHint());
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    // Any out-of-range index becomes -1, which hides the indicator; no signal is sent and nothing
    // slides.
    m_selected = index >= 0 && index < numberOfSegments() ? index : -1;
    colourTitles();
    layoutSegments(false);
}

QColor SegmentedControl::segmentIndicatorBackgroundColor() const
{
    return m_indicator->backgroundColor();
}

void SegmentedControl::setSegmentIndicatorBackgroundColor(const QColor &color)
{
    m_indicator->setBackgroundColor(color);
}

void SegmentedControl::setSegmentIndicatorInset(double inset)
{
    m_inset = std::max(0.0, inset);
    layoutSegments(false);
}

void SegmentedControl::setTitleTextColor(const QColor &color)
{
    m_titleColor = color;
    colourTitles();
}

void SegmentedControl::setSelectedTitleTextColor(const QColor &color)
{
    m_selectedTitleColor = color;
    colourTitles();
}

QSize SegmentedControl::sizeHint() const
{
    const QFontMetrics metrics(Font::system(segmentTitleSize));
    int widest = 0;
    for (const QString &item : m_items)
        widest = std::max(widest, metrics.horizontalAdvance(item));
    // Example: a widest title of 60 with three segments gives 3 × (60 + 24) = 252 wide; no items
    // still counts as one segment.
    const int segments = std::max(1, numberOfSegments());
    return QSize(segments * (widest + 2 * titlePadding), metrics.height() + 2 * verticalPadding);
}

void SegmentedControl::sizeToFit()
{
    resize(sizeHint());
}

QRect SegmentedControl::segmentFrame(int index) const
{
    if (index < 0 || index >= numberOfSegments())
        return {};
    // Edges are rounded from fractional widths so segments tile with no gap: 100 wide in three
    // gives edges 0, 33, 67, 100, so widths 33, 34, 33.
    const double width = double(this->width()) / numberOfSegments();
    const int left = int(std::lround(index * width));
    const int right = int(std::lround((index + 1) * width));
    return QRect(left, 0, right - left, height());
}

QRect SegmentedControl::indicatorFrame() const
{
    const int inset = int(std::lround(m_inset));
    return segmentFrame(m_selected).adjusted(inset, inset, -inset, -inset);
}

int SegmentedControl::segmentAt(const QPoint &point) const
{
    if (!rect().contains(point))
        return -1;
    for (int index = 0; index < numberOfSegments(); ++index) {
        if (segmentFrame(index).contains(point))
            return index;
    }
    return -1;
}

void SegmentedControl::mousePressEvent(QMouseEvent *event)
{
    // Non-left presses record -1, so their release chooses nothing.
    m_pressed = event->button() == Qt::LeftButton ? segmentAt(event->position().toPoint()) : -1;
    event->accept();
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap on the segment already chosen also returns without a signal.
    const int pressed = m_pressed;
    m_pressed = -1;
    event->accept();
    // A touch that ends outside the segment it began on chooses nothing.
    if (pressed < 0 || segmentAt(event->position().toPoint()) != pressed || pressed == m_selected)
        return;
    m_selected = pressed;
    colourTitles();
    // Only a tap slides the indicator; choices set from code jump.
    layoutSegments(true);
    emit valueChanged(m_selected);
}

void SegmentedControl::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    layoutSegments(false);
}

void SegmentedControl::layoutSegments(bool animated)
{
    for (int index = 0; index < m_titles.size(); ++index)
        m_titles.at(index)->setGeometry(segmentFrame(index));
    if (m_selected < 0) {
        // A slide still running is finished before hiding, so the hidden indicator is left at
        // rest.
        ViewAnimation::finish(m_indicator);
        m_indicator->hide();
        return;
    }
    const QRect frame = indicatorFrame();
    // The radius less the inset keeps the indicator's curve parallel to the control's: 5 − 2 gives
    // 3.
    m_indicator->layer()->setCornerRadius(std::max(0.0, segmentRadius - m_inset));
    // A newly shown indicator is placed directly rather than sliding from where it was last left.
    if (m_indicator->isHidden()) {
        m_indicator->setGeometry(frame);
        m_indicator->show();
    }
    ViewAnimation::moveTo(m_indicator, frame, animated ? SlideSeconds : 0);
}

void SegmentedControl::colourTitles()
{
    for (int index = 0; index < m_titles.size(); ++index)
        m_titles.at(index)->setTextColor(index == m_selected ? m_selectedTitleColor : m_titleColor);
}
