/*
 * Draws a ring of dots that turns with the clock rather than by counting frames. The timer only
 * asks for repaints, and each paint takes the angle from the time elapsed since the start. Start
 * and stop record times so that a restarted ring picks up at the angle where it stopped.
 */
#include "LoadingAnimation.h"

#include "Clock.h"

#include <QPainter>

#include <cmath>

namespace {
// Frames drawn per second while turning.
constexpr double frameSeconds = 1.0 / 30;
// Angle between neighbouring dots, degrees; the dots behind the leader shrink.
constexpr double dotSpacing = 30;
} // namespace

LoadingAnimation::LoadingAnimation(const QColor &tintColor, QWidget *parent)
    : QWidget(parent)
    , m_tintColor(tintColor)
{
}

void LoadingAnimation::setTintColor(const QColor &color)
{
    m_tintColor = color;
    update();
}

void LoadingAnimation::setCircleSize(double size)
{
    m_circleSize = size;
    update();
}

void LoadingAnimation::startAnimating()
{
    if (isAnimating())
        return;
    // Backdating the start by the time already run before the stop makes angle() continue from the
    // stopped position rather than jump back to the top.
    m_startMSecs = Clock::nowMSecs() - m_stoppedAngleMSecs;
    m_timer.start(frameSeconds, true, [this] { update(); });
    update();
}

void LoadingAnimation::stopAnimating()
{
    if (!isAnimating())
        return;
    // Holds the time run so far, so a stopped ring keeps showing, and later resumes from, this
    // angle.
    m_stoppedAngleMSecs = Clock::nowMSecs() - m_startMSecs;
    m_timer.stop();
    update();
}

double LoadingAnimation::angle() const
{
    const qint64 elapsed = isAnimating() ? Clock::nowMSecs() - m_startMSecs : m_stoppedAngleMSecs;
    const double turnMSecs = TurnSeconds * 1000;
    // Only the part of the current turn counts, e.g. 2250 ms elapsed with a 1500 ms turn gives 750
    // / 1500 * 360 = 180 degrees.
    return std::fmod(double(elapsed), turnMSecs) / turnMSecs * 360.0;
}

void LoadingAnimation::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_tintColor);
    const QPointF centre = QRectF(rect()).center();
    // With the default size of 40 the leader's radius is 5 and the dots run on a radius of 15, so
    // the leader's outer edge just touches the 40-wide circle.
    const double largest = m_circleSize / 8;
    const double radius = m_circleSize / 2 - largest;
    for (int dot = 0; dot < DotCount; ++dot) {
        // Clockwise from the top; the leader first.
        const double degrees = angle() - dot * dotSpacing;
        const double radians = degrees * M_PI / 180.0;
        const QPointF at(centre.x() + radius * std::sin(radians), centre.y() - radius * std::cos(radians));
        // Each dot behind the leader loses 15% of the largest radius, e.g. 5, 4.25, 3.5, 2.75, 2
        // for a size of 40.
        const double size = largest * (1.0 - 0.15 * dot);
        painter.drawEllipse(at, size, size);
    }
}
