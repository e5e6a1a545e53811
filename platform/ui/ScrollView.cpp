/*
 * Scrolls a content widget by placing it at minus the offset. Every offset change goes through
 * applyOffset, which repositions the content and calls the contentOffsetChanged hook. A press
 * starts tracking, and a drag past the slop moves the offset and feeds FingerTrack. The release
 * turns the track's speed into a glide or a page target, which scrollTo runs with a
 * QVariantAnimation. Wheel input moves the offset at once and a rest timer settles it. Each new
 * input calls stopScrolling first, so it replaces any glide or wheel rest still pending.
 */
#include "ScrollView.h"

#include "Animation.h"
#include "ScrollViewDelegate.h"
#include "ViewTag.h"

#include <QMouseEvent>
#include <QPointer>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace {
// Distance a finger moves before a touch becomes a drag.
constexpr double scrollSlop = 5;
// A release slower than this does not turn a page further.
constexpr double pagingSpeed = 200;
constexpr double wheelPointsPerNotch = 40;
constexpr double wheelRestSeconds = 0.2;
constexpr double offsetAnimationSeconds = 0.3;

// Allows the span from 0 to maximum, widened to take in reference. Example: maximum 300 and
// reference 350 allow 0 to 350, so 400 becomes 350 and 200 stays; a drag from beyond the content
// can come back but not go further out.
double boundedAxis(double value, double maximum, double reference)
{
    const double low = std::min(0.0, reference);
    const double high = std::max(std::max(0.0, maximum), reference);
    return std::clamp(value, low, high);
}
} // namespace

ScrollView::ScrollView(QWidget *parent)
    : View(parent)
    , m_content(new QWidget(this))
{
    layer()->setMasksToBounds(true);
}

ScrollView::~ScrollView()
{
    stopScrolling();
}

int ScrollView::tag() const
{
    return ViewTag::of(this);
}

void ScrollView::setTag(int tag)
{
    ViewTag::set(this, tag);
}

void ScrollView::setContentSize(const QSizeF &size)
{
    m_contentSize = size;
    placeContent();
}

void ScrollView::setContentOffset(const QPointF &offset, bool animated)
{
    stopScrolling();
    if (animated)
        scrollTo(offset, offsetAnimationSeconds, false);
    else
        applyOffset(offset);
}

void ScrollView::applyOffset(const QPointF &offset)
{
    m_offset = offset;
    placeContent();
    contentOffsetChanged();
}

void ScrollView::placeContent()
{
    // The content is never smaller than the view, so short content still covers it.
    const int width = std::max(int(std::ceil(m_contentSize.width())), this->width());
    const int height = std::max(int(std::ceil(m_contentSize.height())), this->height());
    m_content->setGeometry(-int(std::lround(m_offset.x())), -int(std::lround(m_offset.y())), width,
                           height);
}

QPointF ScrollView::maximumOffset() const
{
    return QPointF(std::max(0.0, m_contentSize.width() - width()),
                   std::max(0.0, m_contentSize.height() - height()));
}

QPointF ScrollView::bounded(const QPointF &offset, const QPointF &reference) const
{
    const QPointF maximum = maximumOffset();
    return QPointF(boundedAxis(offset.x(), maximum.x(), reference.x()),
                   boundedAxis(offset.y(), maximum.y(), reference.y()));
}

QPointF ScrollView::pageFor(const QPointF &offset, const QPointF &velocity) const
{
    // Example: page 400 and offset 500 give index 1.25. A content speed above 200 rounds up to
    // page 2 (800), one below -200 rounds down to page 1, and anything else goes to the nearest
    // page. The index is then held between 0 and ceil(maximum / page).
    auto axis = [](double offset, double speed, double page, double maximum) {
        if (page <= 0 || maximum <= 0)
            return offset;
        double index = offset / page;
        if (speed > pagingSpeed)
            index = std::ceil(index);
        else if (speed < -pagingSpeed)
            index = std::floor(index);
        else
            index = std::round(index);
        return std::clamp(index, 0.0, std::ceil(maximum / page)) * page;
    };
    const QPointF maximum = maximumOffset();
    return QPointF(axis(offset.x(), velocity.x(), width(), maximum.x()),
                   axis(offset.y(), velocity.y(), height(), maximum.y()));
}

bool ScrollView::takesSidewaysDrag() const
{
    return maximumOffset().x() > 0;
}

void ScrollView::stopScrolling()
{
    m_wheelRest.stop();
    m_decelerating = false;
    // The pointer is cleared first and the animation disconnected, so none of its later signals
    // reach this view. It is deleted later rather than at once.
    if (QVariantAnimation *scroll = m_scroll) {
        m_scroll = nullptr;
        scroll->disconnect(this);
        scroll->stop();
        scroll->deleteLater();
    }
}

