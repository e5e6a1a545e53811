#include "../migration/LegacyStore.h"
#include "../store/StoreFixture.h"
#include "Bundle.h"
#include "CoreDataHelper.h"
#include "Date_Workouts.h"
#include "Exercise.h"
#include "FileLocations.h"
#include "FolderState.h"
#include "History_Repetitions.h"
#include "Pozitions.h"
#include "Routine.h"
#include "Sandbox.h"
#include "SeedImport.h"
#include "Sets.h"
#include "UserDefaults.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLockFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <csignal>

#include <sys/stat.h>

// The real app, killed (SIGKILL) at random instants of its first start (the seed
// import) and of an upgrade (the launch-time migration of a "Model 4" store with the
// user's own routines and history, then the import), and at each file move of the
// migration. After every kill the next start must show the whole catalogue, every
// routine of the user's, every day record and repetitions row, attached to their
// routine and exercise, in a store that passes integrity_check.
class TestKills : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void killedDuringFirstStart_data();
    void killedDuringFirstStart();
    void killedDuringUpgrade_data();
    void killedDuringUpgrade();
    void killedAtEachFileMove_data();
    void killedAtEachFileMove();
    void twoStartsAtOnce_data();
    void twoStartsAtOnce();
    void startAfterAKillLeftTheLock();
    void socketOfAKilledRunGoesWithTheNextStart();
    void laterStartReachesTheHolder_data();
    void laterStartReachesTheHolder();
    void signalAsTheAppStartsEndsItThroughItsLoop_data();
    void signalAsTheAppStartsEndsItThroughItsLoop();
    void startOnAFolderHeldByAnotherTouchesNothing();

private:
    struct Catalogue
    {
        QMap<qint64, qsizetype> routineSlots; // identifier: number of exercises
        qsizetype exercises = 0;
    };

    static QByteArray fileHash(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1)
                                              : QByteArray();
    }
    static QString storePath(const QString &root)
    {
        return root + QStringLiteral("/Shared/AppGroup/group.Ixor.Trelvo.documents/Model.sqlite");
    }
    QString newRoot();
    // A new data root holding the older store, as an upgrade finds it.
    QString newUpgradeRoot();
    // Starts the app on the data root; with a stop point it dies there by itself. A
    // logged start keeps its log lines, info lines included, on its standard error.
    static void start(QProcess &app, const QString &root, const QByteArray &stopAt = {}, bool logged = false,
                      const QMap<QString, QString> &environment = {});
    // A start that runs until the main screen lists what the store holds and dies there;
    // its length, or -1 when it did not get there.
    static qint64 startToTheList(const QString &root);
    // Two starts on the root, the second after the delay: one of them gives way to the
    // other, which brings its window to the front, and quits having written nothing; the
    // other runs until a SIGTERM ends it through its event loop.
    void twoStarts(const QString &root, int delayMs, const QString &context);
    // Ends the start that holds the root with a SIGTERM, as a session that logs out does;
    // a later start had it bring its window to the front.
    void endHolder(QProcess &holder, QByteArray &log, const QString &root, const QString &context);
    static QString lockPath(const QString &root) { return root + QStringLiteral("/Trelvo.lock"); }
    void killRepeatedly(const char *row, bool upgrade, int rounds);
    void writeOlderStore(const QString &root);
    void checkStore(const QString &root, bool upgrade, const QString &context);

    std::unique_ptr<Sandbox> m_sandbox;
    Catalogue m_seed;
    QString m_olderStore; // written once, copied into each upgrade's root
    QList<qint64> m_workedRoutines; // the routine of each day in turn
    QList<qint64> m_favourites;
    int m_roots = 0;
};

namespace {
constexpr int customRoutines = 10;
constexpr int historyDays = 40;
constexpr int repetitionsPerDay = 6;
const QDate firstHistoryDay(2016, 1, 1);

QJsonArray seedFile(const QString &name)
{
    QFile file(Bundle::pathForResource(name, QStringLiteral("json")));
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).array();
}

