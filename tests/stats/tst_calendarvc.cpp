/*
 * Tests of the calendar statistics screen. Each test starts a fresh store through StatsFixture and
 * saves workouts with the sandbox clock moved to the days it wants. It then shows a CalendarVC in
 * the fixture's window and checks the calendar's days, the list of the selected day and the notice
 * for a day without workouts. The helpers find a shown day, click a day's frame, scroll a list
 * item into sight before taking its cell, read a statistics card's texts and measure a circled day
 * in a grabbed picture. Clock moves are undone after each save, so the screen opens on today, and
 * cleanup stops the fixture after every test.
 */
#include "Button.h"
#include "Calendar.h"
#include "CalendarCells.h"
#include "CalendarVC.h"
#include "ImageView.h"
#include "Label.h"
#include "ScreenCheck.h"
#include "StatsFixture.h"
#include "TitleAndStatsCell.h"
#include "View.h"

#include <QtTest>

namespace {
// The sandbox's today is 10 March 2026.
const QDate today(2026, 3, 10);

// Walks the days the calendar grid shows and returns the one on the date.
CalendarView::Day shownDay(CalendarVC *screen, const QDate &date)
{
    for (const CalendarView::Day &day : screen->calendar()->days()) {
        if (day.date == date)
            return day;
    }
    // A date outside the shown grid gives a default-built Day; callers only ask for dates of the
    // page on show.
    return {};
}

// Clicks the middle of the date's frame, as a finger would, so selection goes through the
// calendar's own mouse handling.
void tapDay(CalendarVC *screen, const QDate &date)
{
    const QRect frame = screen->calendar()->frameForDate(date);
    // A null frame means the date is not drawn on the current page; the failure names the date in
    // ISO form.
    QVERIFY2(!frame.isNull(), qPrintable(date.toString(Qt::ISODate)));
    QTest::mouseClick(screen->calendar(), Qt::LeftButton, {}, frame.center());
}

// The cell of an item, scrolled into sight first.
CollectionViewCell *cellAt(CalendarVC *screen, const IndexPath &indexPath)
{
    // The list scrolls vertically, so only the item's top decides the offset.
    CollectionView *list = screen->myCollectionView();
    const QRectF frame = list->frameForItemAtIndexPath(indexPath);
    // The furthest offset the content allows; it is negative when the content fits in the view,
    // hence the qMax with zero below.
    const double bottom = list->contentSize().height() - list->height();
    // Brings the item's top to the view's top where the content allows it. Example: content 1000
    // high in a view 600 high gives a bottom of 400, so an item at 700 scrolls to 400 and one at
    // 150 to 150.
    list->setContentOffset(QPointF(0, qBound(0.0, frame.top(), qMax(0.0, bottom))), false);
    return list->cellForItemAtIndexPath(indexPath);
}

// Nine texts in a fixed order: the title, then caption and value for workout, performing and rest
// time, then the cycles and calories lines. The tests compare whole lists in this order.
QStringList statistics(TitleAndStatsCell *cell)
{
    return {cell->titleLabel()->text(),       cell->workoutTime()->text(),   cell->workoutTimeReal()->text(),
            cell->performingTime()->text(),   cell->performingTimeReal()->text(), cell->restTime()->text(),
            cell->restTimeReal()->text(),     cell->howManyCyclesFinished()->text(), cell->caloriesBurnt()->text()};
}

// Where a day's circle of the colour lies in the calendar's picture, and how far the
// white of the day's texts inside it keeps from its edge and from its middle.
struct CircledDay
{
    // Middle of the circle in the calendar's picture coordinates.
    QPointF centre;
    // Half the width of the circle colour's bounding box.
    double radius = 0;
    // Radius minus the farthest distance of light ink from the centre. A positive value means the
    // texts stay inside the circle.
    double edgeMargin = 0;
    // Middle row of the light ink inside the circle, to compare with the centre's y.
    double inkMiddleY = 0;
    // Pixels of the event mark's colour below the circle.
    int markBelow = 0;
};

// Two passes over the day's box. The first gathers the bounding box of pixels near the circle's
// colour. The second counts mark pixels below the circle and, for light pixels lying more than a
// pixel inside it, keeps their farthest distance and their top and bottom rows.
CircledDay circledDay(const QImage &picture, const QRect &box, const QColor &circle, const QColor &mark)
{
    // Colours match when the three channel differences add up to less than 40.
    const auto near = [](QRgb pixel, const QColor &colour) {
        return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green())
                   + std::abs(qBlue(pixel) - colour.blue())
               < 40;
    };
    // Grows pixel by pixel into the bounding box of every circle-coloured pixel in the day's box.
    QRect disc;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (near(picture.pixel(x, y), circle))
                disc |= QRect(x, y, 1, 1);
        }
    }
    CircledDay day;
    // With no circle found, every value stays zero, so the caller's radius check fails.
    if (disc.isEmpty())
        return day;
    // The width is the circle's alone: a mark of its colour may lie below it.
    day.radius = disc.width() / 2.0;
    // Both coordinates use the width-based radius, so a mark of the same colour below the circle,
    // which stretches the box's height, does not move the centre down.
    day.centre = QPointF(disc.left() + day.radius, disc.top() + day.radius);
    // Distance of the farthest light ink pixel found so far.
    double farthest = 0;
    // Top and bottom start crossed, so the first light pixel sets both; with no light pixel the
    // middle falls on the box's middle.
    double inkTop = box.bottom();
    double inkBottom = box.top();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            const QPointF at(x + 0.5, y + 0.5);
            // Only pixels more than a pixel below the circle's bottom count as the mark. The
            // selected day's circle and mark share the same blue, so the circle itself must not be
            // counted.
            if (y > day.centre.y() + day.radius + 1 && near(pixel, mark))
                ++day.markBelow;
            // The circle's own smoothed edge is as light as a text's.
            if (std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) < 160 || QLineF(at, day.centre).length() > day.radius - 1)
                continue;
            // The half pixel reaches the far side of a pixel whose distance was taken from its
            // middle. Example: a pixel centre 12.3 from the centre gives 12.8, and with radius 15
            // the margin is 2.2.
            farthest = std::max(farthest, QLineF(at, day.centre).length() + 0.5);
            inkTop = std::min(inkTop, double(y));
            inkBottom = std::max(inkBottom, y + 1.0);
        }
    }
    // Radius minus the farthest ink distance; the test asks for at least a tenth of the radius.
    day.edgeMargin = day.radius - farthest;
    // Half-way between the first and last rows that hold light ink.
    day.inkMiddleY = (inkTop + inkBottom) / 2;
    return day;
}

