/*
 * Checks the exercise-progress screen, which shows one cell for each exercise whose repetitions,
 * summed over all saved routines, come to more than zero, sorted by title. init gives each test a
 * fresh fixture and cleanup stops it. Tests that need pseudo-translation or another device idiom
 * stop that fixture and restart it with options before saving anything. Data is always saved
 * through StatsFixture before the screen is shown, and the cells are read as soon as show returns.
 */
#include "AlertView.h"
#include "Button.h"
#include "ExerciseProgress.h"
#include "ExerciseProgressCellsCollectionViewCell.h"
#include "ImageView.h"
#include "Label.h"
#include "StatsFixture.h"
#include "ScreenCheck.h"

#include <QtTest>

class TestExerciseProgress : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture.start(); }
    void cleanup() { m_fixture.stop(); }

    void exercisesInTitleOrderWithTotalsOverAllRoutines();
    void captionIsLookedUpAndTitlesShownAsStored();
    void cellsFillTheWidthOnAPhoneAndHalfOnATablet_data();
    void cellsFillTheWidthOnAPhoneAndHalfOnATablet();
    void noProgressAlertOpensTheRightPanel();
    void aDeletedRoutinesRepetitionsNoLongerCount();

private:
    // Returns the cell for an item of section 0, cast without a check to the exercise cell type
    // this screen uses.
    static ExerciseProgressCellsCollectionViewCell *cell(ExerciseProgress *screen, int item)
    {
        return static_cast<ExerciseProgressCellsCollectionViewCell *>(
            screen->myCollectionView()->cellForItemAtIndexPath({0, item}));
    }

    // Crunch in two routines (10 and 20), then Burpee and Air Squat; one slot done 0 times.
    static void saveTwoRoutines()
    {
        StatsFixture::addExercise(1, QStringLiteral("Crunch"));
        StatsFixture::addExercise(2, QStringLiteral("Burpee"));
        StatsFixture::addExercise(3, QStringLiteral("Air Squat"));
        StatsFixture::addExercise(4, QStringLiteral("Plank"));
        // Crunch (id 1) is in both routines, at slot 0 of A and slot 1 of B, so its total of 10 +
        // 20 = 30 checks summing across routines.
        Routine *a = StatsFixture::addRoutine(10, QStringLiteral("A"), {1, 2});
        Routine *b = StatsFixture::addRoutine(11, QStringLiteral("B"), {3, 1, 4});
        StatsFixture::saveWorkout(a, 600, 0, 1, 10, {10, 5});
        // In B, Air Squat gets 7, Crunch 20 and Plank 0. Plank's only slot is 0, so it has no
        // positive total.
        StatsFixture::saveWorkout(b, 600, 0, 1, 10, {7, 20, 0});
    }

    StatsFixture m_fixture;
};

void TestExerciseProgress::exercisesInTitleOrderWithTotalsOverAllRoutines()
{
    saveTwoRoutines();
    auto *screen = m_fixture.show(new ExerciseProgress);
    QCOMPARE(screen->title(), QStringLiteral("Exercises Progress"));
    QVERIFY(!AlertView::shownOver(screen));
    // Four exercises exist, but Plank's 0 leaves only three cells.
    QCOMPARE(screen->myCollectionView()->numberOfItemsInSection(0), 3);
    // The order is by title, not by id or slot, so Air Squat (id 3) comes first.
    const QList<QPair<QString, QString>> expected{
        {"Air Squat", "7 reps/time done"}, {"Burpee", "5 reps/time done"}, {"Crunch", "30 reps/time done"}};
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(cell(screen, i)->titleName()->text(), expected[i].first);
        QCOMPARE(cell(screen, i)->numberOfReps()->text(), expected[i].second);
        // Every cell also carries a non-null image.
        QVERIFY(!cell(screen, i)->myImageView()->image().isNull());
    }
    ScreenCheck::keepScreenshot(m_fixture.window(), QStringLiteral("exercises-phone"));
}

void TestExerciseProgress::captionIsLookedUpAndTitlesShownAsStored()
{
    // init already started a plain fixture. It is stopped so the sandbox can restart with
    // pseudo-translation, which brackets the strings it looks up.
    m_fixture.stop();
    Sandbox::Options options;
    options.pseudoTranslate = true;
    m_fixture.start(options);
    saveTwoRoutines();
    auto *screen = m_fixture.show(new ExerciseProgress);
    QCOMPARE(screen->title(), QStringLiteral("[Exercises Progress]"));
    // The exercise title comes from stored data and stays unbracketed.
    QCOMPARE(cell(screen, 2)->titleName()->text(), QStringLiteral("Crunch"));
    // The count stays outside the brackets, so only the caption is looked up.
    QCOMPARE(cell(screen, 2)->numberOfReps()->text(), QStringLiteral("30 [reps/time done]"));
}

