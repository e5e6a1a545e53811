#include "../migration/LegacyStore.h"
#include "../store/StoreFixture.h"
#include "AlertView.h"
#include "AppDelegate.h"
#include "Application.h"
#include "Bundle.h"
#include "Button.h"
#include "CenterVC.h"
#include "CoreDataHelper.h"
#include "CrashReporter.h"
#include "FileLocations.h"
#include "ImageView.h"
#include "InstanceLock.h"
#include "Layer.h"
#include "Left.h"
#include "MySidePanelController.h"
#include "NavigationBar.h"
#include "NavigationController.h"
#include "PanelButtons.h"
#include "RatingPrompt.h"
#include "Right.h"
#include "Routine.h"
#include "Sandbox.h"
#include "ScreenCheck.h"
#include "SeedImport.h"
#include "UserDefaults.h"
#include "View.h"
#include "Window.h"
#include "ZPCoreDataController.h"

#include <QLockFile>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {
const QString useCountKey = QStringLiteral("RatingPromptUseCount");

QString storePath()
{
    return ZPCoreDataController::sharedInstance().sourceStoreURL();
}

CenterVC *mainScreen(Application &app)
{
    auto *navigation = qobject_cast<NavigationController *>(app.root()->centerPanel());
    return navigation ? qobject_cast<CenterVC *>(navigation->viewControllers().value(0)) : nullptr;
}

QList<qint64> routineIds(const QList<Routine *> &routines)
{
    QList<qint64> ids;
    for (const Routine *routine : routines)
        ids.append(routine->entity_id().value_or(-1));
    std::sort(ids.begin(), ids.end());
    return ids;
}

// A store of an older model holding a custom routine that is a favourite and a preset.
bool writeOlderStore()
{
    LegacyStore store(QStringLiteral("Model 5"), storePath());
    if (!store.isValid())
        return false;
    store.routine({{QStringLiteral("entity_id"), 10001},
                   {QStringLiteral("titleName"), QStringLiteral("Morning")},
                   {QStringLiteral("cycles"), 3},
                   {QStringLiteral("difficulty"), QStringLiteral("hard")},
                   {QStringLiteral("rest_Cycles"), QStringLiteral("1 Min")},
                   {QStringLiteral("rest_Exercises"), QStringLiteral("30 Sec")},
                   {QStringLiteral("favorite"), 1},
                   {QStringLiteral("myWorkout"), 1},
                   {QStringLiteral("eachRepetitionForExercise"), QVariantList{QStringLiteral("10"), QStringLiteral("30SEC")}},
                   {QStringLiteral("exerciseArray"), QVariantList{1, 2}}});
    store.routine({{QStringLiteral("entity_id"), 4}, {QStringLiteral("titleName"), QStringLiteral("Core")}});
    return store.save();
}
} // namespace

// The launch in its order, the side-panel root, the life-cycle reports and the first
// and second start of the whole app.
class TestShell : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void launchWithoutStoreRunsNoMigration();
    void launchMigratesAnOlderStoreBeforeTheListShows();
    void launchAnswersYesAfterAFailedMigration();
    void launchSetsTheEditionsBarLook_data();
    void launchSetsTheEditionsBarLook();
    void launchStartsTheServices();
    void requestsToOpenAnAddressAreAcceptedAndIgnored();
    void backgroundAndBackReportsOneReturn();
    void ratingQuestionShowsOverTheTopScreen_data();
    void ratingQuestionShowsOverTheTopScreen();
    void rootHoldsTheMainScreenAndSquarePanels();
    void firstStartImportsUnderTheCoverSecondShowsTheListAtOnce();
    void sideMenusAreBuiltWhenTheirPanelFirstOpens();
    void laterStartBringsTheRunningWindowToTheFront();
    void laterStartSaysTheAppIsOpenWhenNobodyAnswers();

private:
    std::unique_ptr<Sandbox> m_sandbox;
    NavigationBarAppearance m_look;
};

void TestShell::init()
{
    m_look = NavigationBar::appearance();
    m_sandbox = std::make_unique<Sandbox>();
    ZPCoreDataController::sharedInstance().forgetStackForTesting();
    CoreDataHelper::forgetStackForTesting();
}

void TestShell::cleanup()
{
    ZPCoreDataController::sharedInstance().forgetStackForTesting();
    CoreDataHelper::forgetStackForTesting();
    m_sandbox.reset();
    NavigationBar::setAppearance(m_look);
}

