#include "ArchivedArray.h"
#include "CoreDataHelper.h"
#include "Date_Workouts.h"
#include "FileLocations.h"
#include "History_Repetitions.h"
#include "History_Routines_Var.h"
#include "HistoryStore.h"
#include "Pozitions.h"
#include "Routine.h"
#include "Sandbox.h"
#include "SeedImport.h"
#include "StoreFixture.h"
#include "Total_Time_Routines.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <cstdio>

namespace {
const char *const childSwitch = "--save-until-killed";
const char *const workoutSwitch = "--save-workouts-until-killed";
const char *const importSwitch = "--import-until-killed";

// The large store's history before the children add to it: two years of days.
constexpr int historyDays = 730;

qint64 slotsOfPlan(qint64 n)
{
    return n % 5 + 1;
}

// The child: saves plan after plan, each with its slots, its place in one day's
// ordered list and a running total, and reports each save that succeeded.
int saveUntilKilled(const QString &path)
{
    const ManagedObjectModel model = ManagedObjectModel::fromJson(testModelJson, QStringLiteral("Test 1"));
    OpenStore store(model, path);
    if (!store.isOpen())
        return 2;
    auto &ctx = store.ctx();
    ManagedObject *day = ctx.fetchFirst(FetchRequest(QStringLiteral("Day")));
    ManagedObject *total = ctx.fetchFirst(FetchRequest(QStringLiteral("Total")));
    if (!day) {
        day = ctx.insertNewObject(QStringLiteral("Day"));
        total = ctx.insertNewObject(QStringLiteral("Total"));
        total->setIntegerValue(QStringLiteral("seconds"), 0);
        if (!ctx.save())
            return 3;
    }
    qint64 n = ctx.countForFetchRequest(FetchRequest(QStringLiteral("Plan")));
    for (;;) {
        ++n;
        ManagedObject *plan = ctx.insertNewObject(QStringLiteral("Plan"));
        plan->setIntegerValue(QStringLiteral("planId"), n);
        plan->setTextValue(QStringLiteral("title"), QStringLiteral("Plan %1").arg(n));
        plan->setDataValue(QStringLiteral("tags"), ArchivedArray::archive({n, QStringLiteral("tag")}));
        for (qint64 i = 0; i < slotsOfPlan(n); ++i) {
            ManagedObject *slot = ctx.insertNewObject(QStringLiteral("Slot"));
            slot->setIntegerValue(QStringLiteral("position"), i);
            slot->setObject(QStringLiteral("plan"), plan);
        }
        day->addObject(QStringLiteral("plans"), plan);
        total->setIntegerValue(QStringLiteral("seconds"), *total->integerValue(QStringLiteral("seconds")) + n);
        if (!ctx.save())
            return 4;
        std::printf("%lld\n", static_cast<long long>(n));
        std::fflush(stdout);
    }
}

// Workout k (from 1) of the children: one a day after the history, as the player saves it.
QDate workoutDay(qint64 k)
{
    return HistoryStore::firstDay().addDays(historyDays + k - 1);
}

Routine *workoutRoutine(qint64 k)
{
    return CoreDataHelper::getRoutineWithID(1 + k % HistoryStore::routineCount);
}

// The child: saves workout after workout into the large store in data root, copies the
// journal into the file now and then as an idle app would, and reports each workout
// once its save has answered (its commit landed).
int saveWorkoutsUntilKilled(const QString &dataRoot)
{
    Sandbox sandbox;
    FileLocations::setDataRoot(dataRoot);
    qint64 k = CoreDataHelper::getDateAllDatesWorkout().size() - historyDays;
    for (;;) {
        ++k;
        HistoryStore::saveWorkout(workoutDay(k), workoutRoutine(k), int(k));
        if (CoreDataHelper::ManagedObjectContext()->hasChanges())
            return 4;
        std::printf("%lld\n", static_cast<long long>(k));
        std::fflush(stdout);
        if (k % 4 == 0)
            CoreDataHelper::ManagedObjectContext()->checkpoint();
    }
}

// The child: the first-launch import into the empty store in data root, reported once
// it has returned (its commit landed at its end).
int importUntilKilled(const QString &dataRoot)
{
    Sandbox sandbox;
    FileLocations::setDataRoot(dataRoot);
    SeedImport::importAllPicsInCoreData();
    SeedImport::importOnAppearance();
    std::printf("done\n");
    std::fflush(stdout);
    return 0;
}

struct Catalogue
{
    qsizetype categories = 0;
    qsizetype exercises = 0;
    qsizetype routines = 0;
    bool operator==(const Catalogue &) const = default;
};

Catalogue storedCatalogue()
{
    return {CoreDataHelper::GetCategories().size(), CoreDataHelper::getAllExercise().size(),
            CoreDataHelper::getAllRoutines().size()};
}

// Starts the child with the switch and kills it after a random while (counted from its
// first report line when afterFirstLine is set); its report lines.
QList<QByteArray> runAndKill(const char *mode, const QString &argument, QRandomGenerator &random, int maxMs,
                             bool afterFirstLine, const QString &context, bool *ok)
{
    *ok = false;
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QLatin1String(mode), argument});
    if (!child.waitForStarted())
        return {};
    if (afterFirstLine)
        child.waitForReadyRead(30000);
    QTest::qSleep(int(random.bounded(5, maxMs)));
    child.kill();
    if (!child.waitForFinished()) {
        qWarning("%s: the child did not end", qPrintable(context));
        return {};
    }
    *ok = true;
    QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
    lines.removeAll(QByteArray());
    return lines;
}
} // namespace