// Item counts of every section in order. In these tests sections alternate between a statistics
// card and that routine's slots, so {1, 8, 1, 5} reads as card, eight slots, card, five slots.
QList<int> itemsPerSection(CollectionView *list)
{
    QList<int> items;
    for (int section = 0; section < list->numberOfSections(); ++section)
        items << list->numberOfItemsInSection(section);
    return items;
}
} // namespace

class TestCalendarVC : public QObject
{
    Q_OBJECT

private slots:
    // Lets the screens drop their records before the store is torn down, then clears the store for
    // the next test.
    void cleanup() { m_fixture.stop(); }

    void aDayListsEachRoutinesStatisticsThenItsSlots();
    void exerciseCellsShowTheRepetitionsOfTheirSlot();
    void shortTimeText_data();
    void shortTimeText();
    void noticeAtLoadAndAfterSelectingADayWithoutWorkouts_data();
    void noticeAtLoadAndAfterSelectingADayWithoutWorkouts();
    void marksAndYesOnlyOnWorkoutDays();
    void selectingAWorkoutDayShowsItsList();
    void aCircledDaysNumberAndYesStandClearInsideTheCircle_data();
    void aCircledDaysNumberAndYesStandClearInsideTheCircle();
    void rangeRunsFrom2015ToTheEndOfThisMonth_data();
    void rangeRunsFrom2015ToTheEndOfThisMonth();
    void cellSizesAndInterfacesFollowTheIdiom_data();
    void cellSizesAndInterfacesFollowTheIdiom();
    void aDeletedRoutineLeavesItsDays();
    void theScreenWritesNothing();

private:
    // Two routines of 5 and 8 slots, both done today: the second first.
    void saveTwoRoutinesToday()
    {
        // The exercises must be stored before the routines list them.
        for (qint64 id = 1; id <= 8; ++id)
            StatsFixture::addExercise(id, QStringLiteral("Exercise %1").arg(id));
        Routine *five = StatsFixture::addRoutine(10, QStringLiteral("Five"), {1, 2, 3, 4, 5});
        Routine *eight = StatsFixture::addRoutine(11, QStringLiteral("Eight"), {1, 2, 3, 4, 5, 6, 7, 8});
        // Eight is saved first with 900 seconds and 300 of pause, which the card shows as 15:00,
        // 10:00 performing and 05:00 rest.
        StatsFixture::saveWorkout(eight, 900, 300, 2, 153, {1, 2, 3, 4, 5, 6, 7, 8});
        // 4530 seconds with 600 of pause gives 75:30, 65:30 performing and 10:00 rest.
        StatsFixture::saveWorkout(five, 4530, 600, 3, 770, {11, 12, 13, 14, 15});
    }

