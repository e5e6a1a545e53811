/*
 * Drives the workout player screen through a PlayerStage the way a user would, then checks what
 * the screen shows and what it stores. Each test builds its own stage from a routine of slot codes
 * such as "12" or "30SEC". It taps buttons and collection items and moves the sandbox clock
 * forward with advance; rests and timed exercises progress as that clock moves. Pseudo-translated
 * runs show which texts are looked up, device idioms check sizes, and save-fault runs check that a
 * failed save leaves the store empty. Store checks read records back through CoreDataHelper or
 * with raw SQL once the screen has left the navigation stack.
 */
#include "PlayerStage.h"
#include "../store/StoreFixture.h"

#include "AlertView.h"
#include "Clock.h"
#include "Date_Workouts.h"
#include "Exercise.h"
#include "SaveFaults.h"
#include "FetchRequest.h"
#include "History_Repetitions.h"
#include "History_Routines_Var.h"
#include "ManagedObjectContext.h"
#include "Pozitions.h"
#include "Total_Time_Routines.h"
#include "BlurView.h"
#include "CountdownRing.h"
#include "HowManyRepsCell.h"
#include "ImageView.h"
#include "Label.h"
#include "MJDetailViewController.h"
#include "NewRoutineCollectionViewCell.h"
#include "PageControl.h"
#include "PopupCard.h"
#include "ScreenCheck.h"
#include "ScrollView.h"
#include "Services.h"
#include "Touch.h"
#include "ViewTag.h"

#include <QTextEdit>

