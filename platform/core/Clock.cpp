/*
 * Gives the installed virtual clock's time when there is one, else the system's time;
 * install(nullptr) returns to the system clock.
 */
#include "Clock.h"

#include "VirtualClock.h"

namespace {
VirtualClock *installed = nullptr;
}

QDateTime Clock::now()
{
    return installed ? installed->now() : QDateTime::currentDateTime();
}

qint64 Clock::nowMSecs()
{
    return installed ? installed->nowMSecs() : QDateTime::currentMSecsSinceEpoch();
}

VirtualClock *Clock::virtualClock()
{
    return installed;
}

void Clock::install(VirtualClock *clock)
{
    installed = clock;
}
