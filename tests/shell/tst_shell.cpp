/*
 * Drives the app's launch and life cycle through AppDelegate and Application inside a Sandbox made
 * for each test. The tests check store migration, the edition's bar look, the started services,
 * use counting for the rating question, how the side-panel root is built, seeding on the first
 * start, and the lock on the data folder. init saves the global bar look and forgets both data
 * stacks so each test opens its store fresh; cleanup forgets them again before dropping the
 * sandbox, then restores the look. The last tests call Application::run() itself and act from
 * inside its loop through whenReady, polling until a window or alert shows and then closing or
 * answering it so run returns.
 */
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
#include "FolderState.h"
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
#include "SmallDisk.h"
#include "UserDefaults.h"
#include "View.h"
#include "Window.h"
#include "ZPCoreDataController.h"

#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstring>
#include <memory>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// Key under which the standard defaults hold the use count.
const QString useCountKey = QStringLiteral("RatingPromptUseCount");

QString storePath()
{
    // Taken from the shared controller each time, so it follows the data root of the current
    // sandbox.
    return ZPCoreDataController::sharedInstance().sourceStoreURL();
}

CenterVC *mainScreen(Application &app)
{
    // Returns nullptr when the centre is no NavigationController or the first controller on its
    // stack is no CenterVC.
    auto *navigation = qobject_cast<NavigationController *>(app.root()->centerPanel());
    return navigation ? qobject_cast<CenterVC *>(navigation->viewControllers().value(0)) : nullptr;
}

// A routine without an id counts as -1, and the sort lets lists taken in different orders compare
// equal.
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
    // A LegacyStore is written at the very path the app will open, so the launch finds it and must
    // migrate it.
    LegacyStore store(QStringLiteral("Model 5"), storePath());
    if (!store.isValid())
        return false;
    // Routine 10001 is both a favourite and the user's own, with two repetition entries and two
    // exercises, so each of those fields can be checked after migration.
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
    // Routine 4 has only an id and a title.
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
    void laterStartBringsTheRunningWindowToTheFront_data();
    void laterStartBringsTheRunningWindowToTheFront();
    void startFindsALockFile_data();
    void startFindsALockFile();
    void startWithoutALockWritesNothing();

private:
    // One sandbox per test; held by pointer so cleanup can destroy it at a chosen point.
    std::unique_ptr<Sandbox> m_sandbox;
    // The bar look from before the test, since launches set it globally.
    NavigationBarAppearance m_look;
};

void TestShell::init()
{
    // Saved before anything is launched, so cleanup restores the look the run began with.
    m_look = NavigationBar::appearance();
    m_sandbox = std::make_unique<Sandbox>();
    // Both data stacks are forgotten, so neither keeps a store opened by an earlier test.
    ZPCoreDataController::sharedInstance().forgetStackForTesting();
    CoreDataHelper::forgetStackForTesting();
}

void TestShell::cleanup()
{
    ZPCoreDataController::sharedInstance().forgetStackForTesting();
    CoreDataHelper::forgetStackForTesting();
    // The stacks are forgotten first, so none still refers to the sandbox when it goes.
    m_sandbox.reset();
    NavigationBar::setAppearance(m_look);
}

void TestShell::launchWithoutStoreRunsNoMigration()
{
    AppDelegate delegate;
    // With no store on disk, launching must create none and log nothing.
    QVERIFY(delegate.didFinishLaunchingWithOptions({}));
    QVERIFY(!QFileInfo::exists(storePath()));
    QVERIFY(m_sandbox->logLines().isEmpty());
}

