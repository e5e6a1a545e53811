#include "Calendar.h"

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
    const QDate local = date.toTimeZone(timeZone()).date();
    return {local.day(), local.month(), local.year()};
}

QDateTime Calendar::dateFrom(int day, int month, int year)
{
    return QDate(year, month, day).startOfDay(timeZone());
}