    // Started by each test, with its own options, and stopped in cleanup.
    StatsFixture m_fixture;
};

void TestCalendarVC::aDayListsEachRoutinesStatisticsThenItsSlots()
{
    m_fixture.start();
    saveTwoRoutinesToday();
    auto *screen = m_fixture.show(new CalendarVC);
    QCOMPARE(screen->title(), QStringLiteral("Calendar"));
    // The screen's own dark background, behind both the calendar and the list.
    QCOMPARE(static_cast<View *>(screen->view())->backgroundColor(), QColor(65, 72, 82));
    // The calendar opens on the first of today's month.
    QCOMPARE(screen->calendar()->currentPage(), Calendar::dateFrom(1, 3, 2026));
    QVERIFY(screen->myCollectionView()->isVisibleTo(screen->view()));
    QVERIFY(!screen->labelIfThereIsNoWorkOut()->isVisibleTo(screen->view()));

    // In the day record's order: the routine saved first comes first.
    QCOMPARE(itemsPerSection(screen->myCollectionView()), (QList<int>{1, 8, 1, 5}));
    // Section 0 is the card of Eight, the routine saved first.
    auto *eight = qobject_cast<TitleAndStatsCell *>(cellAt(screen, {0, 0}));
    QVERIFY(eight);
    QCOMPARE(statistics(eight), (QStringList{"Eight", "Workout Time", "15:00", "Performing Time", "10:00", "Rest Time",
                                             "05:00", "2 cycles finished", "153 calories burned"}));
    // Section 2 is Five's card; section 1 between them holds Eight's slots.
    auto *five = qobject_cast<TitleAndStatsCell *>(cellAt(screen, {2, 0}));
    QVERIFY(five);
    QCOMPARE(statistics(five), (QStringList{"Five", "Workout Time", "75:30", "Performing Time", "65:30", "Rest Time",
                                            "10:00", "3 cycles finished", "770 calories burned"}));
    // The fifth and last slot of Five.
    QVERIFY(qobject_cast<CalendarCells *>(cellAt(screen, {3, 4})));
    ScreenCheck::keepScreenshot(m_fixture.window(), QStringLiteral("calendar-phone"));
}