void TestShell::launchMigratesAnOlderStoreBeforeTheListShows()
{
    QVERIFY(writeOlderStore());
    // The older model makes the controller report that a migration is needed before launch.
    QVERIFY(ZPCoreDataController::sharedInstance().isMigrationNeeded());
    Application app;
    QVERIFY(app.launch());
    // After launch no migration is pending any more.
    QVERIFY(!ZPCoreDataController::sharedInstance().isMigrationNeeded());
    CenterVC *screen = mainScreen(app);
    QVERIFY(screen);
    // The migration carried the custom routine over in the defaults; the import under
    // the cover brings it back with the catalogue.
    QTRY_VERIFY(!screen->imageViewOf());
    const QList<qint64> shown = routineIds(screen->arrayOfObjectsToShowOnScreen());
    QVERIFY(shown.contains(10001));
    // The screen lists exactly the stored routines, the migrated one among them.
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
        // A model this app never ships, so no mapping leads from it to the current one.
        const ManagedObjectModel stranger = foreign.addVersion(QStringLiteral("Stranger"), testModelJson);
        Bundle::setResourceRoot({});
        // The store is opened with the stranger model at the app's store path.
        OpenStore store(stranger, storePath());
        QVERIFY(store.isOpen());
        // One saved object, so the file holds data of the stranger model.
        store.ctx().insertNewObject(QStringLiteral("Plan"));
        QVERIFY(store.ctx().save());
    }
    // The block has ended and the store is closed, so only the file remains and the app sees it
    // needs migrating.
    QVERIFY(ZPCoreDataController::sharedInstance().isMigrationNeeded());
    Application app;
    QVERIFY(app.launch());
    // The old file waits beside its place; the app goes on with a new store.
    QVERIFY(m_sandbox->logLines().first().startsWith(
        QLatin1String("The store could not be read (No mapping model found in bundle) and was kept at ")));
    CenterVC *screen = mainScreen(app);
    QVERIFY(screen && screen->isViewLoaded());
    // The new store still gets the seed import.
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
    // The edition is set before launch because the launch picks the look from it.
    Bundle::setBundleIdentifier(edition);
    // The look is cleared, so every value compared below was set by this launch.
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
    // An empty offset: the back button's title stays in its place for both editions.
    QCOMPARE(look.backButtonTitleOffset, QPointF());
}

void TestShell::launchStartsTheServices()
{
    AppDelegate delegate;
    // The result is not checked here; only the services it starts are.
    delegate.didFinishLaunchingWithOptions({});
    QVERIFY(CrashReporter::shared().isStarted());
    // The rating prompt is set up with the store identifier of the running edition.
    QCOMPARE(RatingPrompt::shared().appId(), Bundle::storeIdentifier());
    // The launch counts as a use.
    QCOMPARE(UserDefaults::standard().value(useCountKey).toInt(), 1);
}

void TestShell::requestsToOpenAnAddressAreAcceptedAndIgnored()
{
    AppDelegate delegate;
    // Every form is accepted, including an empty address and a source app, yet nothing is opened
    // and no store is created.
    QVERIFY(delegate.handleOpenURL(QUrl(QStringLiteral("https://example.com/a"))));
    QVERIFY(delegate.openURL(QUrl(QStringLiteral("trelvo://routine/4")), QStringLiteral("com.example.mail"), {}));
    QVERIFY(delegate.openURL(QUrl(), QString(), {}));
    QVERIFY(m_sandbox->openedUrls().isEmpty());
    QVERIFY(!QFileInfo::exists(storePath()));
}

void TestShell::backgroundAndBackReportsOneReturn()
{
    // Marked seeded so no import runs and the first frame comes at once.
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

    // Through Hidden or Suspended and back to Active is a return, so the count goes from 1 to 2.
    app.applicationStateChanged(Qt::ApplicationHidden);
    app.applicationStateChanged(Qt::ApplicationSuspended);
    app.applicationStateChanged(Qt::ApplicationActive);
    QCOMPARE(defaults.value(useCountKey).toInt(), 2);

    // A minimised window is the desktop's background.
    app.window()->setWindowState(Qt::WindowMinimized);
    app.window()->setWindowState(Qt::WindowNoState);
    QCOMPARE(defaults.value(useCountKey).toInt(), 3);
    // At three uses no rating question has shown.
    QVERIFY(!AlertView::shownOver(mainScreen(app)));
}

