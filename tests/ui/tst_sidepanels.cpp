/*
 * Checks a side-panel container holding a left menu, a right menu and a navigation-wrapped centre
 * screen inside a shown window: its open state, panel widths, centre geometry, when panel views
 * load, styling and appearance callbacks. Fixture builds this same tree for most tests. The helper
 * controllers record what they see: CenterScreen sets a fixed width and then toggles, Menu keeps
 * the width it saw at load and its appear events, and PlainContainer counts styling calls.
 * Geometry is checked through the holder widget that slides the centre.
 */
#include "NavigationController.h"
#include "Sandbox.h"
#include "SidePanelController.h"
#include "View.h"
#include "ViewController.h"
#include "Window.h"

#include <QPointer>
#include <QtTest>

namespace {
// A centre screen with the panel buttons' behaviour.
class CenterScreen : public ViewController
{
public:
    // Sets the right width to the centre's width minus 60 and then toggles, so the panel covers
    // all but a 60-point strip of the centre. On a 375-wide view that is 315. A second call closes
    // the panel.
    void openRightMenu()
    {
        sidePanelController()->setRightFixedWidth(view()->width() - 60);
        sidePanelController()->toggleRightPanel();
    }
    void openLeftMenu()
    {
        // Same rule on the left; the fixture's 320-wide window gives 320 - 60 = 260.
        sidePanelController()->setLeftFixedWidth(view()->width() - 60);
        sidePanelController()->toggleLeftPanel();
    }
};

// A side menu that reads the visible width when its view loads, as the menus do.
class Menu : public ViewController
{
public:
    explicit Menu(bool right)
        : m_right(right)
    {
    }
    // Stays -1 until viewDidLoad runs, so a test can tell both whether the view loaded and what
    // width the container reported at that moment.
    double widthAtLoad = -1;
    // Appearance callbacks in arrival order; tests compare the whole list.
    QStringList events;

protected:
    // Reading the width during loading shows whether the container set the width before it first
    // asked for the panel's view.
    void viewDidLoad() override
    {
        widthAtLoad = m_right ? sidePanelController()->rightVisibleWidth()
                              : sidePanelController()->leftVisibleWidth();
    }
    void viewWillAppear(bool) override { events << QStringLiteral("willAppear"); }
    void viewDidDisappear(bool) override { events << QStringLiteral("didDisappear"); }

private:
    // Chooses which of the container's two visible widths viewDidLoad reads.
    bool m_right;
};

class PlainContainer : public SidePanelController
{
public:
    // Counts stylePanel calls; the base styling still runs, so its corner radius and masking can
    // be checked.
    int styled = 0;

protected:
    void stylePanel(QWidget *panel) override
    {
        ++styled;
        SidePanelController::stylePanel(panel);
    }
};

// The app's root switches the styling step off.
class SquareContainer : public SidePanelController
{
protected:
    // An empty override, so panels keep no corner radius and no mask.
    void stylePanel(QWidget *) override {}
};

// Builds the container with both menus and a NavigationController-wrapped centre, makes it the
// window's root and shows the window. Members are built in declaration order, so the sandbox
// exists before the window and the controllers.
struct Fixture
{
    Sandbox sandbox;
    Window window;
    PlainContainer *container = new PlainContainer;
    Menu *left = new Menu(false);
    Menu *right = new Menu(true);
    CenterScreen *center = new CenterScreen;

    Fixture()
    {
        container->setLeftPanel(left);
        container->setRightPanel(right);
        container->setCenterPanel(new NavigationController(center));
        window.setRootViewController(container);
        window.makeKeyAndVisible();
    }

