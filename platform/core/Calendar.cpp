#include "Calendar.h"

#include <limits>

namespace {
QTimeZone &zoneSlot()
{
    static QTimeZone zone;
    return zone;
}
} // namespace

QTimeZone Calendar::timeZone()
{
    // Looked up once: finding the system's zone reads its settings, and a date is
    // placed in it for every point of a graph.
    static const QTimeZone system = QTimeZone::systemTimeZone();
    return zoneSlot().isValid() ? zoneSlot() : system;
}

void Calendar::setTimeZone(const QTimeZone &zone)
{
    zoneSlot() = zone;
}

DayMonthYear Calendar::components(const QDateTime &date)
{
    // A graph places a date under each of thousands of points, in order: the zone's
    // offset is looked up once from a date to the zone's next transition, and the day
    // counted from it.
    struct Stretch
    {
        QTimeZone zone;
        qint64 from = 0;
        qint64 to = -1;
        qint64 offsetMs = 0;
    };
    thread_local Stretch stretch;
    const QTimeZone zone = timeZone();
    if (!date.isValid() || !zone.isValid()) {
        const QDate local = date.toTimeZone(zone).date();
        return {local.day(), local.month(), local.year()};
    }
    const qint64 ms = date.toMSecsSinceEpoch();
    if (ms < stretch.from || ms >= stretch.to || stretch.zone != zone) {
        const QTimeZone::OffsetData next = zone.nextTransition(date);
        stretch = {zone, ms, next.atUtc.isValid() ? next.atUtc.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max(),
                   qint64(zone.offsetFromUtc(date)) * 1000};
    }
    constexpr qint64 msPerDay = 86400000;
    constexpr qint64 julianDayOfEpoch = 2440588; // 1 January 1970
    const qint64 localMs = ms + stretch.offsetMs;
    const QDate local = QDate::fromJulianDay(localMs / msPerDay - (localMs % msPerDay < 0 ? 1 : 0) + julianDayOfEpoch);
    return {local.day(), local.month(), local.year()};
}

QDateTime Calendar::dateFrom(int day, int month, int year)
{
    return QDate(year, month, day).startOfDay(timeZone());
}