void TestShell::ratingQuestionShowsOverTheTopScreen_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("opensStorePage");
    // Each answer shows as a button with this title; only the first leads to the store page.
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
    // QTRY waits because the question only shows once the launch has finished.
    QTRY_VERIFY(AlertView::shownOver(screen));
    AlertView *alert = AlertView::shownOver(screen);
    QCOMPARE(alert->buttonTitles(),
             (QStringList{QStringLiteral("Rate Trelvo"), QStringLiteral("Remind me later"), QStringLiteral("No, thanks")}));
    QTest::mouseClick(alert->button(answer), Qt::LeftButton);
    // Any of the three answers closes the question.
    QVERIFY(!RatingPrompt::shared().isPromptShowing());
    // Rating opens the edition's store page once, and the other answers open nothing.
    QCOMPARE(m_sandbox->openedUrls(),
             opensStorePage ? QList<QUrl>{QUrl(Bundle::storePageAddress())} : QList<QUrl>{});
}

void TestShell::rootHoldsTheMainScreenAndSquarePanels()
{
    SeedImport::markSeeded();
    // Built directly, without Application or a window, to check what the constructor alone sets
    // up.
    MySidePanelController root;
    QVERIFY(root.leftPanel());
    QVERIFY(root.rightPanel());
    auto *navigation = qobject_cast<NavigationController *>(root.centerPanel());
    QVERIFY(navigation);
    auto *screen = qobject_cast<CenterVC *>(navigation->topViewController());
    QVERIFY(screen);
    // An empty category is the unfiltered list, titled "All Routines" below.
    QVERIFY(screen->category().isEmpty());
    // Nothing loads before the window shows the root.
    QVERIFY(!root.isViewLoaded());
    QVERIFY(!screen->isViewLoaded());
    // Neither panel has a fixed width.
    QCOMPARE(root.leftFixedWidth(), 0.0);
    QCOMPARE(root.rightFixedWidth(), 0.0);

    // Opening each panel without animation loads its view so the layer can be read.
    root.showLeftPanel(false);
    root.showRightPanel(false);
    for (ViewController *panel : {root.leftPanel(), root.rightPanel()}) {
        auto *view = qobject_cast<View *>(panel->view());
        QVERIFY(view);
        // Square corners with no clipping and no mask on either panel.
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
        // On a first start the list is covered by an image and a loading animation while the
        // catalogue imports.
        QVERIFY(screen->imageViewOf());
        QVERIFY(screen->loadingAnimationView());
        QTRY_VERIFY(!screen->imageViewOf());
        routines = CoreDataHelper::getAllRoutines().size();
        // The import brings more than 8 routines, and the list shows every one.
        QVERIFY(routines > 8);
        QCOMPARE(screen->myCollectionView()->numberOfItemsInSection(0), int(routines));
    }
    // A new run of the app on the same data.
    ZPCoreDataController::sharedInstance().forgetStackForTesting();
    CoreDataHelper::forgetStackForTesting();
    Application second;
    second.launch();
    CenterVC *screen = mainScreen(second);
    // Already seeded, so the second start shows the list at once, with no cover.
    QVERIFY(!screen->imageViewOf());
    QCOMPARE(screen->myCollectionView()->numberOfItemsInSection(0), int(routines));
}

void TestShell::sideMenusAreBuiltWhenTheirPanelFirstOpens()
{
    // Sets the seed flag directly in the import's own suite, so no import runs.
    UserDefaults::suite(SeedImport::suiteName)->setValue(SeedImport::seedFlagKey, QStringLiteral("Done"));
    Application app;
    app.launch();
    QVERIFY(mainScreen(app)->isViewLoaded());
    MySidePanelController *root = app.root();
    // After launch neither side menu has been built.
    QVERIFY(!root->leftPanel()->isViewLoaded());
    QVERIFY(!root->rightPanel()->isViewLoaded());

    // Opening the left panel through the centre's button builds the left menu only.
    PanelButtons::openLeftPanel(mainScreen(app));
    auto *left = qobject_cast<Left *>(root->leftPanel());
    QVERIFY(left->isViewLoaded());
    QVERIFY(left->treeView());
    QVERIFY(!root->rightPanel()->isViewLoaded());
    // The centre is shown again before the right panel opens.
    root->showCenterPanel(false);

    PanelButtons::openRightPanel(mainScreen(app));
    QVERIFY(root->rightPanel()->isViewLoaded());
    QVERIFY(qobject_cast<Right *>(root->rightPanel())->treeView());
}