// The custom routine n of the older store: three to five seed exercises; every third
// has no favourite value at all.
QVariantMap customRoutine(int n)
{
    QVariantList exercises;
    QVariantList codes;
    for (int e = 0; e < 3 + n % 3; ++e) {
        exercises << 1 + (n * 7 + e * 3) % 70;
        codes << QStringLiteral("%1").arg(10 + e);
    }
    QVariantMap routine{{QStringLiteral("entity_id"), 10001 + n},
                        {QStringLiteral("titleName"), QStringLiteral("Mine %1").arg(n)},
                        {QStringLiteral("cycles"), 3},
                        {QStringLiteral("difficulty"), QStringLiteral("easy")},
                        {QStringLiteral("rest_Cycles"), QStringLiteral("1 Min")},
                        {QStringLiteral("rest_Exercises"), QStringLiteral("30 Sec")},
                        {QStringLiteral("myWorkout"), 1},
                        {QStringLiteral("eachRepetitionForExercise"), codes},
                        {QStringLiteral("exerciseArray"), exercises}};
    if (n % 3 != 0)
        routine.insert(QStringLiteral("favorite"), n % 2);
    return routine;
}
} // namespace

void TestKills::initTestCase()
{
    m_sandbox = std::make_unique<Sandbox>();
    for (const QJsonValue &routine : seedFile(QStringLiteral("routines")))
        m_seed.routineSlots.insert(routine[QLatin1String("entity_id")].toInteger(),
                                   routine[QLatin1String("exercises")].toArray().size());
    m_seed.exercises = seedFile(QStringLiteral("exercise")).size();
    QVERIFY(m_seed.routineSlots.size() > 10);

    const QString template_ = newRoot();
    writeOlderStore(template_);
    m_olderStore = storePath(template_);
    QVERIFY(QFileInfo::exists(m_olderStore));
}

void TestKills::cleanupTestCase()
{
    CoreDataHelper::forgetStackForTesting();
    m_sandbox.reset();
}

QString TestKills::newRoot()
{
    const QString root = m_sandbox->dataRoot() + QStringLiteral("/run%1").arg(++m_roots);
    QDir().mkpath(root);
    return root;
}

QString TestKills::newUpgradeRoot()
{
    const QString root = newRoot();
    QDir().mkpath(QFileInfo(storePath(root)).path());
    // As the older version left it: readable by the user alone.
    return QFile::copy(m_olderStore, storePath(root))
            && QFile::setPermissions(storePath(root), QFile::ReadOwner | QFile::WriteOwner)
        ? root
        : QString();
}

void TestKills::writeOlderStore(const QString &root)
{
    FileLocations::setDataRoot(root);
    QDir().mkpath(QFileInfo(storePath(root)).path());
    LegacyStore store(QStringLiteral("Model 4"), storePath(root));
    QVERIFY2(store.isValid(), qPrintable(store.error().description()));
    QList<ManagedObject *> exercises;
    for (const QJsonValue &exercise : seedFile(QStringLiteral("exercise"))) {
        exercises << store.insert(QStringLiteral("Exercise"),
                                  {{QStringLiteral("entity_id"), exercise[QLatin1String("entity_id")].toInteger()},
                                   {QStringLiteral("titleText"), exercise[QLatin1String("titleText")].toString()}});
    }
    QList<ManagedObject *> worked;
    for (int n = 0; n < customRoutines; ++n) {
        const QVariantMap values = customRoutine(n);
        ManagedObject *routine = store.routine(values);
        if (n < 3) {
            worked << routine;
            m_workedRoutines << values.value(QStringLiteral("entity_id")).toLongLong();
        }
        if (values.value(QStringLiteral("favorite")).toInt() == 1)
            m_favourites << values.value(QStringLiteral("entity_id")).toLongLong();
    }
    // Presets of the catalogue that the user did, and the rest as the older app kept them.
    const QList<qint64> presets = m_seed.routineSlots.keys();
    for (qsizetype i = 0; i < presets.size(); ++i) {
        ManagedObject *routine = store.routine({{QStringLiteral("entity_id"), presets[i]},
                                                {QStringLiteral("titleName"), QStringLiteral("Preset")},
                                                {QStringLiteral("myWorkout"), 0},
                                                {QStringLiteral("favorite"), i == 2 ? 1 : 0}});
        if (i < 2) {
            worked << routine;
            m_workedRoutines << presets[i];
        }
        if (i == 2)
            m_favourites << presets[i];
    }
    std::sort(m_favourites.begin(), m_favourites.end());
    store.addHistory(worked, exercises, firstHistoryDay, historyDays);
    QVERIFY(store.save());
}