class TestCrash : public QObject
{
    Q_OBJECT

private slots:
    void killedWhileSavingKeepsEverySuccessfulSave();
    void killedWhileSavingWorkoutsIntoALargeStore();
    void killedDuringTheSeedImport();
};

void TestCrash::killedWhileSavingKeepsEverySuccessfulSave()
{
    Sandbox sandbox;
    const QString path = sandbox.dataRoot() + QStringLiteral("/crash.sqlite");
    const ManagedObjectModel model = ManagedObjectModel::fromJson(testModelJson, QStringLiteral("Test 1"));
    const quint32 seed = QRandomGenerator::securelySeeded().generate();
    QRandomGenerator random(seed);
    const QString context = QStringLiteral("seed %1").arg(seed);
    qint64 reported = 0;
    qint64 checked = 0; // plans whose slots and archive were looked at already
    int killsWhileSaving = 0;
    for (int run = 0; run < 60; ++run) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QLatin1String(childSwitch), path});
        QVERIFY2(child.waitForStarted(), qPrintable(context));
        // Under load a child can take longer to start than the longest wait: every
        // other kill first waits for its first reported save, so it surely meets the loop.
        if (run % 2 == 1)
            child.waitForReadyRead(30000);
        // Anywhere from start-up (the store being made) to deep in the saving loop.
        QTest::qSleep(int(random.bounded(5, 250)));
        child.kill();
        QVERIFY2(child.waitForFinished(), qPrintable(context));
        const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
        for (const QByteArray &line : lines) {
            if (!line.isEmpty())
                reported = qMax(reported, line.toLongLong());
        }
        if (lines.size() > 1)
            ++killsWhileSaving;

        if (!QFileInfo::exists(path)) {
            QCOMPARE(reported, 0); // killed before the store was first made
            continue;
        }
        QCOMPARE(integrityCheck(path), QStringLiteral("ok"));
        OpenStore store(model, path);
        QVERIFY2(store.isOpen(), qPrintable(store.error.description() + QLatin1Char(' ') + context));
        auto &ctx = store.ctx();
        const qint64 plans = ctx.countForFetchRequest(FetchRequest(QStringLiteral("Plan")));
        QVERIFY2(plans >= reported, qPrintable(context));
        // Every save is whole: no plan missing in between, every plan with all its
        // slots, in the day's list in order, and counted in the total.
        ManagedObject *day = ctx.fetchFirst(FetchRequest(QStringLiteral("Day")));
        if (!day) {
            QCOMPARE(plans, 0);
            continue;
        }
        const QList<ManagedObject *> list = day->objects(QStringLiteral("plans"));
        QCOMPARE(list.size(), plans);
        qint64 sum = 0;
        for (qint64 n = 1; n <= plans; ++n) {
            ManagedObject *plan = list[n - 1];
            QCOMPARE(plan->integerValue(QStringLiteral("planId")), std::optional<qint64>(n));
            if (n > checked) {
                QCOMPARE(plan->objects(QStringLiteral("slots")).size(), slotsOfPlan(n));
                QCOMPARE(ArchivedArray::unarchive(plan->dataValue(QStringLiteral("tags")))->first().toLongLong(), n);
            }
            sum += n;
        }
        checked = plans;
        QCOMPARE(ctx.fetchFirst(FetchRequest(QStringLiteral("Total")))->integerValue(QStringLiteral("seconds")),
                 std::optional<qint64>(sum));
    }
    // The kills must have met the loop, not only start-up.
    QVERIFY2(killsWhileSaving > 10, qPrintable(context));
    qInfo("%lld saves reported over 60 kills, %d of them while saving", reported, killsWhileSaving);
}

