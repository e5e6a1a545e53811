/*
 * Holds the simulated time in milliseconds and the list of started timers; advance walks that time
 * forward one firing at a time.
 */
#include "VirtualClock.h"

#include "Clock.h"
#include "Timer.h"

#include <cmath>

VirtualClock::VirtualClock(const QDateTime &start)
    : m_now(start.toMSecsSinceEpoch())
{
}

VirtualClock::~VirtualClock()
{
    for (Timer *timer : std::as_const(m_timers))
        timer->m_virtualClock = nullptr;
    if (Clock::virtualClock() == this)
        Clock::install(nullptr);
}

QDateTime VirtualClock::now() const
{
    return QDateTime::fromMSecsSinceEpoch(m_now);
}

void VirtualClock::setNow(const QDateTime &when)
{
    m_now = when.toMSecsSinceEpoch();
}

void VirtualClock::advance(double seconds)
{
    // Each pass rescans the list, since a firing may start, stop or reschedule timers. Example: a
    // 1 s repeating timer started at 0, then advance(2.5), fires at 1000 and 2000, and the clock
    // rests at 2500.
    const qint64 target = m_now + std::llround(seconds * 1000.0);
    for (;;) {
        Timer *due = nullptr;
        for (Timer *timer : std::as_const(m_timers)) {
            if (timer->m_nextFireMSecs > target)
                continue;
            if (!due || timer->m_nextFireMSecs < due->m_nextFireMSecs
                || (timer->m_nextFireMSecs == due->m_nextFireMSecs
                    && timer->m_sequence < due->m_sequence))
                due = timer;
        }
        if (!due)
            break;
        // Set before firing so the action sees its own fire date as now.
        m_now = due->m_nextFireMSecs;
        due->fire();
    }
    m_now = target;
}

void VirtualClock::add(Timer *timer)
{
    timer->m_sequence = m_nextSequence++;
    if (!m_timers.contains(timer))
        m_timers.append(timer);
}

void VirtualClock::remove(Timer *timer)
{
    m_timers.removeAll(timer);
}
