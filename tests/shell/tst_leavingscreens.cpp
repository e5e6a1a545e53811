/*
 * Drives each screen that can show an overlay into showing it, leaves the screen the way the app
 * does, and checks that the overlay leaves with it. cases maps a row name to a Case that pairs a
 * show step, which returns the screen and overlay as guarded pointers, with a leave step. The data
 * slot makes one row per name, in sorted order. Each row builds a fresh App, records every overlay
 * in the window and runs leave, then requires none of them to be visible. It presses the departed
 * overlay's controls and, once deferred deletes run, requires both the screen and the overlay to
 * be gone.
 */
#include "../ui/Stage.h"
#include "ShellApp.h"

#include "AddExercisesVC.h"
#include "AlertView.h"
#include "Application.h"
#include "BodyResults.h"
#include "BodyTrackerVC.h"
#include "Button.h"
#include "Cells.h"
#include "CollectionView.h"
#include "CreateCustomRoutinesVC.h"
#include "EditProfileVC.h"
#include "Left.h"
#include "NavigationBar.h"
#include "NewRoutines.h"
#include "Overlay.h"
#include "PhotoPicker.h"
#include "PickerSheet.h"
#include "PopupCard.h"
#include "ReorderTableView.h"
#include "Right.h"
#include "TooltipSequence.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {
// What a case shows: the screen that leaves and the overlay it shows.
struct Shown
{
    // Guarded pointers become null once their object is destroyed, which the final checks rely on.
    QPointer<ViewController> screen;
    QPointer<Overlay> overlay;
};

// show opens a screen and its overlay and returns them, or an empty Shown when the screen never
// opened; leave navigates away while the overlay is still up.
struct Case
{
    std::function<Shown(App &)> show;
    std::function<void(App &)> leave;
};

Shown mainScreenAlert(App &app)
{
    CenterVC *screen = app.mainScreen();
    // Tapping the first card's edit action raises the edit-or-delete alert over the main screen.
    auto *card = static_cast<Cells *>(screen->myCollectionView()->cellForItemAtIndexPath({0, 0}));
    app.tap(card->editAction());
    return {screen, AlertView::shownOver(screen)};
}

Shown playerHelpCard(App &app)
{
    CenterVC *screen = app.mainScreen();
    // The card's frame is in content coordinates; subtracting the scroll offset gives the point to
    // click in the view.
    const QRectF frame = screen->myCollectionView()->frameForItemAtIndexPath({0, 0});
    QTest::mouseClick(screen->myCollectionView(), Qt::LeftButton, {},
                      (frame.center() - screen->myCollectionView()->contentOffset()).toPoint());
    auto *player = qobject_cast<NewRoutines *>(app.centreNavigation()->topViewController());
    if (!player)
        return {};
    // Next and then help raise the help card, which is held by the player's popup controller.
    app.tap(player->nextButton());
    app.tap(player->helpButton());
    return {player, player->popupController()};
}

Shown progressAlert(App &app, const QString &item)
{
    app.rightMenu(item);
    // The centre screen is read after the menu tap, so it is the screen the item opened.
    return {app.centreScreen(), AlertView::shownOver(app.centreScreen())};
}

Shown profileEditor(App &app, const std::function<Overlay *(EditProfileVC *)> &open)
{
    // The profile button sits in the right panel, so the panel opens first; open then raises one
    // overlay over the editor and returns it.
    app.app.root()->showRightPanel(false);
    app.tap(app.right()->editProfileButton());
    auto *editor = qobject_cast<EditProfileVC *>(app.centreScreen());
    if (!editor)
        return {};
    return {editor, open(editor)};
}

Shown editorOverlay(CreateCustomRoutinesVC *editor, const std::function<Overlay *(CreateCustomRoutinesVC *)> &open)
{
    // A null editor yields an empty Shown, which the test reports as a screen that did not open.
    if (!editor)
        return {};
    return {editor, open(editor)};
}

void dismissEditor(App &app)
{
    app.tap(app.editor()->cancelButton());
}