    // The centre's view sits inside a holder widget, and the holder is what slides, so its
    // geometry shows how far the centre moved.
    QWidget *centerHolder() const { return container->centerPanel()->view()->parentWidget(); }
};

void flushDeletions()
{
    // Runs pending deleteLater deletions now, so QPointer checks can see a released controller
    // without an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

class TestSidePanels : public QObject
{
    Q_OBJECT

private slots:
    void rightPanelOpensAtTheButtonsWidthAndClosesOnSecondToggle();
    void leftPanelShowsTheDefaultWidthUntilOneIsSet();
    void sidePanelViewLoadsWhenFirstShown();
    void replacedCentreIsReleasedAndTheCentreShows();
    void containerIsReachableFromAnyDepth();
    void panelsAreStyledOnceWhenFirstShown();
    void containerMayLeaveSidePanelsUnstyled();
    void sidePanelsAppearAndDisappear();
    void tapOnTheSlidCentreBringsItBack();
    void showingOneSideHidesTheOther();
};

void TestSidePanels::rightPanelOpensAtTheButtonsWidthAndClosesOnSecondToggle()
{
    Fixture f;
    // A 375-point-wide phone screen.
    f.window.setFixedSize(375, 667);
    QCOMPARE(f.center->view()->width(), 375);

    // The right width becomes 375 - 60 = 315, so the holder moves to x = -315. The right view is
    // laid out full size underneath and stays visible from x 60 onward.
    f.center->openRightMenu();
    QCOMPARE(f.container->state(), SidePanelController::State::RightVisible);
    QCOMPARE(f.container->rightVisibleWidth(), 315.0);
    QCOMPARE(f.centerHolder()->geometry(), QRect(-315, 0, 375, 667));
    QCOMPARE(f.right->widthAtLoad, 315.0);
    QCOMPARE(f.right->view()->geometry(), QRect(0, 0, 375, 667));
    QVERIFY(f.right->view()->isVisible());

    // The second call toggles instead of reopening: the holder returns to x 0 and the right view
    // is hidden.
    f.center->openRightMenu();
    QCOMPARE(f.container->state(), SidePanelController::State::CenterVisible);
    QCOMPARE(f.centerHolder()->geometry(), QRect(0, 0, 375, 667));
    QVERIFY(!f.right->view()->isVisible());
}

void TestSidePanels::leftPanelShowsTheDefaultWidthUntilOneIsSet()
{
    Fixture f;
    // With no width set the value reads 0, yet the open left panel is expected to show 256 points.
    QCOMPARE(f.container->leftFixedWidth(), 0.0);
    f.container->toggleLeftPanel();
    QCOMPARE(f.container->state(), SidePanelController::State::LeftVisible);
    QCOMPARE(f.container->leftVisibleWidth(), 256.0);
    QCOMPARE(f.centerHolder()->x(), 256);
    f.container->toggleLeftPanel();

    // Setting 320 - 60 = 260 replaces the default, and the centre slides right by the same amount.
    f.center->openLeftMenu();
    QCOMPARE(f.container->leftVisibleWidth(), 260.0);
    QCOMPARE(f.centerHolder()->x(), 260);
}

void TestSidePanels::sidePanelViewLoadsWhenFirstShown()
{
    Fixture f;
    // Neither menu view exists before its panel is shown. Opening the left loads only the left
    // view, which already sees the 200 set just before.
    QVERIFY(!f.left->isViewLoaded());
    QVERIFY(!f.right->isViewLoaded());
    f.container->setLeftFixedWidth(200);
    f.container->toggleLeftPanel();
    QVERIFY(f.left->isViewLoaded());
    QCOMPARE(f.left->widthAtLoad, 200.0);
    QVERIFY(!f.right->isViewLoaded());
}

void TestSidePanels::replacedCentreIsReleasedAndTheCentreShows()
{
    Fixture f;
    // A QPointer becomes null when its object is destroyed; this is how the test sees the old
    // navigation and screen released.
    QPointer<ViewController> oldNavigation = f.container->centerPanel();
    QPointer<CenterScreen> oldScreen = f.center;
    // Replacing the centre while the right panel is open is expected to close it, putting the
    // holder back at x 0.
    f.center->openRightMenu();

    auto *next = new CenterScreen;
    auto *navigation = new NavigationController(next);
    f.container->setCenterPanel(navigation);
    QCOMPARE(f.container->centerPanel(), navigation);
    QCOMPARE(f.container->state(), SidePanelController::State::CenterVisible);
    QCOMPARE(f.centerHolder()->x(), 0);
    QVERIFY(next->isVisible());
    QVERIFY(navigation->view()->isVisible());
    QCOMPARE(navigation->view()->geometry(), QRect(0, 0, 320, 568));
    // The old controllers are expected to go by deferred deletion, so pending deletions are
    // flushed before the checks.
    flushDeletions();
    QVERIFY(!oldNavigation);
    QVERIFY(!oldScreen);
}

void TestSidePanels::containerIsReachableFromAnyDepth()
{
    Fixture f;
    // The container is expected to be found from the centre stack's root, from a screen two pushes
    // deep and from a side menu. A controller in no container gets null.
    auto *navigation = qobject_cast<NavigationController *>(f.container->centerPanel());
    auto *pushed = new CenterScreen;
    navigation->pushViewController(pushed, false);
    auto *deeper = new CenterScreen;
    navigation->pushViewController(deeper, false);
    QCOMPARE(f.center->sidePanelController(), f.container);
    QCOMPARE(deeper->sidePanelController(), f.container);
    QCOMPARE(f.left->sidePanelController(), f.container);
    ViewController lonely;
    QVERIFY(!lonely.sidePanelController());
}

void TestSidePanels::panelsAreStyledOnceWhenFirstShown()
{
    Fixture f;
    // Each panel is styled once, on first show: three left toggles style once, and the first right
    // toggle adds the second.
    QCOMPARE(f.container->styled, 0);
    f.container->toggleLeftPanel();
    f.container->toggleLeftPanel();
    f.container->toggleLeftPanel();
    QCOMPARE(f.container->styled, 1);
    auto *view = qobject_cast<View *>(f.left->view());
    QVERIFY(view);
    QVERIFY(view->layer()->cornerRadius() > 0);
    QVERIFY(view->layer()->masksToBounds());
    f.container->toggleRightPanel();
    QCOMPARE(f.container->styled, 2);
}

void TestSidePanels::containerMayLeaveSidePanelsUnstyled()
{
    Sandbox sandbox;
    SquareContainer container;
    auto *menu = new Menu(false);
    container.setLeftPanel(menu);
    container.setCenterPanel(new NavigationController(new CenterScreen));
    // There is no window here, so the container's view is sized by hand before toggling.
    container.view()->resize(320, 568);
    container.toggleLeftPanel();
    auto *view = qobject_cast<View *>(menu->view());
    QCOMPARE(view->layer()->cornerRadius(), 0.0);
    QVERIFY(view->mask().isEmpty());
}

void TestSidePanels::sidePanelsAppearAndDisappear()
{
    Fixture f;
    // Opening reports willAppear once. The centre stays visible because it is slid aside, not
    // hidden. Closing adds didDisappear.
    f.container->toggleRightPanel();
    QCOMPARE(f.right->events, QStringList{QStringLiteral("willAppear")});
    QVERIFY(f.center->isVisible());
    f.container->toggleRightPanel();
    QCOMPARE(f.right->events, (QStringList{QStringLiteral("willAppear"), QStringLiteral("didDisappear")}));
}

void TestSidePanels::tapOnTheSlidCentreBringsItBack()
{
    Fixture f;
    // With no width set, the left panel opens 256 wide and moves the centre to x 256, so the point
    // (300, 300) lands on the strip of centre still in view.
    f.container->toggleLeftPanel();
    // Whatever lies at a point of the slid centre takes the tap.
    QWidget *hit = f.window.childAt(300, 300);
    QVERIFY(hit);
    // The click is mapped into the hit widget's own coordinates; tapping the slid centre is
    // expected to close the panel.
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&f.window, QPoint(300, 300)));
    QCOMPARE(f.container->state(), SidePanelController::State::CenterVisible);
}

void TestSidePanels::showingOneSideHidesTheOther()
{
    Fixture f;
    // Opening the right side while the left is open is expected to switch sides, hiding both the
    // left controller and its view.
    f.container->showLeftPanel(true);
    f.container->showRightPanel(true);
    QCOMPARE(f.container->state(), SidePanelController::State::RightVisible);
    QVERIFY(!f.left->view()->isVisible());
    QVERIFY(!f.left->isVisible());
    QVERIFY(f.right->isVisible());
}

QTEST_MAIN(TestSidePanels)
#include "tst_sidepanels.moc"