void TestShell::launchWithoutStoreRunsNoMigration()
{
    AppDelegate delegate;
    QVERIFY(delegate.didFinishLaunchingWithOptions({}));
    QVERIFY(!QFileInfo::exists(storePath()));
    QVERIFY(m_sandbox->logLines().isEmpty());
}

void TestShell::launchMigratesAnOlderStoreBeforeTheListShows()
{
    QVERIFY(writeOlderStore());
    QVERIFY(ZPCoreDataController::sharedInstance().isMigrationNeeded());
    Application app;
    QVERIFY(app.launch());
    QVERIFY(!ZPCoreDataController::sharedInstance().isMigrationNeeded());
    CenterVC *screen = mainScreen(app);
    QVERIFY(screen);
    // The migration carried the custom routine over in the defaults; the import under
    // the cover brings it back with the catalogue.
    QTRY_VERIFY(!screen->imageViewOf());
    const QList<qint64> shown = routineIds(screen->arrayOfObjectsToShowOnScreen());
    QVERIFY(shown.contains(10001));
    QCOMPARE(shown, routineIds(CoreDataHelper::getAllRoutines()));
    Routine *morning = CoreDataHelper::getRoutineWithID(10001);
    QCOMPARE(morning->titleName(), QStringLiteral("Morning"));
    QCOMPARE(morning->isFavorite(), std::optional<qint64>(1));
    QCOMPARE(morning->isMyWorkout(), std::optional<qint64>(1));
}

void TestShell::launchAnswersYesAfterAFailedMigration()
{
    {
        // A store of a model this app has never shipped: no mapping leads from it.
        TestBundle foreign;
        const ManagedObjectModel stranger = foreign.addVersion(QStringLiteral("Stranger"), testModelJson);
        Bundle::setResourceRoot({});
        OpenStore store(stranger, storePath());
        QVERIFY(store.isOpen());
        store.ctx().insertNewObject(QStringLiteral("Plan"));
        QVERIFY(store.ctx().save());
    }
    QVERIFY(ZPCoreDataController::sharedInstance().isMigrationNeeded());
    Application app;
    QVERIFY(app.launch());
    // The old file waits beside its place; the app goes on with a new store.
    QVERIFY(m_sandbox->logLines().first().startsWith(
        QLatin1String("The store could not be read (No mapping model found in bundle) and was kept at ")));
    CenterVC *screen = mainScreen(app);
    QVERIFY(screen && screen->isViewLoaded());
    QTRY_VERIFY(SeedImport::isSeeded());
}

void TestShell::launchSetsTheEditionsBarLook_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QColor>("bar");
    QTest::addColumn<QColor>("title");
    QTest::addColumn<double>("titleSize");
    QTest::addColumn<QColor>("tint");
    QTest::addColumn<QString>("imageSuffix");
    // The white bar takes dark buttons and the "_black" images: white ones would not show.
    QTest::newRow("this edition") << QStringLiteral("Ixor.Trelvo") << QColor(Qt::white) << QColor(Qt::black) << 20.0
                                  << QColor(Qt::black) << QStringLiteral("_black");
    QTest::newRow("other edition") << QStringLiteral("Ixor.LumiqBigAppFree") << QColor(29, 32, 60)
                                   << QColor(245, 245, 245) << 23.0 << QColor(Qt::white) << QString();
}

void TestShell::launchSetsTheEditionsBarLook()
{
    QFETCH(QString, edition);
    QFETCH(QColor, bar);
    QFETCH(QColor, title);
    QFETCH(double, titleSize);
    QFETCH(QColor, tint);
    QFETCH(QString, imageSuffix);
    Bundle::setBundleIdentifier(edition);
    NavigationBar::setAppearance({});
    AppDelegate delegate;
    QVERIFY(delegate.didFinishLaunchingWithOptions({}));
    const NavigationBarAppearance look = NavigationBar::appearance();
    QCOMPARE(look.barTintColor, bar);
    QCOMPARE(look.tintColor, tint);
    QCOMPARE(look.barButtonImageSuffix, imageSuffix);
    QCOMPARE(look.titleColor, title);
    QCOMPARE(look.titleFontName, QStringLiteral("HelveticaNeue"));
    QCOMPARE(look.titleFontSize, titleSize);
    QCOMPARE(look.backButtonTitleOffset, QPointF());
}