const QHash<QString, Case> &cases()
{
    // Built once on the first call; the keys double as row names and describe both steps.
    static const QHash<QString, Case> table{
        {"main screen's edit or delete alert, centre replaced from the left menu",
         {mainScreenAlert, [](App &app) { app.leftMenu({QStringLiteral("Favorites")}); }}},
        {"player's help card, popped by the back button",
         {playerHelpCard,
          [](App &app) { app.tap(app.centreNavigation()->navigationBar()->backButton()); }}},
        {"workouts progress alert, centre replaced from the left menu",
         {[](App &app) { return progressAlert(app, QStringLiteral("Workouts Progress")); },
          [](App &app) { app.leftMenu({QStringLiteral("All Routines")}); }}},
        {"exercises progress alert, centre replaced from the right menu",
         {[](App &app) { return progressAlert(app, QStringLiteral("Exercises Progress")); },
          [](App &app) { app.rightMenu(QStringLiteral("Overview Progress")); }}},
        {"profile editor's photo picker, centre replaced from the right menu",
         {[](App &app) {
              // open runs inside profileEditor, while app is still in scope.
              return profileEditor(app, [&app](EditProfileVC *editor) -> Overlay * {
                  app.tap(editor->selectPicture());
                  return PhotoPicker::shownOver(editor);
              });
          },
          [](App &app) { app.rightMenu(QStringLiteral("Body Tracker")); }}},
        {"profile editor's age sheet, centre replaced from the right menu",
         {[](App &app) {
              return profileEditor(app, [&app](EditProfileVC *editor) -> Overlay * {
                  app.tap(editor->ageButton());
                  return PickerSheet::shownOver(editor);
              });
          },
          [](App &app) { app.rightMenu(QStringLiteral("Weight Progress")); }}},
        {"profile editor's can't save alert, centre replaced from the left menu",
         {[](App &app) {
              return profileEditor(app, [&app](EditProfileVC *editor) -> Overlay * {
                  app.tap(editor->saveButton());
                  return AlertView::shownOver(editor);
              });
          },
          [](App &app) { app.leftMenu({QStringLiteral("All Routines")}); }}},
        {"body tracker's can't save alert, centre replaced from the right menu",
         {[](App &app) -> Shown {
              app.rightMenu(QStringLiteral("Body Tracker"));
              auto *tracker = qobject_cast<BodyTrackerVC *>(app.centreScreen());
              if (!tracker)
                  return {};
              app.tap(tracker->saveUser());
              return {tracker, AlertView::shownOver(tracker)};
          },
          [](App &app) { app.rightMenu(QStringLiteral("Overview Progress")); }}},
        {"weight screen's weight sheet, centre replaced from the left menu",
         {[](App &app) -> Shown {
              app.rightMenu(QStringLiteral("Weight Progress"));
              auto *weights = qobject_cast<BodyResults *>(app.centreScreen());
              if (!weights)
                  return {};
              app.tap(weights->weightButtonOutlet());
              return {weights, PickerSheet::shownOver(weights)};
          },
          [](App &app) { app.leftMenu({QStringLiteral("All Routines")}); }}},
        {"routine editor's code sheet, dismissed",
         {[](App &app) {
              return editorOverlay(app.editFromCard(), [](CreateCustomRoutinesVC *editor) -> Overlay * {
                  ReorderTableView *table = editor->myTableView();
                  // Centre of the first row in view coordinates; clicking it opens that row's code
                  // sheet.
                  const QPointF middle = QRectF(table->rectForRowAtIndexPath({0, 0})).center() - table->contentOffset();
                  QTest::mouseClick(table, Qt::LeftButton, {}, middle.toPoint());
                  return PickerSheet::shownOver(editor);
              });
          },
          dismissEditor}},
        {"routine editor's tooltips, dismissed",
         {[](App &app) {
              return editorOverlay(app.newRoutine(), [&app](CreateCustomRoutinesVC *editor) -> Overlay * {
                  app.tap(editor->helpButton());
                  // Tooltips are looked up over the editor's view, not over the controller.
                  return TooltipSequence::shownOver(editor->view());
              });
          },
          dismissEditor}},
        {"routine editor's not enough exercises alert, dismissed",
         {[](App &app) {
              return editorOverlay(app.newRoutine(), [&app](CreateCustomRoutinesVC *editor) -> Overlay * {
                  // A new routine has no exercises yet, so next raises the not-enough-exercises
                  // alert.
                  app.tap(editor->nextButton());
                  return AlertView::shownOver(editor);
              });
          },
          dismissEditor}},
        {"exercise chooser's first alert, popped by the back button",
         {[](App &app) -> Shown {
              CreateCustomRoutinesVC *editor = app.newRoutine();
              if (!editor)
                  return {};
              app.tap(editor->addExercises());
              // The chooser is pushed onto the presented stack, and its alert is looked up right
              // after the tap.
              auto *chooser = qobject_cast<AddExercisesVC *>(app.presented()->topViewController());
              return {chooser, AlertView::shownOver(chooser)};
          },
          [](App &app) { app.tap(app.presented()->navigationBar()->backButton()); }}},
    };
    return table;
}
} // namespace

// Every screen that shows an overlay, left the way the app leaves it while the overlay
// is up: its overlay goes with it, and nothing left of it calls into the screen.
class TestLeavingScreens : public QObject
{
    Q_OBJECT

private slots:
    void overlayGoesWithTheScreenThatLeaves_data();
    void overlayGoesWithTheScreenThatLeaves();
};

void TestLeavingScreens::overlayGoesWithTheScreenThatLeaves_data()
{
    QTest::addColumn<QString>("name");
    // Sorted so that rows run in a stable order, since QHash keys have none.
    QStringList names = cases().keys();
    names.sort();
    for (const QString &name : std::as_const(names))
        QTest::newRow(qPrintable(name)) << name;
}

void TestLeavingScreens::overlayGoesWithTheScreenThatLeaves()
{
    QFETCH(QString, name);
    // value returns a copy, which the const reference keeps alive for the whole test.
    const Case &test = cases().value(name);
    // A fresh App per row, so one case's screens never reach the next.
    App app;
    const Shown shown = test.show(app);
    QVERIFY2(shown.screen, "the screen did not open");
    QVERIFY2(shown.overlay, "the screen showed no overlay");
    QVERIFY(shown.overlay->isVisible());
    // The overlay must be owned by the screen that leaves, so that leaving is what has to remove
    // it.
    QCOMPARE(shown.overlay->owner(), shown.screen.data());

    // Snapshot of every overlay now in the window, guarded so that destroyed ones read as null.
    QList<QPointer<Overlay>> before;
    for (Overlay *overlay : app.app.window()->findChildren<Overlay *>())
        before << overlay;
    test.leave(app);
    // The screen that comes in may show its own; nothing shown before stays.
    for (const QPointer<Overlay> &overlay : std::as_const(before))
        QVERIFY2(!overlay || !overlay->isVisible(), overlay->metaObject()->className());
    // If the overlay object still exists, it goes to pressEverything before the deferred deletes
    // are flushed.
    if (shown.overlay)
        pressEverything(shown.overlay);
    // Flushing deferred deletes lets deleteLater take effect, after which both guarded pointers
    // must be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!shown.screen);
    QVERIFY(!shown.overlay);
}

// QTEST_MAIN creates the application object that the widgets need.
QTEST_MAIN(TestLeavingScreens)
#include "tst_leavingscreens.moc"
