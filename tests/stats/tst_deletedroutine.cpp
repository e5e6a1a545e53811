/*
 * Checks, for each device form and each edition, that deleting routines from the main screen's
 * card menu drops their saved workouts from the overview, workouts, exercise and calendar
 * statistics screens together, and that those screens' figures still agree. The data function
 * builds sixteen rows: two forms, two editions and four deletion cases. Each row starts the
 * fixture, seeds three exercises, two custom routines and three workouts over two days, deletes,
 * and may add a routine under a freed identifier. It then reads each screen in turn, parsing
 * numbers back out of label text, and cleanup stops the fixture before the next row starts.
 */
#include "StatsFixture.h"

#include "AlertView.h"
#include "Button.h"
#include "CalendarCells.h"
#include "CalendarVC.h"
#include "CalendarView.h"
#include "Cells.h"
#include "CenterVC.h"
#include "CollectionView.h"
#include "ExerciseProgress.h"
#include "ExerciseProgressCellsCollectionViewCell.h"
#include "Label.h"
#include "OverviewProgress.h"
#include "ScreenCheck.h"
#include "ScrollView.h"
#include "SeedImport.h"
#include "TitleAndStatsCell.h"
#include "ViewTag.h"
#include "WorkoutDetailViewController.h"
#include "WorkoutsProgress.h"

#include <QtTest>

namespace {
// The sandbox's today is 10 March 2026; the day after holds "Gone" alone.
const QDate firstDay(2026, 3, 10);
const QDate secondDay(2026, 3, 11);

// The cell of an item, scrolled into sight first.
CollectionViewCell *cellAt(CollectionView *list, const IndexPath &indexPath)
{
    // Puts the item's top at an offset clamped to the scrollable range, e.g. content 1000 high in
    // a 600 view with the item at 800 gives offset 400; the qMax keeps the upper bound at least 0
    // when the content is shorter than the view.
    const QRectF frame = list->frameForItemAtIndexPath(indexPath);
    const double bottom = list->contentSize().height() - list->height();
    list->setContentOffset(QPointF(0, qBound(0.0, frame.top(), qMax(0.0, bottom))), false);
    return list->cellForItemAtIndexPath(indexPath);
}

int itemsOf(CollectionView *list, int section = 0)
{
    // A hidden list counts as empty, so the item loops below read nothing from a screen that hides
    // its list.
    return list->isVisible() ? list->numberOfItemsInSection(section) : 0;
}

// "<number> <rest>" read back as the number.
int leadingNumber(const QString &text)
{
    // Takes the text before the first space, so "2 Cycles Finished" gives 2; a word that is not a
    // number gives 0.
    return text.section(QLatin1Char(' '), 0, 0).toInt();
}

// "00:10:00" read back as seconds.
int seconds(const QString &time)
{
    const QStringList parts = time.split(QLatin1Char(':'));
    // "00:20:00" gives 0*3600 + 20*60 + 0 = 1200; any text without exactly three parts gives -1.
    return parts.size() == 3 ? parts[0].toInt() * 3600 + parts[1].toInt() * 60 + parts[2].toInt() : -1;
}

// The value of a card's "Caption: value" line.
QString value(const Label *line)
{
    // Everything after the first ": ", so "Cycles: 2" gives "2"; a line without ": " gives an
    // empty string.
    return line->text().section(QStringLiteral(": "), 1);
}
} // namespace

// Deleting a routine that has saved workouts, as the main screen does, and reading every
// statistics screen after it: the deleted routine's workouts leave all of them together
// (a routine they cannot name is not shown), and their figures agree with each other.
class TestDeletedRoutine : public QObject
{
    Q_OBJECT

private slots:
    // Stopping after every row lets the next row's start() open a fresh sandbox with its own idiom
    // and edition.
    void cleanup() { m_fixture.stop(); }

    void everyStatisticsScreenAgreesAfterADeletion_data();
    void everyStatisticsScreenAgreesAfterADeletion();

private:
    // Taps the card's edit button, "Delete" and "YES" on the main screen.
    void deleteFromTheMainScreen(const QString &title)
    {
        auto *screen = m_fixture.show(new CenterVC);
        // The card's item number is the routine's position in this list, so the list's order must
        // match the collection view's order in section 0.
        const QList<Routine *> routines = screen->arrayOfObjectsToShowOnScreen();
        const auto found = std::find_if(routines.begin(), routines.end(),
                                        [&](Routine *routine) { return routine->titleName() == title; });
        QVERIFY2(found != routines.end(), qPrintable(title));
        // The identifier is kept before deleting so the lookup at the end does not go through the
        // deleted Routine.
        const std::optional<qint64> identifier = (*found)->entity_id();
        auto *card = static_cast<Cells *>(cellAt(screen->myCollectionView(), {0, int(found - routines.begin())}));
        QVERIFY(card);
        QTest::mouseClick(card->editAction(), Qt::LeftButton);
        QTest::mouseClick(AlertView::shownOver(screen)->button(QStringLiteral("Delete")), Qt::LeftButton);
        QTest::mouseClick(AlertView::shownOver(screen)->button(QStringLiteral("YES")), Qt::LeftButton);
        // A QVERIFY failure here returns only from this helper, which is why the caller checks
        // currentTestFailed after each call.
        QVERIFY(!CoreDataHelper::getRoutineWithID(identifier));
    }