void TestShell::launchStartsTheServices()
{
    AppDelegate delegate;
    delegate.didFinishLaunchingWithOptions({});
    QVERIFY(CrashReporter::shared().isStarted());
    QCOMPARE(RatingPrompt::shared().appId(), Bundle::storeIdentifier());
    // The launch counts as a use.
    QCOMPARE(UserDefaults::standard().value(useCountKey).toInt(), 1);
}

void TestShell::requestsToOpenAnAddressAreAcceptedAndIgnored()
{
    AppDelegate delegate;
    QVERIFY(delegate.handleOpenURL(QUrl(QStringLiteral("https://example.com/a"))));
    QVERIFY(delegate.openURL(QUrl(QStringLiteral("trelvo://routine/4")), QStringLiteral("com.example.mail"), {}));
    QVERIFY(delegate.openURL(QUrl(), QString(), {}));
    QVERIFY(m_sandbox->openedUrls().isEmpty());
    QVERIFY(!QFileInfo::exists(storePath()));
}

void TestShell::backgroundAndBackReportsOneReturn()
{
    SeedImport::markSeeded();
    Application app;
    app.launch();
    UserDefaults &defaults = UserDefaults::standard();
    // The launch is counted once the first frame is drawn.
    QCOMPARE(defaults.value(useCountKey).toInt(), 0);
    QTRY_COMPARE(defaults.value(useCountKey).toInt(), 1);

    // Focus coming and going is no return to the foreground.
    app.applicationStateChanged(Qt::ApplicationActive);
    app.applicationStateChanged(Qt::ApplicationInactive);
    app.applicationStateChanged(Qt::ApplicationActive);
    QCOMPARE(defaults.value(useCountKey).toInt(), 1);

    app.applicationStateChanged(Qt::ApplicationHidden);
    app.applicationStateChanged(Qt::ApplicationSuspended);
    app.applicationStateChanged(Qt::ApplicationActive);
    QCOMPARE(defaults.value(useCountKey).toInt(), 2);

    // A minimised window is the desktop's background.
    app.window()->setWindowState(Qt::WindowMinimized);
    app.window()->setWindowState(Qt::WindowNoState);
    QCOMPARE(defaults.value(useCountKey).toInt(), 3);
    QVERIFY(!AlertView::shownOver(mainScreen(app)));
}

void TestShell::ratingQuestionShowsOverTheTopScreen_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("opensStorePage");
    QTest::newRow("rate") << QStringLiteral("Rate Trelvo") << true;
    QTest::newRow("remind") << QStringLiteral("Remind me later") << false;
    QTest::newRow("decline") << QStringLiteral("No, thanks") << false;
}

void TestShell::ratingQuestionShowsOverTheTopScreen()
{
    QFETCH(QString, answer);
    QFETCH(bool, opensStorePage);
    SeedImport::markSeeded();
    // Four earlier uses: this launch is the fifth.
    for (int i = 0; i < 4; ++i)
        RatingPrompt::shared().appLaunched(false);
    Application app;
    app.launch();
    CenterVC *screen = mainScreen(app);
    QTRY_VERIFY(AlertView::shownOver(screen));
    AlertView *alert = AlertView::shownOver(screen);
    QCOMPARE(alert->buttonTitles(),
             (QStringList{QStringLiteral("Rate Trelvo"), QStringLiteral("Remind me later"), QStringLiteral("No, thanks")}));
    QTest::mouseClick(alert->button(answer), Qt::LeftButton);
    QVERIFY(!RatingPrompt::shared().isPromptShowing());
    QCOMPARE(m_sandbox->openedUrls(),
             opensStorePage ? QList<QUrl>{QUrl(Bundle::storePageAddress())} : QList<QUrl>{});
}

void TestShell::rootHoldsTheMainScreenAndSquarePanels()
{
    SeedImport::markSeeded();
    MySidePanelController root;
    QVERIFY(root.leftPanel());
    QVERIFY(root.rightPanel());
    auto *navigation = qobject_cast<NavigationController *>(root.centerPanel());
    QVERIFY(navigation);
    auto *screen = qobject_cast<CenterVC *>(navigation->topViewController());
    QVERIFY(screen);
    QVERIFY(screen->category().isEmpty());
    // Nothing loads before the window shows the root.
    QVERIFY(!root.isViewLoaded());
    QVERIFY(!screen->isViewLoaded());
    QCOMPARE(root.leftFixedWidth(), 0.0);
    QCOMPARE(root.rightFixedWidth(), 0.0);

    root.showLeftPanel(false);
    root.showRightPanel(false);
    for (ViewController *panel : {root.leftPanel(), root.rightPanel()}) {
        auto *view = qobject_cast<View *>(panel->view());
        QVERIFY(view);
        QCOMPARE(view->layer()->cornerRadius(), 0.0);
        QVERIFY(!view->layer()->masksToBounds());
        QVERIFY(view->mask().isEmpty());
    }
    QCOMPARE(screen->title(), QStringLiteral("All Routines"));
}

