/*
 * Checks that dragging the side-panel container opens, closes or leaves alone its side panels.
 * Each test builds an App with a chosen edition and idiom and moves a simulated finger through
 * Touch or QTest touch events. It then reads back the SidePanelController's state, the centre
 * container's x offset and which side panel's view is visible. The helpers in the anonymous
 * namespace hold the shared steps: reading the offset, testing a panel's visibility, putting a
 * screen in the centre the way a user would, and dragging slowly enough that no flick counts. The
 * data-driven tests pair rows of edition, idiom and finger distances with the state expected after
 * release.
 */
#include "ShellApp.h"

#include "BodyResults.h"
#include "Button.h"
#include "Clock.h"
#include "EditProfileVC.h"
#include "LineGraphView.h"
#include "NavigationBar.h"
#include "NewRoutines.h"
#include "PlayedRoutine.h"
#include "PlayerRoutine.h"
#include "Touch.h"
#include "TutorialVC.h"

#include <QPointingDevice>
#include <QtTest>

namespace {
// Edition identifier that rows pass to options() when they run under this edition instead of the
// default one.
const QString darkBar = QStringLiteral("com.Ixor.Quimb1");

// The defaults give the edition the rows call whiteBar and a phone; rows override either argument
// to cover the other edition or a tablet.
Sandbox::Options options(const QString &edition = QStringLiteral("Ixor.Trelvo"),
                         Device::Idiom idiom = Device::Idiom::Phone)
{
    Sandbox::Options options;
    options.edition = edition;
    options.idiom = idiom;
    return options;
}

// Where the centre panel lies now, in the container.
int centreX(App &app)
{
    // Reads the x of the view's parent widget, the container the drag moves, not the screen inside
    // it. It is 0 when centred, leftVisibleWidth when the left panel is open and minus
    // rightVisibleWidth when the right one is, as the release test checks.
    return app.app.root()->centerPanel()->view()->parentWidget()->x();
}

// isViewLoaded comes first, so a panel that was never built counts as not showing and view() is
// only asked of a loaded one.
bool panelShows(ViewController *panel)
{
    return panel->isViewLoaded() && panel->view()->isVisible();
}

// A screen put into the centre as the user does: from the right menu or its header.
void openScreen(App &app, const QString &item)
{
    // Edit Profile is reached through the right panel's button, so that panel is opened first
    // without animation; every other item is picked from the right menu.
    if (item == QLatin1String("Edit Profile")) {
        app.app.root()->showRightPanel(false);
        app.tap(app.right()->editProfileButton());
    } else {
        app.rightMenu(item);
    }
    // Both paths must leave the centre shown with the panels closed, so every drag test starts
    // from the same resting state.
    QCOMPARE(app.app.root()->state(), SidePanelController::State::CenterVisible);
}

// A finger slowly across the middle of the window: no flick.
void slowDrag(App &app, const QPoint &from, const QPoint &to)
{
    // Eight steps timed at 100, the same slow pace as the slow legs of the release test, so the
    // release settles by distance alone.
    Touch::dragAt(app.app.window(), from, to, 8, 100);
}
} // namespace

// The enums must be registered metatypes before addColumn and QFETCH can carry them as data
// columns.
Q_DECLARE_METATYPE(SidePanelController::State)
Q_DECLARE_METATYPE(Device::Idiom)

// Dragging the centre panel sideways opens and closes the side panels, on every screen
// the centre holds but the player's.
class TestPanelGestures : public QObject
{
    Q_OBJECT

private slots:
    // Each _data slot feeds rows to the test slot of the same name, and QtTest runs that test once
    // per row.
    void dragOnTheCentreReachesTheRoutineLists_data();
    void dragOnTheCentreReachesTheRoutineLists();
    void releaseOpensPastAHandsSweepOrOnAFlick_data();
    void releaseOpensPastAHandsSweepOrOnAFlick();
    void centreFollowsTheFingerAndUncoversOnePanel();
    void tapOrDragOnTheCentreBesideAnOpenPanelClosesIt_data();
    void tapOrDragOnTheCentreBesideAnOpenPanelClosesIt();
    void dragDuringAWorkoutOpensNothing();
    void sidewaysDragOnTheWeightGraphReadsTheGraph();
    void touchscreenDragOpensTheLeftMenu();
};

