/*
 * Qt Test cases that drive view controllers, navigation controllers, navigation bars and windows,
 * and read back the lifecycle calls they make and the geometry they produce. Probe screens append
 * "name event" entries to one shared journal, so each test can compare the exact order of load,
 * appear and disappear calls. Stage builds a shown window whose root is a navigation controller
 * over one probe, then clears the journal so a test sees only what its own steps cause.
 * flushDeletions runs pending deferred deletions, so tests can check through QPointer that
 * released screens are gone. Every test holds a Sandbox, either directly or through Stage, and
 * tests that change the global bar appearance put back the saved one.
 */
#include "Animation.h"
#include "BarButtonItem.h"
#include "Button.h"
#include "Font.h"
#include "Label.h"
#include "NavigationBar.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "Sandbox.h"
#include "View.h"
#include "ViewController.h"
#include "Window.h"

#include <QPointer>
#include <QtTest>

#include <memory>

namespace {
// A screen that writes down its lifecycle and answers the back button as told.
class Probe : public ViewController
{
public:
    // The journal pointer is stored, not owned, so the list must outlive the probe. The title is
    // set to the name, which is why the bar title and back button text in later tests equal a
    // probe's name.
    explicit Probe(QStringList *journal, const QString &name, QObject *parent = nullptr)
        : ViewController(parent)
        , m_journal(journal)
        , m_name(name)
    {
        setTitle(name);
    }

    // This is the answer given when the controller asks whether the back button may pop; set it to
    // false to keep the screen on top.
    bool allowsBack = true;
    // This counts how often the controller asked, so tests can check for exactly one question per
    // tap.
    int backQuestions = 0;

    // The call is counted before the answer, so a veto still shows up in backQuestions.
    bool navigationShouldPopOnBackButton() override
    {
        ++backQuestions;
        return allowsBack;
    }

protected:
    // Each hook appends one entry and ignores the animated flag, so the journal reads the same for
    // animated and non-animated transitions.
    void viewDidLoad() override { note(QStringLiteral("load")); }
    void viewWillAppear(bool) override { note(QStringLiteral("willAppear")); }
    void viewDidAppear(bool) override { note(QStringLiteral("didAppear")); }
    void viewWillDisappear(bool) override { note(QStringLiteral("willDisappear")); }
    void viewDidDisappear(bool) override { note(QStringLiteral("didDisappear")); }

private:
    // Entries take the form "name what". For example, a probe named "second" whose view will
    // appear writes "second willAppear".
    void note(const QString &what) { m_journal->append(m_name + QLatin1Char(' ') + what); }

    // This list is borrowed from the test or Stage that made the probe.
    QStringList *m_journal;
    QString m_name;
};

// A shown window whose root is a navigation controller over one probe screen.
struct Stage
{
    // Members are built in declaration order and destroyed in reverse. Sandbox exists before the
    // window and goes after it, and journal is destroyed after window, so any lifecycle note made
    // while the window is torn down still has a live list.
    Sandbox sandbox;
    QStringList journal;
    Window window;
    // These are raw pointers that Stage never deletes itself.
    Probe *root;
    NavigationController *navigation;

    // root is declared before navigation, so it is initialised first and can be handed to the
    // controller. Clearing the journal after the window is shown drops the setup entries "root
    // load", "root willAppear" and "root didAppear".
    explicit Stage(const QString &rootName = QStringLiteral("root"))
        : root(new Probe(&journal, rootName))
        , navigation(new NavigationController(root))
    {
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
        journal.clear();
    }