void TestKills::start(QProcess &app, const QString &root, const QByteArray &stopAt, bool logged,
                      const QMap<QString, QString> &more)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (auto variable = more.cbegin(); variable != more.cend(); ++variable)
        environment.insert(variable.key(), variable.value());
    environment.insert(QStringLiteral("TRELVO_HOME"), root);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!stopAt.isEmpty())
        environment.insert(QStringLiteral("TRELVO_STOP_AT"), QString::fromLatin1(stopAt));
    if (logged)
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("trelvo.app.info=true"));
    app.setProcessEnvironment(environment);
    app.setStandardOutputFile(QProcess::nullDevice());
    if (!logged)
        app.setStandardErrorFile(QProcess::nullDevice());
    app.start(QStringLiteral(TRELVO_EXECUTABLE), {});
}

qint64 TestKills::startToTheList(const QString &root)
{
    QElapsedTimer timer;
    timer.start();
    QProcess app;
    start(app, root, "listed");
    if (!app.waitForFinished(120000)) {
        app.kill();
        app.waitForFinished();
        return -1;
    }
    // Dead at its stop point; a start that handed over to another would have quit.
    return app.exitStatus() == QProcess::CrashExit ? timer.elapsed() : -1;
}

void TestKills::checkStore(const QString &root, bool upgrade, const QString &context)
{
    const QByteArray where = context.toUtf8();
    QVERIFY2(startToTheList(root) >= 0, where.constData());
    QCOMPARE(integrityCheck(storePath(root)), QStringLiteral("ok"));

    // Read through the data layer, as the screens do.
    FileLocations::setDataRoot(root);
    UserDefaults::resetAll();
    CoreDataHelper::forgetStackForTesting();
    QVERIFY2(SeedImport::isSeeded(), where.constData());
    QCOMPARE(CoreDataHelper::GetCategories().size(), upgrade ? 21 : 20);
    QCOMPARE(CoreDataHelper::getAllExercise().size(), m_seed.exercises);

    QMap<qint64, qsizetype> expected = m_seed.routineSlots;
    if (upgrade) {
        for (int n = 0; n < customRoutines; ++n)
            expected.insert(10001 + n, customRoutine(n).value(QStringLiteral("exerciseArray")).toList().size());
    }
    QMap<qint64, qsizetype> stored;
    for (Routine *routine : CoreDataHelper::getAllRoutines()) {
        QVERIFY2(!stored.contains(routine->entity_id().value_or(-1)), where.constData());
        stored.insert(routine->entity_id().value_or(-1), routine->havePositions().size());
        QCOMPARE(routine->objects(QStringLiteral("myExercises")).size(), routine->havePositions().size());
    }
    QCOMPARE(stored, expected);
    QCOMPARE(CoreDataHelper::getAllCustomRoutines().size(), upgrade ? customRoutines : 0);
    ::ManagedObjectContext *records = CoreDataHelper::ManagedObjectContext();
    for (Pozitions *slot : records->fetch<Pozitions>(FetchRequest(Pozitions::entityName())))
        QVERIFY2(slot->forRoutine() && slot->containsExercise(), where.constData());
    for (Sets *code : records->fetch<Sets>(FetchRequest(Sets::entityName())))
        QVERIFY2(code->setsForRoutina() && code->setsForExercise(), where.constData());

    if (upgrade) {
        const QList<Date_Workouts *> days = CoreDataHelper::getDateAllDatesWorkout();
        QCOMPARE(days.size(), historyDays);
        for (Date_Workouts *day : days) {
            const QList<Routine *> routines = day->workoutsThisDay();
            QCOMPARE(routines.size(), 1);
            const QDate date(int(day->year().value_or(0)), int(day->month().value_or(0)), int(day->day().value_or(0)));
            QCOMPARE(routines.first()->entity_id(),
                     std::optional<qint64>(m_workedRoutines.at(firstHistoryDay.daysTo(date) % m_workedRoutines.size())));
        }
        const QList<History_Repetitions *> rows = CoreDataHelper::ManagedObjectContext()->fetch<History_Repetitions>(
            FetchRequest(History_Repetitions::entityName()));
        QCOMPARE(rows.size(), historyDays * repetitionsPerDay);
        for (History_Repetitions *row : rows) {
            QVERIFY2(row->forRoutine() && row->forRoutine()->entity_id(), where.constData());
            QVERIFY2(row->forExercise() && row->forExercise()->entity_id(), where.constData());
        }
        QList<qint64> favourites;
        for (Routine *routine : CoreDataHelper::getFavoriteRoutines())
            favourites << routine->entity_id().value_or(-1);
        std::sort(favourites.begin(), favourites.end());
        QCOMPARE(favourites, m_favourites);

        // The defaults carry each own routine and favourite over once, however many
        // upgrades were cut after writing them.
        QList<qint64> carried;
        for (const QVariant &routine : UserDefaults::standard().value(QStringLiteral("arrayWithCustomObjects")).toList())
            carried << routine.toMap().value(QStringLiteral("entity_id")).toLongLong();
        std::sort(carried.begin(), carried.end());
        QList<qint64> own;
        for (int n = 0; n < customRoutines; ++n)
            own << 10001 + n;
        QCOMPARE(carried, own);
        carried.clear();
        for (const QVariant &identifier : UserDefaults::standard().value(QStringLiteral("favoriteObjects")).toList())
            carried << identifier.toLongLong();
        std::sort(carried.begin(), carried.end());
        QCOMPARE(carried, m_favourites);
    }
    CoreDataHelper::forgetStackForTesting();
    FileLocations::setDataRoot(m_sandbox->dataRoot());
}