void TestCrash::killedWhileSavingWorkoutsIntoALargeStore()
{
    Sandbox sandbox;
    HistoryStore::build(false, historyDays);
    const qsizetype historyWorkouts = CoreDataHelper::getAllTotalTimes().size();
    QVERIFY(historyWorkouts > 0);
    CoreDataHelper::forgetStackForTesting();
    const QString path = CoreDataHelper::newStoreURL();

    const quint32 seed = QRandomGenerator::securelySeeded().generate();
    QRandomGenerator random(seed);
    const QString context = QStringLiteral("seed %1").arg(seed);
    qint64 reported = 0;
    qint64 checked = 0;
    int killsWhileSaving = 0;
    for (int run = 0; run < 30; ++run) {
        bool ok = false;
        // Under load (or sanitized) a child can take longer to open the large store than the
        // longest wait: every other kill first waits for its first reported workout.
        const QList<QByteArray> lines =
            runAndKill(workoutSwitch, sandbox.dataRoot(), random, 600, run % 2 == 1, context, &ok);
        QVERIFY2(ok, qPrintable(context));
        for (const QByteArray &line : lines)
            reported = qMax(reported, line.toLongLong());
        if (!lines.isEmpty())
            ++killsWhileSaving;

        QCOMPARE(integrityCheck(path), QStringLiteral("ok"));
        const qint64 stored = CoreDataHelper::getDateAllDatesWorkout().size() - historyDays;
        QVERIFY2(stored >= reported, qPrintable(context));
        // Each workout is whole: its day, its day totals with its numbers, a repetitions
        // row per slot, and the routine's list of days.
        for (qint64 k = checked + 1; k <= stored; ++k) {
            const QDate day = workoutDay(k);
            Date_Workouts *record = CoreDataHelper::getDateWorkoutsWith(day.day(), day.month(), day.year());
            QVERIFY2(record, qPrintable(context));
            Routine *routine = workoutRoutine(k);
            const WorkoutResult result = HistoryStore::workoutResult(int(k));
            History_Routines_Var *totals = CoreDataHelper::getHistoryROutineForRoutine(routine, record);
            QVERIFY2(totals, qPrintable(context));
            QCOMPARE(totals->workoutLength(), std::optional<qint64>(result.workoutLength));
            qsizetype rows = 0;
            for (Pozitions *slot : routine->havePositions())
                rows += CoreDataHelper::getHistoryRepetitionsForExercise(slot->containsExercise(), routine, record, slot) ? 1 : 0;
            QCOMPARE(rows, qsizetype(HistoryStore::slotsPerRoutine));
            QVERIFY2(routine->day_Of_Workout().contains(record), qPrintable(context));
        }
        checked = stored;
        // The all-time totals took every stored workout and nothing of one that was cut off.
        qint64 daySum = 0;
        for (History_Routines_Var *totals : CoreDataHelper::ManagedObjectContext()->fetch<History_Routines_Var>(
                 FetchRequest(History_Routines_Var::entityName())))
            daySum += totals->workoutLength().value_or(0);
        qint64 allTimeSum = 0;
        for (Total_Time_Routines *totals : CoreDataHelper::getAllTotalTimes())
            allTimeSum += totals->workoutLength().value_or(0);
        QCOMPARE(allTimeSum, daySum);
        CoreDataHelper::forgetStackForTesting();
    }
    QVERIFY2(killsWhileSaving > 5, qPrintable(context));
    qInfo("%lld workouts reported over 30 kills, %d of them while saving", reported, killsWhileSaving);
}

void TestCrash::killedDuringTheSeedImport()
{
    Sandbox sandbox;
    SeedImport::importAllPicsInCoreData();
    SeedImport::importOnAppearance();
    const Catalogue full = storedCatalogue();
    QVERIFY(full.exercises > 0 && full.routines > 0 && full.categories > 0);
    CoreDataHelper::forgetStackForTesting();

    const quint32 seed = QRandomGenerator::securelySeeded().generate();
    QRandomGenerator random(seed);
    const QString context = QStringLiteral("seed %1").arg(seed);
    int cutOff = 0;
    for (int run = 0; run < 30; ++run) {
        const QString root = sandbox.dataRoot() + QStringLiteral("/run%1").arg(run);
        bool ok = false;
        const QList<QByteArray> lines = runAndKill(importSwitch, root, random, 400, false, context, &ok);
        QVERIFY2(ok, qPrintable(context));
        FileLocations::setDataRoot(root);
        const QString path = CoreDataHelper::newStoreURL();
        if (!QFileInfo::exists(path)) {
            QVERIFY2(lines.isEmpty(), qPrintable(context));
            continue;
        }
        QCOMPARE(integrityCheck(path), QStringLiteral("ok"));
        // The import is one commit: the whole catalogue or none of it.
        const Catalogue stored = storedCatalogue();
        if (!lines.isEmpty())
            QVERIFY2(stored == full, qPrintable(context));
        else if (stored != full)
            ++cutOff;
        QVERIFY2(stored == full || stored == Catalogue(), qPrintable(context));
        CoreDataHelper::forgetStackForTesting();
    }
    qInfo("%d of 30 imports cut off", cutOff);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], childSwitch) == 0)
        return saveUntilKilled(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && qstrcmp(argv[1], workoutSwitch) == 0)
        return saveWorkoutsUntilKilled(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && qstrcmp(argv[1], importSwitch) == 0)
        return importUntilKilled(QString::fromLocal8Bit(argv[2]));
    TestCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crash.moc"