namespace {
// Options for a phone-sized run with pseudo-translation on. The tests' expected strings show
// looked-up texts wrapped in square brackets, while texts taken as stored, such as codes and
// numbers, stay bare, which lets a test tell the two apart.
Sandbox::Options pseudo(Device::Idiom idiom = Device::Idiom::Phone)
{
    Sandbox::Options options;
    options.pseudoTranslate = true;
    options.idiom = idiom;
    return options;
}

// A routine of count slots that all share one code; a count of 0 gives an empty list.
QStringList repeated(const QString &code, int count)
{
    return QStringList(count, code);
}

// Frame of view in root's coordinates: its top-left corner is mapped through the parent chain and
// its size is unchanged. It lets the tests compare views that sit under different parents.
QRect frameIn(QWidget *view, QWidget *root)
{
    return QRect(view->mapTo(root, QPoint(0, 0)), view->size());
}

// Delivers pending deleteLater requests at once, so closed widgets and overlays are really gone
// and QPointers to them read null before the test checks them.
void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Each private slot is one test run by QTest. A slot with a _data twin runs once for each row that
// twin adds, and every test builds its own PlayerStage, so no state carries over from one test to
// the next.
class TestPlayerScreen : public QObject
{
    Q_OBJECT

private slots:
    void screenShowsTheRoutineReadyToStart();
    void timedCodeStandsBeforeTheTranslatedTitle();
    void restCaptionsAndCyclesToDo();
    void cycleCounterGoesPastTheRoutinesCycles();
    void gridHasAPageForEveryEightSlots_data();
    void gridHasAPageForEveryEightSlots();
    void gridFollowsTheCurrentSlotAcrossPages_data();
    void gridFollowsTheCurrentSlotAcrossPages();
    void gridMarksAndLightsTheCurrentSlot();
    void userScrollingTheGridMovesTheIndicator();
    void gridCellShowsItsHelpCardWhateverTheCurrentSlot();
    void helpButtonShowsTheCurrentExercisesCard();
    void videoButtonOpensTheExercisesLink();
    void videoThatNoBrowserOpensShowsItsAddressInAnAlert();
    void timedExerciseShowsItsClockAndSkipButton();
    void restShowsRingPanelAndQuestion();
    void pickerStartsAtTheTarget_data();
    void pickerStartsAtTheTarget();
    void tappingAPickerCellTakesItsNumber();
    void pickerAndGridTextsStayOffTheirCellEdges_data();
    void pickerAndGridTextsStayOffTheirCellEdges();
    void gridNamesAreReadable_data();
    void gridNamesAreReadable();
    void pickerSnapsToWholeCells();
    void timedExerciseSkippedAfterTwentySeconds();
    void restSkipButtonEndsTheRestAtOnce();
    void sizesFollowTheDevice_data();
    void sizesFollowTheDevice();
    void editionLook_data();
    void editionLook();
    void congratulationsAlertLeadsOnOrLeaves();
    void backButtonLeavesAtOnceBeforeTheFirstRestEnds();
    void backButtonAsksOnceTheFirstRestHasEnded();
    void saveAndExitFromTheBackAlertWritesTheWorkoutSoFar();
    void workoutThatCannotBeSavedStaysAndIsStoredOnceByARetry_data();
    void workoutThatCannotBeSavedStaysAndIsStoredOnceByARetry();
    void leavingTakesThePlayersOverlaysAlong_data();
    void leavingTakesThePlayersOverlaysAlong();
    void screenKeepsAwakeWhileShownAndStopsItsClocksWhenGone();
    void backButtonTitlesMoveOutOfSightOnceThePlayerLoaded();
    void detailScreenShowsTitleAndDescription();
    void wholeWorkoutPlayedByTapsIsSavedIntoTheHistory();
    void everyShownViewIsInSightAndItsTextFits_data();
    void everyShownViewIsInSightAndItsTextFits();
};

void TestPlayerScreen::screenShowsTheRoutineReadyToStart()
{
    // Three slots: repetitions, timed, repetitions. Before START, the first slot's code and name
    // fill the big title and the counter reads 1 of 3.
    PlayerStage stage(routineWithCodes({"12", "30SEC", "15"}));
    NewRoutines *screen = stage.screen;
    QCOMPARE(screen->title(), QStringLiteral("Abs Starter"));
    QCOMPARE(stage.navigation->navigationBar()->titleLabel()->text(), QStringLiteral("Abs Starter"));
    QCOMPARE(screen->nextButton()->title(), QStringLiteral("START"));
    QCOMPARE(screen->bigTitle()->text(), QStringLiteral("12 Push-Up"));
    QCOMPARE(screen->numberOfExercise()->text(), QStringLiteral("1/3 EXERCISE"));
    QCOMPARE(screen->helpButton()->title(), QStringLiteral("HELP"));
    QCOMPARE(screen->videoButton()->title(), QStringLiteral("VIDEO"));
    QCOMPARE(screen->skipButtonInActions()->title(), QStringLiteral("SKIP"));
    QVERIFY(screen->pauseButton()->isHidden());
    // The clock label keeps its first text until the clock first fires.
    QCOMPARE(screen->totalTimerLabel()->text(), QStringLiteral("00:00"));
    QVERIFY(!screen->bigShapeInOrangeBall()->image().isNull());
    QVERIFY(screen->bigShapeInOrangeBall()->isVisible());
    // The rest panel waits below the screen.
    QCOMPARE(screen->blurView()->geometry(), QRect(0, screen->view()->height(), 320, 0));
    // The rest panel counts as out of sight if it is either hidden or of zero height.
    QVERIFY(!screen->blurView()->isVisible() || screen->blurView()->height() == 0);

    // START starts the workout clock and turns the main button into Done; 65 seconds later the
    // label reads 01:05, in minutes and seconds.
    stage.tap(screen->nextButton());
    QCOMPARE(screen->nextButton()->title(), QStringLiteral("Done"));
    stage.sandbox.advance(65);
    QCOMPARE(screen->totalTimerLabel()->text(), QStringLiteral("01:05"));
}

void TestPlayerScreen::timedCodeStandsBeforeTheTranslatedTitle()
{
    // The timed code comes first. Only the exercise name is looked up and the code stays as
    // stored, so 30SEC stands before the bracketed name.
    PlayerStage stage(routineWithCodes({"30SEC", "12"}), pseudo());
    QCOMPARE(stage.screen->bigTitle()->text(), QStringLiteral("30SEC [Push-Up]"));
    QCOMPARE(stage.screen->title(), QStringLiteral("[Abs Starter]"));
    // The first tap is START; since the first slot is timed, the main button then offers to start
    // its clock, with a looked-up title.
    stage.tap(stage.screen->nextButton());
    QCOMPARE(stage.screen->nextButton()->title(), QStringLiteral("[Start Timer]"));
    // The grid shows the code as stored and the translated title.
    auto *cell = static_cast<NewRoutineCollectionViewCell *>(
        stage.screen->imagesCollectionView()->cellForItemAtIndexPath({0, 0}));
    QVERIFY(cell);
    QCOMPARE(cell->numberOfRepetitions()->text(), QStringLiteral("30SEC"));
    QCOMPARE(cell->exerciseName()->text(), QStringLiteral("[Push-Up]"));
}

void TestPlayerScreen::restCaptionsAndCyclesToDo()
{
    // Rests are given in seconds: 30 shows as 30 SEC and 120 as 2 MIN. Only the caption words are
    // looked up, not the numbers or their units.
    PlayerStage stage(routineWithCodes({"12", "10"}, 3, 30, 120), pseudo());
    QCOMPARE(stage.screen->restBetweenExBottomTitle()->text(),
             QStringLiteral("30 SEC [REST BETWEEN EACH EXERCISE]"));
    QCOMPARE(stage.screen->restBetweenCyclesBottomTitle()->text(),
             QStringLiteral("2 MIN [REST BETWEEN EACH CYCLE]"));
    // The routine's cycle count, 3, stands between two looked-up words.
    QCOMPARE(stage.screen->do4CyclesLabel()->text(), QStringLiteral("[DO] 3 [CYCLES]"));
}

void TestPlayerScreen::cycleCounterGoesPastTheRoutinesCycles()
{
    // Two slots over three cycles, where each playSlot ends one exercise and lets its rest run
    // out.
    PlayerStage stage(routineWithCodes({"12", "10"}, 3, 30, 120), pseudo());
    NewRoutines *screen = stage.screen;
    QCOMPARE(screen->numberOfCycles()->text(), QStringLiteral("1/3 [CYCLE]"));
    QCOMPARE(screen->numberOfExercise()->text(), QStringLiteral("1/2 [EXERCISE]"));
    stage.tap(screen->nextButton());
    // Halfway through each cycle the counter shows the second exercise of that same cycle, and no
    // alert appears until all three cycles are done.
    for (int cycle = 1; cycle <= 3; ++cycle) {
        QVERIFY(!AlertView::shownOver(screen));
        stage.playSlot();
        QCOMPARE(screen->numberOfExercise()->text(), QStringLiteral("2/2 [EXERCISE]"));
        QCOMPARE(screen->numberOfCycles()->text(), QStringLiteral("%1/3 [CYCLE]").arg(cycle));
        stage.playSlot();
    }
    // After the third cycle's last rest the cycle counter moves on to 4/3 instead of stopping at
    // 3/3, the exercise counter wraps to 1, and the congratulations alert shows.
    QCOMPARE(screen->numberOfCycles()->text(), QStringLiteral("4/3 [CYCLE]"));
    QCOMPARE(screen->numberOfExercise()->text(), QStringLiteral("1/2 [EXERCISE]"));
    QVERIFY(AlertView::shownOver(screen));
}

void TestPlayerScreen::gridHasAPageForEveryEightSlots_data()
{
    // Each row pairs a slot count with its expected page count, at eight slots to a page: 8 slots
    // give one page and 9 give two.
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<int>("pages");
    QTest::newRow("5 slots") << 5 << 1;
    QTest::newRow("8 slots") << 8 << 1;
    QTest::newRow("9 slots") << 9 << 2;
    QTest::newRow("16 slots") << 16 << 2;
}

void TestPlayerScreen::gridHasAPageForEveryEightSlots()
{
    QFETCH(int, slotCount);
    QFETCH(int, pages);
    PlayerStage stage(routineWithCodes(repeated(QStringLiteral("10"), slotCount)));
    CollectionView *grid = stage.screen->imagesCollectionView();
    QCOMPARE(grid->tag(), NewRoutines::ExerciseGridTag);
    QCOMPARE(grid->numberOfItemsInSection(0), slotCount);
    QCOMPARE(stage.screen->myPageControl()->numberOfPages(), pages);
    QCOMPARE(stage.screen->myPageControl()->currentPage(), 0);
    // Eight cells fill the grid's height exactly: the ninth starts the next page.
    if (slotCount >= 8)
        QCOMPARE(grid->frameForItemAtIndexPath({0, 7}).bottom(), double(grid->height()));
    if (slotCount > 8)
        QCOMPARE(grid->frameForItemAtIndexPath({0, 8}).top(), double(grid->height()));
}

void TestPlayerScreen::gridFollowsTheCurrentSlotAcrossPages_data()
{
    QTest::addColumn<int>("slotCount");
    QTest::newRow("9 slots") << 9;
    QTest::newRow("12 slots") << 12;
}

// Seven playSlots bring the player to the last slot of the first page. The eighth rest then moves
// it to index 8, the ninth slot, which is the first on page two.
void TestPlayerScreen::gridFollowsTheCurrentSlotAcrossPages()
{
    QFETCH(int, slotCount);
    PlayerStage stage(routineWithCodes(repeated(QStringLiteral("10"), slotCount)));
    NewRoutines *screen = stage.screen;
    CollectionView *grid = screen->imagesCollectionView();
    stage.tap(screen->nextButton());
    for (int slot = 0; slot < 7; ++slot)
        stage.playSlot();
    QCOMPARE(screen->myPageControl()->currentPage(), 0);
    QCOMPARE(grid->contentOffset(), QPointF(0, 0));

    // The log is cleared so that only the lines written while the page turns are compared.
    stage.sandbox.clearLog();
    stage.playSlot(); // the eighth rest
    QCOMPARE(screen->player()->currentNumberOfExercise(), 8);
    QCOMPARE(screen->myPageControl()->currentPage(), 1);
    // A page is exactly the grid's height, so page two starts at an offset of one height.
    QCOMPARE(grid->contentOffset(), QPointF(0, grid->height()));
    QCOMPARE(stage.sandbox.logLines(), (QStringList{QStringLiteral("8"), QStringLiteral("2")}));
    QVERIFY(grid->cellForItemAtIndexPath({0, 8}));

    // Plays on to the cycle's last slot, still on page two. Its rest ends the cycle, which brings
    // the grid back to page one with the cycle counter at 2. With 9 slots this loop plays nothing.
    for (int slot = 8; slot < slotCount - 1; ++slot)
        stage.playSlot();
    QCOMPARE(screen->myPageControl()->currentPage(), 1);
    stage.sandbox.clearLog();
    stage.playSlot(); // the cycle's last rest
    QCOMPARE(screen->player()->currentNumberOfCycles(), 2);
    QCOMPARE(screen->myPageControl()->currentPage(), 0);
    QCOMPARE(grid->contentOffset(), QPointF(0, 0));
    QCOMPARE(stage.sandbox.logLines(), (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
}

void TestPlayerScreen::gridMarksAndLightsTheCurrentSlot()
{
    PlayerStage stage(routineWithCodes({"12", "10", "8"}));
    NewRoutines *screen = stage.screen;
    CollectionView *grid = screen->imagesCollectionView();
    // Checks all three cells against the current slot. The current cell is fully opaque and
    // carries exactly one marker image as large as the cell, 80 by 80 on a phone; the other cells
    // are at half opacity and have no marker.
    auto check = [&](int current) {
        for (int item = 0; item < 3; ++item) {
            auto *cell = static_cast<NewRoutineCollectionViewCell *>(grid->cellForItemAtIndexPath({0, item}));
            QVERIFY(cell);
            const QList<QWidget *> markers = ViewTag::findAll(cell, NewRoutines::MarkerTag);
            const double alpha = item == current ? 1.0 : 0.5;
            QCOMPARE(cell->exerciseShape()->layer()->opacity(), alpha);
            QCOMPARE(cell->exerciseName()->layer()->opacity(), alpha);
            QCOMPARE(cell->numberOfRepetitions()->layer()->opacity(), alpha);
            if (item != current) {
                QVERIFY(markers.isEmpty());
                continue;
            }
            QCOMPARE(markers.size(), 1);
            auto *marker = qobject_cast<ImageView *>(markers.first());
            QVERIFY(marker);
            QVERIFY(!marker->image().isNull());
            QCOMPARE(marker->geometry(), QRect(0, 0, 80, 80));
        }
    };
    check(0);
    stage.tap(screen->nextButton());
    // One playSlot moves to the second slot; two more wrap around the three slots into the next
    // cycle, back at the first.
    stage.playSlot();
    check(1);
    stage.playSlot();
    stage.playSlot();
    check(0);
}

void TestPlayerScreen::userScrollingTheGridMovesTheIndicator()
{
    // Sixteen slots give two pages. An upward drag leaves the grid decelerating, and the clock is
    // stepped in tenths of a second until it stops on the second page.
    PlayerStage stage(routineWithCodes(repeated(QStringLiteral("10"), 16)));
    CollectionView *grid = stage.screen->imagesCollectionView();
    PageControl *pages = stage.screen->myPageControl();
    Touch::drag(grid, QPoint(160, 150), QPoint(160, 20), 10, 40);
    while (grid->isDecelerating())
        stage.sandbox.advance(0.1);
    QCOMPARE(grid->contentOffset(), QPointF(0, grid->height()));
    QCOMPARE(pages->currentPage(), 1);
    // The reverse drag goes back to page one; the indicator follows the user's scrolling, not the
    // player's current slot.
    Touch::drag(grid, QPoint(160, 20), QPoint(160, 150), 10, 40);
    while (grid->isDecelerating())
        stage.sandbox.advance(0.1);
    QCOMPARE(pages->currentPage(), 0);
}

void TestPlayerScreen::gridCellShowsItsHelpCardWhateverTheCurrentSlot()
{
    // The fifth slot's data is read before the workout moves on, so it can be compared with what
    // the card shows.
    PlayerStage stage(routineWithCodes(repeated(QStringLiteral("10"), 6)), pseudo());
    NewRoutines *screen = stage.screen;
    const PlayerSlot fifth = screen->playerRoutine().positions.at(4);
    stage.tap(screen->nextButton());
    stage.playSlot();
    stage.playSlot();
    QCOMPARE(screen->player()->currentNumberOfExercise(), 2);
    stage.sandbox.clearLog();

    // The tap lands on cell 4 while index 2 is current, and the card that opens belongs to the
    // tapped slot.
    PlayerStage::tapItem(screen->imagesCollectionView(), 4);
    PopupCard *card = screen->popupController();
    QVERIFY(card);
    QVERIFY(card->isPresented());
    const QList<QWidget *> contents = card->contents();
    QCOMPARE(contents.size(), 3);
    // Title and description are shown as stored; the button's title is looked up.
    auto *title = qobject_cast<QLabel *>(contents.at(0));
    auto *text = qobject_cast<QLabel *>(contents.at(1));
    auto *button = qobject_cast<Button *>(contents.at(2));
    QVERIFY(title && text && button);
    QCOMPARE(title->text(), fifth.titleText);
    QCOMPARE(text->text(), fifth.descriere);
    QVERIFY(text->wordWrap());
    QCOMPARE(button->title(), QStringLiteral("[Close Me]"));
    QCOMPARE(button->size(), QSize(200, 60));
    QCOMPARE(stage.sandbox.logLines(), QStringList{QStringLiteral("Popup controller presented.")});

    // Close dismisses the card. After the deferred deletion the screen's pointer to the card reads
    // null, and the log ends with the button's block line.
    stage.tap(button);
    flushDeletions();
    QVERIFY(!screen->popupController());
    QVERIFY(stage.sandbox.logLines().contains(QStringLiteral("Dismissed with button title: [Close Me]")));
    QCOMPARE(stage.sandbox.logLines().last(), QStringLiteral("Block for button: [Close Me]"));
    // The workout went on meanwhile.
    QCOMPARE(screen->player()->currentNumberOfExercise(), 2);
}

void TestPlayerScreen::helpButtonShowsTheCurrentExercisesCard()
{
    PlayerStage stage(routineWithCodes({"12", "10"}));
    NewRoutines *screen = stage.screen;
    stage.tap(screen->nextButton());
    stage.playSlot();
    // After one playSlot the second slot is current, so HELP shows the card of position 1.
    stage.tap(screen->helpButton());
    QVERIFY(screen->popupController());
    auto *title = qobject_cast<QLabel *>(screen->popupController()->contents().at(0));
    QCOMPARE(title->text(), screen->playerRoutine().positions.at(1).titleText);
}

void TestPlayerScreen::videoButtonOpensTheExercisesLink()
{
    PlayerStage stage(routineWithCodes({"12", "10"}));
    stage.tap(stage.screen->videoButton());
    // The sandbox records the URLs it is asked to open; exactly one must be recorded, the first
    // slot's link.
    QCOMPARE(stage.sandbox.openedUrls(), QList<QUrl>{QUrl(stage.screen->playerRoutine().positions.at(0).videoLink)});
}

void TestPlayerScreen::videoThatNoBrowserOpensShowsItsAddressInAnAlert()
{
    PlayerStage stage(routineWithCodes({"12", "10"}));
    // With a handler that fails to open every URL, the screen falls back to an alert that holds
    // the address as read-only text, already selected.
    UrlOpener::setHandler([](const QUrl &) { return false; });
    stage.tap(stage.screen->videoButton());
    AlertView *alert = AlertView::shownOver(stage.screen);
    QVERIFY(alert);
    QCOMPARE(alert->title(), QStringLiteral("Could Not Open"));
    const QString address = QUrl(stage.screen->playerRoutine().positions.at(0).videoLink).toString();
    QVERIFY(!address.isEmpty());
    QCOMPARE(alert->selectableText(), address);
    QTextEdit *field = alert->selectableTextField();
    QVERIFY(field->isReadOnly());
    QCOMPARE(field->textCursor().selectedText(), address);
    QVERIFY(field->isVisible());
    stage.tap(alert->button(QStringLiteral("OK")));
    // Polled, because the alert may take some event processing to go away.
    QTRY_VERIFY(!AlertView::shownOver(stage.screen));
}

void TestPlayerScreen::timedExerciseShowsItsClockAndSkipButton()
{
    PlayerStage stage(routineWithCodes({"30SEC", "12"}));
    NewRoutines *screen = stage.screen;
    stage.tap(screen->nextButton());
    // The timed slot has no skip button until its clock is started.
    QVERIFY(!screen->skipButton());
    // The main button's frame is kept, because the clock label later takes that exact frame.
    const QRect main = screen->nextButton()->geometry();
    stage.tap(screen->nextButton());

    QVERIFY(screen->nextButton()->isHidden());
    Button *skip = screen->skipButton();
    QVERIFY(skip && skip->isVisible());
    QCOMPARE(skip->parentWidget(), screen->imageWithPictures());
    // The skip button is 80 points wide, flush with the view's right edge, at the main button's y
    // and height, and it never overlaps the clock.
    QCOMPARE(skip->geometry(), QRect(screen->view()->width() - 80, main.y(), 80, main.height()));
    QCOMPARE(skip->title(), QStringLiteral("SKIP"));
    QCOMPARE(skip->layer()->backgroundColor(), QColor(218, 195, 0));
    Label *clock = screen->timeLabel();
    QVERIFY(clock && clock->isVisible());
    QCOMPARE(clock->geometry(), main);
    QCOMPARE(clock->text(), QStringLiteral("00:00"));
    QVERIFY(!skip->geometry().intersects(clock->geometry()));

    // The clock counts up in whole seconds. At 30, the slot's length, the exercise ends by itself
    // and the rest begins, with Done showing again.
    stage.sandbox.advance(1);
    QCOMPARE(clock->text(), QStringLiteral("00:01"));
    stage.sandbox.advance(28);
    QCOMPARE(clock->text(), QStringLiteral("00:29"));
    QVERIFY(!screen->player()->isResting());
    stage.sandbox.advance(1);
    QVERIFY(screen->player()->isResting());
    QVERIFY(!clock->isVisible());
    QVERIFY(!skip->isVisible());
    QVERIFY(screen->nextButton()->isVisible());
    QCOMPARE(screen->nextButton()->title(), QStringLiteral("Done"));
    // With the full 30 seconds held, the picker is preset to 30.
    QCOMPARE(stage.markedPickerNumber(), QStringLiteral("30"));

    // The next timed exercise shows the same skip button again.
    stage.runOutRest();
    stage.playSlot();
    stage.tap(screen->nextButton());
    QCOMPARE(screen->skipButton(), skip);
    QVERIFY(skip->isVisible());
    QCOMPARE(clock->text(), QStringLiteral("00:00"));
}

void TestPlayerScreen::restShowsRingPanelAndQuestion()
{
    PlayerStage stage(routineWithCodes({"12", "10"}, 3, 30, 120), pseudo());
    NewRoutines *screen = stage.screen;
    QWidget *root = screen->view();
    stage.openFirstRest();

    QCOMPARE(screen->bigTitle()->text(), QStringLiteral("[REST]"));
    QVERIFY(screen->bigShapeInOrangeBall()->isHidden());
    QCOMPARE(screen->howManyQuestion()->text(), QStringLiteral("[HOW MANY REPS HAVE YOU DONE?]"));
    // On a phone the rest panel is 188 points high, full width and at the bottom of the view.
    QCOMPARE(screen->blurView()->geometry(), QRect(0, root->height() - 188, 320, 188));
    QCOMPARE(screen->blurView()->tintColor(), QColor::fromRgbF(0, 0.5f, 0.5f, 1));
    QCOMPARE(screen->myCollectionView()->tag(), NewRoutines::PickerTag);
    QCOMPARE(screen->rectangleMargin()->layer()->borderWidth(), 4.0);

    CountdownRing *ring = screen->timerControl3();
    QVERIFY(ring && ring->isVisible());
    QCOMPARE(ring->parentWidget(), root);
    // The ring lies 10 points outside the blue ball's frame on each side, measured in the root
    // view's coordinates.
    QCOMPARE(ring->geometry(), frameIn(screen->blueBallFrame(), root).adjusted(-10, -10, 10, 10));
    // Its maximum is the rest between exercises, 30 seconds, and it takes no touches.
    QCOMPARE(ring->maxValue(), 30);
    QCOMPARE(ring->caption(), QStringLiteral("sec"));
    QVERIFY(!ring->isTouchEnabled());
    QCOMPARE(ring->color(), QColor(Qt::white));
    // The ring stays clear of the panel.
    QVERIFY(!ring->geometry().intersects(screen->blurView()->geometry()));

    // The ring shows whole seconds left, rounded down: 29.9 seconds left reads 29, and ten seconds
    // later 19.9 reads 19.
    stage.sandbox.advance(0.1);
    QCOMPARE(ring->value(), 29);
    stage.sandbox.advance(10);
    QCOMPARE(ring->value(), 19);
    // When the rest runs out the ring is deleted, which is why deletions are flushed first. The
    // panel drops back below the view at zero height, the second slot's title shows, and the full
    // 30 seconds count as pause.
    stage.runOutRest();
    flushDeletions();
    QVERIFY(!screen->timerControl3());
    QCOMPARE(screen->blurView()->geometry(), QRect(0, root->height(), 320, 0));
    QVERIFY(screen->bigShapeInOrangeBall()->isVisible());
    QCOMPARE(screen->bigTitle()->text(), QStringLiteral("10 [Knee Push-Up]"));
    QCOMPARE(screen->player()->totalPause(), 30);
}

void TestPlayerScreen::pickerStartsAtTheTarget_data()
{
    // Each row gives the first slot's code, the expected picker offset in cells and the reps
    // stored. The mark sits 2.5 cells from the left edge, so target n needs an offset of n - 2
    // cells: 12 gives 10, 1 gives -1 and 0 gives -2.
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("offsetInCells");
    QTest::addColumn<int>("added");
    QTest::newRow("12") << QStringLiteral("12") << 10 << 12;
    // A code with a word after the number still yields its leading number, 12.
    QTest::newRow("12 Reps") << QStringLiteral("12 Reps") << 10 << 12;
    QTest::newRow("target 1") << QStringLiteral("1") << -1 << 1;
    QTest::newRow("target 0") << QStringLiteral("0") << -2 << 0;
    // 298 lies beyond the picker's cells. The offset is still 296 cells, but no cell stands under
    // the mark, so no number is checked there; the stored reps are still 298.
    QTest::newRow("target 298, out of reach") << QStringLiteral("298") << 296 << 298;
}

void TestPlayerScreen::pickerStartsAtTheTarget()
{
    QFETCH(QString, code);
    QFETCH(int, offsetInCells);
    QFETCH(int, added);
    PlayerStage stage(routineWithCodes({code, "10"}));
    NewRoutines *screen = stage.screen;
    // START, then Done of the first slot, opens the first rest, where the picker shows.
    stage.tap(screen->nextButton());
    stage.tap(screen->nextButton());
    const double w = screen->widthOfCollectionCell();
    QCOMPARE(w, 64.0);
    QCOMPARE(screen->myCollectionView()->contentOffset(), QPointF(offsetInCells * w, 0));
    if (added >= 0 && added < NewRoutines::PickerCells) {
        QCOMPARE(stage.markedPickerNumber(), QString::number(added));
        // Numbers of three digits are drawn smaller to fit their cell.
        QCOMPARE(stage.markedPickerLabel()->font().pixelSize(), added < 100 ? 50 : 35);
    }
    // Letting the rest run out without a pick stores the preset target for the first slot.
    stage.runOutRest();
    QCOMPARE(screen->player()->repsPerExercise().at(0), added);
}

void TestPlayerScreen::tappingAPickerCellTakesItsNumber()
{
    PlayerStage stage(routineWithCodes({"12", "10"}));
    NewRoutines *screen = stage.screen;
    CollectionView *picker = screen->myCollectionView();
    stage.openFirstRest();
    // Cell 15 lies just past the right edge: one cell's drag brings it in.
    Touch::drag(picker, QPoint(200, 30), QPoint(136, 30), 8, 200);
    // The picker's deceleration is stepped in hundredths of a second until it stops.
    while (picker->isDecelerating())
        stage.sandbox.advance(0.01);
    // One cell's drag moves the offset from 10 cells, where target 12 put it, to 11.
    QCOMPARE(picker->contentOffset(), QPointF(11 * 64.0, 0));
    PlayerStage::tapItem(picker, 15);
    // Tapping cell 15 scrolls it under the mark: 15 - 2 = 13 cells of offset.
    QCOMPARE(picker->contentOffset(), QPointF(13 * 64.0, 0));
    QCOMPARE(stage.markedPickerNumber(), QStringLiteral("15"));
    stage.runOutRest();
    QCOMPARE(screen->player()->repsPerExercise().at(0), 15);
}

void TestPlayerScreen::pickerAndGridTextsStayOffTheirCellEdges_data()
{
    QTest::addColumn<Device::Idiom>("idiom");
    QTest::newRow("phone") << Device::Idiom::Phone;
    QTest::newRow("tablet") << Device::Idiom::Pad;
}

void TestPlayerScreen::pickerAndGridTextsStayOffTheirCellEdges()
{
    QFETCH(Device::Idiom, idiom);
    Sandbox::Options options;
    options.idiom = idiom;
    PlayerStage stage(routineWithCodes({"12", "1MIN30SEC", "10"}), options);
    NewRoutines *screen = stage.screen;
    stage.openFirstRest();
    CollectionView *picker = screen->myCollectionView();
    const double w = screen->widthOfCollectionCell();
    // Each number whole, with room to either side, so neighbours never run together.
    for (int number : {9, 18, 19, 20, 21, 22, 99, 100, 188, 299}) {
        // Scrolls until the number is in sight. The offset is clamped to PickerCells - 5 cells so
        // the view never runs past the last cell.
        picker->setContentOffset(QPointF(qMin(number - 2, NewRoutines::PickerCells - 5) * w, 0), false);
        auto *cell = picker->cellForItemAtIndexPath({0, number});
        QVERIFY(cell);
        auto *label = cell->findChild<Label *>();
        QCOMPARE(label->text(), QString::number(number));
        // Shown text equal to the text means nothing was cut or elided.
        QCOMPARE(label->shownText(), label->text());
        // Centres the number's ink width in the label and measures the gap left from the left edge
        // of the label's parent; it must be at least 4 points.
        const int ink = QFontMetrics(label->shownFont()).horizontalAdvance(label->text());
        const int leftRoom = label->x() + (label->width() - ink) / 2;
        QVERIFY2(leftRoom >= 4, qPrintable(QStringLiteral("%1 has %2 points to its edge").arg(number).arg(leftRoom)));
    }
    // The grid's name and code lie inside their cell, off its edges.
    auto *gridCell = static_cast<NewRoutineCollectionViewCell *>(
        screen->imagesCollectionView()->cellForItemAtIndexPath({0, 1}));
    QVERIFY(gridCell);
    for (Label *label : {gridCell->exerciseName(), gridCell->numberOfRepetitions()}) {
        QVERIFY(label->x() >= 4);
        QVERIFY(label->geometry().right() < gridCell->width() - 4);
        QCOMPARE(label->shownText(), label->text());
    }
}

void TestPlayerScreen::gridNamesAreReadable_data()
{
    QTest::addColumn<Device::Idiom>("idiom");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("whole");
    // Three everyday names on each device must show whole.
    for (const auto &[form, idiom] : {std::pair{"phone", Device::Idiom::Phone}, std::pair{"tablet", Device::Idiom::Pad}}) {
        for (const char *name : {"Scapular Pull-Up", "Hollow Body Hold", "Band Pull-Apart"})
            QTest::addRow("%s, %s", form, name) << idiom << QString::fromLatin1(name) << true;
    }
    // The catalogue's longest name: cut at the end of its second line on the phone.
    QTest::newRow("phone, longest") << Device::Idiom::Phone << QStringLiteral("Overhead Triceps Extension") << false;
    // On a tablet the same longest name fits whole.
    QTest::newRow("tablet, longest") << Device::Idiom::Pad << QStringLiteral("Overhead Triceps Extension") << true;
}

void TestPlayerScreen::gridNamesAreReadable()
{
    QFETCH(Device::Idiom, idiom);
    QFETCH(QString, name);
    QFETCH(bool, whole);
    Sandbox::Options options;
    options.idiom = idiom;
    PlayerStage stage(routineWithCodes({"12", "10"}), options);
    auto *cell = static_cast<NewRoutineCollectionViewCell *>(
        stage.screen->imagesCollectionView()->cellForItemAtIndexPath({0, 1}));
    QVERIFY(cell);
    Label *label = cell->exerciseName();
    // The name is set on the second cell's label directly, so the result depends only on the
    // label's size and fitting rules, not on the catalogue.
    label->setText(name);
    // Shrinking the font to fit stops at 10 pixels.
    QVERIFY(label->shownFont().pixelSize() >= 10);
    // The shown text equals the name exactly when nothing was cut, and that must match the whole
    // column.
    QCOMPARE(label->shownText() == name, whole);
    const QStringList lines = label->shownLines();
    const QFontMetricsF metrics(label->shownFont());
    // The shown lines, laid out together, must fit within the label's height, and each single line
    // within its width.
    QVERIFY(QFontMetrics(label->shownFont()).boundingRect(label->rect(), 0, lines.join(QLatin1Char('\n'))).height()
            <= label->height());
    for (const QString &line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= label->width(), qPrintable(line));
    // Clear of the picture above and the code below.
    QVERIFY(label->y() >= cell->exerciseShape()->geometry().bottom());
    QVERIFY(label->geometry().bottom() < cell->numberOfRepetitions()->y());
}

void TestPlayerScreen::pickerSnapsToWholeCells()
{
    PlayerStage stage(routineWithCodes({"12", "10"}));
    NewRoutines *screen = stage.screen;
    CollectionView *picker = screen->myCollectionView();
    stage.openFirstRest();
    // A slow drag of a cell and a half, released without a flick.
    Touch::drag(picker, QPoint(250, 30), QPoint(154, 30), 12, 200);
    // After a slow release there is no deceleration, and the picker settles at once.
    QVERIFY(!picker->isDecelerating());
    // It starts at 10 cells for target 12. Dragging 96 points is 1.5 cells, giving 11.5, which
    // snaps to 12 cells and puts 14 under the mark.
    QCOMPARE(picker->contentOffset(), QPointF(12 * 64.0, 0));
    QCOMPARE(stage.markedPickerNumber(), QStringLiteral("14"));
    stage.runOutRest();
    QCOMPARE(screen->player()->repsPerExercise().at(0), 14);
}

void TestPlayerScreen::timedExerciseSkippedAfterTwentySeconds()
{
    PlayerStage stage(routineWithCodes({"30SEC", "12"}), pseudo());
    NewRoutines *screen = stage.screen;
    stage.tap(screen->nextButton());
    // The clock is held 20 of 30 seconds and then skipped. The rest asks for seconds rather than
    // reps, and the picker is preset to the 20 held, an offset of 18 cells.
    stage.finishExercise(20);
    QVERIFY(screen->player()->isResting());
    QCOMPARE(screen->howManyQuestion()->text(), QStringLiteral("[HOW MANY SECS HAVE YOU DONE?]"));
    QCOMPARE(screen->myCollectionView()->contentOffset(), QPointF(18 * 64.0, 0));
    QCOMPARE(stage.markedPickerNumber(), QStringLiteral("20"));
    stage.runOutRest();
    QCOMPARE(screen->player()->repsPerExercise().at(0), 20);
}

void TestPlayerScreen::restSkipButtonEndsTheRestAtOnce()
{
    PlayerStage stage(routineWithCodes({"12", "10"}, 3, 30, 120));
    NewRoutines *screen = stage.screen;
    stage.openFirstRest();
    // At 3.2 seconds into the rest, 13 is picked with a tap and the rest is skipped. The pause
    // counts as 4 whole seconds, the pick is kept, and index 1, the second slot, becomes current.
    stage.sandbox.advance(3.2);
    PlayerStage::tapItem(screen->myCollectionView(), 13);
    stage.tap(screen->skipButtonInActions());
    QVERIFY(!screen->player()->isResting());
    QCOMPARE(screen->player()->totalPause(), 4);
    QCOMPARE(screen->player()->repsPerExercise().at(0), 13);
    QCOMPARE(screen->player()->currentNumberOfExercise(), 1);
}

void TestPlayerScreen::sizesFollowTheDevice_data()
{
    // Each row gives an idiom, the grid cell size, the picker cell size and the rest panel height;
    // an unspecified idiom takes the phone's sizes.
    QTest::addColumn<Device::Idiom>("idiom");
    QTest::addColumn<QSizeF>("gridCell");
    QTest::addColumn<QSizeF>("pickerCell");
    QTest::addColumn<int>("panelHeight");
    QTest::newRow("phone") << Device::Idiom::Phone << QSizeF(80, 80) << QSizeF(64, 60) << 188;
    QTest::newRow("unspecified") << Device::Idiom::Unspecified << QSizeF(80, 80) << QSizeF(64, 60) << 188;
    QTest::newRow("tablet") << Device::Idiom::Pad << QSizeF(192, 150) << QSizeF(153.6, 110) << 289;
}

void TestPlayerScreen::sizesFollowTheDevice()
{
    QFETCH(Device::Idiom, idiom);
    QFETCH(QSizeF, gridCell);
    QFETCH(QSizeF, pickerCell);
    QFETCH(int, panelHeight);
    Sandbox::Options options;
    options.idiom = idiom;
    // 57 cells of 153.6 points do not divide back to 57 in binary floating point.
    PlayerStage stage(routineWithCodes({"59", "10", "10", "10", "10", "10", "10", "10", "10"}), options);
    NewRoutines *screen = stage.screen;
    // The player's view is the screen's size less 64 points in height.
    QCOMPARE(screen->view()->size(), QSize(Device::screenSize().width(), Device::screenSize().height() - 64));
    CollectionView *grid = screen->imagesCollectionView();
    QCOMPARE(grid->frameForItemAtIndexPath({0, 0}).size(), gridCell);
    // The grid is two rows of four cells.
    QCOMPARE(grid->height(), int(gridCell.height() * 2));
    QCOMPARE(grid->width(), int(gridCell.width() * 4));
    QCOMPARE(ViewTag::findAll(grid->cellForItemAtIndexPath({0, 0}), NewRoutines::MarkerTag).first()->size(),
             gridCell.toSize());
    QCOMPARE(screen->myCollectionView()->frameForItemAtIndexPath({0, 0}).size(), pickerCell);
    QCOMPARE(screen->widthOfCollectionCell(), pickerCell.width());
    QCOMPARE(screen->heightOfBlurView(), double(panelHeight));
    // Five picker cells fill the width; the frame marks the middle one.
    QCOMPARE(qRound(5 * pickerCell.width()), screen->view()->width());
    QCOMPARE(qRound(screen->rectangleMargin()->geometry().center().x() + 0.5),
             qRound(2.5 * pickerCell.width()));
    // The whole screen lies in sight: the scroll view's content ends with the bottom strip.
    const QRect bottom = frameIn(screen->bottomRestView(), screen->view());
    QVERIFY(bottom.bottom() < screen->view()->height());

    stage.openFirstRest();
    // During the rest the panel spans the view's full width at its bottom, with the row's height.
    QCOMPARE(screen->blurView()->geometry(),
             QRect(0, screen->view()->height() - panelHeight, screen->view()->width(), panelHeight));
    // Putting 59 under the mark takes 57 cells of offset, which must land exactly on a cell.
    QCOMPARE(stage.markedPickerNumber(), QStringLiteral("59"));
    stage.runOutRest();
    QCOMPARE(screen->player()->repsPerExercise().at(0), 59);
}

void TestPlayerScreen::editionLook_data()
{
    // Each row pairs an edition name with whether that edition draws an image background.
    QTest::addColumn<QString>("edition");
    QTest::addColumn<bool>("imageBackground");
    QTest::newRow("Trelvo") << QStringLiteral("Ixor.Trelvo") << true;
    QTest::newRow("another edition") << QStringLiteral("Ixor.TrelvoPRO") << false;
}

void TestPlayerScreen::editionLook()
{
    QFETCH(QString, edition);
    QFETCH(bool, imageBackground);
    Sandbox::Options options;
    options.edition = edition;
    PlayerStage stage(routineWithCodes({"12", "10"}), options);
    NewRoutines *screen = stage.screen;
    QCOMPARE(screen->hasImageBackground(), imageBackground);
    QCOMPARE(screen->nextButton()->layer()->backgroundColor(), QColor(218, 195, 0));
    QCOMPARE(screen->nextButton()->layer()->cornerRadius(), 3.0);
    QColor help(12, 155, 199);
    // The help and video buttons share one colour: alpha 0.3 over an image background, opaque
    // otherwise.
    help.setAlphaF(imageBackground ? 0.3f : 1.0f);
    QCOMPARE(screen->helpButton()->layer()->backgroundColor(), help);
    QCOMPARE(screen->videoButton()->layer()->backgroundColor(), help);
    if (imageBackground) {
        QCOMPARE(stage.navigation->navigationBar()->tintColor(), QColor(Qt::black));
        QCOMPARE(screen->blueBallFrame()->layer()->opacity(), 0.3);
        QColor grid(21, 137, 87);
        grid.setAlphaF(0.5f);
        QCOMPARE(screen->imagesCollectionView()->backgroundColor(), grid);
        QCOMPARE(screen->restBetweenExBottomTitle()->textColor(), QColor(Qt::white));
    } else {
        QCOMPARE(screen->blueBallFrame()->layer()->opacity(), 1.0);
        // Without an image background the grid has either no colour or a fully transparent one.
        QVERIFY(!screen->imagesCollectionView()->backgroundColor().isValid()
                || screen->imagesCollectionView()->backgroundColor().alpha() == 0);
        QVERIFY(screen->restBetweenExBottomTitle()->textColor() != QColor(Qt::white));
    }
}

void TestPlayerScreen::congratulationsAlertLeadsOnOrLeaves()
{
    // One cycle of two slots, so the congratulations alert comes after the second slot's rest.
    PlayerStage stage(routineWithCodes({"12", "10"}, 1, 30, 120));
    NewRoutines *screen = stage.screen;
    stage.tap(screen->nextButton());
    stage.playSlot();
    stage.playSlot();
    AlertView *alert = AlertView::shownOver(screen);
    QVERIFY(alert);
    QCOMPARE(alert->title(), QStringLiteral("Congratulations"));
    QCOMPARE(alert->message(), QStringLiteral("You just finish a complete Routine"));
    QCOMPARE(alert->buttonTitles(), (QStringList{QStringLiteral("Save And Exit"), QStringLiteral("Don't Save"),
                                                 QStringLiteral("I want to work More")}));
    // Working on keeps the player on top; the next cycle's first exercise has started and shows
    // Done.
    stage.tap(alert->button(QStringLiteral("I want to work More")));
    flushDeletions();
    QVERIFY(!AlertView::shownOver(screen));
    QCOMPARE(stage.navigation->topViewController(), static_cast<ViewController *>(screen));
    QCOMPARE(screen->nextButton()->title(), QStringLiteral("Done"));

    // The next cycle congratulates again; "Don't Save" leaves.
    stage.playSlot();
    stage.playSlot();
    alert = AlertView::shownOver(screen);
    QVERIFY(alert);
    stage.tap(alert->button(QStringLiteral("Don't Save")));
    // Don't Save pops back to the main screen without asking again.
    QCOMPARE(stage.navigation->topViewController(), stage.mainScreen);
}

void TestPlayerScreen::backButtonLeavesAtOnceBeforeTheFirstRestEnds()
{
    PlayerStage stage(routineWithCodes({"12", "10"}));
    stage.openFirstRest();
    // The first rest is still running, so leaving asks nothing: no alert appears on the window,
    // and the main screen comes to the top.
    QVERIFY(stage.screen->player()->isResting());
    stage.pressBack();
    QVERIFY(!AlertView::shownOverView(&stage.window));
    QCOMPARE(stage.navigation->topViewController(), stage.mainScreen);
}

void TestPlayerScreen::backButtonAsksOnceTheFirstRestHasEnded()
{
    PlayerStage stage(routineWithCodes({"12", "10"}), pseudo());
    NewRoutines *screen = stage.screen;
    stage.tap(screen->nextButton());
    // START and one playSlot finish the first rest; from then on, back asks first.
    stage.playSlot();
    stage.pressBack();
    AlertView *alert = AlertView::shownOver(screen);
    QVERIFY(alert);
    QCOMPARE(stage.navigation->topViewController(), static_cast<ViewController *>(screen));
    QCOMPARE(alert->title(), QStringLiteral("[Exit Workout]"));
    QCOMPARE(alert->message(), QStringLiteral("[Do you want to save this workout?]"));
    QCOMPARE(alert->buttonTitles(), (QStringList{QStringLiteral("[Save and Exit]"),
                                                 QStringLiteral("[Exit Without Saving]"), QStringLiteral("[Cancel]")}));
    // Cancel keeps the player on top, and a second press of back asks again.
    stage.tap(alert->button(QStringLiteral("[Cancel]")));
    flushDeletions();
    QCOMPARE(stage.navigation->topViewController(), static_cast<ViewController *>(screen));

    stage.pressBack();
    alert = AlertView::shownOver(screen);
    QVERIFY(alert);
    stage.tap(alert->button(QStringLiteral("[Exit Without Saving]")));
    QCOMPARE(stage.navigation->topViewController(), stage.mainScreen);
}

void TestPlayerScreen::saveAndExitFromTheBackAlertWritesTheWorkoutSoFar()
{
    PlayerStage stage(routineWithCodes({"12", "10", "8"}, 3, 30, 120));
    NewRoutines *screen = stage.screen;
    // Twenty seconds into the first exercise, Done is pressed and its 30-second rest runs out. The
    // second exercise then ends, and back is pressed 10 seconds into its rest.
    stage.tap(screen->nextButton());
    stage.sandbox.advance(20);
    stage.playSlot();
    // Leaving during the second rest: that rest counts for nothing.
    stage.tap(screen->nextButton());
    stage.sandbox.advance(10);
    stage.pressBack();
    AlertView *alert = AlertView::shownOver(screen);
    QVERIFY(alert);
    stage.tap(alert->button(QStringLiteral("Save and Exit")));
    QCOMPARE(stage.navigation->topViewController(), stage.mainScreen);

    Routine *routine = stage.routine;
    // The saved workout is filed under a day record for the sandbox's current day.
    Date_Workouts *day = CoreDataHelper::getDateWorkoutsWith(10, 3, 2026);
    QVERIFY(day);
    const History_Routines_Var *totals = CoreDataHelper::getHistoryROutineForRoutine(routine, day);
    QVERIFY(totals);
    // No cycle was finished, and only the first rest's 30 seconds count as pause.
    QCOMPARE(totals->cyclesFinished().value_or(-1), 0);
    QCOMPARE(totals->totalPause().value_or(-1), 30);
    QList<qint64> reps;
    for (Pozitions *slot : routine->havePositions()) {
        const History_Repetitions *row =
            CoreDataHelper::getHistoryRepetitionsForExercise(slot->containsExercise(), routine, day, slot);
        // -2 marks a slot with no row and -1 a row with no reps, so either case shows up in the
        // compared list.
        reps.append(row ? row->reps().value_or(-1) : -2);
    }
    // The first slot kept its preset 12. The second, ended with its rest cut short, and the third,
    // never reached, both hold 0.
    QCOMPARE(reps, QList<qint64>({12, 0, 0}));
}

void TestPlayerScreen::workoutThatCannotBeSavedStaysAndIsStoredOnceByARetry_data()
{
    // The save-fault rows are added twice, once for leaving midway and once for the workout's end,
    // and each row gets its finished value appended.
    QTest::addColumn<bool>("finished");
    addSaveFaultColumns();
    addSaveFaultRows(QStringLiteral("Save and Exit"), [](QTestData &row) { row << false; });
    addSaveFaultRows(QStringLiteral("the workout's end"), [](QTestData &row) { row << true; });
}

// "Save and Exit" (or "Save And Exit" at the workout's end) whose n-th file operation
// fails, for every n the save has: the player stays with the workout and says so, the
// file is sound and holds nothing of it, and "Save and Exit" again stores it once.
void TestPlayerScreen::workoutThatCannotBeSavedStaysAndIsStoredOnceByARetry()
{
    QFETCH(bool, finished);
    QFETCH(int, operation);
    QFETCH(int, code);
    // Every table the save writes to, join tables included; the names with dots are quoted for
    // SQL.
    const QStringList historyTables{"Date_Workouts", "History_Routines_Var", "Total_Time_Routines",
                                    "History_Repetitions", "\"Routine.day_Of_Workout\"",
                                    "\"Exercise.dateWhenTheExerciseWasDone\""};
    // The row counts of those tables as one space-separated string, read from the store file with
    // raw SQL.
    const auto rows = [&] {
        QStringList counts;
        for (const QString &table : historyTables)
            counts += rawColumn(CoreDataHelper::newStoreURL(), QStringLiteral("SELECT count(*) FROM %1").arg(table));
        return counts.join(QLatin1Char(' '));
    };
    // The callback runs once per fault position; run.fails taps the save button while that
    // position's file operation fails.
    failAtEachPosition(operation, code, [&](SaveFaultRun &run) {
        PlayerStage stage(finished ? routineWithCodes({"12", "10"}, 1, 30, 120)
                                   : routineWithCodes({"12", "10", "8"}, 3, 30, 120));
        NewRoutines *screen = stage.screen;
        stage.tap(screen->nextButton());
        if (finished) {
            stage.playSlot();
            stage.playSlot();
        } else {
            stage.sandbox.advance(20);
            stage.playSlot();
            stage.pressBack();
        }
        AlertView *question = AlertView::shownOver(screen);
        QVERIFY(question);
        const QString save = finished ? QStringLiteral("Save And Exit") : QStringLiteral("Save and Exit");
        // If the tap did not fail at this position, or the screen did not report the failure while
        // keeping nothing, the run for this position stops here. Otherwise the player must still
        // be on top with every count at zero.
        if (!run.fails([&] { stage.tap(question->button(save)); }) || !run.saidAndKeptNothing(stage.screen))
            return;
        QCOMPARE(stage.navigation->topViewController(), static_cast<ViewController *>(screen));
        QCOMPARE(rows(), QStringLiteral("0 0 0 0 0 0"));

        // The retry goes through back and its Save and Exit, with no fault, and must store the
        // workout exactly once.
        stage.pressBack();
        stage.tap(AlertView::shownOver(screen)->button(QStringLiteral("Save and Exit")));
        QCOMPARE(stage.navigation->topViewController(), stage.mainScreen);
        // When finished: one day, totals and all-time row, two repetition rows and two exercises
        // marked done. When leaving midway: three repetition rows, holding 12, 0 and 0, but only
        // one exercise marked.
        QCOMPARE(rows(), finished ? QStringLiteral("1 1 1 2 1 2") : QStringLiteral("1 1 1 3 1 1"));
        QCOMPARE(rawColumn(CoreDataHelper::newStoreURL(), QStringLiteral("SELECT group_concat(reps) FROM History_Repetitions")),
                 QStringList{finished ? QStringLiteral("12,10") : QStringLiteral("12,0,0")});
    });
}

void TestPlayerScreen::leavingTakesThePlayersOverlaysAlong_data()
{
    QTest::addColumn<bool>("helpCard");
    QTest::addColumn<QString>("leave");
    QTest::addColumn<bool>("saves");
    QTest::addRow("back alert, save and exit") << false << QStringLiteral("Save And Exit") << true;
    QTest::addRow("back alert, don't save") << false << QStringLiteral("Don't Save") << false;
    QTest::addRow("help card, save and exit") << true << QStringLiteral("Save And Exit") << true;
    QTest::addRow("help card, don't save") << true << QStringLiteral("Don't Save") << false;
}

// Something shown during the last rest stays under the congratulations when the rest
// runs out; leaving from the congratulations must take it along.
void TestPlayerScreen::leavingTakesThePlayersOverlaysAlong()
{
    QFETCH(bool, helpCard);
    QFETCH(QString, leave);
    QFETCH(bool, saves);
    // One cycle of two slots; once the second exercise ends, the last rest is running.
    PlayerStage stage(routineWithCodes({"12", "10"}, 1, 30, 120));
    NewRoutines *screen = stage.screen;
    stage.tap(screen->nextButton());
    stage.playSlot();
    stage.finishExercise();
    QVERIFY(screen->player()->isResting());

    QPointer<Overlay> left;
    QPointer<Button> leftButton;
    // Either the help card or the exit alert is left open over the last rest, with one of its
    // buttons held by a QPointer so it can be pressed later.
    if (helpCard) {
        stage.tap(screen->helpButton());
        left = screen->popupController();
        QVERIFY(left);
        leftButton = qobject_cast<Button *>(screen->popupController()->contents().last());
    } else {
        stage.pressBack();
        AlertView *exit = AlertView::shownOver(screen);
        QVERIFY(exit);
        QCOMPARE(exit->title(), QStringLiteral("Exit Workout"));
        left = exit;
        leftButton = exit->button(QStringLiteral("Save and Exit"));
    }
    QVERIFY(leftButton);
    // The rest runs out under the open overlay, and the congratulations alert shows over it.
    stage.runOutRest();
    AlertView *congratulations = AlertView::shownOver(screen);
    QVERIFY(congratulations);
    QCOMPARE(congratulations->title(), QStringLiteral("Congratulations"));
    stage.tap(congratulations->button(leave));
    QCOMPARE(stage.navigation->topViewController(), stage.mainScreen);

    // Nothing of the player is left on the window, and a stray press of what was left
    // reaches nothing.
    QVERIFY(!left || !left->isVisible());
    QVERIFY(!AlertView::shownOverView(&stage.window));
    for (Overlay *overlay : stage.window.findChildren<Overlay *>())
        QVERIFY2(!overlay->isVisible(), overlay->metaObject()->className());
    // If the kept button still exists, clicking it must change nothing: after the flush, the
    // screen and the overlay are gone and the main screen is still on top.
    if (leftButton)
        leftButton->click();
    flushDeletions();
    QVERIFY(!stage.screen);
    QVERIFY(!left);
    QCOMPARE(stage.navigation->topViewController(), stage.mainScreen);
    // A day record exists only when the chosen button saves.
    QCOMPARE(bool(CoreDataHelper::getDateWorkoutsWith(10, 3, 2026)), saves);
}

void TestPlayerScreen::screenKeepsAwakeWhileShownAndStopsItsClocksWhenGone()
{
    PlayerStage stage(routineWithCodes({"30SEC", "12"}));
    NewRoutines *screen = stage.screen;
    // The idle timer stays disabled for as long as the player is shown.
    QVERIFY(IdleTimer::isDisabled());
    stage.tap(screen->nextButton());
    stage.tap(screen->nextButton());
    QVERIFY(screen->player()->isWorkoutClockRunning());
    QVERIFY(screen->player()->isExerciseClockRunning());
    WorkoutPlayer *player = screen->player();
    // The player may be deleted along with the popped screen, so its clocks are checked only while
    // the guard still points at it.
    QPointer<WorkoutPlayer> guard(player);
    stage.navigation->popViewController(false);
    QVERIFY(!IdleTimer::isDisabled());
    if (guard) {
        QVERIFY(!player->isWorkoutClockRunning());
        QVERIFY(!player->isExerciseClockRunning());
        QVERIFY(!player->isResting());
    }
    // The clock is advanced a minute with the screen gone, so any timer left running would fire
    // during the test.
    stage.sandbox.advance(60);
}

void TestPlayerScreen::backButtonTitlesMoveOutOfSightOnceThePlayerLoaded()
{
    // The appearance is reset first, so the offset checked afterwards comes from loading the
    // player.
    NavigationBar::setAppearance(NavigationBarAppearance());
    PlayerStage stage(routineWithCodes({"12"}));
    QCOMPARE(NavigationBar::appearance().backButtonTitleOffset, QPointF(0, -60));
    stage.navigation->popViewController(false);
    // Popping the player leaves the offset as the player set it.
    QCOMPARE(NavigationBar::appearance().backButtonTitleOffset, QPointF(0, -60));
}

void TestPlayerScreen::detailScreenShowsTitleAndDescription()
{
    // A detail screen built on its own, with no stage; calling view() loads it so its labels
    // exist.
    Sandbox sandbox;
    MJDetailViewController detail;
    detail.setTitleString(QStringLiteral("Plank"));
    detail.setDescriptionString(QStringLiteral("Hold a straight line from head to heels. Breathe."));
    detail.view();
    QCOMPARE(detail.titleLabel()->text(), QStringLiteral("Plank"));
    QCOMPARE(detail.titleLabel()->font().bold(), true);
    QCOMPARE(detail.titleLabel()->font().pixelSize(), 14);
    QCOMPARE(detail.descriptionLabel()->text(), detail.descriptionString());
    QCOMPARE(detail.descriptionLabel()->font().pixelSize(), 12);
    // Zero lines lets the description wrap onto as many lines as it needs.
    QCOMPARE(detail.descriptionLabel()->numberOfLines(), 0);
    QVERIFY(detail.descriptionLabel()->height() >= detail.descriptionLabel()->fontMetrics().height());
}

// Every stored record of type T, fetched by its entity name from the shared context.
template<class T>
QList<T *> allRecords()
{
    return CoreDataHelper::ManagedObjectContext()->fetch<T>(FetchRequest(T::entityName()));
}

void TestPlayerScreen::wholeWorkoutPlayedByTapsIsSavedIntoTheHistory()
{
    // Three slots over two cycles, with 20-second rests between exercises and 60 seconds between
    // cycles.
    PlayerStage stage(routineWithCodes({"12", "30SEC", "10"}, 2, 20, 60));
    NewRoutines *screen = stage.screen;
    QList<qint64> slotExercises;
    for (Pozitions *slot : stage.routine->havePositions())
        slotExercises.append(slot->containsExercise()->entity_id().value_or(-1));
    // The start time on the sandbox clock, used later to work out the workout's length.
    const qint64 startedAt = Clock::nowMSecs();

    stage.tap(screen->nextButton()); // START
    // First cycle: the preset 12; the timed exercise to its end (30); 12 picked by a tap.
    stage.sandbox.advance(40);
    stage.tap(screen->nextButton());
    stage.runOutRest();
    // The timed slot's clock is started after 3 seconds and held to its 30-second end.
    stage.sandbox.advance(3);
    stage.tap(screen->nextButton());
    stage.sandbox.advance(30);
    stage.runOutRest();
    stage.sandbox.advance(35);
    stage.tap(screen->nextButton());
    // During the cycle's last rest, a tap on 12 replaces the third slot's preset 10.
    PlayerStage::tapItem(screen->myCollectionView(), 12);
    stage.runOutRest();
    QCOMPARE(screen->numberOfCycles()->text(), QStringLiteral("2/2 CYCLE"));
    QVERIFY(!AlertView::shownOver(screen));
    // Second cycle: a rest skipped after 5 s; the timed exercise skipped at 25 s.
    stage.sandbox.advance(45);
    stage.tap(screen->nextButton());
    stage.sandbox.advance(5);
    stage.tap(screen->skipButtonInActions());
    stage.sandbox.advance(2);
    stage.tap(screen->nextButton());
    stage.sandbox.advance(25);
    stage.tap(screen->skipButton());
    stage.runOutRest();
    stage.sandbox.advance(30);
    stage.tap(screen->nextButton());
    stage.runOutRest();

    AlertView *alert = AlertView::shownOver(screen);
    QVERIFY(alert);
    // The workout length in whole seconds, which the total clock label must show.
    const int workoutLength = int((Clock::nowMSecs() - startedAt) / 1000);
    QCOMPARE(screen->totalTimerLabel()->text(), WorkoutPlayer::clockText(workoutLength));
    stage.tap(alert->button(QStringLiteral("Save And Exit")));
    QCOMPARE(stage.navigation->topViewController(), stage.mainScreen);
    flushDeletions();
    // Once deferred deletions have run, the screen is gone.
    QVERIFY(!stage.screen);

    // What a fresh start of the app finds in the store.
    CoreDataHelper::forgetStackForTesting();
    Routine *routine = CoreDataHelper::getRoutineWithID(PlayerStage::routineId);
    const QList<Date_Workouts *> days = allRecords<Date_Workouts>();
    QCOMPARE(days.size(), 1);
    Date_Workouts *day = days.first();
    QCOMPARE(QList<qint64>({day->day().value_or(0), day->month().value_or(0), day->year().value_or(0)}),
             QList<qint64>({10, 3, 2026}));
    // The day and the routine each point to the other.
    QCOMPARE(day->workoutsThisDay(), QList<Routine *>{routine});
    QCOMPARE(routine->day_Of_Workout(), QList<Date_Workouts *>{day});

    // Rests: 20 and 20 run out, 60 at the cycle's end; then 5 skipped, 20 and 60.
    const int totalPause = 20 + 20 + 60 + 5 + 20 + 60;
    // Calories are 0.17 per second of workout, truncated; 600 seconds, for example, would give
    // 102.
    const int calories = int(workoutLength * 0.17);
    const QList<History_Routines_Var *> dayTotals = allRecords<History_Routines_Var>();
    QCOMPARE(dayTotals.size(), 1);
    QCOMPARE(dayTotals.first()->forRoutine(), routine);
    QCOMPARE(dayTotals.first()->dateOfWorkouts(), day);
    QCOMPARE(QList<qint64>({dayTotals.first()->totalPause().value_or(-1), dayTotals.first()->workoutLength().value_or(-1),
                            dayTotals.first()->cyclesFinished().value_or(-1), dayTotals.first()->caloriesBurnt().value_or(-1)}),
             QList<qint64>({totalPause, workoutLength, 2, calories}));
    // With a single workout, the all-time totals equal that day's totals.
    const QList<Total_Time_Routines *> allTime = allRecords<Total_Time_Routines>();
    QCOMPARE(allTime.size(), 1);
    QCOMPARE(allTime.first()->forRutina(), routine);
    QCOMPARE(allTime.first()->dateLast(), day);
    QCOMPARE(QList<qint64>({allTime.first()->totalPause().value_or(-1), allTime.first()->workoutLength().value_or(-1),
                            allTime.first()->cyclesFinished().value_or(-1), allTime.first()->caloriesBurned().value_or(-1)}),
             QList<qint64>({totalPause, workoutLength, 2, calories}));

    // Every exercise of the routine was done; no other one is marked.
    QList<qint64> done;
    for (Exercise *exercise : allRecords<Exercise>()) {
        if (exercise->didThisExercise().value_or(0) == 1) {
            done.append(exercise->entity_id().value_or(-1));
            QCOMPARE(exercise->dateWhenTheExerciseWasDone(), QList<Date_Workouts *>{day});
        } else {
            QVERIFY(exercise->dateWhenTheExerciseWasDone().isEmpty());
        }
    }
    std::sort(done.begin(), done.end());
    QList<qint64> expectedDone = slotExercises;
    std::sort(expectedDone.begin(), expectedDone.end());
    QCOMPARE(done, expectedDone);

    // One repetitions row per slot: 12 + 12, 30 + 25 seconds, 12 + 10.
    const QList<Pozitions *> places = routine->havePositions();
    const QList<History_Repetitions *> rows = allRecords<History_Repetitions>();
    QCOMPARE(rows.size(), 3);
    const QList<qint64> amounts = {24, 55, 22};
    for (int i = 0; i < 3; ++i) {
        History_Repetitions *row = CoreDataHelper::getHistoryRepetitionsForExercise(
            places.at(i)->containsExercise(), routine, day, places.at(i));
        QVERIFY(row);
        QCOMPARE(row->reps().value_or(-1), amounts.at(i));
        // Only reps are filled in; time and weight stay empty.
        QVERIFY(!row->time().has_value());
        QVERIFY(!row->weight().has_value());
        QCOMPARE(row->forExercise()->entity_id().value_or(-1), slotExercises.at(i));
    }
}

void TestPlayerScreen::everyShownViewIsInSightAndItsTextFits_data()
{
    QTest::addColumn<Device::Idiom>("idiom");
    QTest::newRow("phone") << Device::Idiom::Phone;
    QTest::newRow("tablet") << Device::Idiom::Pad;
}

void TestPlayerScreen::everyShownViewIsInSightAndItsTextFits()
{
    QFETCH(Device::Idiom, idiom);
    Sandbox::Options options;
    options.idiom = idiom;
    const QString device = idiom == Device::Idiom::Pad ? QStringLiteral("tablet") : QStringLiteral("phone");
    // The longest title and the longest codes of the catalogue's kind.
    RoutineShape routine = routineWithCodes({"15", "1MIN30SEC", "12", "45SEC", "20", "MAX", "10", "8", "12"});
    routine.title = QStringLiteral("Six-Pack Burner");
    PlayerStage stage(routine, options);
    NewRoutines *screen = stage.screen;

    // At each stage the whole window goes through ScreenCheck, failing with the listed faults, and
    // a screenshot is kept for that state.
    stage.tap(screen->nextButton());
    stage.sandbox.advance(42);
    { const QStringList faults = ScreenCheck::descriptions(ScreenCheck::viewFaults(&stage.window)); QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; ")))); }
    ScreenCheck::keepScreenshot(&stage.window, device + QStringLiteral("-repetitions"));

    stage.tap(screen->nextButton());
    stage.sandbox.advance(12);
    QVERIFY(screen->player()->isResting());
    { const QStringList faults = ScreenCheck::descriptions(ScreenCheck::viewFaults(&stage.window)); QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; ")))); }
    ScreenCheck::keepScreenshot(&stage.window, device + QStringLiteral("-rest"));

    stage.runOutRest();
    stage.sandbox.advance(5);
    stage.tap(screen->nextButton());
    stage.sandbox.advance(17);
    QVERIFY(screen->timeLabel()->isVisible());
    { const QStringList faults = ScreenCheck::descriptions(ScreenCheck::viewFaults(&stage.window)); QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; ")))); }
    ScreenCheck::keepScreenshot(&stage.window, device + QStringLiteral("-timed"));

    // The help card is only photographed, not checked.
    stage.tap(screen->helpButton());
    ScreenCheck::keepScreenshot(&stage.window, device + QStringLiteral("-help"));
}

// QTEST_MAIN supplies main. The moc include is needed because the test class with Q_OBJECT is
// declared in this .cpp file.
QTEST_MAIN(TestPlayerScreen)
#include "tst_playerscreen.moc"