namespace {
// The running app's window, once the launch has shown it.
Window *appWindow()
{
    // Alert windows are skipped: only a visible Window whose root is the side-panel controller
    // counts.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<Window *>(widget);
        if (window && window->isVisible() && qobject_cast<MySidePanelController *>(window->rootViewController()))
            return window;
    }
    return nullptr;
}

AlertView *shownAlert()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<Window *>(widget);
        // Looks for an alert over any visible Window, whatever its root.
        if (AlertView *alert = window && window->isVisible() ? AlertView::shownOverView(window) : nullptr)
            return alert;
    }
    return nullptr;
}

// Calls look() on the running loop until it answers true.
void whenReady(const std::function<bool()> &look)
{
    // Each call schedules one check 10 ms later, and a false answer schedules another, so it polls
    // until true. It needs a running loop, so it is called just before Application::run().
    QTimer::singleShot(10, [look] {
        if (!look())
            whenReady(look);
    });
}

QString lockFileText()
{
    QFile file(Application::lockFilePath());
    // An empty string stands for a missing or unreadable lock file.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// As a user without root's power over other users' files, so that a file's modes hold
// for this thread (and the threads it starts) even when the tests run as root.
class WithoutPowerOverFiles
{
public:
    WithoutPowerOverFiles()
    {
        // Reads the thread's capabilities into m_before; without them nothing is changed and the
        // destructor restores nothing.
        m_held = ::syscall(SYS_capget, &m_header, m_before) == 0;
        if (!m_held)
            return;
        __user_cap_data_struct less[2];
        std::memcpy(less, m_before, sizeof less);
        // CAP_DAC_OVERRIDE is 1 and CAP_DAC_READ_SEARCH is 2, so both are in word 0 and the masks
        // clear bits 2 and 4 of the effective set only.
        for (const int power : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            less[power / 32].effective &= ~(1u << (power % 32));
        ::syscall(SYS_capset, &m_header, less);
    }
    ~WithoutPowerOverFiles()
    {
        // Puts back the set read at construction.
        if (m_held)
            ::syscall(SYS_capset, &m_header, m_before);
    }

private:
    // Version 3 uses two data words; pid 0 means the calling thread.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_before[2]{};
    bool m_held = false;
};
} // namespace

void TestShell::laterStartBringsTheRunningWindowToTheFront_data()
{
    QTest::addColumn<bool>("throughALink");
    // When above 0, TMPDIR is set to a path exactly this long.
    QTest::addColumn<int>("tmpLength");
    QTest::addColumn<bool>("otherSession");
    QTest::newRow("the folder's own path") << false << 0 << false;
    QTest::newRow("a link to the folder") << true << 0 << false;
    // Longer than a socket's address can be.
    QTest::newRow("a long TMPDIR") << false << 130 << false;
    // A runtime folder of its own.
    QTest::newRow("another session") << false << 0 << true;
}

// The running app is this process's Application::run(); the later start is the real app
// on the same folder. It asks the running one to show its window, which comes back from
// the task bar, and leaves by itself.
void TestShell::laterStartBringsTheRunningWindowToTheFront()
{
    QFETCH(bool, throughALink);
    QFETCH(int, tmpLength);
    QFETCH(bool, otherSession);
    SeedImport::markSeeded();
    CoreDataHelper::forgetStackForTesting();
    // Holds the link, the long TMPDIR and the runtime folder, and removes them at the end.
    QTemporaryDir elsewhere;
    QString home = FileLocations::dataRoot();
    if (throughALink) {
        home = elsewhere.path() + QStringLiteral("/home");
        // The later start reaches the same data through a link, so it must still find the running
        // app.
        QVERIFY(QFile::link(FileLocations::dataRoot(), home));
    }
    const QByteArray tmpBefore = qgetenv("TMPDIR");
    // TMPDIR is put back on any exit from the test, a failed check included.
    const auto restoreTmp = qScopeGuard([&] { qputenv("TMPDIR", tmpBefore); });
    if (tmpLength > 0) {
        QString tmp = elsewhere.path() + QStringLiteral("/tmp-");
        // Pads with 't' up to tmpLength: a prefix of 25 characters gets 105 more to reach 130.
        tmp += QString(tmpLength - tmp.size(), QLatin1Char('t'));
        QVERIFY(QDir().mkpath(tmp));
        qputenv("TMPDIR", QFile::encodeName(tmp));
    }

    QProcess later;
    QByteArray log;
    // Starts as true, so a later start that never finishes leaves the check below failing.
    bool minimisedAfter = true;
    whenReady([&] {
        Window *window = appWindow();
        if (!window)
            return false;
        // The window is minimised first, so bringing it to the front can be seen.
        window->showMinimized();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TRELVO_HOME"), home);
        // Turns on the info messages whose text the checks below look for in stderr.
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("trelvo.app.info=true"));
        if (otherSession) {
            const QString runtime = elsewhere.path() + QStringLiteral("/runtime");
            QDir().mkpath(runtime);
            // Owner-only modes, as the XDG rule for a runtime folder demands.
            QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        }
        later.setProcessEnvironment(environment);
        // When the later start leaves, its log and the window's state are kept and the loop is
        // ended, so Application::run() returns.
        connect(&later, &QProcess::finished, window, [&, window] {
            minimisedAfter = window->isMinimized();
            log = later.readAllStandardError();
            QCoreApplication::quit();
        });
        later.start(QStringLiteral(TRELVO_EXECUTABLE), {});
        // A later start that does not leave by itself fails the test rather than hangs it.
        QTimer::singleShot(60000, &later, [&later] { later.kill(); });
        return true;
    });
    // Blocks until the quit above.
    QCOMPARE(Application::run(), 0);
    QVERIFY2(later.exitStatus() == QProcess::NormalExit && later.exitCode() == 0, log.constData());
    // The later start must report the window coming forward and no missed answer.
    QVERIFY2(log.contains("its window comes to the front") && !log.contains("did not answer"), log.constData());
    QVERIFY(!minimisedAfter);
    QVERIFY(m_sandbox->logLines().contains(QStringLiteral("A later start asked for the window; it comes to the front")));
}

