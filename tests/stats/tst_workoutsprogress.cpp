/*
 * Checks the workouts-progress list: one card per routine with saved workouts, each showing its
 * title, summed cycles, calories, performing time, length and last date. Each card also has a
 * panel of exercise thumbnails carrying per-exercise sums. card() scrolls the collection view so
 * the wanted item has a live cell before reading it, and figures() collects a card's six text
 * lines in display order. Tapping a card presents a detail screen through the outermost container.
 * Tests that need pseudo-translation or another idiom restart the fixture before saving, and an
 * empty store shows an alert whose button opens the right panel.
 */
#include "AlertView.h"
#include "Button.h"
#include "Cells.h"
#include "ImageView.h"
#include "InnerShadow.h"
#include "Label.h"
#include "StatsFixture.h"
#include "ScreenCheck.h"
#include "WorkoutDetailViewController.h"
#include "WorkoutsProgress.h"

#include <QtTest>

class TestWorkoutsProgress : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture.start(); }
    void cleanup() { m_fixture.stop(); }

    void cardsShowTotalsAndAlternateColours();
    void thumbnailsFollowTheSlotsWithSumsPerExercise();
    void moreThanEightSlotsShowTheFirstEight();
    void captionsAreLookedUpTitlesAreNot();
    void noWorkoutsAlertOpensTheRightPanel();
    void aDeletedRoutinesTotalsLeaveWithIt();
    void tappingACardPresentsItsDetails();
    void cardsAreTheirIdiomsHeightWithEveryPartInside_data();
    void cardsAreTheirIdiomsHeightWithEveryPartInside();

private:
    // The card of an item, scrolled into sight first.
    Cells *card(WorkoutsProgress *screen, int item)
    {
        CollectionView *collection = screen->myCollectionView();
        const QRectF frame = collection->frameForItemAtIndexPath({0, item});
        const double bottom = collection->contentSize().height() - collection->height();
        // The offset is the item's top, clamped to the range 0 to max(0, content height − view
        // height) so it never scrolls past the end. When the content is shorter than the view, the
        // upper bound is 0 and nothing scrolls.
        collection->setContentOffset(QPointF(0, qBound(0.0, frame.top(), qMax(0.0, bottom))), false);
        // The cell is fetched only after scrolling, so an item that was out of sight has a cell to
        // return.
        return static_cast<Cells *>(screen->myCollectionView()->cellForItemAtIndexPath({0, item}));
    }
    // Modal screens are presented by the outermost container.
    WorkoutDetailViewController *presentedDetail() const
    {
        // Gives null when nothing is presented or the presented screen is not a detail screen.
        return qobject_cast<WorkoutDetailViewController *>(m_fixture.container()->presentedViewController());
    }
    static QStringList figures(Cells *card)
    {
        // The six figure lines, in the order the tests compare them.
        return {card->titleName()->text(), card->cycleNumbers()->text(), card->difficulty()->text(),
                card->performingTime()->text(), card->workoutLength()->text(), card->lastDate()->text()};
    }

    StatsFixture m_fixture;
};

