#pragma once

#include "View.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPixmap>

class Button;
class CalendarViewDataSource;
class CalendarViewDelegate;
class QPainter;

// One month at a time: a header with the month and arrows to the months before and
// after, the weekdays, and six weeks of days from Sunday, the days of the months
// around faded. Each day shows what the data source gives it, today stands out, and a
// tapped day is selected. The user turns the month with the arrows or a sideways
// swipe, never beyond the data source's limits.
class CalendarView : public View
{
    Q_OBJECT

public:
    // What one day of the page shows.
    struct Day
    {
        QDate date;
        bool inMonth = false;
        bool inRange = true;
        QString subtitle;
        QPixmap image;
        bool hasEvent = false;
    };

    explicit CalendarView(QWidget *parent = nullptr);

    CalendarViewDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(CalendarViewDataSource *dataSource);
    CalendarViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(CalendarViewDelegate *delegate) { m_delegate = delegate; }

    // Midnight of the first day of the month shown.
    QDateTime currentPage() const;
    // Shows the month of the date, or the nearest month within the limits.
    void setCurrentPage(const QDateTime &date);
    // Midnight of the selected day, or invalid.
    QDateTime selectedDate() const;
    // Asks the data source again for the limits and for every day shown.
    void reloadData();

    QList<Day> days() const { return m_days; }
    QRect frameForDate(const QDate &date) const;
    Button *previousMonthButton() const { return m_previous; }
    Button *nextMonthButton() const { return m_next; }

    static constexpr int HeaderHeight = 40;
    static constexpr int WeekdayHeight = 20;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadPage();
    void turnBy(int months);
    QDate clampedMonth(QDate month) const;
    bool inRange(const QDate &date) const;
    QDate firstShownDay() const;
    void tapDay(QDate date);
    void paintDay(QPainter &painter, const Day &day, bool isToday) const;

    CalendarViewDataSource *m_dataSource = nullptr;
    CalendarViewDelegate *m_delegate = nullptr;
    Button *m_previous;
    Button *m_next;
    QDate m_page;
    QDate m_selected;
    QDate m_minimum;
    QDate m_maximum;
    QList<Day> m_days;
    QPointF m_pressPosition;
    bool m_pressed = false;
};