void TestExerciseProgress::cellsFillTheWidthOnAPhoneAndHalfOnATablet_data()
{
    QTest::addColumn<Device::Idiom>("idiom");
    QTest::addColumn<bool>("sideBySide");
    QTest::newRow("phone") << Device::Idiom::Phone << false;
    // An Unspecified idiom must lay out exactly as a phone.
    QTest::newRow("unspecified counts as phone") << Device::Idiom::Unspecified << false;
    QTest::newRow("tablet") << Device::Idiom::Pad << true;
}

void TestExerciseProgress::cellsFillTheWidthOnAPhoneAndHalfOnATablet()
{
    QFETCH(Device::Idiom, idiom);
    QFETCH(bool, sideBySide);
    m_fixture.stop();
    Sandbox::Options options;
    options.idiom = idiom;
    m_fixture.start(options);
    saveTwoRoutines();
    auto *screen = m_fixture.show(new ExerciseProgress);
    const double width = screen->view()->width();
    const QRectF first = screen->myCollectionView()->frameForItemAtIndexPath({0, 0});
    const QRectF second = screen->myCollectionView()->frameForItemAtIndexPath({0, 1});
    // The height is 60 on every idiom. The width is the whole view on a phone, or exactly half on
    // a tablet, so that two cells share a row.
    QCOMPARE(first.height(), 60.0);
    QCOMPARE(first.width(), sideBySide ? width / 2 : width);
    // On a tablet the second item shares the first item's top. On a phone it starts a new row
    // below.
    QCOMPARE(second.top() == first.top(), sideBySide);
    if (idiom == Device::Idiom::Pad)
        ScreenCheck::keepScreenshot(m_fixture.window(), QStringLiteral("exercises-tablet"));
}

void TestExerciseProgress::noProgressAlertOpensTheRightPanel()
{
    // A routine saved with nothing done leaves no exercise marked as done.
    StatsFixture::addExercise(1, QStringLiteral("Crunch"));
    // A single slot with 0 reps: a workout is saved, yet no exercise has a positive total.
    StatsFixture::saveWorkout(StatsFixture::addRoutine(10, QStringLiteral("A"), {1}), 60, 0, 0, 1, {0});
    auto *screen = m_fixture.show(new ExerciseProgress);
    QCOMPARE(screen->myCollectionView()->numberOfItemsInSection(0), 0);
    // With no cells, an alert must be shown over the screen.
    AlertView *alert = AlertView::shownOver(screen);
    QVERIFY(alert);
    QCOMPARE(alert->title(), QStringLiteral("There is no progress"));
    QCOMPARE(alert->message(), QStringLiteral("First you need to workout before accessing informations!"));
    QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("OK")});
    ScreenCheck::keepScreenshot(m_fixture.window(), QStringLiteral("exercises-empty"));
    QTest::mouseClick(alert->button(QStringLiteral("OK")), Qt::LeftButton);
    QCOMPARE(m_fixture.container()->state(), SidePanelController::State::RightVisible);
    // The right panel leaves 60 points of the centre uncovered, so its visible width is the view
    // width minus 60.
    QCOMPARE(m_fixture.container()->rightVisibleWidth(), screen->view()->width() - 60.0);
}

void TestExerciseProgress::aDeletedRoutinesRepetitionsNoLongerCount()
{
    saveTwoRoutines();
    // Routine 10 is A, which held all of Burpee's 5 and Crunch's 10.
    StatsFixture::deleteRoutine(10);
    // Burpee was done in the deleted routine alone.
    auto *screen = m_fixture.show(new ExerciseProgress);
    QCOMPARE(screen->myCollectionView()->numberOfItemsInSection(0), 2);
    QCOMPARE(cell(screen, 0)->titleName()->text(), QStringLiteral("Air Squat"));
    QCOMPARE(cell(screen, 0)->numberOfReps()->text(), QStringLiteral("7 reps/time done"));
    QCOMPARE(cell(screen, 1)->titleName()->text(), QStringLiteral("Crunch"));
    // Crunch keeps only B's 20.
    QCOMPARE(cell(screen, 1)->numberOfReps()->text(), QStringLiteral("20 reps/time done"));
}

QTEST_MAIN(TestExerciseProgress)
#include "tst_exerciseprogress.moc"