    void keepScreenshot(const QString &screen)
    {
        // Names look like "deleted-both-phone-dark-overview": the row's data tag, then the screen.
        ScreenCheck::keepScreenshot(m_fixture.window(),
                                    QStringLiteral("deleted-%1-%2").arg(QString::fromLatin1(QTest::currentDataTag()), screen));
    }

    StatsFixture m_fixture;
};

// Needed so addColumn and QFETCH can carry Device::Idiom.
Q_DECLARE_METATYPE(Device::Idiom)

void TestDeletedRoutine::everyStatisticsScreenAgreesAfterADeletion_data()
{
    QTest::addColumn<Device::Idiom>("idiom");
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QStringList>("deleted");
    // A new routine under the identifier the deleted one held, as a new custom routine
    // gets 10000 plus the number of custom routines.
    QTest::addColumn<bool>("identifierTakenAgain");
    QTest::addColumn<QStringList>("cards");
    QTest::addColumn<QStringList>("overview");
    QTest::addColumn<QStringList>("exercises");
    QTest::addColumn<QStringList>("firstDayRoutines");
    QTest::addColumn<QStringList>("secondDayRoutines");

    // Expected overview when only Kept's workout remains: its 600 seconds show as 00:10:00, with 2
    // cycles and 50.
    const QStringList keptOnly{"1 different Routines", "00:10:00 Total Time", "50 Calories Burned",
                               "50 Average Calories", "00:10:00 Average Time", "2 Cycles Finished"};
    for (const auto &[form, idiom] : {std::pair{"phone", Device::Idiom::Phone}, std::pair{"tablet", Device::Idiom::Pad}}) {
        for (const auto &[look, edition] : {std::pair{"white", "Ixor.Trelvo"}, std::pair{"dark", "com.Ixor.Quimb1"}}) {
            // Structured bindings cannot be captured by clang 14, so the lambda takes copies.
            const auto row = [form = form, look = look, idiom = idiom, edition = edition](const char *name) -> QTestData & {
                return QTest::addRow("%s-%s-%s", name, form, look) << idiom << QString::fromLatin1(edition);
            };
            row("one-of-two") << QStringList{"Gone"} << false << QStringList{"Kept"} << keptOnly
                              << QStringList{"Crunch 10", "Plank 20"} << QStringList{"Kept"} << QStringList{};
            // Gone's two workouts: 900 + 300 seconds is 00:20:00, 3 + 1 cycles is 4, 70 + 20 is
            // 90; Crunch 5 + 1 = 6 and Squat 7 + 1 = 8, and only Gone appears on the second day.
            row("the-other") << QStringList{"Kept"} << false << QStringList{"Gone"}
                             << QStringList{"1 different Routines", "00:20:00 Total Time", "90 Calories Burned",
                                            "90 Average Calories", "00:20:00 Average Time", "4 Cycles Finished"}
                             << QStringList{"Crunch 6", "Squat 8"} << QStringList{"Gone"} << QStringList{"Gone"};
            // With both routines gone, every screen is expected to be empty and the overview to
            // show zeros.
            row("both") << QStringList{"Gone", "Kept"} << false << QStringList{}
                        << QStringList{"0 different Routines", "00:00:00 Total Time", "0 Calories Burned",
                                       "0 Average Calories", "0 Average Time", "0 Cycles Finished"}
                        << QStringList{} << QStringList{} << QStringList{};
            // Expects exactly what "one-of-two" expects, so a routine reusing Gone's identifier
            // must not take over Gone's saved workouts.
            row("identifier-taken-again") << QStringList{"Gone"} << true << QStringList{"Kept"} << keptOnly
                                          << QStringList{"Crunch 10", "Plank 20"} << QStringList{"Kept"}
                                          << QStringList{};
        }
    }
}