void TestShell::firstStartImportsUnderTheCoverSecondShowsTheListAtOnce()
{
    qsizetype routines = 0;
    {
        Application first;
        first.launch();
        CenterVC *screen = mainScreen(first);
        QVERIFY(screen->imageViewOf());
        QVERIFY(screen->loadingAnimationView());
        QTRY_VERIFY(!screen->imageViewOf());
        routines = CoreDataHelper::getAllRoutines().size();
        QVERIFY(routines > 8);
        QCOMPARE(screen->myCollectionView()->numberOfItemsInSection(0), int(routines));
    }
    // A new run of the app on the same data.
    ZPCoreDataController::sharedInstance().forgetStackForTesting();
    CoreDataHelper::forgetStackForTesting();
    Application second;
    second.launch();
    CenterVC *screen = mainScreen(second);
    QVERIFY(!screen->imageViewOf());
    QCOMPARE(screen->myCollectionView()->numberOfItemsInSection(0), int(routines));
}

void TestShell::sideMenusAreBuiltWhenTheirPanelFirstOpens()
{
    UserDefaults::suite(SeedImport::suiteName)->setValue(SeedImport::seedFlagKey, QStringLiteral("Done"));
    Application app;
    app.launch();
    QVERIFY(mainScreen(app)->isViewLoaded());
    MySidePanelController *root = app.root();
    QVERIFY(!root->leftPanel()->isViewLoaded());
    QVERIFY(!root->rightPanel()->isViewLoaded());

    PanelButtons::openLeftPanel(mainScreen(app));
    auto *left = qobject_cast<Left *>(root->leftPanel());
    QVERIFY(left->isViewLoaded());
    QVERIFY(left->treeView());
    QVERIFY(!root->rightPanel()->isViewLoaded());
    root->showCenterPanel(false);

    PanelButtons::openRightPanel(mainScreen(app));
    QVERIFY(root->rightPanel()->isViewLoaded());
    QVERIFY(qobject_cast<Right *>(root->rightPanel())->treeView());
}

// A later start in this process, while the running app holds the folder: it asks that
// app to show its window and quits, touching nothing.
void TestShell::laterStartBringsTheRunningWindowToTheFront()
{
    Application running;
    InstanceLock lock(Application::lockFilePath());
    QVERIFY(lock.tryLock());
    connect(&lock, &InstanceLock::showRequested, &running, &Application::bringToFront);
    running.launch();
    running.window()->showMinimized();
    QVERIFY(running.window()->isMinimized());

    QCOMPARE(Application::run(), 0);
    QVERIFY(!running.window()->isMinimized());
    QVERIFY(m_sandbox->logLines().contains(
        QStringLiteral("The app already runs on %1; its window comes to the front").arg(FileLocations::dataRoot())));
}

void TestShell::laterStartSaysTheAppIsOpenWhenNobodyAnswers()
{
    // Held by a process that listens for nobody.
    QLockFile held(Application::lockFilePath());
    QVERIFY(held.tryLock(0));
    QStringList said;
    QStringList faults;
    std::function<void()> look = [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *window = qobject_cast<Window *>(widget);
            AlertView *alert = window && window->isVisible() ? AlertView::shownOverView(window) : nullptr;
            if (!alert)
                continue;
            said << alert->title() << alert->message() << alert->selectableText() << alert->buttonTitles();
            ScreenCheck::keepScreenshot(window, QStringLiteral("already-open"));
            faults = ScreenCheck::descriptions(ScreenCheck::viewFaults(window));
            QTest::mouseClick(alert->button(QStringLiteral("OK")), Qt::LeftButton);
            return;
        }
        QTimer::singleShot(10, look);
    };
    QTimer::singleShot(0, look);

    QCOMPARE(Application::run(), 0);
    QCOMPARE(said, (QStringList{QStringLiteral("The app is already open"),
                                QStringLiteral("Another window of the app uses the data in this folder. Use that "
                                               "window, or close it before you start the app again."),
                                FileLocations::dataRoot(), QStringLiteral("OK")}));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QCOMPARE(QDir(FileLocations::dataRoot()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Trelvo.lock")});
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
