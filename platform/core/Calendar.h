#pragma once

#include <QDateTime>
#include <QTimeZone>

struct DayMonthYear
{
    int day = 0;
    int month = 0;
    int year = 0;
    bool operator==(const DayMonthYear &) const = default;
};

// The device's calendar (Gregorian) in the device's time zone.
class Calendar
{
public:
    static DayMonthYear components(const QDateTime &date);
    // Midnight at the start of that day.
    static QDateTime dateFrom(int day, int month, int year);
    static QTimeZone timeZone();
    // Tests pin the zone; an invalid zone returns to the system's.
    static void setTimeZone(const QTimeZone &zone);
};