void TestKills::killRepeatedly(const char *row, bool upgrade, int rounds)
{
    const quint32 seed = QRandomGenerator::securelySeeded().generate();
    QRandomGenerator random(seed);

    // How long one whole start takes on this machine now: the kills fall anywhere in it.
    const QString measured = upgrade ? newUpgradeRoot() : newRoot();
    QVERIFY(!measured.isEmpty());
    const qint64 whole = startToTheList(measured);
    QVERIFY(whole > 0);

    int kills = 0;
    for (int round = 0; round < rounds; ++round) {
        const QString root = upgrade ? newUpgradeRoot() : newRoot();
        QVERIFY(!root.isEmpty());
        // One to three kills in a row, each start picking up what the last one left.
        const int killsThisRound = 1 + int(random.bounded(3));
        QString instants;
        for (int k = 0; k < killsThisRound; ++k) {
            const int wait = int(random.bounded(qMax<qint64>(whole * 11 / 10, 50)));
            instants += QStringLiteral(" %1ms").arg(wait);
            QProcess app;
            start(app, root);
            QVERIFY(app.waitForStarted());
            QTest::qSleep(wait);
            app.kill();
            QVERIFY(app.waitForFinished());
            ++kills;
        }
        checkStore(root, upgrade,
                   QStringLiteral("%1, seed %2, round %3, killed at%4").arg(QLatin1String(row)).arg(seed).arg(round).arg(instants));
        if (QTest::currentTestFailed())
            return;
        QDir(root).removeRecursively();
    }
    qInfo("%s: %d kills over %d rounds; a whole start took %lld ms", row, kills, rounds, whole);
}

void TestKills::killedDuringFirstStart_data()
{
    QTest::addColumn<int>("rounds");
    for (int slice = 1; slice <= 3; ++slice)
        QTest::newRow(qPrintable(QStringLiteral("slice%1").arg(slice))) << 25;
}

void TestKills::killedDuringFirstStart()
{
    QFETCH(int, rounds);
    killRepeatedly(QTest::currentDataTag(), false, rounds);
}

void TestKills::killedDuringUpgrade_data()
{
    killedDuringFirstStart_data();
}

void TestKills::killedDuringUpgrade()
{
    QFETCH(int, rounds);
    killRepeatedly(QTest::currentDataTag(), true, rounds);
}

void TestKills::killedAtEachFileMove_data()
{
    QTest::addColumn<QByteArray>("stopAt");
    QTest::addColumn<int>("kills"); // starts in a row that die there
    // Three steps from "Model 4" to the current model, each into a new file, before
    // the user defaults have what the first moved out; then the moves of the swap,
    // the defaults written. Until the swap, the next start upgrades again.
    for (const char *point : {"migration-copied:1", "migration-copied:2", "migration-copied:3",
                              "migration-intermediate", "migration-backup", "migration-swap"}) {
        QTest::newRow(point) << QByteArray(point) << 1;
        if (QByteArray(point) != "migration-swap")
            QTest::newRow(qPrintable(QStringLiteral("%1, twice").arg(QLatin1String(point)))) << QByteArray(point) << 2;
    }
}