void TestCalendarVC::exerciseCellsShowTheRepetitionsOfTheirSlot()
{
    Sandbox::Options options;
    // Looked-up strings come back in brackets, which shows what went through the string table and
    // what did not.
    options.pseudoTranslate = true;
    m_fixture.start(options);
    StatsFixture::addExercise(1, QStringLiteral("Crunch"));
    StatsFixture::addExercise(2, QStringLiteral("Plank"));
    // One exercise at two slots keeps the repetitions of each slot apart.
    Routine *routine = StatsFixture::addRoutine(10, QStringLiteral("Abs"), {1, 2, 1});
    // 70 seconds with 10 of pause reads as 01:10, 01:00 performing and 00:10 rest; the repetitions
    // 12, 45 and 7 belong to the three slots in turn.
    StatsFixture::saveWorkout(routine, 70, 10, 1, 11, {12, 45, 7});
    auto *screen = m_fixture.show(new CalendarVC);

    auto *stats = qobject_cast<TitleAndStatsCell *>(cellAt(screen, {0, 0}));
    QVERIFY(stats);
    // Captions and the routine's title go through the string table.
    QCOMPARE(statistics(stats), (QStringList{"[Abs]", "[Workout Time]", "01:10", "[Performing Time]", "01:00",
                                             "[Rest Time]", "00:10", "1 [cycles finished]", "11 [calories burned]"}));
    const QStringList titles{"Crunch", "Plank", "Crunch"};
    const QStringList repetitions{"12", "45", "7"};
    // Exercise names and repetition counts stay bare under pseudo-translation, and every slot has
    // a picture from the exercise's image.
    for (int slot = 0; slot < 3; ++slot) {
        auto *cell = qobject_cast<CalendarCells *>(cellAt(screen, {1, slot}));
        QVERIFY(cell);
        QCOMPARE(cell->titleLabel()->text(), titles.at(slot));
        QCOMPARE(cell->nrRepetitions()->text(), repetitions.at(slot));
        QVERIFY(!cell->imageView()->image().isNull());
    }

    // Every cell of both kinds carries its two separator lines.
    for (const IndexPath &path : {IndexPath{0, 0}, IndexPath{1, 2}}) {
        CollectionViewCell *cell = cellAt(screen, path);
        const SeparatorLines &lines = path.section == 0 ? qobject_cast<TitleAndStatsCell *>(cell)->separatorLines()
                                                        : qobject_cast<CalendarCells *>(cell)->separatorLines();
        // The horizontal line sits at the cell's top, 20 pixels in from both ends.
        QCOMPARE(lines.horizontal()->geometry(), QRect(20, 0, cell->width() - 40, 1));
        // The vertical line hugs the right edge, 20 pixels in from the top and the bottom.
        QCOMPARE(lines.vertical()->geometry(), QRect(cell->width() - 1, 20, 1, cell->height() - 40));
        QCOMPARE(lines.horizontal()->backgroundColor(), QColor(99, 106, 125));
    }
}

void TestCalendarVC::shortTimeText_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    // Times read as minutes and seconds, both with two digits at least.
    QTest::newRow("nothing") << 0 << "00:00";
    QTest::newRow("under a minute") << 59 << "00:59";
    // 4530 seconds is 75 minutes and 30 seconds; minutes never roll over into hours.
    QTest::newRow("minutes past an hour are not capped") << 4530 << "75:30";
    QTest::newRow("a hundred minutes") << 6000 << "100:00";
    // The expected text splits -65 as truncating division does: -1 minute and -5 seconds, each
    // written with its own sign.
    QTest::newRow("more pause than workout") << -65 << "-1:-5";
}

void TestCalendarVC::shortTimeText()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(CalendarVC::shortTimeText(seconds), text);
}

void TestCalendarVC::noticeAtLoadAndAfterSelectingADayWithoutWorkouts_data()
{
    QTest::addColumn<bool>("pseudoTranslate");
    QTest::addColumn<QString>("sentence");
    // The 7th of March, the day the test clicks.
    QTest::newRow("english") << false << "On March, 7 you haven't work out!";
    QTest::newRow("looked up") << true << "[On] [March], 7 [you haven't work out!]";
}