void TestWorkoutsProgress::cardsShowTotalsAndAlternateColours()
{
    StatsFixture::addExercise(1, QStringLiteral("Crunch"));
    Routine *a = StatsFixture::addRoutine(10, QStringLiteral("Abs Starter"), {1});
    Routine *b = StatsFixture::addRoutine(11, QStringLiteral("Legs"), {1});
    Routine *c = StatsFixture::addRoutine(12, QStringLiteral("Arms"), {1});
    StatsFixture::saveWorkout(a, 500, 100, 2, 40, {10});
    m_fixture.nextDay();
    // A's second save comes a day later, so its card shows the later date.
    StatsFixture::saveWorkout(a, 400, 200, 1, 20, {10});
    StatsFixture::saveWorkout(b, 60, 0, 1, 5, {10});
    StatsFixture::saveWorkout(c, 60, 0, 1, 5, {10});

    auto *screen = m_fixture.show(new WorkoutsProgress);
    QCOMPARE(screen->title(), QStringLiteral("Workouts Progress"));
    QVERIFY(!AlertView::shownOver(screen));
    QCOMPARE(screen->myCollectionView()->numberOfItemsInSection(0), 3);
    QCOMPARE(screen->myCollectionView()->frameForItemAtIndexPath({0, 0}).width(), screen->view()->width());
    // The sandbox's day is 10 March 2026; the second save of A came a day later.
    const int row = int(screen->arrayOfRoutines().indexOf(CoreDataHelper::getTotalTimeForRoutines(a)));
    QVERIFY(row >= 0);
    // A's two saves give cycles 2 + 1 = 3 and calories 40 + 20 = 60. Performing time is (500 −
    // 100) + (400 − 200) = 600 s, shown as 00:10:00. Length is 500 + 400 = 900 s, shown as
    // 00:15:00.
    QCOMPARE(figures(card(screen, row)),
             (QStringList{"Abs Starter", "Total Cycles: 3", "Total Calories: 60", "Performing Time: 00:10:00",
                          "Length: 00:15:00", "last Workout: 3/11,2026"}));
    // The design's orange and yellow, darkened until the white texts stand out 3:1.
    QCOMPARE(card(screen, 0)->backgroundColor(), QColor(213, 108, 24));
    QCOMPARE(card(screen, 1)->backgroundColor(), QColor(153, 138, 17));
    QCOMPARE(card(screen, 2)->backgroundColor(), QColor(213, 108, 24));
    for (int i = 0; i < 3; ++i) {
        Cells *shown = card(screen, i);
        // The like and edit actions and their images stay hidden on every card.
        for (QWidget *part : {static_cast<QWidget *>(shown->likeAction()), static_cast<QWidget *>(shown->editAction()),
                              static_cast<QWidget *>(shown->favoriteImageView()),
                              static_cast<QWidget *>(shown->editImageView())})
            QVERIFY(!part->isVisibleTo(shown));
        QVERIFY(shown->hasShadow());
        // Each picture panel holds exactly one InnerShadow.
        QCOMPARE(shown->backGroundWithPics()->findChildren<InnerShadow *>().size(), 1);
    }
    ScreenCheck::keepScreenshot(m_fixture.window(), QStringLiteral("workouts-phone"));

    // Scrolling a card out of sight and back reuses it without a second shadow.
    screen->myCollectionView()->reloadData();
    // The cell reused after reloadData still has one InnerShadow, so reuse adds no second shadow.
    QCOMPARE(card(screen, 0)->backGroundWithPics()->findChildren<InnerShadow *>().size(), 1);
}

void TestWorkoutsProgress::thumbnailsFollowTheSlotsWithSumsPerExercise()
{
    for (qint64 id = 1; id <= 4; ++id)
        StatsFixture::addExercise(id, QStringLiteral("Exercise %1").arg(id));
    // Exercise 1 at slots 1 and 4; exercise 4 never done in this routine.
    Routine *r = StatsFixture::addRoutine(10, QStringLiteral("Mixed"), {1, 2, 3, 1, 4});
    StatsFixture::saveWorkout(r, 600, 0, 1, 10, {10, 5, 7, 3, 0});
    m_fixture.nextDay();
    // Exercise 4 gets 0 in both saves, so its thumbnail reads 0 but is still shown.
    StatsFixture::saveWorkout(r, 600, 0, 1, 10, {1, 1, 1, 1, 0});

    auto *screen = m_fixture.show(new WorkoutsProgress);
    Cells *shown = card(screen, 0);
    const QStringList names{"Exercise 1", "Exercise 2", "Exercise 3", "Exercise 1", "Exercise 4"};
    // The numbers are per-exercise totals, not per-slot sums. Exercise 1 would have 11 and 4 by
    // slot, yet shows 10 + 3 + 1 + 1 = 15 at both of its slots. Exercise 2 shows 5 + 1 = 6 and
    // exercise 3 shows 7 + 1 = 8.
    const QStringList numbers{"15", "6", "8", "15", "0"};
    for (int i = 0; i < Cells::ThumbnailCount; ++i) {
        // Thumbnails past the routine's five slots are hidden.
        QCOMPARE(shown->shapeView(i)->isVisibleTo(shown), i < 5);
        if (i >= 5)
            continue;
        QCOMPARE(shown->shapeName(i)->text(), names[i]);
        QCOMPARE(shown->shapeNumber(i)->text(), numbers[i]);
        // Every shown thumbnail has an image.
        QVERIFY(!shown->shapeImage(i)->image().isNull());
    }
}

