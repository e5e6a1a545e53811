/*
 * Keeps time-stamped finger positions and derives the release speed from those that fall within
 * the last 100 milliseconds.
 */
#include "FingerTrack.h"

#include <algorithm>

namespace {
// Only the last moments of a drag tell the speed of a flick.
constexpr quint64 flickWindowMSecs = 100;
} // namespace

void FingerTrack::start(quint64 time, const QPointF &position)
{
    // A new drag drops the samples of any earlier one.
    m_samples = {{time, position}};
}

void FingerTrack::add(quint64 time, const QPointF &position)
{
    m_samples.append({time, position});
}

QPointF FingerTrack::velocity(quint64 releaseTime) const
{
    const Sample *first = nullptr;
    for (const Sample &sample : m_samples) {
        // The first sample in list order that lies within the window starts the measured span.
        if (releaseTime - sample.time <= flickWindowMSecs) {
            first = &sample;
            break;
        }
    }
    // No samples, or none recent enough, give no speed.
    if (!first)
        return {};
    const Sample &last = m_samples.last();
    const double seconds = double(last.time - first->time) / 1000.0;
    // A single sample in the window, or samples all at one time, give zero seconds and so no
    // speed.
    if (seconds <= 0)
        return {};
    // Moving 40 points in 20 milliseconds gives 2000 points per second.
    QPointF velocity = (last.position - first->position) / seconds;
    velocity.setX(std::clamp(velocity.x(), -MaximumSpeed, MaximumSpeed));
    velocity.setY(std::clamp(velocity.y(), -MaximumSpeed, MaximumSpeed));
    return velocity;
}