void TestCalendarVC::noticeAtLoadAndAfterSelectingADayWithoutWorkouts()
{
    QFETCH(bool, pseudoTranslate);
    QFETCH(QString, sentence);
    Sandbox::Options options;
    options.pseudoTranslate = pseudoTranslate;
    m_fixture.start(options);
    // A workout on another day does not fill today's list.
    StatsFixture::addExercise(1, QStringLiteral("Crunch"));
    Routine *routine = StatsFixture::addRoutine(10, QStringLiteral("Abs"), {1});
    // Back one day for the save, then nextDay brings the clock back to today.
    m_fixture.sandbox().advance(-24 * 3600);
    StatsFixture::saveWorkout(routine, 60, 0, 1, 10, {5});
    m_fixture.nextDay();

    auto *screen = m_fixture.show(new CalendarVC);
    // Today has no workout, so the screen opens on the notice rather than the list.
    QVERIFY(screen->arrayOfRutine().isEmpty());
    QVERIFY(!screen->myCollectionView()->isVisibleTo(screen->view()));
    QVERIFY(screen->labelIfThereIsNoWorkOut()->isVisibleTo(screen->view()));
    // At load the notice is the general sentence, not the day's sentence.
    QCOMPARE(screen->labelIfThereIsNoWorkOut()->text(), QStringLiteral("No workouts on this day"));

    tapDay(screen, QDate(2026, 3, 7));
    // The click on the 7th became the selected day.
    QCOMPARE(Calendar::components(screen->dayISelected()), (DayMonthYear{7, 3, 2026}));
    QCOMPARE(screen->labelIfThereIsNoWorkOut()->text(), sentence);
    QVERIFY(screen->labelIfThereIsNoWorkOut()->isVisibleTo(screen->view()));
    QVERIFY(!screen->myCollectionView()->isVisibleTo(screen->view()));
    ScreenCheck::keepScreenshot(m_fixture.window(), QStringLiteral("calendar-notice"));
}

void TestCalendarVC::marksAndYesOnlyOnWorkoutDays()
{
    Sandbox::Options options;
    options.pseudoTranslate = true;
    m_fixture.start(options);
    StatsFixture::addExercise(1, QStringLiteral("Crunch"));
    Routine *routine = StatsFixture::addRoutine(10, QStringLiteral("Abs"), {1});
    // The first, the 10th (today) and the last day of the month shown.
    const QList<QDate> workoutDays{QDate(2026, 3, 1), today, QDate(2026, 3, 31)};
    for (const QDate &day : workoutDays) {
        // Moves the clock by the days between today and the workout day, then back again. Example:
        // for 1 March, daysTo is -9, so nine days back and then nine forward.
        m_fixture.sandbox().advance(double(today.daysTo(day)) * 24 * 3600);
        StatsFixture::saveWorkout(routine, 60, 0, 1, 10, {5});
        m_fixture.sandbox().advance(double(day.daysTo(today)) * 24 * 3600);
    }
    auto *screen = m_fixture.show(new CalendarVC);
    const QList<CalendarView::Day> days = screen->calendar()->days();
    // Six rows of seven days.
    QCOMPARE(days.size(), 42);
    for (const CalendarView::Day &day : days) {
        const bool workout = workoutDays.contains(day.date);
        QCOMPARE(day.hasEvent, workout);
        QCOMPARE(day.subtitle, workout ? QStringLiteral("[YES]") : QString());
        // Workout days are marked by the event flag and a subtitle only, never by an image.
        QVERIFY(day.image.isNull());
    }
}