void ScrollView::scrollTo(const QPointF &target, double seconds, bool reportRest)
{
    stopScrolling();
    const int duration = Animation::milliseconds(seconds);
    // A zero duration or a target already reached is applied at once, and a rest that was asked
    // for is reported straight away.
    if (duration <= 0 || target == m_offset) {
        applyOffset(target);
        if (reportRest && m_delegate)
            m_delegate->scrollViewDidEndDecelerating(this);
        return;
    }
    // Only glides that report rest count as decelerating; an animated setContentOffset does not.
    m_decelerating = reportRest;
    m_scroll = new QVariantAnimation(this);
    m_scroll->setDuration(duration);
    m_scroll->setStartValue(m_offset);
    m_scroll->setEndValue(target);
    m_scroll->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_scroll, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { applyOffset(value.toPointF()); });
    // The exact target is applied at the end, whatever value the last frame gave.
    connect(m_scroll, &QAbstractAnimation::finished, this, [this, target, reportRest] {
        QVariantAnimation *scroll = m_scroll;
        m_scroll = nullptr;
        if (scroll)
            scroll->deleteLater();
        m_decelerating = false;
        applyOffset(target);
        if (reportRest && m_delegate)
            m_delegate->scrollViewDidEndDecelerating(this);
    });
    m_scroll->start();
}

void ScrollView::cancelTracking()
{
    m_tracking = false;
    m_dragging = false;
    m_track.clear();
}

void ScrollView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A touch stops a glide where it is.
    stopScrolling();
    m_tracking = true;
    m_dragging = false;
    m_pressPosition = event->position();
    m_pressOffset = m_offset;
    m_track.start(event->timestamp(), event->position());
    event->accept();
}

void ScrollView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_tracking) {
        event->ignore();
        return;
    }
    const QPointF moved = event->position() - m_pressPosition;
    // Once the finger is 5 points from the press, the touch stays a drag until release.
    if (!m_dragging && std::hypot(moved.x(), moved.y()) >= scrollSlop)
        m_dragging = true;
    if (m_dragging) {
        // The press offset is the reference, so a drag stays inside the content unless it started
        // outside. Example: maximum y 300, press at 250, finger up 100: 350 is held at 300.
        applyOffset(bounded(m_pressOffset - moved, m_pressOffset));
        m_track.add(event->timestamp(), event->position());
    }
    event->accept();
}

void ScrollView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_tracking || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_tracking = false;
    event->accept();
    if (!m_dragging) {
        tapped(event->position() + m_offset);
        return;
    }
    m_dragging = false;
    m_track.add(event->timestamp(), event->position());
    // The content moves against the finger.
    const QPointF velocity = -m_track.velocity(event->timestamp());
    auto glideFrom = [this, velocity](const QPointF &from) {
        // Without paging the glide goes speed times FlickReach further: 800 points a second
        // travels 200.
        return m_paging ? pageFor(from, velocity) : bounded(from + velocity * FlickReach, from);
    };
    const QPointF before = m_offset;
    // Under half a point of travel counts as no glide.
    const bool willDecelerate = (glideFrom(before) - before).manhattanLength() >= 0.5;
    // The delegate may destroy this view; self then reads null and no glide starts.
    QPointer<ScrollView> self(this);
    if (m_delegate)
        m_delegate->scrollViewDidEndDragging(this, willDecelerate);
    // The delegate may have moved the content; the glide goes on from there.
    if (self && willDecelerate)
        scrollTo(glideFrom(m_offset), DecelerationSeconds, true);
}

void ScrollView::wheelEvent(QWheelEvent *event)
{
    if (m_tracking)
        return;
    QPointF delta = event->pixelDelta();
    if (delta.isNull())
        delta = QPointF(event->angleDelta()) / 120.0 * wheelPointsPerNotch;
    const QPointF maximum = maximumOffset();
    // A wheel turned over content that only moves sideways moves it sideways.
    if (maximum.y() <= 0 && delta.x() == 0)
        delta = QPointF(delta.y(), 0);
    if (maximum.x() <= 0 && maximum.y() <= 0) {
        event->ignore();
        return;
    }
    stopScrolling();
    applyOffset(bounded(m_offset - delta, m_offset));
    // Restarted by each wheel event, so rest comes 0.2 s after the last one.
    m_wheelRest.start(wheelRestSeconds, false, [this] { wheelCameToRest(); });
    event->accept();
}

void ScrollView::wheelCameToRest()
{
    // With paging the wheel snaps to the nearest page and reports rest when the snap ends;
    // otherwise rest is reported now.
    if (m_paging)
        scrollTo(pageFor(m_offset, {}), DecelerationSeconds, true);
    else if (m_delegate)
        m_delegate->scrollViewDidEndDecelerating(this);
}

void ScrollView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    placeContent();
    contentOffsetChanged();
}
