#pragma once

#include <QDateTime>

class CalendarView;

// Decides whether a tapped day may be selected, and hears of the selection and of the
// user turning to another month.
class CalendarViewDelegate
{
public:
    virtual ~CalendarViewDelegate() = default;
    virtual bool shouldSelectDate(CalendarView *calendar, const QDateTime &date)
    {
        Q_UNUSED(calendar)
        Q_UNUSED(date)
        return true;
    }
    virtual void didSelectDate(CalendarView *calendar, const QDateTime &date)
    {
        Q_UNUSED(calendar)
        Q_UNUSED(date)
    }
    virtual void calendarCurrentPageDidChange(CalendarView *calendar) { Q_UNUSED(calendar) }
};
