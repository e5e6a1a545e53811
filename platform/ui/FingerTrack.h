#pragma once

#include <QList>
#include <QPointF>

// The path of a finger on the screen during a drag, for the speed it has as it lifts.
// Times are the touch events' own, in milliseconds.
class FingerTrack
{
public:
    void start(quint64 time, const QPointF &position);
    void add(quint64 time, const QPointF &position);
    void clear() { m_samples.clear(); }
    // Points per second over the last moments before the time, each axis at most
    // MaximumSpeed; none for a finger that rested before it lifted.
    QPointF velocity(quint64 releaseTime) const;

    static constexpr double MaximumSpeed = 4000;

private:
    struct Sample
    {
        quint64 time;
        QPointF position;
    };

    QList<Sample> m_samples;
};
