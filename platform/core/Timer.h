#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QTimer;
class VirtualClock;

// A timer on the main loop, repeating or single-shot. It follows the installed clock:
// with a virtual clock it fires only when that clock is advanced past its fire dates.
class Timer
{
public:
    Timer();
    ~Timer();
    Timer(const Timer &) = delete;
    Timer &operator=(const Timer &) = delete;

    // Starts (or restarts) the timer; the first firing comes one interval from now.
    void start(double intervalSeconds, bool repeats, std::function<void()> action);
    void stop();
    bool isRunning() const { return m_running; }
    double interval() const { return m_intervalMSecs / 1000.0; }

private:
    friend class VirtualClock;
    void fire();

    std::function<void()> m_action;
    std::unique_ptr<QTimer> m_qtimer;
    VirtualClock *m_virtualClock = nullptr;
    qint64 m_intervalMSecs = 0;
    qint64 m_nextFireMSecs = 0;
    quint64 m_sequence = 0;
    bool m_repeats = false;
    bool m_running = false;
};