// Each row gives the right-menu item to open, the edition, the idiom and the class name the centre
// must show, so the drag is tried on each screen the centre can hold. The two tablet rows repeat
// it at Pad width.
void TestPanelGestures::dragOnTheCentreReachesTheRoutineLists_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("edition");
    QTest::addColumn<Device::Idiom>("idiom");
    QTest::addColumn<QString>("screen");
    const QString whiteBar = QStringLiteral("Ixor.Trelvo");
    const Device::Idiom phone = Device::Idiom::Phone;
    QTest::newRow("calendar") << "Calendar" << whiteBar << phone << "CalendarVC";
    QTest::newRow("workouts progress") << "Workouts Progress" << whiteBar << phone << "WorkoutsProgress";
    QTest::newRow("exercises progress") << "Exercises Progress" << whiteBar << phone << "ExerciseProgress";
    QTest::newRow("overview") << "Overview Progress" << whiteBar << phone << "OverviewProgress";
    QTest::newRow("weight progress") << "Weight Progress" << whiteBar << phone << "BodyResults";
    QTest::newRow("profile editor") << "Edit Profile" << whiteBar << phone << "EditProfileVC";
    QTest::newRow("tutorial") << "Tutorial" << darkBar << phone << "TutorialVC";
    QTest::newRow("calendar on a tablet") << "Calendar" << darkBar << Device::Idiom::Pad << "CalendarVC";
    QTest::newRow("profile editor on a tablet") << "Edit Profile" << whiteBar << Device::Idiom::Pad << "EditProfileVC";
}

