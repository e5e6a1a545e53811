/*
 * Tests the month calendar view against a source and delegate that mark workout days, limit pages
 * to January 2015 through October 2020, and record every selection and page turn in order. Month
 * builds a shown 320×300 calendar wired to WorkoutDays. Tests then drive it by code, by clicks at
 * frame centres and by Touch drags, and check the page, the selected date, the 42 shown days and
 * the reports.
 */
#include "Button.h"
#include "Calendar.h"
#include "CalendarView.h"
#include "CalendarViewDataSource.h"
#include "CalendarViewDelegate.h"
#include "Sandbox.h"
#include "Touch.h"

#include <QtTest>

namespace {
// The form in which the tests compare the view's pages and selected dates.
QDateTime midnight(int day, int month, int year)
{
    return Calendar::dateFrom(day, month, year);
}

// Workout days as the calendar screen answers them, with its fixed limits.
class WorkoutDays : public CalendarViewDataSource, public CalendarViewDelegate
{
public:
    // Two workouts fall in October 2020, the last allowed month, and one in March 2016, which
    // later tests page to.
    QList<QDate> workouts = {QDate(2020, 10, 7), QDate(2020, 10, 21), QDate(2016, 3, 7)};
    // Every day asked for a subtitle, in order, repeats kept. reloadAsksAgain clears it and counts
    // it.
    QList<QDate> asked;
    QStringList reports;
    bool selectable = true;

    static QDate dayOf(const QDateTime &date)
    {
        // Midnight is rebuilt from the components and compared. Any other time of day gives an
        // invalid QDate, which matches no workout.
        const DayMonthYear day = Calendar::components(date);
        // Dates come as midnight of their day.
        return date == Calendar::dateFrom(day.day, day.month, day.year) ? QDate(day.year, day.month, day.day)
                                                                           : QDate();
    }
    QString subtitleForDate(CalendarView *, const QDateTime &date) override
    {
        asked << dayOf(date);
        return workouts.contains(dayOf(date)) ? QStringLiteral("YES") : QString();
    }
    bool hasEventForDate(CalendarView *, const QDateTime &date) override { return workouts.contains(dayOf(date)); }
    // With these limits, a page after October 2020 is pulled back to it and a page before January
    // 2015 is pulled up to it.
    QDateTime minimumDateForCalendar(CalendarView *) override { return midnight(1, 1, 2015); }
    QDateTime maximumDateForCalendar(CalendarView *) override { return midnight(31, 10, 2020); }
    bool shouldSelectDate(CalendarView *, const QDateTime &) override { return selectable; }
    void didSelectDate(CalendarView *, const QDateTime &date) override
    {
        reports << QStringLiteral("select ") + dayOf(date).toString(Qt::ISODate);
    }
    void calendarCurrentPageDidChange(CalendarView *calendar) override
    {
        reports << QStringLiteral("page ") + WorkoutDays::dayOf(calendar->currentPage()).toString(Qt::ISODate);
    }
};

struct Month
{
    Sandbox sandbox;
    WorkoutDays workouts;
    CalendarView calendar;

    Month()
    {
        calendar.resize(320, 300);
        calendar.setDelegate(&workouts);
        calendar.setDataSource(&workouts);
        calendar.show();
    }
    void tap(const QDate &date)
    {
        // A null frame records a failure and returns from tap before any click.
        const QRect frame = calendar.frameForDate(date);
        QVERIFY(!frame.isNull());
        QTest::mouseClick(&calendar, Qt::LeftButton, {}, frame.center());
    }
    CalendarView::Day day(const QDate &date) const
    {
        // Searches the 42 shown days. A date not on the page gives a default Day.
        for (const CalendarView::Day &day : calendar.days()) {
            if (day.date == date)
                return day;
        }
        return {};
    }
};
} // namespace

class TestCalendar : public QObject
{
    Q_OBJECT

private slots:
    void monthOfTodayBeyondTheLimitShowsTheLastMonth();
    void pageShowsSixWeeksFromSundayWithEachDaysMarks();
    void pageFromCodeStaysWithinTheLimits();
    void tappedDayIsSelectedAndReported();
    void dayThatMayNotBeSelectedOrLiesOutsideIsNot();
    void fadedDayOfTheNextMonthTurnsToIt();
    void arrowsAndSwipesTurnMonthsWithinTheLimits();
    void reloadAsksAgain();
};

