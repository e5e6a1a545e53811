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
    return zoneSlot().isValid() ? zoneSlot() : QTimeZone::systemTimeZone();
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