void TestShell::startFindsALockFile_data()
{
    QTest::addColumn<QString>("lock");
    QTest::addColumn<QString>("said"); // the alert's message, or empty when the lock is taken over
    QTest::addColumn<QString>("answer");
    // The tail every alert message ends with.
    const QString mayDamage =
        QStringLiteral(" Open the data anyway only when no copy of the app runs there: two at once can damage it.");
    const QString otherHost =
        QStringLiteral("Process 4242 on the computer \"elsewhere.example\" holds this data, as its lock file below says.")
        + mayDamage;
    QTest::newRow("another host, opened anyway") << "another host" << otherHost << "Open Anyway";
    QTest::newRow("another host, left") << "another host" << otherHost << "Quit";
    // The PID is alive but belongs to another program, so the lock is taken over silently.
    QTest::newRow("a live PID of another program") << "unrelated" << QString() << QString();
    // The same PID and program, but started after the lock's time, so the lock is stale and taken
    // over.
    QTest::newRow("a PID started after the lock") << "started after" << QString() << QString();
    QTest::newRow("garbage") << "garbage" << QString() << QString();
    // For empty, and for unreadable, bytes stays empty, so an empty file is written.
    QTest::newRow("empty") << "empty" << QString() << QString();
    QTest::newRow("unreadable")
        << "unreadable"
        << QStringLiteral("Another copy of the app may hold this data: its lock file below does not say which.") + mayDamage
        << "Open Anyway";
    // The lock is held by this very process through InstanceLock, and no running app answers the
    // request.
    QTest::newRow("held by an app that does not answer")
        << "held"
        << QStringLiteral("Process %1 on the computer \"%2\" holds this data, as its lock file below says. It does not "
                          "answer.")
                   .arg(QCoreApplication::applicationPid())
                   .arg(QSysInfo::machineHostName())
            + mayDamage
        << "Quit";
}