void TestWorkoutsProgress::moreThanEightSlotsShowTheFirstEight()
{
    QList<qint64> exercises;
    for (qint64 id = 1; id <= 9; ++id) {
        StatsFixture::addExercise(id, QStringLiteral("Exercise %1").arg(id));
        exercises.append(id);
    }
    Routine *r = StatsFixture::addRoutine(10, QStringLiteral("Long"), exercises);
    // Slot i gets i + 1 reps, so each thumbnail's number tells which slot it shows.
    StatsFixture::saveWorkout(r, 600, 0, 1, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    auto *screen = m_fixture.show(new WorkoutsProgress);
    Cells *shown = card(screen, 0);
    for (int i = 0; i < Cells::ThumbnailCount; ++i) {
        QVERIFY(shown->shapeView(i)->isVisibleTo(shown));
        QCOMPARE(shown->shapeNumber(i)->text(), QString::number(i + 1));
    }
    // The last thumbnail's name is that of the eighth slot.
    QCOMPARE(shown->eightShapeName()->text(), QStringLiteral("Exercise 8"));
}

void TestWorkoutsProgress::captionsAreLookedUpTitlesAreNot()
{
    m_fixture.stop();
    Sandbox::Options options;
    options.pseudoTranslate = true;
    // Restarts with pseudo-translation before saving, so the captions it looks up come out
    // bracketed.
    m_fixture.start(options);
    StatsFixture::addExercise(1, QStringLiteral("Crunch"));
    StatsFixture::saveWorkout(StatsFixture::addRoutine(10, QStringLiteral("Abs Starter"), {1}), 900, 300, 1, 7, {4});
    auto *screen = m_fixture.show(new WorkoutsProgress);
    QCOMPARE(screen->title(), QStringLiteral("[Workouts Progress]"));
    // The captions are bracketed, while the routine title and the figures are not. The last-date
    // caption is looked up with its colon, the other captions without it. Performing time is 900 −
    // 300 = 600 s and length is 900 s.
    QCOMPARE(figures(card(screen, 0)),
             (QStringList{"Abs Starter", "[Total Cycles]: 1", "[Total Calories]: 7", "[Performing Time]: 00:10:00",
                          "[Length]: 00:15:00", "[last Workout:] 3/10,2026"}));
    // Thumbnail exercise names come from stored data and stay unbracketed.
    QCOMPARE(card(screen, 0)->firstShapeName()->text(), QStringLiteral("Crunch"));
}

void TestWorkoutsProgress::noWorkoutsAlertOpensTheRightPanel()
{
    m_fixture.stop();
    Sandbox::Options options;
    options.pseudoTranslate = true;
    m_fixture.start(options);
    auto *screen = m_fixture.show(new WorkoutsProgress);
    QCOMPARE(screen->myCollectionView()->numberOfItemsInSection(0), 0);
    // Even the empty list keeps its dark background.
    QCOMPARE(screen->myCollectionView()->backgroundColor(), QColor(36, 36, 36));
    AlertView *alert = AlertView::shownOver(screen);
    QVERIFY(alert);
    // Pseudo-translation is on, yet the alert texts are expected unbracketed, so they are not
    // looked up.
    QCOMPARE(alert->title(), QStringLiteral("There are no workouts"));
    QCOMPARE(alert->message(),
             QStringLiteral("First you need to workout at least one routine before accessing informations!"));
    QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("OK")});
    QTest::mouseClick(alert->button(QStringLiteral("OK")), Qt::LeftButton);
    // Pressing OK opens the right side panel.
    QCOMPARE(m_fixture.container()->state(), SidePanelController::State::RightVisible);
}

void TestWorkoutsProgress::aDeletedRoutinesTotalsLeaveWithIt()
{
    StatsFixture::addExercise(1, QStringLiteral("Crunch"));
    StatsFixture::saveWorkout(StatsFixture::addRoutine(10, QStringLiteral("Gone"), {1}), 600, 0, 2, 9, {4});
    StatsFixture::saveWorkout(StatsFixture::addRoutine(11, QStringLiteral("Kept"), {1}), 300, 0, 1, 5, {3});
    // Deleting routine 10 drops its card and its reps from the thumbnail sums.
    StatsFixture::deleteRoutine(10);
    auto *screen = m_fixture.show(new WorkoutsProgress);
    QCOMPARE(screen->myCollectionView()->numberOfItemsInSection(0), 1);
    QCOMPARE(figures(card(screen, 0)), (QStringList{"Kept", "Total Cycles: 1", "Total Calories: 5",
                                                    "Performing Time: 00:05:00", "Length: 00:05:00",
                                                    "last Workout: 3/10,2026"}));
    // Crunch's thumbnail counts only Kept's 3, not 3 + 4.
    QCOMPARE(card(screen, 0)->shapeNumber(0)->text(), QStringLiteral("3"));
}

