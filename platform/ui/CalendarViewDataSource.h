#pragma once

#include <QDateTime>
#include <QPixmap>
#include <QString>

class CalendarView;

// Tells a month calendar what each day shows (a subtitle, a picture, an event mark)
// and the first and last day it offers. Days are midnight of their date in the
// device's calendar; an invalid limit is no limit.
class CalendarViewDataSource
{
public:
    virtual ~CalendarViewDataSource() = default;
    virtual QString subtitleForDate(CalendarView *calendar, const QDateTime &date)
    {
        Q_UNUSED(calendar)
        Q_UNUSED(date)
        return {};
    }
    virtual QPixmap imageForDate(CalendarView *calendar, const QDateTime &date)
    {
        Q_UNUSED(calendar)
        Q_UNUSED(date)
        return {};
    }
    virtual bool hasEventForDate(CalendarView *calendar, const QDateTime &date)
    {
        Q_UNUSED(calendar)
        Q_UNUSED(date)
        return false;
    }
    virtual QDateTime minimumDateForCalendar(CalendarView *calendar)
    {
        Q_UNUSED(calendar)
        return {};
    }
    virtual QDateTime maximumDateForCalendar(CalendarView *calendar)
    {
        Q_UNUSED(calendar)
        return {};
    }
};
