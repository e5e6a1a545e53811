/*
 * Checks the routine-detail screen, which has a General page of totals and an Exercises page with
 * one button per routine slot and a line graph of one exercise's reps per saved day. Tests save
 * data with StatsFixture, then fetch the routine's Total_Time_Routines through CoreDataHelper.
 * present() hands those totals to a new detail screen and presents it over a plain controller
 * already shown. The segmented control switches pages, and a slot button swaps the exercise the
 * graph plots. Tests for a tablet restart the fixture on that idiom before saving any data.
 */
#include "Button.h"
#include "Date_Workouts.h"
#include "Label.h"
#include "LineGraphView.h"
#include "ScrollView.h"
#include "SegmentedControl.h"
#include "StatsFixture.h"
#include "ScreenCheck.h"
#include "StatusBar.h"
#include "Total_Time_Routines.h"
#include "ViewTag.h"
#include "WorkoutDetailViewController.h"

#include <QtTest>

// Registers Device::Idiom as a meta-type so QTest::addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(Device::Idiom)

class TestWorkoutDetail : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture.start(); }
    void cleanup() { m_fixture.stop(); }

    void generalPageShowsTheTotalsAndTheWorkoutsCount();
    void workoutsCountIsOnePerWorkoutWhateverSlotsTheFirstExerciseFills_data();
    void workoutsCountIsOnePerWorkoutWhateverSlotsTheFirstExerciseFills();
    void oneButtonPerSlotWithItsExercisesSum();
    void switchingPagesRelaysTheGeneralPage();
    void aButtonShowsItsExerciseInTheGraph();
    void monthAbbreviations_data();
    void monthAbbreviations();
    void aMonthOutOfRangeLeavesTheLineStartingWithABlank();
    void tabletLayout();
    void backButtonClosesTheScreenFromTheTopOfItsArrow_data();
    void backButtonClosesTheScreenFromTheTopOfItsArrow();

private:
    // Replaces the fixture that init started with one on the given idiom. It has to run before any
    // data is saved.
    void restartOn(Device::Idiom idiom)
    {
        m_fixture.stop();
        Sandbox::Options options;
        options.idiom = idiom;
        m_fixture.start(options);
    }

    // Routine 10 of three exercises saved on four days, with 10, 20 and 30 more each day.
    WorkoutDetailViewController *showSavedRoutine()
    {
        StatsFixture::addExercise(1, QStringLiteral("Crunch"));
        StatsFixture::addExercise(2, QStringLiteral("Burpee"));
        StatsFixture::addExercise(3, QStringLiteral("Plank"));
        Routine *routine = StatsFixture::addRoutine(10, QStringLiteral("Abs Starter"), {1, 2, 3});
        for (int day = 0; day < 4; ++day) {
            // Day d saves slot reps of 10 + d, 20 + d and 30 + d, so over days 0 to 3 the slot
            // sums are 46, 86 and 126.
            StatsFixture::saveWorkout(routine, 450, 150, 2, 25, {10 + day, 20 + day, 30 + day});
            // Moving the sandbox on a day after each save gives four distinct dates, and so four
            // graph points.
            m_fixture.nextDay();
        }
        // The totals are read after all four saves, so they cover every workout.
        return present(CoreDataHelper::getTotalTimeForRoutines(routine));
    }

    // Presented over a screen in the centre, as the workouts progress screen does.
    WorkoutDetailViewController *present(Total_Time_Routines *totals)
    {
        // A plain controller is shown first, so the detail is presented over a screen in the
        // centre.
        ViewController *below = m_fixture.show(new ViewController);
        auto *detail = new WorkoutDetailViewController;
        detail->setTotalTimesRoutine(totals);
        below->presentViewController(detail, true);
        // Lays out the graph at once, so its values and axis labels can be read straight away.
        detail->lineGraphView()->layoutIfNeeded();
        return detail;
    }

    static Button *slotButton(WorkoutDetailViewController *detail, int slot)
    {
        // Slot buttons carry the tag 1000 plus their slot index inside the scroll view. The cast
        // gives null when no Button has that tag.
        return qobject_cast<Button *>(ViewTag::find(detail->myScrollview(), 1000 + slot));
    }

    static QStringList generalTexts(WorkoutDetailViewController *detail)
    {
        return {detail->nameOfTheRoutine()->text(), detail->performingTime()->text(),
                detail->totalTimeROutine()->text(),  detail->caloriesBurned()->text(),
                detail->cyclesDone()->text(),        detail->lastDateDone()->text(),
                detail->howManyWorkouts()->text()};
    }

    StatsFixture m_fixture;
};

