#include "../store/StoreFixture.h"
#include "AlertView.h"
#include "Application.h"
#include "Button.h"
#include "CenterVC.h"
#include "CoreDataHelper.h"
#include "Date_Workouts.h"
#include "FileLocations.h"
#include "History_Repetitions.h"
#include "MySidePanelController.h"
#include "NavigationBar.h"
#include "NavigationController.h"
#include "NewRoutines.h"
#include "Routine.h"
#include "Sandbox.h"
#include "Window.h"
#include "WorkoutPlayer.h"
#include "ZPCoreDataController.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>

#include <unistd.h>

// The app ended by a signal the way a desktop session ends it: through its event loop,
// with what the user saved on disk and the store closed. The app runs in a child
// process, its launch and loop as the executable runs them, its screens driven by a
// finger of the child's own.
class TestSignals : public QObject
{
    Q_OBJECT

private slots:
    void sigtermRightAfterSaveAndExitKeepsTheWorkout();
};

namespace {
const char *const childSwitch = "--play-then-sigterm";
const QDate today(2026, 3, 10); // the sandbox's

NavigationController *center()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<Window *>(widget);
        auto *root = window ? qobject_cast<MySidePanelController *>(window->rootViewController()) : nullptr;
        if (root)
            return qobject_cast<NavigationController *>(root->centerPanel());
    }
    return nullptr;
}

// Once the main screen lists the catalogue: the first routine's player, its first
// exercise and first rest played, then the back button's "Save and Exit", and a SIGTERM
// in the same turn, before anything the save left for later has run.
void drive(Sandbox &sandbox)
{
    NavigationController *navigation = center();
    auto *list = navigation ? qobject_cast<CenterVC *>(navigation->viewControllers().value(0)) : nullptr;
    if (!list || list->arrayOfObjectsToShowOnScreen().isEmpty()) {
        QTimer::singleShot(20, [&sandbox] { drive(sandbox); });
        return;
    }
    list->didSelectItemAtIndexPath(list->myCollectionView(), {0, 0});
    QCoreApplication::processEvents();
    auto *player = qobject_cast<NewRoutines *>(navigation->topViewController());
    if (!player)
        qFatal("no player opened");
    bool rested = false;
    for (int step = 0; step < 4000 && !(rested && !player->player()->isResting()); ++step) {
        WorkoutPlayer *state = player->player();
        rested |= state->isResting();
        if (state->isResting() || state->isExerciseClockRunning())
            sandbox.advance(0.5);
        else
            QTest::mouseClick(player->nextButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    QTest::mouseClick(navigation->navigationBar()->backButton(), Qt::LeftButton);
    AlertView *alert = AlertView::shownOver(player);
    Button *save = alert ? alert->button(QStringLiteral("Save and Exit")) : nullptr;
    if (!save)
        qFatal("no \"Save and Exit\" shown");
    QTest::mouseClick(save, Qt::LeftButton);
    std::fputs("saved and exited\n", stdout);
    std::fflush(stdout);
    ::kill(::getpid(), SIGTERM);
}

int playThenSigterm(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Sandbox sandbox;
    FileLocations::setDataRoot(QString::fromLocal8Bit(argv[2]));
    QTimer::singleShot(0, [&sandbox] { drive(sandbox); });
    return Application::run();
}
} // namespace

void TestSignals::sigtermRightAfterSaveAndExitKeepsTheWorkout()
{
    Sandbox sandbox;
    const QString root = sandbox.dataRoot() + QStringLiteral("/app");
    QProcess app;
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(childSwitch), root});
    QVERIFY(app.waitForFinished(300000));
    QCOMPARE(app.readAllStandardOutput(), QByteArray("saved and exited\n"));
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);

    FileLocations::setDataRoot(root);
    const QString store = ZPCoreDataController::sharedInstance().sourceStoreURL();
    // Closed: the journal went into the store file, and the lock went.
    QVERIFY(!QFileInfo::exists(store + QStringLiteral("-wal")));
    QVERIFY(!QFileInfo::exists(Application::lockFilePath()));
    QCOMPARE(integrityCheck(store), QStringLiteral("ok"));

    CoreDataHelper::forgetStackForTesting();
    Date_Workouts *day = CoreDataHelper::getDateWorkoutsWith(today.day(), today.month(), today.year());
    QVERIFY(day);
    const QList<Routine *> routines = day->workoutsThisDay();
    QCOMPARE(routines.size(), 1);
    QVERIFY(CoreDataHelper::getHistoryROutineForRoutine(routines.first(), day));
    QVERIFY(CoreDataHelper::getTotalTimeForRoutines(routines.first()));
    const QList<History_Repetitions *> rows = CoreDataHelper::ManagedObjectContext()->fetch<History_Repetitions>(
        FetchRequest(History_Repetitions::entityName()));
    QCOMPARE(rows.size(), routines.first()->havePositions().size());
    CoreDataHelper::forgetStackForTesting();
}

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], childSwitch) == 0)
        return playThenSigterm(argc, argv);
    QApplication app(argc, argv);
    TestSignals test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_signals.moc"