// A lock file that proves no live holder never keeps the user out: it is taken over, or
// an alert names the holder and the lock file, and the user opens the data anyway or
// leaves it untouched.
void TestShell::startFindsALockFile()
{
    QFETCH(QString, lock);
    QFETCH(QString, said);
    QFETCH(QString, answer);
    SeedImport::markSeeded();
    CoreDataHelper::forgetStackForTesting();
    const QString path = Application::lockFilePath();
    const QString host = QSysInfo::machineHostName();
    // The time in milliseconds, written as the last field of each lock.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QProcess unrelated;
    InstanceLock held(path);
    QByteArray bytes;
    if (lock == QLatin1String("another host")) {
        // Lines of PID, program name, host and time; here a host that is not this one.
        bytes = QStringLiteral("4242\ntrelvo\nelsewhere.example\n%1\n").arg(now).toUtf8();
    } else if (lock == QLatin1String("unrelated")) {
        unrelated.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(unrelated.waitForStarted());
        bytes = QStringLiteral("%1\ntrelvo\n%2\n%3\n").arg(unrelated.processId()).arg(host).arg(now).toUtf8();
    } else if (lock == QLatin1String("started after")) {
        // This very process, of this very program, named a day before it started.
        bytes = QStringLiteral("%1\n%2\n%3\n%4\n")
                    .arg(QCoreApplication::applicationPid())
                    .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName(), host)
                    .arg(now - 86400000)
                    .toUtf8();
    } else if (lock == QLatin1String("garbage")) {
        // The length is passed so all 15 bytes are written as they stand.
        bytes = QByteArray("\x7f\x01not a lock\xff\n\n", 15);
    } else if (lock == QLatin1String("held")) {
        // Only this row takes the lock; for the others held just exists.
        QCOMPARE(held.take(), InstanceLock::State::Taken);
    }
    if (lock != QLatin1String("held")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Writes the lock; for an empty byte array write returns 0, which matches.
        QCOMPARE(file.write(bytes), bytes.size());
    }
    std::unique_ptr<WithoutPowerOverFiles> user;
    if (lock == QLatin1String("unreadable")) {
        // No modes at all, and dropping the capabilities below keeps even root from reading the
        // file.
        QVERIFY(QFile::setPermissions(path, {}));
        user = std::make_unique<WithoutPowerOverFiles>();
    }
    // The data folder before launch, compared after Quit to show nothing was touched.
    const QStringList before = folderState(FileLocations::dataRoot());

    QStringList shown;
    QStringList faults;
    QString lockWhileRunning;
    whenReady([&] {
        // Once the app's window shows, the lock file is read while the app runs, then the window
        // is closed to end the run.
        if (Window *window = appWindow()) {
            lockWhileRunning = lockFileText();
            window->close();
            return true;
        }
        AlertView *alert = shownAlert();
        // An alert is handled only once; later polls wait for the window or simply go on.
        if (!alert || !shown.isEmpty())
            return false;
        shown << alert->title() << alert->message() << alert->selectableText() << alert->buttonTitles();
        faults = ScreenCheck::descriptions(ScreenCheck::viewFaults(alert->window()));
        ScreenCheck::keepScreenshot(alert->window(), QStringLiteral("data-in-use"));
        QTest::mouseClick(alert->button(answer), Qt::LeftButton);
        // Quit ends the run without a window, so polling stops; Open Anyway leads to a window that
        // a later poll closes.
        return answer == QLatin1String("Quit");
    });
    QCOMPARE(Application::run(), 0);
    // The capabilities come back before the checks and cleanup.
    user.reset();
    unrelated.kill();
    unrelated.waitForFinished();

    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    if (said.isEmpty()) {
        // No alert: the lock was taken over silently.
        QCOMPARE(shown, QStringList());
    } else {
        // The selectable text is the lock file's path.
        QCOMPARE(shown, (QStringList{QStringLiteral("The data is in use"), said, path, QStringLiteral("Open Anyway"),
                                     QStringLiteral("Quit")}));
    }
    if (answer == QLatin1String("Quit")) {
        // After Quit no lock was written, and the data folder is as it was.
        QCOMPARE(lockWhileRunning, QString());
        QCOMPARE(folderState(FileLocations::dataRoot()), before);
    } else {
        // It ran on the data, holding the folder itself; the lock went with it.
        QVERIFY2(lockWhileRunning.startsWith(QStringLiteral("%1\n").arg(QCoreApplication::applicationPid())),
                 qPrintable(lockWhileRunning));
        // The third line of the app's own lock is this machine's name.
        QCOMPARE(lockWhileRunning.split(QLatin1Char('\n')).value(2), host);
        // The app removed its lock as it quit.
        QVERIFY(!QFileInfo::exists(path));
    }
}