void TestWorkoutDetail::generalPageShowsTheTotalsAndTheWorkoutsCount()
{
    WorkoutDetailViewController *detail = showSavedRoutine();
    // Performing time is 4 × (450 − 150) = 1200 s, shown as 00:20:00. Length is 4 × 450 = 1800 s,
    // shown as 00:30:00. Calories are 4 × 25 = 100 and cycles 4 × 2 = 8. The last date is that of
    // the fourth save.
    QCOMPARE(generalTexts(detail),
             (QStringList{"Abs Starter", "00:20:00 Performing", "00:30:00 Length", "100 Calories Burned",
                          "8 Cycles Done", "Mar 13,2026 Last", "4 workouts"}));
    QVERIFY(detail->secondView()->isVisibleTo(detail->myView()));
    QCOMPARE(detail->mysegmentedCOntrol()->selectedSegmentIndex(), 0);
    QCOMPARE(detail->mysegmentedCOntrol()->items(), (QStringList{"General", "Exercises"}));
    // The control is centred horizontally in the view.
    QCOMPARE(detail->mysegmentedCOntrol()->geometry().center().x(), detail->view()->width() / 2);
    QCOMPARE(detail->labelValues()->textColor(), QColor(Qt::white));
    ScreenCheck::keepScreenshot(m_fixture.window(), QStringLiteral("detail-general-phone"));
}

void TestWorkoutDetail::workoutsCountIsOnePerWorkoutWhateverSlotsTheFirstExerciseFills_data()
{
    QTest::addColumn<QList<qint64>>("exercises");
    QTest::addColumn<int>("workouts");
    // Each row pairs a slot layout with the number of workouts to save. The count must equal that
    // number whether the first exercise fills one slot or several.
    QTest::newRow("first exercise once") << QList<qint64>{1, 2, 3} << 2;
    // Crunch in two slots must not count as two workouts per save.
    QTest::newRow("first exercise in the first two slots") << QList<qint64>{1, 1, 2} << 1;
    QTest::newRow("first exercise first and last") << QList<qint64>{1, 2, 1} << 3;
    QTest::newRow("one exercise in every slot") << QList<qint64>{1, 1, 1} << 2;
}

void TestWorkoutDetail::workoutsCountIsOnePerWorkoutWhateverSlotsTheFirstExerciseFills()
{
    QFETCH(QList<qint64>, exercises);
    QFETCH(int, workouts);
    StatsFixture::addExercise(1, QStringLiteral("Crunch"));
    StatsFixture::addExercise(2, QStringLiteral("Burpee"));
    StatsFixture::addExercise(3, QStringLiteral("Plank"));
    Routine *routine = StatsFixture::addRoutine(10, QStringLiteral("Abs Starter"), exercises);
    for (int day = 0; day < workouts; ++day) {
        // One entry of 10 reps for each slot.
        StatsFixture::saveWorkout(routine, 450, 150, 2, 25, QList<int>(exercises.size(), 10));
        m_fixture.nextDay();
    }
    WorkoutDetailViewController *detail = present(CoreDataHelper::getTotalTimeForRoutines(routine));
    const QString count = QStringLiteral("%1 workouts").arg(workouts);
    QCOMPARE(detail->howManyWorkouts()->text(), count);
    // The stored count matches the shown text.
    QCOMPARE(detail->nrOfTimesIDidRutina(), quint64(workouts));
    // The Exercises page counts again; the General page still reads the same.
    SegmentedControl *control = detail->mysegmentedCOntrol();
    QTest::mouseClick(control, Qt::LeftButton, {}, control->segmentFrame(1).center());
    QTest::mouseClick(control, Qt::LeftButton, {}, control->segmentFrame(0).center());
    // It is checked again after the page visit, to catch a count that grows each time the pages
    // switch.
    QCOMPARE(detail->nrOfTimesIDidRutina(), quint64(workouts));
    QCOMPARE(detail->howManyWorkouts()->text(), count);
}