// Before a source gives limits the page is left unclamped. Once the source is set it is pulled
// back to the month of the maximum date, with no date selected.
void TestCalendar::monthOfTodayBeyondTheLimitShowsTheLastMonth()
{
    Sandbox sandbox;
    CalendarView calendar;
    QCOMPARE(calendar.currentPage(), midnight(1, 3, 2026));
    WorkoutDays workouts;
    calendar.setDataSource(&workouts);
    QCOMPARE(calendar.currentPage(), midnight(1, 10, 2020));
    QVERIFY(!calendar.selectedDate().isValid());
}

void TestCalendar::pageShowsSixWeeksFromSundayWithEachDaysMarks()
{
    Month m;
    const QList<CalendarView::Day> days = m.calendar.days();
    // October 2020 begins on a Thursday, so the page starts on Sunday 27 September. Its 42 days
    // run to 7 November.
    QCOMPARE(days.size(), 42);
    QCOMPARE(days.first().date, QDate(2020, 9, 27));
    QCOMPARE(days.first().date.dayOfWeek(), 7);
    QVERIFY(!days.first().inMonth);
    // 27 September is outside the month but after the minimum date, so it is still in range.
    QVERIFY(days.first().inRange);
    QCOMPARE(m.day(QDate(2020, 10, 7)).subtitle, QStringLiteral("YES"));
    QVERIFY(m.day(QDate(2020, 10, 7)).hasEvent);
    QVERIFY(m.day(QDate(2020, 10, 8)).subtitle.isEmpty());
    QVERIFY(!m.day(QDate(2020, 10, 8)).hasEvent);
    // Days after the last day are neither asked about nor offered.
    QVERIFY(!m.day(QDate(2020, 11, 1)).inRange);
    QVERIFY(!m.workouts.asked.contains(QDate(2020, 11, 1)));
    QVERIFY(m.workouts.asked.contains(QDate(2020, 10, 31)));
    QVERIFY(m.workouts.asked.contains(QDate(2020, 9, 27)));
    // Frames of a week lie side by side, weeks one under the other.
    const QRect sunday = m.calendar.frameForDate(QDate(2020, 10, 4));
    const QRect saturday = m.calendar.frameForDate(QDate(2020, 10, 10));
    QCOMPARE(sunday.top(), saturday.top());
    // The last column ends at the view's right edge and the next week starts one pixel below, so
    // the frames tile without gaps.
    QCOMPARE(saturday.right(), m.calendar.width() - 1);
    QCOMPARE(m.calendar.frameForDate(QDate(2020, 10, 11)).top(), sunday.bottom() + 1);
    // 8 November lies past the page's 42 days, so it has no frame.
    QVERIFY(m.calendar.frameForDate(QDate(2020, 11, 8)).isNull());
    m.calendar.grab();
}

// 19 March 2016 is moved to the first of its month. June 2014 is before the minimum, so the page
// becomes January 2015.
void TestCalendar::pageFromCodeStaysWithinTheLimits()
{
    Month m;
    m.calendar.setCurrentPage(midnight(19, 3, 2016));
    QCOMPARE(m.calendar.currentPage(), midnight(1, 3, 2016));
    // The 7 March workout shows, so the marks are asked again for the new page.
    QVERIFY(m.day(QDate(2016, 3, 7)).hasEvent);
    m.calendar.setCurrentPage(midnight(5, 6, 2014));
    QCOMPARE(m.calendar.currentPage(), midnight(1, 1, 2015));
    // A page set from code is not reported.
    QVERIFY(m.workouts.reports.isEmpty());
}

void TestCalendar::tappedDayIsSelectedAndReported()
{
    Month m;
    m.calendar.setCurrentPage(midnight(1, 3, 2016));
    m.tap(QDate(2016, 3, 7));
    QCOMPARE(m.workouts.reports, QStringList{QStringLiteral("select 2016-03-07")});
    QCOMPARE(m.calendar.selectedDate(), midnight(7, 3, 2016));
    // The same day again is reported again.
    m.tap(QDate(2016, 3, 7));
    QCOMPARE(m.workouts.reports.size(), 2);
    m.tap(QDate(2016, 3, 31));
    QCOMPARE(m.calendar.selectedDate(), midnight(31, 3, 2016));
    m.calendar.grab();
}

