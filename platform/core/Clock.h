#pragma once

#include <QDateTime>

class VirtualClock;

// The one source of the current time. Nothing reads the system time directly, so
// tests can install a virtual clock and run minutes of timers in microseconds.
class Clock
{
public:
    static QDateTime now();
    static qint64 nowMSecs();

    // The installed virtual clock, or nullptr when the system clock runs.
    static VirtualClock *virtualClock();
    static void install(VirtualClock *clock);
};