void TestWorkoutDetail::oneButtonPerSlotWithItsExercisesSum()
{
    WorkoutDetailViewController *detail = showSavedRoutine();
    // Three slots, 60 apart, give a content height of 3 × 60 = 180.
    QCOMPARE(detail->myScrollview()->contentSize().height(), 180.0);
    const QStringList titles{"46 Crunch", "86 Burpee", "126 Plank"};
    for (int slot = 0; slot < 3; ++slot) {
        Button *button = slotButton(detail, slot);
        QVERIFY(button);
        // Slot s sits at y = 60 × s, is 45 high, and is inset 10 points on each side.
        QCOMPARE(button->geometry(), QRect(10, 60 * slot, detail->view()->width() - 20, 45));
        QCOMPARE(button->title(), titles[slot]);
    }
    // A three-slot routine has no fourth button.
    QVERIFY(!slotButton(detail, 3));
    // The graph starts on the first slot's exercise, a point per day saved.
    QCOMPARE(detail->graphTitle()->text(), QStringLiteral("Crunch"));
    QCOMPARE(detail->lineGraphView()->graphValuesForDataPoints(), (QList<double>{10, 11, 12, 13}));
    // The x-axis labels are month/day of each save.
    QCOMPARE(detail->lineGraphView()->graphLabelsForXAxis(), (QStringList{"3/10", "3/11", "3/12", "3/13"}));
}

void TestWorkoutDetail::switchingPagesRelaysTheGeneralPage()
{
    WorkoutDetailViewController *detail = showSavedRoutine();
    const QStringList before = generalTexts(detail);
    SegmentedControl *control = detail->mysegmentedCOntrol();
    QTest::mouseClick(control, Qt::LeftButton, {}, control->segmentFrame(1).center());
    // On the Exercises page the general view is hidden and the slot buttons show.
    QVERIFY(!detail->secondView()->isVisibleTo(detail->myView()));
    QVERIFY(slotButton(detail, 0)->isVisibleTo(detail->view()));
    ScreenCheck::keepScreenshot(m_fixture.window(), QStringLiteral("detail-exercises-phone"));
    QTest::mouseClick(control, Qt::LeftButton, {}, control->segmentFrame(0).center());
    QVERIFY(detail->secondView()->isVisibleTo(detail->myView()));
    // Back on General, the general view again fills myView.
    QCOMPARE(detail->secondView()->geometry(), detail->myView()->rect());
    QCOMPARE(generalTexts(detail), before);
}

void TestWorkoutDetail::aButtonShowsItsExerciseInTheGraph()
{
    WorkoutDetailViewController *detail = showSavedRoutine();
    QTest::mouseClick(detail->mysegmentedCOntrol(), Qt::LeftButton, {},
                      detail->mysegmentedCOntrol()->segmentFrame(1).center());
    // Slot 2 is Plank. Its button title, sum included, becomes the graph title.
    QTest::mouseClick(slotButton(detail, 2), Qt::LeftButton);
    QCOMPARE(detail->graphTitle()->text(), QStringLiteral("126 Plank"));
    // The values are Plank's per-day reps, 30 to 33.
    QCOMPARE(detail->arrayWithValues(), (QList<qint64>{30, 31, 32, 33}));
    // The graph is laid out again before its data points are read.
    detail->lineGraphView()->layoutIfNeeded();
    QCOMPARE(detail->lineGraphView()->graphValuesForDataPoints(), (QList<double>{30, 31, 32, 33}));
}

void TestWorkoutDetail::monthAbbreviations_data()
{
    QTest::addColumn<qint64>("month");
    QTest::addColumn<QString>("text");
    QTest::newRow("January") << qint64(1) << "Jan";
    QTest::newRow("September") << qint64(9) << "Sep";
    QTest::newRow("December") << qint64(12) << "Dec";
    // Month numbers outside 1 to 12 give an empty string.
    QTest::newRow("zero") << qint64(0) << "";
    QTest::newRow("thirteen") << qint64(13) << "";
}

void TestWorkoutDetail::monthAbbreviations()
{
    QFETCH(qint64, month);
    QFETCH(QString, text);
    QCOMPARE(WorkoutDetailViewController::getMonthFrom(month), text);
}