void TestWorkoutsProgress::tappingACardPresentsItsDetails()
{
    StatsFixture::addExercise(1, QStringLiteral("Crunch"));
    Routine *a = StatsFixture::addRoutine(10, QStringLiteral("A"), {1});
    Routine *b = StatsFixture::addRoutine(11, QStringLiteral("B"), {1});
    StatsFixture::saveWorkout(a, 60, 0, 1, 1, {1});
    StatsFixture::saveWorkout(b, 60, 0, 1, 1, {1});
    auto *screen = m_fixture.show(new WorkoutsProgress);
    const QRectF second = screen->myCollectionView()->frameForItemAtIndexPath({0, 1});
    // Clicks the second card near its top middle, in the card's own coordinates.
    QTest::mouseClick(card(screen, 1), Qt::LeftButton, {}, QPoint(int(second.width()) / 2, 20));
    auto *detail = presentedDetail();
    QVERIFY(detail);
    // The presented detail holds the totals object at the tapped card's row of arrayOfRoutines.
    QCOMPARE(detail->totalTimesRoutine(), screen->arrayOfRoutines().at(1));
    QVERIFY(detail->isVisible());
}

void TestWorkoutsProgress::cardsAreTheirIdiomsHeightWithEveryPartInside_data()
{
    QTest::addColumn<Device::Idiom>("idiom");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // Card size per idiom: 320 by 200 on a phone or an unspecified idiom, 768 by 400 on a tablet.
    QTest::newRow("phone") << Device::Idiom::Phone << 320 << 200;
    QTest::newRow("unspecified counts as phone") << Device::Idiom::Unspecified << 320 << 200;
    QTest::newRow("tablet") << Device::Idiom::Pad << 768 << 400;
}

void TestWorkoutsProgress::cardsAreTheirIdiomsHeightWithEveryPartInside()
{
    QFETCH(Device::Idiom, idiom);
    QFETCH(int, width);
    QFETCH(int, height);
    m_fixture.stop();
    Sandbox::Options options;
    options.idiom = idiom;
    m_fixture.start(options);
    for (qint64 id = 1; id <= 8; ++id)
        StatsFixture::addExercise(id, QStringLiteral("Exercise %1").arg(id));
    // An eight-slot routine fills every thumbnail, and a five-slot routine fills only some, both
    // with two-digit figures.
    StatsFixture::saveWorkout(StatsFixture::addRoutine(10, QStringLiteral("Abs Starter"), {1, 2, 3, 4, 5, 6, 7, 8}),
                              900, 300, 3, 70, {30, 20, 10, 30, 20, 10, 5, 5});
    StatsFixture::saveWorkout(StatsFixture::addRoutine(11, QStringLiteral("Legs"), {6, 5, 4, 3, 2}), 900, 300, 3,
                              70, {30, 20, 10, 30, 20});
    auto *screen = m_fixture.show(new WorkoutsProgress);
    for (int item = 0; item < 2; ++item)
        QCOMPARE(screen->myCollectionView()->frameForItemAtIndexPath({0, item}).size(), QSizeF(width, height));
    Cells *shown = card(screen, 0);
    QCOMPARE(shown->size(), QSize(width, height));
    // Every part of the card lies inside it, every thumbnail inside the panel, and
    // the figure lines read whole.
    for (QWidget *part : shown->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Only visible direct children are checked, so hidden parts such as the like and edit
        // actions may lie outside.
        if (part->isVisibleTo(shown))
            QVERIFY2(shown->rect().contains(part->geometry()), qPrintable(part->metaObject()->className()));
    }
    View *panel = shown->backGroundWithPics();
    for (QWidget *thumbnail : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Each visible thumbnail must fit inside the panel.
        if (thumbnail->isVisibleTo(panel))
            QVERIFY(panel->rect().contains(thumbnail->geometry()));
    }
    // A line reads whole when its shown text equals its full text.
    for (Label *line : {shown->titleName(), shown->cycleNumbers(), shown->difficulty(), shown->performingTime(),
                        shown->workoutLength(), shown->lastDate()})
        QVERIFY2(line->shownText() == line->text(), qPrintable(line->text()));
    ScreenCheck::keepScreenshot(m_fixture.window(), QStringLiteral("workouts-%1").arg(QTest::currentDataTag()));
}

QTEST_MAIN(TestWorkoutsProgress)
#include "tst_workoutsprogress.moc"