    // The push is not animated and the journal is cleared afterwards, so assertions that follow
    // see only events caused after the push.
    Probe *push(const QString &name)
    {
        auto *screen = new Probe(&journal, name);
        navigation->pushViewController(screen, false);
        journal.clear();
        return screen;
    }
};

// This dispatches every posted DeferredDelete event now, so objects released with deleteLater are
// destroyed before the next QPointer check.
void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

// QTest runs each private slot as one test, and runs each _data slot first to supply rows for the
// slot of the same name.
class TestNavigation : public QObject
{
    Q_OBJECT

private slots:
    void viewLoadsOnceOnFirstAccess();
    void windowMakesTheRootAppear();
    void workWaitsForTheWindowsFirstFrame_data();
    void workWaitsForTheWindowsFirstFrame();
    void pushAndPopRunTheLifecycleInOrder();
    void poppedScreenIsReleased();
    void backButtonAsksTheTopScreenAndStaysOnNo();
    void backButtonPopsOnYes();
    void barShowsTitleItemsAndBackButton();
    void itemsWidgetsOutliveABarTheyShowedInBefore();
    void barAppearanceReachesShowingBars();
    void barTitleShrinksWrapsThenEndsInAnEllipsis_data();
    void barTitleShrinksWrapsThenEndsInAnEllipsis();
    void screensReachTheirNavigationController();
    void rootScreenTintsItsBarWhileItLoads();
    void presentedScreenCoversAndDismissalReleasesIt();
    void dismissFromInsidePresentedNavigation();
    void slidesTakeTheirTimeWhenAnimationsRun();
};

// The first call to view() loads the view and logs one "load". The second call returns the same
// widget without loading again.
void TestNavigation::viewLoadsOnceOnFirstAccess()
{
    Sandbox sandbox;
    QStringList journal;
    Probe screen(&journal, QStringLiteral("a"));
    QVERIFY(!screen.isViewLoaded());
    QVERIFY(journal.isEmpty());
    QWidget *view = screen.view();
    QCOMPARE(screen.view(), view);
    QCOMPARE(journal, QStringList{QStringLiteral("a load")});
    // A screen's view starts at the size of the screen, as from its interface file.
    QCOMPARE(view->size(), QSize(320, 568));
}

// Setting the root loads its view at once, but the appear calls wait for makeKeyAndVisible. After
// that the root view fills the 320×568 window.
void TestNavigation::windowMakesTheRootAppear()
{
    Sandbox sandbox;
    QStringList journal;
    Window window;
    auto *root = new Probe(&journal, QStringLiteral("root"));
    window.setRootViewController(root);
    QCOMPARE(journal, QStringList{QStringLiteral("root load")});
    window.makeKeyAndVisible();
    QCOMPARE(journal, (QStringList{QStringLiteral("root load"), QStringLiteral("root willAppear"),
                                   QStringLiteral("root didAppear")}));
    QCOMPARE(root->view()->geometry(), QRect(0, 0, 320, 568));
}

// Column meanings: window is whether a Window exists when the work is queued, shown is whether it
// is shown and exposed, and waited is whether the test lets the work run before destroying the
// window.
void TestNavigation::workWaitsForTheWindowsFirstFrame_data()
{
    QTest::addColumn<bool>("window");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("waited");
    QTest::newRow("no window waits: at once") << false << false << false;
    QTest::newRow("after the window's first frame") << true << true << true;
    QTest::newRow("a window that goes right after its frame runs it") << true << true << false;
    QTest::newRow("a window that goes undrawn runs it") << true << false << false;
}

// The queued work must run exactly once in every row. Take the row with window true, shown true
// and waited false: runs stays 0 after queueing, the reset then runs it, and runs becomes 1.
void TestNavigation::workWaitsForTheWindowsFirstFrame()
{
    QFETCH(bool, window);
    QFETCH(bool, shown);
    QFETCH(bool, waited);
    Sandbox sandbox;
    int runs = 0;
    auto waiting = window ? std::make_unique<Window>() : nullptr;
    Window::afterFirstFrame([&runs] { ++runs; });
    // With no window to wait for, the work runs inside afterFirstFrame itself.
    QCOMPARE(runs, window ? 0 : 1);
    if (shown) {
        waiting->makeKeyAndVisible();
        QVERIFY(QTest::qWaitForWindowExposed(waiting.get()));
    }
    // Once the first frame has run the queue, new work runs at once, which takes runs to 2.
    if (waited) {
        QTRY_COMPARE(runs, 1);
        // Later work no longer waits.
        Window::afterFirstFrame([&runs] { ++runs; });
        QCOMPARE(runs, 2);
    }
    // Destroying a window whose work is still queued runs that work. In the waited row runs is
    // already 2 and must stay 2.
    waiting.reset();
    QCOMPARE(runs, waited ? 2 : 1);
    // Nothing is left over for a later window.
    Window later;
    later.makeKeyAndVisible();
    QVERIFY(QTest::qWaitForWindowExposed(&later));
    // Two rounds of event processing give any work still queued by mistake a chance to run before
    // the count is checked.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(runs, waited ? 2 : 1);
}

// The expected order is the new screen's load, then both will-calls (old screen first), then both
// did-calls. The animated flag changes nothing in the order or in how immediately it is logged.
void TestNavigation::pushAndPopRunTheLifecycleInOrder()
{
    Stage stage(QStringLiteral("first"));
    QStringList &journal = stage.journal;
    Window &window = stage.window;
    Probe *first = stage.root;
    NavigationController *navigation = stage.navigation;

    auto *second = new Probe(&journal, QStringLiteral("second"));
    navigation->pushViewController(second, true);
    QCOMPARE(journal, (QStringList{QStringLiteral("second load"), QStringLiteral("first willDisappear"),
                                   QStringLiteral("second willAppear"), QStringLiteral("first didDisappear"),
                                   QStringLiteral("second didAppear")}));
    QCOMPARE(navigation->topViewController(), second);
    // The screen's view fills the space below the bar.
    QCOMPARE(second->view()->geometry(), QRect(0, 0, 320, 568 - NavigationBar::Height));
    QCOMPARE(second->view()->mapTo(&window, QPoint(0, 0)), QPoint(0, NavigationBar::Height));

    journal.clear();
    // popViewController returns the screen it removed. Called with only the root left, it returns
    // null.
    QCOMPARE(navigation->popViewController(true), second);
    QCOMPARE(journal, (QStringList{QStringLiteral("second willDisappear"), QStringLiteral("first willAppear"),
                                   QStringLiteral("second didDisappear"), QStringLiteral("first didAppear")}));
    // The stack now holds only the first screen, which is the root given to Stage.
    QCOMPARE(navigation->viewControllers(), QList<ViewController *>{first});
    // The root is never popped.
    QVERIFY(!navigation->popViewController(true));
}

// The pop schedules the screen for deferred deletion rather than deleting it at once.
void TestNavigation::poppedScreenIsReleased()
{
    Sandbox sandbox;
    QStringList journal;
    NavigationController navigation(new Probe(&journal, QStringLiteral("root")));
    // The controller's view is loaded without any window, so push and pop work on a controller
    // that is not shown.
    navigation.view();
    QPointer<ViewController> pushed = new Probe(&journal, QStringLiteral("pushed"));
    navigation.pushViewController(pushed, false);
    navigation.popViewController(false);
    // Still there right after the pop, so code that popped itself can finish.
    QVERIFY(pushed);
    flushDeletions();
    QVERIFY(!pushed);
}

// When the top screen says no, it is asked exactly once, stays on top and logs no lifecycle
// entries, so no transition even begins.
void TestNavigation::backButtonAsksTheTopScreenAndStaysOnNo()
{
    Stage stage;
    Probe *player = stage.push(QStringLiteral("player"));
    player->allowsBack = false;
    NavigationController *navigation = stage.navigation;

    BackButton *back = navigation->navigationBar()->backButton();
    QVERIFY(back->isVisible());
    QTest::mouseClick(back, Qt::LeftButton);
    // One tap asked the question once and moved nothing.
    QCOMPARE(player->backQuestions, 1);
    QCOMPARE(navigation->topViewController(), player);
    QVERIFY(stage.journal.isEmpty());
}

// When the top screen says yes, one tap pops back to the root, where the back button is hidden
// again.
void TestNavigation::backButtonPopsOnYes()
{
    Stage stage;
    Probe *top = stage.push(QStringLiteral("top"));
    NavigationController *navigation = stage.navigation;

    QTest::mouseClick(navigation->navigationBar()->backButton(), Qt::LeftButton);
    QCOMPARE(top->backQuestions, 1);
    QCOMPARE(navigation->viewControllers().size(), 1);
    QVERIFY(!navigation->navigationBar()->backButton()->isVisible());
}

// The bar spans the window width at NavigationBar::Height and shows the root's title and its right
// item at the item's fixed size. The root has no back button.
void TestNavigation::barShowsTitleItemsAndBackButton()
{
    Sandbox sandbox;
    QStringList journal;
    Window window;
    auto *root = new Probe(&journal, QStringLiteral("Routines"));
    auto *button = new Button;
    button->setFixedSize(24, 24);
    int taps = 0;
    connect(button, &QAbstractButton::clicked, [&taps] { ++taps; });
    root->navigationItem()->setRightBarButtonItem(new BarButtonItem(button));
    auto *navigation = new NavigationController(root);
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();

    NavigationBar *bar = navigation->navigationBar();
    QCOMPARE(bar->geometry(), QRect(0, 0, 320, NavigationBar::Height));
    QCOMPARE(bar->titleLabel()->text(), QStringLiteral("Routines"));
    QCOMPARE(bar->rightView(), button);
    QVERIFY(button->isVisible());
    QCOMPARE(button->size(), QSize(24, 24));
    QVERIFY(!bar->backButton()->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(taps, 1);

    // After a push, the root's right item is hidden and the back button carries the previous
    // screen's title, here "Routines".
    auto *pushed = new Probe(&journal, QStringLiteral("Player"));
    navigation->pushViewController(pushed, false);
    QCOMPARE(bar->titleLabel()->text(), QStringLiteral("Player"));
    QVERIFY(!button->isVisible());
    QVERIFY(bar->backButton()->isVisible());
    QCOMPARE(bar->backButton()->text(), QStringLiteral("Routines"));

    // A title set while on top shows at once.
    pushed->setTitle(QStringLiteral("Push Ups"));
    QCOMPARE(bar->titleLabel()->text(), QStringLiteral("Push Ups"));

    // Popping shows the root's item again, using the same button widget.
    navigation->popViewController(false);
    QCOMPARE(bar->rightView(), button);
    QVERIFY(button->isVisible());

    // A replaced item's widget goes.
    QPointer<Button> old = button;
    // Clearing the item deletes its widget at once, with no deferred deletion needed, and leaves
    // the bar with no right view.
    root->navigationItem()->setRightBarButtonItem(nullptr);
    QVERIFY(!old);
    QVERIFY(!bar->rightView());
}

// The bar shows and hides the widgets owned by NavigationItem objects without taking them over.
// Switching items hides the widgets that are left behind, however many rounds it takes, and
// destroying the bar leaves them alive with no parent.
void TestNavigation::itemsWidgetsOutliveABarTheyShowedInBefore()
{
    Sandbox sandbox;
    NavigationItem first;
    auto *left = new Button;
    auto *right = new Button;
    first.setLeftBarButtonItem(new BarButtonItem(left));
    first.setRightBarButtonItem(new BarButtonItem(right));
    NavigationItem second;
    auto bar = std::make_unique<NavigationBar>();
    bar->setItems(&first, false, QString());
    bar->setItems(&second, true, QStringLiteral("First"));
    QVERIFY(left->isHidden() && right->isHidden());
    QVERIFY(!bar->leftView() && !bar->rightView());

    // Shown again, then left once more, they come back and go again, as often as that.
    for (int turn = 0; turn < 3; ++turn) {
        bar->setItems(&first, false, QString());
        QCOMPARE(bar->leftView(), left);
        QCOMPARE(bar->rightView(), right);
        QVERIFY(!left->isHidden() && !right->isHidden());
        bar->setItems(&second, true, QStringLiteral("First"));
        QVERIFY(left->isHidden() && right->isHidden());
    }

    QPointer<Button> keptLeft = left;
    QPointer<Button> keptRight = right;
    bar.reset();
    QVERIFY(keptLeft && keptRight);
    QVERIFY(!keptLeft->parentWidget() && !keptRight->parentWidget());
    // Their items still own them.
    first.setLeftBarButtonItem(nullptr);
    QVERIFY(!keptLeft);
}

// Setting the global appearance restyles a bar that already exists, covering its background, tint,
// title colour and title pixel size.
void TestNavigation::barAppearanceReachesShowingBars()
{
    Sandbox sandbox;
    const NavigationBarAppearance saved = NavigationBar::appearance();
    QStringList journal;
    NavigationController navigation(new Probe(&journal, QStringLiteral("root")));
    NavigationBar *bar = navigation.navigationBar();

    NavigationBarAppearance look;
    look.barTintColor = QColor(29, 32, 60);
    look.tintColor = Qt::white;
    look.titleColor = QColor(245, 245, 245);
    look.titleFontName = QStringLiteral("HelveticaNeue");
    look.titleFontSize = 23;
    NavigationBar::setAppearance(look);
    QCOMPARE(bar->backgroundColor(), QColor(29, 32, 60));
    QCOMPARE(bar->tintColor(), QColor(Qt::white));
    QCOMPARE(bar->titleLabel()->textColor(), QColor(245, 245, 245));
    QCOMPARE(bar->titleLabel()->font().pixelSize(), 23);

    // A bar's own tint wins over the appearance.
    bar->setTintColor(Qt::black);
    QCOMPARE(bar->tintColor(), QColor(Qt::black));

    // Back titles moved up out of sight take no room from the title.
    auto *pushed = new Probe(&journal, QStringLiteral("Beginner Routine"));
    navigation.pushViewController(pushed, false);
    const int withTitle = bar->backButton()->width();
    // Moving the back title 60 pixels up narrows the back button. The title then gets more width
    // than its text needs and stays centred within 1 pixel of 160, half of the 320-pixel width
    // views start at.
    look.backButtonTitleOffset = QPointF(0, -60);
    NavigationBar::setAppearance(look);
    QCOMPARE(NavigationBar::appearance().backButtonTitleOffset, QPointF(0, -60));
    QVERIFY(bar->backButton()->width() < withTitle);
    QVERIFY(bar->titleLabel()->width() > bar->titleLabel()->fontMetrics().horizontalAdvance(
                                             QStringLiteral("Beginner Routine")));
    QVERIFY(qAbs(bar->titleLabel()->geometry().center().x() - 160) <= 1);
    // The appearance is global, so it is put back before later tests run.
    NavigationBar::setAppearance(saved);
}

// items true puts fixed 70-pixel Cancel and Next buttons on both sides, while false leaves only
// the back button on the left. whole says whether the full title must be shown uncut.
void TestNavigation::barTitleShrinksWrapsThenEndsInAnEllipsis_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("items");
    QTest::addColumn<bool>("whole");
    QTest::newRow("short, between two items") << QStringLiteral("Routines") << true << true;
    // A little too wide: the font shrinks and the whole title reads.
    QTest::newRow("a little too wide, between two items") << QStringLiteral("My Test Routine") << true << true;
    // Too wide at the smallest size: two lines, then the second cut.
    QTest::newRow("long, between two items") << QStringLiteral("My Test Routine With A Long Name") << true << true;
    QTest::newRow("long, beside the back button") << QStringLiteral("My Test Routine With A Long Name") << false
                                                  << true;
    const QString veryLong = QStringLiteral("My Test Routine With A Very Long Name That Goes On And On Until Tomorrow");
    QTest::newRow("very long, between two items") << veryLong << true << false;
    QTest::newRow("very long, beside the back button") << veryLong << false << false;
}

void TestNavigation::barTitleShrinksWrapsThenEndsInAnEllipsis()
{
    QFETCH(QString, title);
    QFETCH(bool, items);
    QFETCH(bool, whole);
    Sandbox sandbox;
    // The saved appearance is restored at the end so the 20-pixel HelveticaNeue title does not
    // reach other tests.
    const NavigationBarAppearance saved = NavigationBar::appearance();
    NavigationBarAppearance look;
    look.titleFontName = QStringLiteral("HelveticaNeue");
    look.titleFontSize = 20;
    NavigationBar::setAppearance(look);
    QStringList journal;
    Window window;
    auto *root = new Probe(&journal, QStringLiteral("Routines"));
    auto *navigation = new NavigationController(root);
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    auto *screen = new Probe(&journal, title);
    if (items) {
        for (bool left : {true, false}) {
            auto *button = new Button(left ? QStringLiteral("Cancel") : QStringLiteral("Next"));
            button->setFixedSize(70, 30);
            if (left)
                screen->navigationItem()->setLeftBarButtonItem(new BarButtonItem(button));
            else
                screen->navigationItem()->setRightBarButtonItem(new BarButtonItem(button));
        }
    }
    navigation->pushViewController(screen, false);
    NavigationBar *bar = navigation->navigationBar();
    Label *label = bar->titleLabel();
    const QString shown = label->shownText();
    QCOMPARE(shown == title, whole);
    // Cut at the end only: the beginning reads as typed.
    if (!whole) {
        // A cut title ends in U+2026, the horizontal ellipsis, and everything before it is the
        // start of the title as typed.
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(title.startsWith(shown.chopped(1)));
        // More than four characters means some real text is kept beside the ellipsis.
        QVERIFY(shown.size() > 4);
    }
    // Each displayed line, measured in the font actually used after any shrinking, fits inside the
    // label's width.
    for (const QString &line : label->shownLines())
        QVERIFY(QFontMetrics(label->shownFont()).horizontalAdvance(line) <= label->width());
    // The title must start right of its left neighbour, which is the left item when there are
    // items and the back button otherwise. It must also end before any right item and stay inside
    // the bar.
    const QWidget *left = items ? bar->leftView() : bar->backButton();
    QVERIFY(label->geometry().left() >= left->geometry().right());
    if (items)
        QVERIFY(label->geometry().right() <= bar->rightView()->geometry().left());
    QVERIFY(bar->rect().contains(label->geometry()));
    NavigationBar::setAppearance(saved);
}

// The root and a pushed screen both find the same controller, and a pushed screen's parent is that
// controller. The controller itself, being nobody's child here, has no navigation controller.
void TestNavigation::screensReachTheirNavigationController()
{
    Sandbox sandbox;
    QStringList journal;
    auto *root = new Probe(&journal, QStringLiteral("root"));
    NavigationController navigation(root);
    navigation.view();
    auto *deeper = new Probe(&journal, QStringLiteral("deeper"));
    navigation.pushViewController(deeper, false);
    QCOMPARE(root->navigationController(), &navigation);
    QCOMPARE(deeper->navigationController(), &navigation);
    QCOMPARE(deeper->parentViewController(), &navigation);
    QVERIFY(!navigation.navigationController());
}

// The player's white edition tints its bar from its load; as the first screen of a
// navigation it loads before its bar would otherwise be made.
void TestNavigation::rootScreenTintsItsBarWhileItLoads()
{
    // Its viewDidLoad reaches through navigationController() to the bar, so the bar must already
    // exist and be linked to this screen while the root loads.
    class Tinting : public ViewController
    {
    protected:
        void viewDidLoad() override { navigationController()->navigationBar()->setTintColor(Qt::black); }
    };
    Sandbox sandbox;
    auto *root = new Tinting;
    NavigationController navigation(root);
    // Asking for the bar has left the root view loaded, the tint set during that load survives,
    // and there is exactly one bar in the controller's view.
    NavigationBar *bar = navigation.navigationBar();
    QVERIFY(root->isViewLoaded());
    QCOMPARE(bar->tintColor(), QColor(Qt::black));
    QCOMPARE(bar->parentWidget(), navigation.view());
    QCOMPARE(navigation.view()->findChildren<NavigationBar *>().size(), 1);
    // The bar lies over the screen, which starts below it.
    const QWidgetList layers = navigation.view()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // The bar is the last direct child, so it is stacked over the screen, and the screen's view
    // begins at the bar's height.
    QCOMPARE(layers.last(), bar);
    QCOMPARE(root->view()->mapTo(navigation.view(), QPoint()).y(), NavigationBar::Height);
}

// Presenting logs the editor's load, then main's willDisappear, then the editor's willAppear and
// didAppear, and only then main's didDisappear. The completion has already run when the call
// returns.
void TestNavigation::presentedScreenCoversAndDismissalReleasesIt()
{
    Stage stage(QStringLiteral("main"));
    QStringList &journal = stage.journal;
    Window &window = stage.window;
    Probe *root = stage.root;
    NavigationController *navigation = stage.navigation;

    auto *editor = new Probe(&journal, QStringLiteral("editor"));
    QPointer<NavigationController> modal = new NavigationController(editor);
    bool presented = false;
    root->presentViewController(modal, true, [&presented] { presented = true; });
    QVERIFY(presented);
    QCOMPARE(journal, (QStringList{QStringLiteral("editor load"), QStringLiteral("main willDisappear"),
                                   QStringLiteral("editor willAppear"), QStringLiteral("editor didAppear"),
                                   QStringLiteral("main didDisappear")}));
    // The presented controller's view is placed straight in the window and covers all of it.
    QCOMPARE(modal->view()->parentWidget(), &window);
    QCOMPARE(modal->view()->geometry(), window.rect());
    // The presentation is recorded on the root's navigation controller, not on the root, and that
    // controller is what the editor reports as presenting it.
    QCOMPARE(navigation->presentedViewController(), modal.data());
    QCOMPARE(editor->presentingViewController(), navigation);

    journal.clear();
    bool dismissed = false;
    // Dismissing from the presenting side runs the appear and disappear calls in push-like order
    // and calls the completion before returning.
    root->dismissViewController(true, [&dismissed] { dismissed = true; });
    QVERIFY(dismissed);
    QCOMPARE(journal, (QStringList{QStringLiteral("editor willDisappear"), QStringLiteral("main willAppear"),
                                   QStringLiteral("editor didDisappear"), QStringLiteral("main didAppear")}));
    QVERIFY(!navigation->presentedViewController());
    // The presented controller is released by deferred deletion, like a popped screen.
    flushDeletions();
    QVERIFY(!modal);
}

// A screen inside the presented navigation controller can close the whole presentation, after
// which the presenting root is visible again.
void TestNavigation::dismissFromInsidePresentedNavigation()
{
    Sandbox sandbox;
    QStringList journal;
    Window window;
    auto *root = new Probe(&journal, QStringLiteral("main"));
    window.setRootViewController(root);
    window.makeKeyAndVisible();
    auto *credits = new Probe(&journal, QStringLiteral("credits"));
    QPointer<NavigationController> modal = new NavigationController(credits);
    root->presentViewController(modal, false);
    // The screen inside the presented navigation controller closes it.
    credits->dismissViewController(true);
    QVERIFY(!root->presentedViewController());
    QVERIFY(root->isVisible());
    flushDeletions();
    QVERIFY(!modal);
}

// With scale 1 an animated push does not finish inside the call, so didAppear is missing at first
// and QTRY_VERIFY waits for it. The view then ends at its container's origin.
void TestNavigation::slidesTakeTheirTimeWhenAnimationsRun()
{
    Stage stage;
    Animation::setScale(1);
    QStringList &journal = stage.journal;
    auto *pushed = new Probe(&journal, QStringLiteral("pushed"));
    stage.navigation->pushViewController(pushed, true);
    QVERIFY(!journal.contains(QStringLiteral("pushed didAppear")));
    QTRY_VERIFY(journal.contains(QStringLiteral("pushed didAppear")));
    QCOMPARE(pushed->view()->pos(), QPoint(0, 0));
    // The scale goes back to 0 so that the animated calls in other tests finish within the call,
    // as their immediate journal checks expect.
    Animation::setScale(0);
}

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