void TestCalendarVC::selectingAWorkoutDayShowsItsList()
{
    m_fixture.start();
    StatsFixture::addExercise(1, QStringLiteral("Crunch"));
    Routine *routine = StatsFixture::addRoutine(10, QStringLiteral("Abs"), {1, 1});
    // Saved on the 3rd of this month; today (the 10th) has no workout.
    m_fixture.sandbox().advance(-7 * 24 * 3600);
    // Saved on the 3rd; the next line returns the clock to the 10th.
    StatsFixture::saveWorkout(routine, 125, 5, 2, 21, {9, 8});
    m_fixture.sandbox().advance(7 * 24 * 3600);
    auto *screen = m_fixture.show(new CalendarVC);
    QVERIFY(shownDay(screen, QDate(2026, 3, 3)).hasEvent);
    QVERIFY(screen->labelIfThereIsNoWorkOut()->isVisibleTo(screen->view()));

    tapDay(screen, QDate(2026, 3, 3));
    QVERIFY(screen->myCollectionView()->isVisibleTo(screen->view()));
    QVERIFY(!screen->labelIfThereIsNoWorkOut()->isVisibleTo(screen->view()));
    // One card and the routine's two slots.
    QCOMPARE(itemsPerSection(screen->myCollectionView()), (QList<int>{1, 2}));
    QCOMPARE(qobject_cast<TitleAndStatsCell *>(cellAt(screen, {0, 0}))->workoutTimeReal()->text(),
             QStringLiteral("02:05"));
    // The second slot shows its own 8, not the first slot's 9.
    QCOMPARE(qobject_cast<CalendarCells *>(cellAt(screen, {1, 1}))->nrRepetitions()->text(), QStringLiteral("8"));

    // Back to a day without workouts, then to the workout day again.
    tapDay(screen, QDate(2026, 3, 4));
    QVERIFY(!screen->myCollectionView()->isVisibleTo(screen->view()));
    QCOMPARE(screen->labelIfThereIsNoWorkOut()->text(), QStringLiteral("On March, 4 you haven't work out!"));
    tapDay(screen, QDate(2026, 3, 3));
    QVERIFY(screen->myCollectionView()->isVisibleTo(screen->view()));
    QCOMPARE(itemsPerSection(screen->myCollectionView()), (QList<int>{1, 2}));
}

void TestCalendarVC::aCircledDaysNumberAndYesStandClearInsideTheCircle_data()
{
    QTest::addColumn<Device::Idiom>("idiom");
    QTest::newRow("phone") << Device::Idiom::Phone;
    QTest::newRow("tablet") << Device::Idiom::Pad;
}

void TestCalendarVC::aCircledDaysNumberAndYesStandClearInsideTheCircle()
{
    QFETCH(Device::Idiom, idiom);
    Sandbox::Options options;
    options.idiom = idiom;
    m_fixture.start(options);
    StatsFixture::addExercise(1, QStringLiteral("Crunch"));
    Routine *routine = StatsFixture::addRoutine(10, QStringLiteral("Abs"), {1});
    // Today, the 10th, and the 3rd, which the user selects.
    StatsFixture::saveWorkout(routine, 60, 0, 1, 10, {5});
    // A second workout a week earlier, on the 3rd.
    m_fixture.sandbox().advance(-7 * 24 * 3600);
    StatsFixture::saveWorkout(routine, 60, 0, 1, 10, {5});
    m_fixture.sandbox().advance(7 * 24 * 3600);
    auto *screen = m_fixture.show(new CalendarVC);
    const QDate selected(2026, 3, 3);
    tapDay(screen, selected);
    CalendarView *calendar = screen->calendar();
    const QImage picture = calendar->grab().toImage();
    ScreenCheck::keepScreenshot(m_fixture.window(), QStringLiteral("calendar-circled-days-") + QString::fromLatin1(QTest::currentDataTag()));
    const QColor blue(31, 119, 219);
    const QColor red(198, 51, 42);
    // The selected 3rd is circled in blue and today in red; both marks are blue.
    for (const auto &[date, circle] : {std::pair{selected, blue}, std::pair{today, red}}) {
        const QString name = date.toString(Qt::ISODate);
        QCOMPARE(shownDay(screen, date).subtitle, QStringLiteral("YES"));
        const CircledDay day = circledDay(picture, calendar->frameForDate(date), circle, blue);
        // A circle was found, and it is big enough for a tenth of its radius to mean something.
        QVERIFY2(day.radius > 10, qPrintable(name));
        // A tenth of the circle's radius stays clear around the texts, which stand in its middle.
        QVERIFY2(day.edgeMargin >= day.radius / 10, qPrintable(QStringLiteral("%1: %2 of %3").arg(name).arg(day.edgeMargin).arg(day.radius)));
        // The texts' vertical middle lies within a pixel and a half of the circle's centre.
        QVERIFY2(std::abs(day.inkMiddleY - day.centre.y()) <= 1.5, qPrintable(name));
        // Some blue of the event mark shows below the circle.
        QVERIFY2(day.markBelow > 4, qPrintable(name));
    }
}

