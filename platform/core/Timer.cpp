#include "Timer.h"

#include "Clock.h"
#include "VirtualClock.h"

#include <QTimer>

#include <cmath>

Timer::Timer() = default;

Timer::~Timer()
{
    stop();
}

void Timer::start(double intervalSeconds, bool repeats, std::function<void()> action)
{
    stop();
    m_action = std::move(action);
    m_repeats = repeats;
    // A zero interval would spin a virtual clock forever; the main loop's own floor is 0.1 ms.
    m_intervalMSecs = std::max<qint64>(1, std::llround(intervalSeconds * 1000.0));
    m_running = true;
    if (VirtualClock *clock = Clock::virtualClock()) {
        m_virtualClock = clock;
        m_nextFireMSecs = clock->nowMSecs() + m_intervalMSecs;
        clock->add(this);
        return;
    }
    if (!m_qtimer) {
        m_qtimer = std::make_unique<QTimer>();
        m_qtimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_qtimer.get(), &QTimer::timeout, [this] { fire(); });
    }
    m_qtimer->setSingleShot(!repeats);
    m_qtimer->start(int(m_intervalMSecs));
}

void Timer::stop()
{
    m_running = false;
    if (m_virtualClock) {
        m_virtualClock->remove(this);
        m_virtualClock = nullptr;
    }
    if (m_qtimer)
        m_qtimer->stop();
}

void Timer::fire()
{
    if (m_repeats)
        m_nextFireMSecs += m_intervalMSecs;
    else
        stop();
    // The action may stop or restart this timer, or destroy its owner: copy it first.
    auto action = m_action;
    if (action)
        action();
}