void TestKills::killedAtEachFileMove()
{
    QFETCH(QByteArray, stopAt);
    QFETCH(int, kills);
    const QString root = newUpgradeRoot();
    QVERIFY(!root.isEmpty());
    for (int k = 0; k < kills; ++k) {
        QProcess app;
        start(app, root, stopAt);
        QVERIFY(app.waitForFinished(120000));
        // It died at the point, not later.
        QCOMPARE(app.exitStatus(), QProcess::CrashExit);
    }
    QVERIFY(QFileInfo::exists(storePath(root)));
    checkStore(root, true, QString::fromLatin1(stopAt));

    // Whatever the kill left, one backup, the user's own file, beside the store, for the
    // user alone.
    const QStringList backups = QDir(QFileInfo(storePath(root)).path())
                                    .entryList({QStringLiteral("Model.sqlite.*")}, QDir::Files);
    QCOMPARE(backups, QStringList{QStringLiteral("Model.sqlite.before-migration")});
    QCOMPARE(fileHash(storePath(root) + QStringLiteral(".before-migration")), fileHash(m_olderStore));
    QVERIFY(QDir(root + QStringLiteral("/tmp")).isEmpty());
    QCOMPARE(QFileInfo(root).permissions() & (QFile::ReadOther | QFile::ReadGroup | QFile::ExeOther | QFile::ExeGroup),
             QFile::Permissions());
    for (const QString &file : {storePath(root), storePath(root) + QStringLiteral(".before-migration")}) {
        struct stat status;
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0077, 0u);
    }
}

void TestKills::twoStarts(const QString &root, int delayMs, const QString &context)
{
    const QByteArray where = context.toUtf8();
    QProcess first;
    QProcess second;
    start(first, root, {}, true);
    QVERIFY(first.waitForStarted());
    QTest::qSleep(delayMs);
    start(second, root, {}, true);
    QVERIFY(second.waitForStarted());

    // The start without the lock quits once the other answered.
    QProcess *later = nullptr;
    QByteArray logs[2];
    const QDeadlineTimer deadline(120000);
    while (!later && !deadline.hasExpired()) {
        for (int i = 0; i < 2 && !later; ++i) {
            QProcess *app = i == 0 ? &first : &second;
            const bool finished = app->waitForFinished(25);
            logs[i] += app->readAllStandardError();
            if (finished || logs[i].contains("did not answer"))
                later = app;
        }
    }
    if (!later) {
        first.kill();
        second.kill();
        QFAIL(qPrintable(context + QStringLiteral(": neither start gave way")));
    }
    QProcess *holder = later == &first ? &second : &first;
    QByteArray &log = logs[later == &first ? 0 : 1];
    QByteArray &holderLog = logs[later == &first ? 1 : 0];
    if (later->state() == QProcess::Running) {
        later->kill();
        holder->kill();
        QFAIL(qPrintable(context + QStringLiteral(": the running app did not answer: ") + QString::fromUtf8(log)));
    }
    log += later->readAllStandardError();
    QVERIFY2(log.contains("its window comes to the front"), (where + ": " + log).constData());
    QVERIFY2(later->exitStatus() == QProcess::NormalExit && later->exitCode() == 0, where.constData());
    QVERIFY2(!log.contains("Saving the db") && !log.contains("[ERROR]"), (where + ": " + log).constData());
    QVERIFY2(holder->state() == QProcess::Running, where.constData());
    endHolder(*holder, holderLog, root, context);
}

void TestKills::endHolder(QProcess &holder, QByteArray &log, const QString &root, const QString &context)
{
    const QByteArray where = context.toUtf8();
    // The one that runs ends as a session that logs out ends it.
    ::kill(pid_t(holder.processId()), SIGTERM);
    QVERIFY2(holder.waitForFinished(120000), where.constData());
    log += holder.readAllStandardError();
    QVERIFY2(holder.exitStatus() == QProcess::NormalExit && holder.exitCode() == 0, where.constData());
    // Its window came to the front for the later start.
    QVERIFY2(log.contains("A later start asked for the window; it comes to the front"), (where + ": " + log).constData());
    QVERIFY2(!QFileInfo::exists(lockPath(root)), where.constData());
}