void TestWorkoutDetail::aMonthOutOfRangeLeavesTheLineStartingWithABlank()
{
    StatsFixture::addExercise(1, QStringLiteral("Crunch"));
    Routine *routine = StatsFixture::addRoutine(10, QStringLiteral("A"), {1});
    StatsFixture::saveWorkout(routine, 60, 0, 1, 1, {1});
    Total_Time_Routines *totals = CoreDataHelper::getTotalTimeForRoutines(routine);
    // The stored month is forced to 13 after the totals are read and before the screen shows them.
    totals->dateLast()->setMonth(13);
    WorkoutDetailViewController *detail = present(totals);
    // The empty month leaves the text starting with the space that followed it.
    QCOMPARE(detail->lastDateDone()->text(), QStringLiteral(" 10,2026 Last"));
}

void TestWorkoutDetail::tabletLayout()
{
    restartOn(Device::Idiom::Pad);
    WorkoutDetailViewController *detail = showSavedRoutine();
    // On a tablet the graph is 450 high, and myView starts 80 below the top.
    QCOMPARE(detail->heightOfGraphic(), 450.0);
    QCOMPARE(detail->verticalSpaceToSuperViewForMyView(), 80.0);
    QCOMPARE(detail->lineGraphView()->height(), 450);
    QCOMPARE(detail->myView()->y(), 80);
    SegmentedControl *control = detail->mysegmentedCOntrol();
    const QSize fitted = control->sizeHint();
    // The control is its size hint scaled by 1.3, each side rounded.
    QCOMPARE(control->size(), QSize(qRound(fitted.width() * 1.3), qRound(fitted.height() * 1.3)));
    // It is centred horizontally, and vertically in the 80-point band above myView, at y 40.
    QCOMPARE(control->geometry().center(), QPoint(detail->view()->width() / 2, 40));
    ScreenCheck::keepScreenshot(m_fixture.window(), QStringLiteral("detail-general-tablet"));
}

void TestWorkoutDetail::backButtonClosesTheScreenFromTheTopOfItsArrow_data()
{
    QTest::addColumn<Device::Idiom>("idiom");
    QTest::newRow("phone") << Device::Idiom::Phone;
    QTest::newRow("tablet") << Device::Idiom::Pad;
}

void TestWorkoutDetail::backButtonClosesTheScreenFromTheTopOfItsArrow()
{
    QFETCH(Device::Idiom, idiom);
    restartOn(idiom);
    // A QPointer turns null if the screen is deleted on closing, so the checks below stay valid
    // either way.
    QPointer<WorkoutDetailViewController> detail = showSavedRoutine();
    QVERIFY(detail->isVisible());
    Window *window = m_fixture.window();
    QVERIFY(window->statusBar()->isVisible());
    ScreenCheck::keepScreenshot(window, QStringLiteral("detail-below-the-status-bar-") + QString::fromLatin1(QTest::currentDataTag()));
    // Read before the click, since the screen may be gone afterwards.
    const int controlTop = detail->mysegmentedCOntrol()->mapTo(window, QPoint(0, 0)).y();

    // The finger on the topmost row of the arrow's white, where the user sees it.
    Button *back = detail->backButton();
    // Grabs the button as drawn and scans rows from the top for the first pixel with a grey value
    // over 200. The loop stops at the first row where one is found.
    const QImage arrow = back->grab().toImage();
    QPoint top(-1, -1);
    for (int y = 0; y < arrow.height() && top.y() < 0; ++y) {
        for (int x = 0; x < arrow.width(); ++x) {
            if (qGray(arrow.pixel(x, y)) > 200) {
                top = back->mapTo(window, QPoint(x, y));
                break;
            }
        }
    }
    // The arrow must have drawn at least one light pixel.
    QVERIFY(top.y() >= 0);
    // childAt returns whichever widget is on top at that point, so a status bar or other overlay
    // covering the arrow would take the click instead of the button.
    QWidget *hit = window->childAt(top);
    QVERIFY(hit);
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window, top));
    // Runs pending deferred deletes, so a screen removed with deleteLater is gone before the
    // checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A screen that is either deleted or hidden counts as closed.
    QVERIFY(!detail || !detail->isVisible());
    QVERIFY(!m_fixture.container()->presentedViewController());
    // The page control lies below the status bar's strip too.
    QVERIFY(controlTop >= StatusBar::Height);
}

QTEST_MAIN(TestWorkoutDetail)
#include "tst_workoutdetail.moc"
