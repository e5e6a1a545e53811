/*
 * Checks the overview-progress screen, six labels of totals and averages over all saved workouts,
 * and the time formatter those labels use. Each test gets a fresh fixture from init, saves
 * workouts through StatsFixture, then shows the screen and reads the labels in the order texts()
 * builds. The expected figures show how the values are made: routines are counted once each
 * however often they were saved, averages divide by that count with integer division, and sums
 * wrap like 32-bit ints. Deleting a routine removes its figures from every total.
 */
#include "Label.h"
#include "NavigationItem.h"
#include "View.h"

#include <QAbstractButton>
#include "OverviewProgress.h"
#include "StatsFixture.h"
#include "ScreenCheck.h"
#include "Utils.h"

#include <QtTest>

class TestOverviewProgress : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture.start(); }
    void cleanup() { m_fixture.stop(); }

    void timeTexts_data();
    void timeTexts();
    void noTotalsShowZerosAndTheTwoPlainTexts();
    void averagesArePerRoutineAndDropTheRemainder();
    void captionsAreLookedUpButNotTheEmptyListTexts();
    void sumsWrapAsThirtyTwoBitIntegers();
    void aDeletedRoutinesTotalsNoLongerCount();
    void rightPanelButtonOpensAndClosesTheRightPanel();

private:
    // Collects the six label texts in display order. As the expected texts show,
    // differentExercises holds the calories burned and pushUps the average calories.
    static QStringList texts(OverviewProgress *screen)
    {
        return {screen->howManyWorkouts()->text(),  screen->totalTimeOfWorkouts()->text(),
                screen->differentExercises()->text(), screen->pushUps()->text(),
                screen->averageTimeOfWorkouts()->text(), screen->cyclesFinished()->text()};
    }

    StatsFixture m_fixture;
};

void TestOverviewProgress::timeTexts_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << "00:00:00";
    QTest::newRow("under a minute") << 59 << "00:00:59";
    QTest::newRow("under an hour") << 3599 << "00:59:59";
    QTest::newRow("one hour") << 3600 << "01:00:00";
    // Hours are not wrapped at 24 or held to two digits: 360000 s is 100 hours.
    QTest::newRow("hours not capped") << 360000 << "100:00:00";
    // C++ integer division truncates toward zero, so -65 s splits into 0 h, -1 min and -5 s, and
    // each part is formatted with its own sign.
    QTest::newRow("negative parts keep their signs") << -65 << "00:-1:-5";
}

void TestOverviewProgress::timeTexts()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    // The formatter is reached through the shared user object from Utils.
    QCOMPARE(Utils::sharedTevvyUser().calculateHoursMinutesAndSecondsFromSeconds(seconds), text);
}

void TestOverviewProgress::noTotalsShowZerosAndTheTwoPlainTexts()
{
    auto *screen = m_fixture.show(new OverviewProgress);
    QCOMPARE(screen->title(), QStringLiteral("Workouts Progress"));
    // With no data the two averages read a bare 0 rather than 00:00:00, while the total time still
    // reads 00:00:00.
    QCOMPARE(texts(screen), (QStringList{"0 different Routines", "00:00:00 Total Time", "0 Calories Burned",
                                         "0 Average Calories", "0 Average Time", "0 Cycles Finished"}));
    QCOMPARE(static_cast<View *>(screen->view())->backgroundColor(), QColor(22, 27, 44));
}

void TestOverviewProgress::averagesArePerRoutineAndDropTheRemainder()
{
    StatsFixture::addExercise(1, QStringLiteral("Crunch"));
    Routine *a = StatsFixture::addRoutine(10, QStringLiteral("A"), {1});
    Routine *b = StatsFixture::addRoutine(11, QStringLiteral("B"), {1});
    Routine *c = StatsFixture::addRoutine(12, QStringLiteral("C"), {1});
    // A twice, 1200 seconds in all; B and C once: three routines, 100 calories.
    StatsFixture::saveWorkout(a, 500, 0, 2, 30, {10});
    // A's second save lands on another day, yet A must still count as one routine.
    m_fixture.nextDay();
    StatsFixture::saveWorkout(a, 700, 0, 1, 30, {10});
    StatsFixture::saveWorkout(b, 600, 0, 3, 20, {10});
    // C adds one second and no cycles, so the total time ends in :01.
    StatsFixture::saveWorkout(c, 1, 0, 0, 20, {10});

    auto *screen = m_fixture.show(new OverviewProgress);
    // Total time is 500 + 700 + 600 + 1 = 1801 s, shown as 00:30:01. Calories are 30 + 30 + 20 +
    // 20 = 100. Spread over 3 routines that gives 33, with the remainder dropped. 1801 / 3 = 600 s
    // gives 00:10:00. Cycles are 2 + 1 + 3 + 0 = 6.
    QCOMPARE(texts(screen), (QStringList{"3 different Routines", "00:30:01 Total Time", "100 Calories Burned",
                                         "33 Average Calories", "00:10:00 Average Time",
                                         "6 Cycles Finished"}));
    ScreenCheck::keepScreenshot(m_fixture.window(), QStringLiteral("overview-phone"));
}