void TestPanelGestures::dragOnTheCentreReachesTheRoutineLists()
{
    QFETCH(QString, item);
    QFETCH(QString, edition);
    QFETCH(Device::Idiom, idiom);
    QFETCH(QString, screen);
    App app(options(edition, idiom));
    // With a workout done the progress screens show it instead of an alert.
    WorkoutResult result;
    // One finished cycle of 1500; QList<int>(5, 12) is five exercises of 12 reps each.
    result.workoutLength = 1500;
    result.cyclesFinished = 1;
    result.repsPerExercise = QList<int>(5, 12);
    // Saved through the first stored routine, so the progress screens have a workout to draw.
    QVERIFY(PlayedRoutine(CoreDataHelper::getAllRoutines().value(0)).addElementsToSaveAndExitButton(result));
    openScreen(app, item);
    // Compares the class name from the metaObject with the row's screen, so the drag below really
    // runs on the intended screen.
    QCOMPARE(QString::fromLatin1(app.centreScreen()->metaObject()->className()), screen);
    Window *window = app.app.window();
    const int width = window->width();
    // Across the screen's content, below its bar.
    const int y = NavigationBar::Height + 40;
    // Runs from a tenth to eight tenths of the width: on a 320-point phone that is 32 to 256, a
    // slow sweep of 224 points.
    slowDrag(app, QPoint(width / 10, y), QPoint(width * 8 / 10, y));
    ScreenCheck::keepScreenshot(window, QStringLiteral("dragged-open-") + QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(app.app.root()->state(), SidePanelController::State::LeftVisible);
    // Open means the container moved exactly the left panel's visible width.
    QCOMPARE(centreX(app), int(app.app.root()->leftVisibleWidth()));

    // Picking a category in the opened menu must replace the centre with that list and close the
    // panel, which shows the panel is live and not just uncovered.
    MenusFixture::tap(app.left()->treeView(), QStringLiteral("Favorites"));
    auto *list = qobject_cast<CenterVC *>(app.centreScreen());
    QVERIFY(list);
    QCOMPARE(list->category(), QStringLiteral("Favorites"));
    QCOMPARE(app.app.root()->state(), SidePanelController::State::CenterVisible);
}

void TestPanelGestures::releaseOpensPastAHandsSweepOrOnAFlick_data()
{
    // The finger goes slowly to the first point, then in three steps of the given
    // milliseconds to the second; distances from the middle of the screen, whose side
    // panels the panel buttons made 260 points wide on a phone and 708 on a tablet.
    QTest::addColumn<QString>("edition");
    // slowlyTo and thenTo are x offsets from the press point: positive moves right toward the left
    // panel, negative moves left toward the right panel.
    QTest::addColumn<Device::Idiom>("idiom");
    QTest::addColumn<int>("slowlyTo");
    QTest::addColumn<int>("thenTo");
    // Time for the last three steps: 16 makes a flick, 100 makes a slow move.
    QTest::addColumn<int>("lastMsecs");
    QTest::addColumn<SidePanelController::State>("state");
    using State = SidePanelController::State;
    const QString whiteBar = QStringLiteral("Ixor.Trelvo");
    const Device::Idiom phone = Device::Idiom::Phone;
    const Device::Idiom tablet = Device::Idiom::Pad;
    // Both legs end at 60 and the last one is slow, so only the distance counts, and 60 is too
    // short.
    QTest::newRow("short and slow springs back") << whiteBar << phone << 60 << 60 << 100 << State::CenterVisible;
    // The same 60 as the row above, but the last 50 points take 16, so the speed alone opens the
    // panel.
    QTest::newRow("short flick opens the left panel") << whiteBar << phone << 10 << 60 << 16 << State::LeftVisible;
    QTest::newRow("slow, short of a sweep, springs back") << whiteBar << phone << 110 << 110 << 100 << State::CenterVisible;
    // On a phone, 110 springs back and 140 opens, so the sweep that opens a 260-point panel lies
    // between them.
    QTest::newRow("past a sweep opens the left panel") << whiteBar << phone << 140 << 140 << 100 << State::LeftVisible;
    // The finger passes 140, then flicks back 40 points; the flick's direction wins over the
    // distance reached.
    QTest::newRow("past a sweep and flicked back closes") << whiteBar << phone << 140 << 100 << 16 << State::CenterVisible;
    QTest::newRow("short flick back from short of a sweep closes") << whiteBar << phone << 100 << 80 << 16 << State::CenterVisible;
    QTest::newRow("to the left past a sweep opens the right panel") << darkBar << phone << -140 << -140 << 100 << State::RightVisible;
    QTest::newRow("flick to the left opens the right panel") << whiteBar << phone << -10 << -60 << 16 << State::RightVisible;
    QTest::newRow("short and slow to the left springs back") << whiteBar << phone << -60 << -60 << 100 << State::CenterVisible;
    QTest::newRow("tablet: a slow sweep opens the left panel") << whiteBar << tablet << 300 << 300 << 100 << State::LeftVisible;
    QTest::newRow("tablet: a slow sweep to the left opens the right panel")
        << darkBar << tablet << -300 << -300 << 100 << State::RightVisible;
    // On a tablet the sweep is reached between 100 and 130, just as on a phone, though the panel
    // there is 708 wide.
    QTest::newRow("tablet: past a sweep opens the left panel") << whiteBar << tablet << 130 << 130 << 100 << State::LeftVisible;
    QTest::newRow("tablet: short and slow springs back") << whiteBar << tablet << 100 << 100 << 100 << State::CenterVisible;
    QTest::newRow("tablet: a sweep flicked back closes") << whiteBar << tablet << 300 << 260 << 16 << State::CenterVisible;
    QTest::newRow("tablet: short flick opens the right panel") << whiteBar << tablet << -10 << -60 << 16 << State::RightVisible;
}

void TestPanelGestures::releaseOpensPastAHandsSweepOrOnAFlick()
{
    QFETCH(QString, edition);
    QFETCH(Device::Idiom, idiom);
    QFETCH(int, slowlyTo);
    QFETCH(int, thenTo);
    QFETCH(int, lastMsecs);
    QFETCH(SidePanelController::State, state);
    App app(options(edition, idiom));
    // The panel buttons set the widths the user opens the panels at.
    for (void (CenterVC::*button)() : {&CenterVC::openLeftMenu, &CenterVC::openRightMenu}) {
        (app.mainScreen()->*button)();
        (app.mainScreen()->*button)();
    }
    QCOMPARE(app.app.root()->state(), SidePanelController::State::CenterVisible);
    Window *window = app.app.window();
    // A phone 320 wide gives 320 - 60 = 260, the width the data comment gives.
    QCOMPARE(app.app.root()->leftVisibleWidth(), window->width() - 60.0);
    // On a routine card: the drag is the container's, and the card does not open.
    const QPoint start(window->width() / 2, window->height() / 2);
    // The press returns the widget under the finger, and every later move and the release go to
    // that same widget, as a real touch stays with its first target.
    QWidget *pressed = Touch::pressAt(window, start);
    Touch::moveAt(window, pressed, start + QPoint(slowlyTo, 0), 5, 100);
    Touch::moveAt(window, pressed, start + QPoint(thenTo, 0), 3, lastMsecs);
    Touch::releaseAt(window, pressed, start + QPoint(thenTo, 0));
    ScreenCheck::keepScreenshot(window, QStringLiteral("released-") + QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(app.app.root()->state(), state);
    // LeftVisible expects +leftVisibleWidth, RightVisible expects -rightVisibleWidth, and the
    // centred state expects 0.
    const int expectedX = state == SidePanelController::State::LeftVisible    ? int(app.app.root()->leftVisibleWidth())
                          : state == SidePanelController::State::RightVisible ? -int(app.app.root()->rightVisibleWidth())
                                                                              : 0;
    QCOMPARE(centreX(app), expectedX);
    // One controller on the centre's stack shows that the press on the card opened no routine.
    QCOMPARE(app.centreNavigation()->viewControllers().size(), 1);
    // Only the panel left open still shows beneath the centre.
    QCOMPARE(panelShows(app.app.root()->leftPanel()), state == SidePanelController::State::LeftVisible);
    QCOMPARE(panelShows(app.app.root()->rightPanel()), state == SidePanelController::State::RightVisible);
}

void TestPanelGestures::centreFollowsTheFingerAndUncoversOnePanel()
{
    App app;
    Window *window = app.app.window();
    SidePanelController *root = app.app.root();
    // The press starts 100 in from the left, halfway down, so the later moves have room both ways.
    const QPoint start(100, window->height() / 2);
    QWidget *pressed = Touch::pressAt(window, start);
    // A move of 3 across and 2 down leaves the container where it was: so small a move does not
    // start a drag.
    Touch::moveAt(window, pressed, start + QPoint(3, 2), 1, 100);
    QCOMPARE(centreX(app), 0);
    Touch::moveAt(window, pressed, start + QPoint(90, 10), 5, 100);
    // At +90 the container is at 90: it follows the finger's distance from the press point,
    // including the first 3 points that did not move it.
    QCOMPARE(centreX(app), 90);
    QVERIFY(panelShows(root->leftPanel()));
    QVERIFY(!panelShows(root->rightPanel()));
    // The state stays centred while the finger is down; only the release settles it.
    QCOMPARE(root->state(), SidePanelController::State::CenterVisible);
    ScreenCheck::keepScreenshot(window, QStringLiteral("half-dragged"));

    // Crossing back past the start to -70 swaps the uncovered panel, so only one side shows at a
    // time.
    Touch::moveAt(window, pressed, start + QPoint(-70, 10), 5, 100);
    QCOMPARE(centreX(app), -70);
    QVERIFY(!panelShows(root->leftPanel()));
    QVERIFY(panelShows(root->rightPanel()));

    // No farther than the panel is wide.
    Touch::moveAt(window, pressed, start + QPoint(-400, 10), 5, 100);
    // At -400 the container stops at the right panel's width.
    QCOMPARE(centreX(app), -int(root->rightVisibleWidth()));
    // A last leg with no movement comes before the release, so the release carries no flick and is
    // settled by the position alone.
    Touch::moveAt(window, pressed, start + QPoint(-400, 10), 3, 100);
    Touch::releaseAt(window, pressed, start + QPoint(-400, 10));
    QCOMPARE(root->state(), SidePanelController::State::RightVisible);
}

void TestPanelGestures::tapOrDragOnTheCentreBesideAnOpenPanelClosesIt_data()
{
    // true opens the left panel before the touch, false opens the right one.
    QTest::addColumn<bool>("left");
    // Points along the visible part of the centre; equal for a tap.
    QTest::addColumn<int>("fromX");
    QTest::addColumn<int>("toX");
    // The phone's side panels are 256 points wide: 64 of the centre stay in sight.
    QTest::newRow("tap beside the left panel") << true << 290 << 290;
    QTest::newRow("drag back over the left panel") << true << 300 << 240;
    // The drag goes on away from the panel and still closes it: any drag on the visible centre
    // closes.
    QTest::newRow("drag on beside the left panel") << true << 270 << 315;
    // Beside the right panel only x from 0 to 64 shows the centre, so these points lie there.
    QTest::newRow("tap beside the right panel") << false << 30 << 30;
    QTest::newRow("drag back over the right panel") << false << 20 << 80;
}

void TestPanelGestures::tapOrDragOnTheCentreBesideAnOpenPanelClosesIt()
{
    QFETCH(bool, left);
    QFETCH(int, fromX);
    QFETCH(int, toX);
    App app;
    SidePanelController *root = app.app.root();
    // Opened without animation so the panel is fully open before the touch.
    left ? root->showLeftPanel(false) : root->showRightPanel(false);
    Window *window = app.app.window();
    const int y = window->height() / 2;
    // Equal points mean a tap: a mouse click on the child under that point, in that child's own
    // coordinates.
    if (fromX == toX)
        QTest::mouseClick(window->childAt(fromX, y), Qt::LeftButton, {}, window->childAt(fromX, y)->mapFrom(window, QPoint(fromX, y)));
    else
        slowDrag(app, QPoint(fromX, y), QPoint(toX, y));
    QCOMPARE(root->state(), SidePanelController::State::CenterVisible);
    QCOMPARE(centreX(app), 0);
    QVERIFY(!panelShows(left ? root->leftPanel() : root->rightPanel()));
    // One controller on the stack shows that the tap or drag closed the panel without also going
    // through to the centre's content.
    QCOMPARE(app.centreNavigation()->viewControllers().size(), 1);
}

void TestPanelGestures::dragDuringAWorkoutOpensNothing()
{
    App app;
    CollectionView *cards = app.mainScreen()->myCollectionView();
    const QRectF card = cards->frameForItemAtIndexPath({0, 0});
    // The card's frame is in content coordinates, and subtracting contentOffset gives the point in
    // the collection view, so the click opens the first card.
    QTest::mouseClick(cards, Qt::LeftButton, {}, (card.center() - cards->contentOffset()).toPoint());
    auto *player = qobject_cast<NewRoutines *>(app.centreNavigation()->topViewController());
    QVERIFY(player);
    Window *window = app.app.window();
    const int middle = window->height() / 2;
    // A slow drag right, one back to the left, and one at y 40 near the top: none may move the
    // container while the workout screen is on top.
    for (const auto &[from, to] : {std::pair{QPoint(20, middle), QPoint(300, middle)},
                                   std::pair{QPoint(300, middle), QPoint(20, middle)},
                                   std::pair{QPoint(20, 40), QPoint(300, 40)}}) {
        slowDrag(app, from, to);
        QCOMPARE(app.app.root()->state(), SidePanelController::State::CenterVisible);
        QCOMPARE(centreX(app), 0);
        QVERIFY(!panelShows(app.app.root()->leftPanel()));
        QVERIFY(!panelShows(app.app.root()->rightPanel()));
    }
    // The workout screen is still on top, so no drag popped or replaced it.
    QCOMPARE(app.centreNavigation()->topViewController(), player);
}

void TestPanelGestures::sidewaysDragOnTheWeightGraphReadsTheGraph()
{
    App app;
    // One saved weight in kilograms, dated now, so the weight screen draws a graph to drag across.
    CoreDataHelper::insertUserWithDictionary({{"userWeightChoose", "Kilograms"},
                                              {"userWeightKilograms", "70"},
                                              {"userWeightGrams", "5"},
                                              {"userWeightPounds", "155"},
                                              {"userWeightPoundsComma", "25"},
                                              {"userDateAddWeight", Clock::now()}});
    QVERIFY(CoreDataHelper::Save());
    openScreen(app, QStringLiteral("Weight Progress"));
    auto *screen = qobject_cast<BodyResults *>(app.centreScreen());
    QVERIFY(screen);
    LineGraphView *graph = screen->lineGraphView();
    Window *window = app.app.window();
    // The graph's frame mapped into window coordinates, since Touch works in the window's space.
    const QRect frame(graph->mapTo(window, QPoint(0, 0)), graph->size());
    // The graph must lie at least partly in the window, or the drag would miss it.
    QVERIFY(window->rect().contains(frame.center()));
    // A slow drag from 10 inside its left edge to 10 inside its right edge; the graph takes it, so
    // the panels stay shut.
    slowDrag(app, QPoint(frame.left() + 10, frame.center().y()), QPoint(frame.right() - 10, frame.center().y()));
    QCOMPARE(app.app.root()->state(), SidePanelController::State::CenterVisible);
    QCOMPARE(centreX(app), 0);
}

void TestPanelGestures::touchscreenDragOpensTheLeftMenu()
{
    App app;
    Window *window = app.app.window();
    // static, so every run of this test reuses the one touch device.
    static QPointingDevice *screen = QTest::createTouchDevice();
    const int y = window->height() / 2;
    // Touch point 0 goes down at x 30; the moves go to 60, 90 and on to 240, seven steps of 30,
    // and the release comes at 250.
    QTest::touchEvent(window, screen).press(0, QPoint(30, y), window);
    for (int x = 60; x <= 250; x += 30)
        QTest::touchEvent(window, screen).move(0, QPoint(x, y), window);
    QTest::touchEvent(window, screen).release(0, QPoint(250, y), window);
    QCOMPARE(app.app.root()->state(), SidePanelController::State::LeftVisible);
}

QTEST_MAIN(TestPanelGestures)
#include "tst_panelgestures.moc"