void TestKills::twoStartsAtOnce_data()
{
    QTest::addColumn<bool>("upgrade");
    QTest::newRow("first-start") << false;
    QTest::newRow("upgrade") << true;
}

// The second start from 0 to 200 ms after the first, over the trials: the store holds
// everything once, and nothing was set aside.
void TestKills::twoStartsAtOnce()
{
    QFETCH(bool, upgrade);
    constexpr int trials = 10;
    for (int trial = 0; trial < trials; ++trial) {
        const int delay = trial * 200 / (trials - 1);
        const QString context =
            QStringLiteral("%1, second start %2 ms after the first").arg(QLatin1String(QTest::currentDataTag())).arg(delay);
        const QString root = upgrade ? newUpgradeRoot() : newRoot();
        QVERIFY(!root.isEmpty());
        twoStarts(root, delay, context);
        if (QTest::currentTestFailed())
            return;
        checkStore(root, upgrade, context);
        if (QTest::currentTestFailed())
            return;
        const QStringList kept = QDir(QFileInfo(storePath(root)).path())
                                     .entryList({QStringLiteral("Model.sqlite.*")}, QDir::Files);
        QCOMPARE(kept, upgrade ? QStringList{QStringLiteral("Model.sqlite.before-migration")} : QStringList());
        QCOMPARE(QDir(root + QStringLiteral("/Library/Preferences")).entryList({QStringLiteral("*.damaged-*")}),
                 QStringList());
        QDir(root).removeRecursively();
    }
}

// A killed run leaves its lock file and its socket behind: the next start runs, and a
// start after that one reaches it.
void TestKills::startAfterAKillLeftTheLock()
{
    const QString root = newRoot();
    QVERIFY(startToTheList(root) >= 0);
    QVERIFY(QFileInfo::exists(lockPath(root)));
    twoStarts(root, 0, QStringLiteral("after a kill"));
    if (QTest::currentTestFailed())
        return;
    checkStore(root, false, QStringLiteral("after a kill"));
}

// Each killed run leaves its socket in the user's runtime folder; the next start, on
// whatever folder, removes the one whose folder is gone.
void TestKills::socketOfAKilledRunGoesWithTheNextStart()
{
    const QString runtime = m_sandbox->dataRoot() + QStringLiteral("/runtime");
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const auto startKilled = [&](const QString &root) {
        QProcess app;
        start(app, root, "listed", false, {{QStringLiteral("XDG_RUNTIME_DIR"), runtime}});
        return app.waitForFinished(120000) && app.exitStatus() == QProcess::CrashExit;
    };
    const QString gone = newRoot();
    QVERIFY(startKilled(gone));
    const QStringList left = QDir(runtime).entryList(QDir::System);
    QCOMPARE(left.size(), 1);
    QVERIFY(QDir(gone).removeRecursively());
    // Older than any start takes between binding a socket and listening on it.
    QTest::qSleep(2100);
    QVERIFY(startKilled(newRoot()));
    const QStringList now = QDir(runtime).entryList(QDir::System);
    QCOMPARE(now.size(), 1);
    QVERIFY(now != left);
}

namespace {
// The state letter of a process, as the kernel reports it ('T' when stopped).
char processState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    const QByteArray line = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() ? line.at(close + 2) : '?';
}

QString firstLine(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readLine()).trimmed() : QString();
}
} // namespace

void TestKills::laterStartReachesTheHolder_data()
{
    QTest::addColumn<bool>("throughALink");
    QTest::addColumn<int>("tmpLength");
    QTest::addColumn<bool>("holderPaused");
    QTest::newRow("a link to the folder") << true << 0 << false;
    // Longer than a socket's address can be.
    QTest::newRow("a long TMPDIR") << false << 130 << false;
    QTest::newRow("the holder held between its lock and its listening") << false << 0 << true;
}