// No lock can be taken on a full disk: the app says so over the list it can read, and
// writes nothing to the store or the defaults, not even once the disk has room again.
void TestShell::startWithoutALockWritesNothing()
{
    // A 1 MiB tmpfs in the sandbox; the test is skipped where none can be mounted.
    SmallDisk disk(m_sandbox->dataRoot() + QStringLiteral("/disk"), 1024 * 1024);
    if (!disk.isMounted())
        QSKIP("no tmpfs can be mounted here");
    FileLocations::setDataRoot(m_sandbox->dataRoot() + QStringLiteral("/disk/data"));
    CoreDataHelper::forgetStackForTesting();
    SeedImport::markSeeded();
    // A routine of the user's own is saved while the disk still has room.
    QVERIFY(CoreDataHelper::insertRoutineWithDictionary({{QStringLiteral("entity_id"), 10001},
                                                         {QStringLiteral("titleName"), QStringLiteral("Mine")},
                                                         {QStringLiteral("myWorkout"), 1}}));
    QVERIFY(CoreDataHelper::Save());
    // The store is closed and forgotten, so the launch opens it anew.
    CoreDataHelper::closeStore();
    CoreDataHelper::forgetStackForTesting();
    // The disk is filled before launch, so no lock file can be written.
    disk.fill();
    // The store's folder and the user defaults (pictures drawn for the screen may be
    // kept, as they can be drawn again).
    const QStringList written{QFileInfo(storePath()).path(), FileLocations::preferencesDirectory()};
    // The store's folder and the defaults before launch, to compare after the run.
    const QStringList before = folderState(written[0]) + folderState(written[1]);

    QStringList said;
    QList<qint64> listed;
    bool saved = true;
    whenReady([&] {
        Window *window = appWindow();
        // The alert is looked for over the top centre screen of the app's window.
        CenterVC *screen = window ? qobject_cast<CenterVC *>(qobject_cast<NavigationController *>(
                                        qobject_cast<MySidePanelController *>(window->rootViewController())->centerPanel())
                                        ->topViewController())
                                  : nullptr;
        AlertView *alert = screen ? AlertView::shownOver(screen) : nullptr;
        if (!alert)
            return false;
        said << alert->title() << alert->message() << alert->selectableText();
        listed = routineIds(screen->arrayOfObjectsToShowOnScreen());
        // The disk is freed before the save, so the save fails because the store is read-only, not
        // because the disk is full.
        disk.free();
        Routine *mine = CoreDataHelper::getRoutineWithID(10001);
        mine->setIsFavorite(1);
        // Expected to fail: a store opened for reading refuses to save.
        saved = CoreDataHelper::Save();
        window->close();
        return true;
    });
    QCOMPARE(Application::run(), 0);

    QCOMPARE(said.value(0), QStringLiteral("Your data cannot be saved"));
    QVERIFY2(said.value(1).startsWith(QStringLiteral("The store in this file was opened for reading only ("))
                 && said.value(1).contains(QStringLiteral("no lock can be taken on its folder with %1: No space left on device")
                                               .arg(Application::lockFilePath())),
             qPrintable(said.value(1)));
    QCOMPARE(said.value(2), storePath());
    // The routine saved before is still listed from the store opened for reading.
    QCOMPARE(listed, QList<qint64>{10001});
    QVERIFY(!saved);
    // Neither folder changed, even after the disk had room again.
    QCOMPARE((folderState(written[0]) + folderState(written[1])).join(QLatin1Char('\n')), before.join(QLatin1Char('\n')));
    // No -wal file beside the store, so it was never opened for writing.
    QVERIFY(!QFileInfo::exists(storePath() + QStringLiteral("-wal")));
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