void TestOverviewProgress::captionsAreLookedUpButNotTheEmptyListTexts()
{
    // The fixture restarts with pseudo-translation, which brackets the strings it looks up.
    m_fixture.stop();
    Sandbox::Options options;
    options.pseudoTranslate = true;
    m_fixture.start(options);
    auto *screen = m_fixture.show(new OverviewProgress);
    QCOMPARE(screen->title(), QStringLiteral("[Workouts Progress]"));
    // With no workouts the two averages are not bracketed, unlike the other captions.
    QCOMPARE(texts(screen), (QStringList{"0 [different Routines]", "00:00:00 [Total Time]", "0 [Calories Burned]",
                                         "0 Average Calories", "0 Average Time", "0 [Cycles Finished]"}));
    // The fixture restarts again with the same options, so the one workout below is saved into a
    // newly started fixture.
    m_fixture.stop();
    m_fixture.start(options);

    StatsFixture::addExercise(1, QStringLiteral("Crunch"));
    StatsFixture::saveWorkout(StatsFixture::addRoutine(10, QStringLiteral("A"), {1}), 600, 0, 1, 9, {10});
    screen = m_fixture.show(new OverviewProgress);
    // Once a workout exists, the average captions are looked up too. 9 calories over 1 routine is
    // 9, and 600 s over 1 routine is 00:10:00.
    QCOMPARE(screen->pushUps()->text(), QStringLiteral("9 [Average Calories]"));
    QCOMPARE(screen->averageTimeOfWorkouts()->text(), QStringLiteral("00:10:00 [Average Time]"));
}

void TestOverviewProgress::sumsWrapAsThirtyTwoBitIntegers()
{
    StatsFixture::addExercise(1, QStringLiteral("Crunch"));
    // The largest 32-bit int of calories plus 3 more overflows: 2147483647 + 3 wraps to
    // -2147483646.
    StatsFixture::saveWorkout(StatsFixture::addRoutine(10, QStringLiteral("A"), {1}), 0, 0, 0, 2147483647, {1});
    StatsFixture::saveWorkout(StatsFixture::addRoutine(11, QStringLiteral("B"), {1}), 0, 0, 0, 3, {1});
    auto *screen = m_fixture.show(new OverviewProgress);
    QCOMPARE(screen->differentExercises()->text(), QStringLiteral("-2147483646 Calories Burned"));
    // The wrapped sum divided by the 2 routines gives -1073741823.
    QCOMPARE(screen->pushUps()->text(), QStringLiteral("-1073741823 Average Calories"));
}

void TestOverviewProgress::aDeletedRoutinesTotalsNoLongerCount()
{
    StatsFixture::addExercise(1, QStringLiteral("Crunch"));
    StatsFixture::saveWorkout(StatsFixture::addRoutine(10, QStringLiteral("A"), {1}), 600, 0, 2, 40, {10});
    StatsFixture::saveWorkout(StatsFixture::addRoutine(11, QStringLiteral("B"), {1}), 300, 0, 1, 20, {5});
    // Deleting A removes its 600 s, 40 calories and 2 cycles, so only B's figures remain and the
    // averages divide by 1.
    StatsFixture::deleteRoutine(10);
    auto *screen = m_fixture.show(new OverviewProgress);
    QCOMPARE(texts(screen), (QStringList{"1 different Routines", "00:05:00 Total Time", "20 Calories Burned",
                                         "20 Average Calories", "00:05:00 Average Time", "1 Cycles Finished"}));
}

void TestOverviewProgress::rightPanelButtonOpensAndClosesTheRightPanel()
{
    auto *screen = m_fixture.show(new OverviewProgress);
    // The right bar button item's custom view must be a QAbstractButton, 24 by 24.
    auto *button = qobject_cast<QAbstractButton *>(screen->navigationItem()->rightBarButtonItem()->customView());
    QVERIFY(button);
    QCOMPARE(button->size(), QSize(24, 24));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(m_fixture.container()->state(), SidePanelController::State::RightVisible);
    // The open right panel leaves 60 points of the centre uncovered.
    QCOMPARE(m_fixture.container()->rightVisibleWidth(), screen->view()->width() - 60.0);
    // Calling openRightMenu while the right panel is visible toggles it back to the centre.
    screen->openRightMenu();
    QCOMPARE(m_fixture.container()->state(), SidePanelController::State::CenterVisible);
}

QTEST_MAIN(TestOverviewProgress)
#include "tst_overviewprogress.moc"
