#pragma once

#include <QDateTime>
#include <QList>

class Timer;

// A clock that moves only when told to. Advancing it fires every due timer in the
// order of its fire dates (ties in the order the timers were started).
class VirtualClock
{
public:
    explicit VirtualClock(const QDateTime &start);
    ~VirtualClock();

    QDateTime now() const;
    qint64 nowMSecs() const { return m_now; }
    void setNow(const QDateTime &when);
    void advance(double seconds);

private:
    friend class Timer;
    void add(Timer *timer);
    void remove(Timer *timer);

    QList<Timer *> m_timers;
    qint64 m_now;
    quint64 m_nextSequence = 0;
};