// January 2015's page begins on Sunday 28 December 2014. That day is before the minimum, so
// tapping it selects nothing. After that a refusal from shouldSelectDate also blocks a day inside
// the range.
void TestCalendar::dayThatMayNotBeSelectedOrLiesOutsideIsNot()
{
    Month m;
    m.calendar.setCurrentPage(midnight(1, 1, 2015));
    m.tap(QDate(2014, 12, 31));
    QVERIFY(m.workouts.reports.isEmpty());
    QVERIFY(!m.calendar.selectedDate().isValid());
    m.workouts.selectable = false;
    m.tap(QDate(2015, 1, 14));
    QVERIFY(m.workouts.reports.isEmpty());
    QVERIFY(!m.calendar.selectedDate().isValid());
}

// February 2016's page runs from 31 January to 12 March. Tapping 2 March first turns the page, and
// the turn is reported before the selection.
void TestCalendar::fadedDayOfTheNextMonthTurnsToIt()
{
    Month m;
    m.calendar.setCurrentPage(midnight(1, 2, 2016));
    m.tap(QDate(2016, 3, 2));
    QCOMPARE(m.workouts.reports, (QStringList{QStringLiteral("page 2016-03-01"), QStringLiteral("select 2016-03-02")}));
    QCOMPARE(m.calendar.currentPage(), midnight(1, 3, 2016));
    QCOMPARE(m.calendar.selectedDate(), midnight(2, 3, 2016));
}

void TestCalendar::arrowsAndSwipesTurnMonthsWithinTheLimits()
{
    Month m;
    m.calendar.setCurrentPage(midnight(1, 1, 2015));
    QVERIFY(!m.calendar.previousMonthButton()->isVisible());
    QTest::mouseClick(m.calendar.nextMonthButton(), Qt::LeftButton);
    QCOMPARE(m.calendar.currentPage(), midnight(1, 2, 2015));
    QVERIFY(m.calendar.previousMonthButton()->isVisible());
    // A quick swipe of 150 points to the left turns to the next month, despite 10 points of
    // vertical drift.
    Touch::drag(&m.calendar, QPoint(250, 150), QPoint(100, 160));
    QCOMPARE(m.calendar.currentPage(), midnight(1, 3, 2015));
    // The swipe to the right goes back to February, and the arrow then goes back to January, each
    // turn reported.
    Touch::drag(&m.calendar, QPoint(100, 150), QPoint(250, 140));
    QTest::mouseClick(m.calendar.previousMonthButton(), Qt::LeftButton);
    QCOMPARE(m.calendar.currentPage(), midnight(1, 1, 2015));
    QCOMPARE(m.workouts.reports, (QStringList{QStringLiteral("page 2015-02-01"), QStringLiteral("page 2015-03-01"),
                                              QStringLiteral("page 2015-02-01"), QStringLiteral("page 2015-01-01")}));
    // Nothing before the first month: the swipe changes nothing.
    Touch::drag(&m.calendar, QPoint(100, 150), QPoint(250, 140));
    QCOMPARE(m.calendar.currentPage(), midnight(1, 1, 2015));
    QCOMPARE(m.workouts.reports.size(), 4);
    m.calendar.setCurrentPage(midnight(1, 10, 2020));
    QVERIFY(!m.calendar.nextMonthButton()->isVisible());
    // A page set from code is not reported, so the count stays at 4.
    QVERIFY(m.workouts.reports.size() == 4);
}

void TestCalendar::reloadAsksAgain()
{
    Month m;
    QVERIFY(!m.day(QDate(2020, 10, 9)).hasEvent);
    m.workouts.workouts << QDate(2020, 10, 9);
    m.workouts.asked.clear();
    m.calendar.reloadData();
    QVERIFY(m.day(QDate(2020, 10, 9)).hasEvent);
    // Only 35 days are asked again: the 42 shown minus the 7 November days past the maximum date.
    QCOMPARE(m.workouts.asked.size(), 42 - 7);
}

QTEST_MAIN(TestCalendar)
#include "tst_calendar.moc"