void TestCalendarVC::rangeRunsFrom2015ToTheEndOfThisMonth_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QDate>("page");
    QTest::newRow("today in 2026") << today << QDate(2026, 3, 31) << QDate(2026, 3, 1);
    // On the last day of a year the range still ends that same day.
    QTest::newRow("last day of a year") << QDate(2026, 12, 31) << QDate(2026, 12, 31) << QDate(2026, 12, 1);
    QTest::newRow("a leap February") << QDate(2028, 2, 3) << QDate(2028, 2, 29) << QDate(2028, 2, 1);
    // A clock in 2019 still allows dates up to 31 October 2020, the later of that date and the
    // month's end.
    QTest::newRow("before the end of October 2020") << QDate(2019, 6, 15) << QDate(2020, 10, 31) << QDate(2019, 6, 1);
    // A clock before the range opens on its first month, January 2015.
    QTest::newRow("a clock before 2015 opens at the first month") << QDate(2014, 5, 2) << QDate(2020, 10, 31)
                                                                    << QDate(2015, 1, 1);
}

void TestCalendarVC::rangeRunsFrom2015ToTheEndOfThisMonth()
{
    QFETCH(QDate, day);
    QFETCH(QDate, last);
    QFETCH(QDate, page);
    Sandbox::Options options;
    // Ten in the morning, so the date is the same in every time zone near UTC.
    options.start = QDateTime(day, QTime(10, 0), Qt::UTC);
    m_fixture.start(options);
    auto *screen = m_fixture.show(new CalendarVC);
    CalendarView *calendar = screen->calendar();
    QCOMPARE(screen->minimumDateForCalendar(calendar), Calendar::dateFrom(1, 1, 2015));
    QCOMPARE(screen->maximumDateForCalendar(calendar), Calendar::dateFrom(last.day(), last.month(), last.year()));
    QCOMPARE(calendar->currentPage(), Calendar::dateFrom(1, page.month(), page.year()));
    // The month of the last date is as far as the arrows go.
    QCOMPARE(calendar->nextMonthButton()->isVisibleTo(calendar), page.year() * 12 + page.month()
                                                                    < last.year() * 12 + last.month());
    // Only on the last month's page is the day after the last date drawn in the grid, and it must
    // be shown outside the range.
    if (page.month() == last.month() && page.year() == last.year()) {
        QVERIFY(shownDay(screen, last).inRange);
        QCOMPARE(shownDay(screen, last.addDays(1)).date, last.addDays(1));
        QVERIFY(!shownDay(screen, last.addDays(1)).inRange);
    }
}

void TestCalendarVC::cellSizesAndInterfacesFollowTheIdiom_data()
{
    QTest::addColumn<Device::Idiom>("idiom");
    QTest::addColumn<QString>("nib");
    QTest::addColumn<double>("statisticsHeight");
    QTest::addColumn<QSizeF>("exerciseSize");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("phone") << Device::Idiom::Phone << "CalendarVC" << 100.0 << QSizeF(106, 80) << "";
    // An unspecified idiom gets the phone's interface and cell sizes.
    QTest::newRow("no idiom counts as a phone") << Device::Idiom::Unspecified << "CalendarVC" << 100.0
                                                << QSizeF(106, 80) << "";
    QTest::newRow("tablet") << Device::Idiom::Pad << "Calendar~iPad" << 186.0 << QSizeF(256, 160) << "~iPad";
}