// Two real starts, the later one on a folder its holder already locked: the later start
// reaches it, the holder's window comes to the front, and the later start leaves by
// itself.
void TestKills::laterStartReachesTheHolder()
{
    QFETCH(bool, throughALink);
    QFETCH(int, tmpLength);
    QFETCH(bool, holderPaused);
    const QString root = newRoot();
    QString home = root;
    if (throughALink) {
        home = root + QStringLiteral("-link");
        QVERIFY(QFile::link(root, home));
    }
    QMap<QString, QString> environment;
    if (tmpLength > 0) {
        QString tmp = root + QStringLiteral("-tmp-");
        tmp += QString(tmpLength - tmp.size(), QLatin1Char('t'));
        QVERIFY(QDir().mkpath(tmp));
        environment.insert(QStringLiteral("TMPDIR"), tmp);
    }
    QMap<QString, QString> holderEnvironment = environment;
    if (holderPaused)
        holderEnvironment.insert(QStringLiteral("TRELVO_PAUSE_AT"), QStringLiteral("locked"));

    QProcess holder;
    start(holder, root, {}, true, holderEnvironment);
    QVERIFY(holder.waitForStarted());
    const QDeadlineTimer deadline(60000);
    const QString pid = QString::number(holder.processId());
    while (!deadline.hasExpired()
           && (holderPaused ? processState(holder.processId()) != 'T' : firstLine(lockPath(root)) != pid))
        QTest::qSleep(20);
    QCOMPARE(firstLine(lockPath(root)), pid);

    QProcess later;
    start(later, home, {}, true, environment);
    QVERIFY(later.waitForStarted());
    if (holderPaused) {
        // It keeps asking the holder, which does not listen yet.
        QVERIFY(!later.waitForFinished(1000));
        ::kill(pid_t(holder.processId()), SIGCONT);
    }
    QVERIFY(later.waitForFinished(60000));
    const QByteArray log = later.readAllStandardError();
    QVERIFY2(later.exitStatus() == QProcess::NormalExit && later.exitCode() == 0, log.constData());
    QVERIFY2(log.contains("its window comes to the front") && !log.contains("did not answer"), log.constData());
    QByteArray holderLog;
    endHolder(holder, holderLog, root, QString::fromLatin1(QTest::currentDataTag()));
}

void TestKills::signalAsTheAppStartsEndsItThroughItsLoop_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

// A signal as main begins, long before the loop runs (a desktop that logs out while the
// app starts): the app still ends through its loop, with status 0, and lets its lock go.
void TestKills::signalAsTheAppStartsEndsItThroughItsLoop()
{
    QFETCH(int, signal);
    const QString root = newRoot();
    QProcess app;
    start(app, root, {}, true, {{QStringLiteral("TRELVO_PAUSE_AT"), QStringLiteral("main")}});
    QVERIFY(app.waitForStarted());
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && processState(app.processId()) != 'T')
        QTest::qSleep(20);
    ::kill(pid_t(app.processId()), signal);
    ::kill(pid_t(app.processId()), SIGCONT);
    QVERIFY(app.waitForFinished(60000));
    const QByteArray log = app.readAllStandardError();
    QVERIFY2(app.exitStatus() == QProcess::NormalExit && app.exitCode() == 0, log.constData());
    QVERIFY2(log.contains(QByteArray("Ending on signal ") + QByteArray::number(signal)), log.constData());
    QVERIFY(!QFileInfo::exists(lockPath(root)));
}

// The folder is held by a process that does not answer: the start says so, naming the
// holder, and waits for the user, having read and written nothing of the data.
void TestKills::startOnAFolderHeldByAnotherTouchesNothing()
{
    const QString root = newUpgradeRoot();
    QVERIFY(!root.isEmpty());
    QLockFile held(lockPath(root));
    QVERIFY(held.tryLock(0));
    const QStringList before = folderState(root);

    QProcess app;
    start(app, root, {}, true);
    QVERIFY(app.waitForStarted());
    QByteArray log;
    const QDeadlineTimer deadline(60000);
    while (!log.contains("did not answer") && !deadline.hasExpired() && app.state() == QProcess::Running) {
        app.waitForReadyRead(100);
        log += app.readAllStandardError();
    }
    QVERIFY2(log.contains("did not answer"), log.constData());
    // The alert waits for the user.
    QVERIFY(!app.waitForFinished(300));
    ::kill(pid_t(app.processId()), SIGTERM);
    QVERIFY(app.waitForFinished(60000));
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
    log += app.readAllStandardError();
    QVERIFY2(!log.contains("Saving the db") && !log.contains("[ERROR]"), log.constData());
    QCOMPARE(folderState(root), before);
    QVERIFY(held.isLocked());
}

QTEST_GUILESS_MAIN(TestKills)
#include "tst_kills.moc"
