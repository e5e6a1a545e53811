/*
 * Shows queued tooltips one at a time in an overlay that covers the owner's view. addTooltip only
 * records entries; showNextTooltip advances m_current, sizes the overlay to the host and calls
 * place, which works out the bubble frame and arrow tip in host coordinates for paintEvent to
 * draw. A left press followed by a release advances; past the last entry the sequence hides, emits
 * finished and deletes itself later. An event filter on the host re-places the current tooltip
 * when the host resizes. m_current is -1 whenever nothing shows.
 */
#include "TooltipSequence.h"

#include "Font.h"
#include "Layer.h"
#include "ViewController.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int bubblePadding = 10;
constexpr int edgeMargin = 5;
constexpr int arrowHalfWidth = 9;
constexpr double bubbleRadius = 5;
constexpr double textSize = 14;
const QColor tooltipBackdrop(0, 0, 0, 128);
const QColor bubble(40, 40, 40, 235);
} // namespace

TooltipSequence::TooltipSequence(ViewController *owner)
    : Overlay(owner ? owner->view() : nullptr)
{
    setFont(Font::system(textSize));
    hide();
    belongTo(owner);
    // Watches the host so eventFilter can follow its resizes.
    if (parentWidget())
        parentWidget()->installEventFilter(this);
}

void TooltipSequence::addTooltip(QWidget *targetView, const QString &text, ArrowDirection direction, double width)
{
    // Only recorded; nothing shows until showNextTooltip.
    m_tooltips << Tooltip{targetView, text, direction, int(width)};
}

void TooltipSequence::setShowsBackdrop(bool shows)
{
    m_showsBackdrop = shows;
    // Re-placed only while showing, because place reads the entry at m_current.
    if (isShowing())
        place();
}

void TooltipSequence::showNextTooltip()
{
    // A withdrawn sequence stays inert; didWithdraw has already reset m_current to -1.
    if (isWithdrawn())
        return;
    // With 3 tooltips and m_current 2, 3 >= 3 ends the sequence; an empty sequence ends on its
    // first call.
    if (m_current + 1 >= m_tooltips.size()) {
        m_current = -1;
        hide();
        emit finished();
        // The object deletes itself, so holders need a QPointer to notice.
        deleteLater();
        return;
    }
    ++m_current;
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    show();
    raise();
    place();
}

QString TooltipSequence::currentText() const
{
    return isShowing() ? m_tooltips.at(m_current).text : QString();
}

QRect TooltipSequence::currentTooltipFrame() const
{
    return isShowing() ? m_frame : QRect();
}

QPoint TooltipSequence::currentArrowTip() const
{
    return isShowing() ? m_tip : QPoint();
}

TooltipSequence *TooltipSequence::shownOver(QWidget *hostView)
{
    if (!hostView)
        return nullptr;
    const auto sequences = hostView->findChildren<TooltipSequence *>(Qt::FindDirectChildrenOnly);
    // Walks the direct children from the end, so of several showing sequences the last one in
    // child order is returned.
    for (auto it = sequences.crbegin(); it != sequences.crend(); ++it) {
        if ((*it)->isShowing())
            return *it;
    }
    return nullptr;
}

void TooltipSequence::place()
{
    const Tooltip &tooltip = m_tooltips.at(m_current);
    // With no target, or one already destroyed, the arrow points at the overlay's centre.
    QRect target(width() / 2, height() / 2, 0, 0);
    if (tooltip.target && parentWidget())
        target = QRect(tooltip.target->mapTo(parentWidget(), QPoint()), tooltip.target->size());
    // The box is never wider than the overlay less both margins.
    const int boxWidth = std::min(tooltip.width, width() - 2 * edgeMargin);
    // Measures the wrapped text at the box width less padding; 10000 only bounds the height.
    const QRect measured = fontMetrics().boundingRect(QRect(0, 0, boxWidth - 2 * bubblePadding, 10000),
                                                      Qt::TextWordWrap, tooltip.text);
    const int boxHeight = measured.height() + 2 * bubblePadding;
    const bool below = tooltip.direction == ArrowDirection::Up;
    // Up points at the middle of the target's bottom edge, Down at the middle of its top edge.
    m_tip = QPoint(target.left() + target.width() / 2, below ? target.top() + target.height() : target.top());
    // Centres the box on the tip but keeps it in the margins: with overlay width 400 and box 200,
    // tip x 20 gives -80, clamped to 5, and tip x 380 gives 280, clamped to 195.
    const int left = std::clamp(m_tip.x() - boxWidth / 2, edgeMargin, std::max(edgeMargin, width() - edgeMargin - boxWidth));
    const int top = below ? m_tip.y() + ArrowHeight : m_tip.y() - ArrowHeight - boxHeight;
    // The mask set next grows the frame by the arrow height above and below so taps on the arrow
    // also land on the overlay.
    m_frame = QRect(left, top, boxWidth, boxHeight);
    // Without a tooltipBackdrop only the tooltip takes touches.
    if (m_showsBackdrop)
        clearMask();
    else
        setMask(QRegion(m_frame.adjusted(0, -ArrowHeight, 0, ArrowHeight)));
    update();
}

QRect TooltipSequence::textFrame() const
{
    return m_frame.adjusted(bubblePadding, bubblePadding, -bubblePadding, -bubblePadding);
}

void TooltipSequence::paintEvent(QPaintEvent *)
{
    if (!isShowing())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_showsBackdrop)
        Layer::fillInBands(painter, rect(), tooltipBackdrop);
    const bool below = m_tooltips.at(m_current).direction == ArrowDirection::Up;
    // The arrow's base sits on the box edge facing the target.
    const int base = below ? m_frame.top() : m_frame.top() + m_frame.height();
    // The arrow keeps off the rounded corners.
    const int arrowX = std::clamp(m_tip.x(), m_frame.left() + arrowHalfWidth + int(bubbleRadius),
                                  m_frame.left() + m_frame.width() - arrowHalfWidth - int(bubbleRadius));
    QPainterPath path;
    path.addRoundedRect(m_frame, bubbleRadius, bubbleRadius);
    QPainterPath arrow;
    arrow.moveTo(arrowX - arrowHalfWidth, base);
    arrow.lineTo(m_tip.x(), m_tip.y());
    arrow.lineTo(arrowX + arrowHalfWidth, base);
    arrow.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(bubble);
    // One united outline, since with a path's default odd-even fill the overlap of arrow and box
    // would be left unpainted.
    painter.drawPath(path.united(arrow));
    painter.setPen(Qt::white);
    painter.drawText(textFrame(), Qt::TextWordWrap | Qt::AlignCenter, m_tooltips.at(m_current).text);
}

void TooltipSequence::mousePressEvent(QMouseEvent *event)
{
    // Every press is accepted so it does not reach views beneath; only a left press arms the
    // advance.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TooltipSequence::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A release without a left press on the overlay first does not advance.
    if (!m_pressed)
        return;
    m_pressed = false;
    showNextTooltip();
}

bool TooltipSequence::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isShowing()) {
        setGeometry(parentWidget()->rect());
        place();
    }
    // The event is passed on, not consumed.
    return QWidget::eventFilter(watched, event);
}