void TestDeletedRoutine::everyStatisticsScreenAgreesAfterADeletion()
{
    QFETCH(Device::Idiom, idiom);
    QFETCH(QString, edition);
    QFETCH(QStringList, deleted);
    QFETCH(bool, identifierTakenAgain);
    QFETCH(QStringList, cards);
    QFETCH(QStringList, overview);
    QFETCH(QStringList, exercises);
    QFETCH(QStringList, firstDayRoutines);
    QFETCH(QStringList, secondDayRoutines);
    Sandbox::Options options;
    options.idiom = idiom;
    options.edition = edition;
    m_fixture.start(options);
    SeedImport::markSeeded();

    // Two custom routines sharing Crunch; both done on the first day, "Gone" again on the second.
    StatsFixture::addExercise(1, QStringLiteral("Crunch"));
    StatsFixture::addExercise(2, QStringLiteral("Plank"));
    StatsFixture::addExercise(3, QStringLiteral("Squat"));
    Routine *kept = StatsFixture::addRoutine(10000, QStringLiteral("Kept"), {1, 2});
    Routine *gone = StatsFixture::addRoutine(10001, QStringLiteral("Gone"), {1, 3});
    StatsFixture::saveWorkout(kept, 600, 100, 2, 50, {10, 20});
    StatsFixture::saveWorkout(gone, 900, 300, 3, 70, {5, 7});
    // Moving to the next day puts the third workout on secondDay, so the calendar has two days to
    // check.
    m_fixture.nextDay();
    StatsFixture::saveWorkout(gone, 300, 0, 1, 20, {1, 1});

    // Routines are deleted in the row's order, and the test stops at the first failed deletion.
    for (const QString &title : std::as_const(deleted)) {
        deleteFromTheMainScreen(title);
        if (QTest::currentTestFailed())
            return;
    }
    // Added only after the deletions, when identifier 10001 is free again.
    if (identifierTakenAgain)
        StatsFixture::addRoutine(10001, QStringLiteral("Fresh"), {3});

    auto *overviewScreen = m_fixture.show(new OverviewProgress);
    // The order matters: indexes 0, 1 and 5 are reused below as the card count, total time and
    // cycles.
    const QStringList overviewTexts{overviewScreen->howManyWorkouts()->text(),
                                    overviewScreen->totalTimeOfWorkouts()->text(),
                                    overviewScreen->differentExercises()->text(),
                                    overviewScreen->pushUps()->text(),
                                    overviewScreen->averageTimeOfWorkouts()->text(),
                                    overviewScreen->cyclesFinished()->text()};
    QCOMPARE(overviewTexts, overview);
    keepScreenshot(QStringLiteral("overview"));

    // Every card names its routine; their figures add up to the overview's, and each
    // opens a detail of the same routine and figures.
    auto *workouts = m_fixture.show(new WorkoutsProgress);
    QStringList titles;
    QList<QHash<QString, int>> thumbnails; // each card's sums by exercise
    QHash<QString, int> thumbnailSums;     // over all cards
    int length = 0;
    int cycles = 0;
    // itemsOf is re-read on each pass and is 0 while the list is hidden.
    for (int item = 0; item < itemsOf(workouts->myCollectionView()); ++item) {
        auto *card = static_cast<Cells *>(cellAt(workouts->myCollectionView(), {0, item}));
        QVERIFY(card);
        titles << card->titleName()->text();
        length += seconds(value(card->workoutLength()));
        cycles += value(card->cycleNumbers()).toInt();
        thumbnails.append(QHash<QString, int>());
        for (int i = 0; i < Cells::ThumbnailCount; ++i) {
            // Only thumbnails visible within the card are counted; thumbnails holds each card's
            // figures by exercise name and thumbnailSums adds them across all cards.
            if (!card->shapeView(i)->isVisibleTo(card))
                continue;
            thumbnails.last()[card->shapeName(i)->text()] = card->shapeNumber(i)->text().toInt();
            thumbnailSums[card->shapeName(i)->text()] += card->shapeNumber(i)->text().toInt();
        }
    }
    QCOMPARE(titles, cards);
    // E.g. "the-other": one card of 00:20:00 gives 1200 seconds, compared with seconds("00:20:00")
    // from the overview.
    QCOMPARE(leadingNumber(overviewTexts.at(0)), titles.size());
    QCOMPARE(length, seconds(overviewTexts.at(1).section(QLatin1Char(' '), 0, 0)));
    QCOMPARE(cycles, leadingNumber(overviewTexts.at(5)));
    keepScreenshot(QStringLiteral("workouts"));
    for (int item = 0; item < titles.size(); ++item) {
        // The card is fetched again and its cycles read before the selection presents the detail.
        auto *card = static_cast<Cells *>(cellAt(workouts->myCollectionView(), {0, item}));
        const QString cardCycles = value(card->cycleNumbers());
        // Selection is driven through the delegate method instead of a tap; the detail is expected
        // as the container's presented controller.
        workouts->didSelectItemAtIndexPath(workouts->myCollectionView(), {0, item});
        auto *detail = qobject_cast<WorkoutDetailViewController *>(m_fixture.container()->presentedViewController());
        QVERIFY(detail);
        QCOMPARE(detail->nameOfTheRoutine()->text(), titles.at(item));
        QCOMPARE(detail->cyclesDone()->text(), cardCycles + QStringLiteral(" Cycles Done"));
        // One workout a day it was saved, each with its first exercise.
        QCOMPARE(leadingNumber(detail->howManyWorkouts()->text()), int(detail->orderSetOfDates().size()));
        QVERIFY(detail->orderSetOfDates().size() > 0);
        for (int slot = 0; slot < 2; ++slot) {
            // The detail's first two exercise buttons carry tags 1000 and 1001 and titles
            // "<number> <name>"; each number must equal that card's thumbnail for the same name,
            // and a name absent from the card compares against 0.
            auto *button = qobject_cast<Button *>(ViewTag::find(detail->myScrollview(), 1000 + slot));
            QVERIFY(button);
            const QString name = button->title().section(QLatin1Char(' '), 1);
            QCOMPARE(leadingNumber(button->title()), thumbnails.at(item).value(name));
        }
        keepScreenshot(QStringLiteral("detail-%1").arg(item));
        // Going back must dismiss the detail so the next card's selection presents a new one.
        QTest::mouseClick(detail->backButton(), Qt::LeftButton);
        QVERIFY(!m_fixture.container()->presentedViewController());
    }
    // With no cards, the workouts screen is expected to show its empty alert.
    if (titles.isEmpty()) {
        QVERIFY(AlertView::shownOver(workouts));
        QCOMPARE(AlertView::shownOver(workouts)->title(), QStringLiteral("There are no workouts"));
    }

    // An exercise's total is what the cards show of it.
    auto *exerciseScreen = m_fixture.show(new ExerciseProgress);
    QStringList exerciseTotals;
    for (int item = 0; item < itemsOf(exerciseScreen->myCollectionView()); ++item) {
        auto *cell = static_cast<ExerciseProgressCellsCollectionViewCell *>(
            cellAt(exerciseScreen->myCollectionView(), {0, item}));
        QVERIFY(cell);
        const int total = leadingNumber(cell->numberOfReps()->text());
        // E.g. "one-of-two": Crunch totals 10, the same as the Kept card's Crunch thumbnail.
        QCOMPARE(total, thumbnailSums.value(cell->titleName()->text()));
        exerciseTotals << QStringLiteral("%1 %2").arg(cell->titleName()->text()).arg(total);
    }
    QCOMPARE(exerciseTotals, exercises);
    if (exercises.isEmpty())
        QCOMPARE(AlertView::shownOver(exerciseScreen)->title(), QStringLiteral("There is no progress"));
    keepScreenshot(QStringLiteral("exercises"));

    // The calendar lists and marks the same routines, each named, on their days.
    auto *calendar = m_fixture.show(new CalendarVC);
    // Each seeded day is tapped in turn and its listed routines compared with that day's column.
    for (const auto &[day, expected] : {std::pair{firstDay, firstDayRoutines}, std::pair{secondDay, secondDayRoutines}}) {
        const QRect frame = calendar->calendar()->frameForDate(day);
        QVERIFY(!frame.isNull());
        QTest::mouseClick(calendar->calendar(), Qt::LeftButton, {}, frame.center());
        QStringList listed;
        CollectionView *list = calendar->myCollectionView();
        // Sections come in pairs: an even section holds one routine's title cell and the section
        // after it holds that routine's exercise cells, hence the step of 2.
        for (int section = 0; list->isVisible() && section < list->numberOfSections(); section += 2) {
            auto *statistics = qobject_cast<TitleAndStatsCell *>(cellAt(list, {section, 0}));
            QVERIFY(statistics);
            listed << statistics->titleLabel()->text();
            for (int item = 0; item < list->numberOfItemsInSection(section + 1); ++item) {
                auto *exercise = qobject_cast<CalendarCells *>(cellAt(list, {section + 1, item}));
                QVERIFY(exercise);
                QVERIFY(!exercise->titleLabel()->text().isEmpty());
            }
        }
        QCOMPARE(listed, expected);
        // The "no workout" label must show exactly when the day lists no routine.
        QCOMPARE(calendar->labelIfThereIsNoWorkOut()->isVisible(), expected.isEmpty());
        bool marked = false;
        // The day's mark is read from the calendar's days; if the day is not among them, marked
        // stays false.
        for (const CalendarView::Day &shown : calendar->calendar()->days()) {
            if (shown.date == day)
                marked = shown.hasEvent;
        }
        QCOMPARE(marked, !expected.isEmpty());
        keepScreenshot(QStringLiteral("calendar-%1").arg(day.day()));
    }
}

// The class is declared in this .cpp, so its moc output is included here for Q_OBJECT.
QTEST_MAIN(TestDeletedRoutine)
#include "tst_deletedroutine.moc"