void TestCalendarVC::cellSizesAndInterfacesFollowTheIdiom()
{
    QFETCH(Device::Idiom, idiom);
    QFETCH(QString, nib);
    QFETCH(double, statisticsHeight);
    QFETCH(QSizeF, exerciseSize);
    QFETCH(QString, suffix);
    Sandbox::Options options;
    options.idiom = idiom;
    m_fixture.start(options);
    saveTwoRoutinesToday();
    auto *screen = m_fixture.show(new CalendarVC);
    QCOMPARE(screen->nibName(), nib);
    CollectionView *list = screen->myCollectionView();
    // The statistics card always spans the whole view's width.
    QCOMPARE(list->frameForItemAtIndexPath({0, 0}).size(), QSizeF(screen->view()->width(), statisticsHeight));
    // Slot cells of both routines have the same size.
    QCOMPARE(list->frameForItemAtIndexPath({1, 3}).size(), exerciseSize);
    QCOMPARE(list->frameForItemAtIndexPath({3, 4}).size(), exerciseSize);
    // Each cell loads the interface named for the idiom, with the tablet suffix on a tablet.
    QCOMPARE(qobject_cast<TitleAndStatsCell *>(cellAt(screen, {0, 0}))->nibName(), "TitleAndStatsCell" + suffix);
    QCOMPARE(qobject_cast<CalendarCells *>(cellAt(screen, {1, 0}))->nibName(), "CalendarCells" + suffix);
    if (idiom == Device::Idiom::Pad)
        ScreenCheck::keepScreenshot(m_fixture.window(), QStringLiteral("calendar-tablet"));
}

void TestCalendarVC::aDeletedRoutineLeavesItsDays()
{
    m_fixture.start();
    StatsFixture::addExercise(1, QStringLiteral("Crunch"));
    Routine *kept = StatsFixture::addRoutine(10, QStringLiteral("Kept"), {1});
    Routine *gone = StatsFixture::addRoutine(11, QStringLiteral("Gone"), {1, 1});
    // The 9th: the deleted routine alone. Today: both.
    m_fixture.sandbox().advance(-24 * 3600);
    // Gone's workout on the 9th, before the clock goes back to today.
    StatsFixture::saveWorkout(gone, 60, 0, 1, 10, {5, 6});
    m_fixture.nextDay();
    StatsFixture::saveWorkout(gone, 60, 0, 1, 10, {5, 6});
    StatsFixture::saveWorkout(kept, 120, 20, 1, 20, {7});
    // Deleted after all its workouts were saved.
    StatsFixture::deleteRoutine(11);

    auto *screen = m_fixture.show(new CalendarVC);
    // Only what remains of a day is listed; the deleted routine leaves no card.
    QCOMPARE(itemsPerSection(screen->myCollectionView()), (QList<int>{1, 1}));
    QCOMPARE(qobject_cast<TitleAndStatsCell *>(cellAt(screen, {0, 0}))->titleLabel()->text(), QStringLiteral("Kept"));
    // Kept's workout still marks today.
    QVERIFY(shownDay(screen, today).hasEvent);

    // A day of the deleted routine alone reads as a day without workouts.
    const CalendarView::Day ninth = shownDay(screen, QDate(2026, 3, 9));
    QVERIFY(!ninth.hasEvent);
    QVERIFY(ninth.subtitle.isEmpty());
    tapDay(screen, QDate(2026, 3, 9));
    // The 9th lists nothing, as if no workout had been saved there.
    QVERIFY(screen->arrayOfRutine().isEmpty());
    QVERIFY(!screen->myCollectionView()->isVisibleTo(screen->view()));
    QCOMPARE(screen->labelIfThereIsNoWorkOut()->text(), QStringLiteral("On March, 9 you haven't work out!"));
}

void TestCalendarVC::theScreenWritesNothing()
{
    m_fixture.start();
    saveTwoRoutinesToday();
    // Drops earlier log lines, so only what the screen did can match below.
    m_fixture.sandbox().clearLog();
    auto *screen = m_fixture.show(new CalendarVC);
    tapDay(screen, QDate(2026, 3, 2));
    tapDay(screen, today);
    cellAt(screen, {3, 7});
    // Neither unsaved changes in the context nor a save logged by the store helper.
    QVERIFY(!CoreDataHelper::ManagedObjectContext()->hasChanges());
    QVERIFY(!m_fixture.sandbox().logLines().contains(QStringLiteral("[Info]: [CoreDataHelper Save]! Saving the db...")));
}

QTEST_MAIN(TestCalendarVC)
#include "tst_calendarvc.moc"
