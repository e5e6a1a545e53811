/*
 * Exercises the app's core services: timers and clock, bundle lookups, string table, user
 * defaults, the one-app-per-folder instance lock, notifications, calendar, file locations, device,
 * URL opening, logging, background tasks, animations and text-number parsing. Most slots first
 * build a Sandbox and then use its virtual clock, data root, captured log lines and recorded
 * opened URLs. Data-driven slots pair with a _data function whose rows each test reads through
 * QFETCH. A file-size-limit guard and a flock replacement make writes and file locks fail on
 * demand, so the user defaults and instance lock tests can reach their failure paths.
 */
#include "Animation.h"
#include "Bundle.h"
#include "Calendar.h"
#include "Clock.h"
#include "Device.h"
#include "FileLocations.h"
#include "InstanceLock.h"
#include "Log.h"
#include "NotificationCenter.h"
#include "Sandbox.h"
#include "Services.h"
#include "SmallDisk.h"
#include "StringTable.h"
#include "TextNumber.h"
#include "Timer.h"
#include "UserDefaults.h"
#include "VirtualClock.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSysInfo>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <dlfcn.h>
#include <sys/resource.h>

// Qt Test runs each private slot as a test function, and a slot ending in _data fills the row
// table for the slot of the same name without it; the moc include at the end supplies the
// meta-object code.
class TestCore : public QObject
{
    Q_OBJECT

private slots:
    // Clock and timers
    void timersInterleaveInTimeOrder();
    void timerStoppedInsideItsFiringFiresNoMore();
    void stoppingATimerThatNeverRanDoesNothing();
    void singleShotTimerFiresOnce();
    void clockFollowsVirtualClock();

    // Bundle
    void buildSettingsComeFromTheBundle();
    void resourceNamesCannotLeaveTheBundle_data();
    void resourceNamesCannotLeaveTheBundle();
    void resourcesFoundByNameAndType();

    // String table
    void stringTableLooksUpEnglishKeys();

    // User defaults
    void userDefaultsKeepEveryKindAcrossReads();
    void damagedDefaultsFileIsMovedAsideAndReadsEmpty();
    void batchedSetsReachTheFilesAtTheBatchsEnd();
    void failedWriteKeepsTheLastFileWhole_data();
    void failedWriteKeepsTheLastFileWhole();

    // One running app per folder
    void instanceLockIsTakenOnlyWhereNobodyHoldsIt_data();
    void instanceLockIsTakenOnlyWhereNobodyHoldsIt();
    void laterStartAsksTheHolderToShow_data();
    void laterStartAsksTheHolderToShow();
    void suitesAreSeparateFiles();
    void unsafeSuiteNameGivesNoSuite();

    // Notification centre
    void notificationsReachMatchingObservers();
    void removingAndAddingAgainLeavesOneRegistration();
    void observerRemovedDuringPostIsNotCalled();

    // Calendar, locations, device, services
    void calendarComponentsFollowTheTimeZone();
    void calendarComponentsAcrossTheZonesTransitions_data();
    void calendarComponentsAcrossTheZonesTransitions();
    void fileLocationsLiveUnderTheDataRoot();
    void folderEntriesFoundByHowTheirNamesBeginAndEnd_data();
    void folderEntriesFoundByHowTheirNamesBeginAndEnd();
    void deviceSizesFollowTheIdiom();
    void urlOpenerHandsOnlyWebAddresses_data();
    void urlOpenerHandsOnlyWebAddresses();
    void backgroundTasksBeginAndEnd();
    void logLinesReachTheTerminalOnlyWhenAsked_data();
    void logLinesReachTheTerminalOnlyWhenAsked();
    void sandboxZeroesAnimations();
    void textNumbersReadTheLeadingNumber_data();
    void textNumbersReadTheLeadingNumber();
};

void TestCore::timersInterleaveInTimeOrder()
{
    Sandbox sandbox;
    Timer tenth;
    Timer second;
    QList<char> order;
    int tenths = 0;
    int seconds = 0;
    // Both timers repeat (second argument true), so over 100 virtual seconds they should fire
    // 100/0.1 = 1000 and 100/1 = 100 times.
    tenth.start(0.1, true, [&] { ++tenths; order.append('t'); });
    second.start(1.0, true, [&] { ++seconds; order.append('s'); });
    // Advancing moves the virtual clock forward by 100 seconds and fires the due timers along the
    // way, with no real waiting.
    sandbox.advance(100);
    QCOMPARE(tenths, 1000);
    QCOMPARE(seconds, 100);
    // The 1 s timer fires after the tenth-timer's 10th firing at the same instant
    // (started later), then nine more tenths pass before the next second.
    QCOMPARE(order.mid(0, 11), QList<char>({'t', 't', 't', 't', 't', 't', 't', 't', 't', 't', 's'}));
    // The pattern repeats: each second brings ten tenths and then the second-timer, so firings 12
    // to 22 match the first eleven.
    QCOMPARE(order.mid(11, 11), QList<char>({'t', 't', 't', 't', 't', 't', 't', 't', 't', 't', 's'}));
    // After 100 virtual seconds the clock equals a fixed instant, so the sandbox's clock starts
    // from a set time and not from the real one.
    QCOMPARE(sandbox.clock().nowMSecs(),
             QDateTime(QDate(2026, 3, 10), QTime(10, 1, 40), Qt::UTC).toMSecsSinceEpoch());
}

void TestCore::timerStoppedInsideItsFiringFiresNoMore()
{
    Sandbox sandbox;
    Timer timer;
    int fired = 0;
    // The callback stops its own timer on the third firing, at 3 s; without that, the 10 s advance
    // would fire it ten times.
    timer.start(1.0, true, [&] {
        if (++fired == 3)
            timer.stop();
    });
    sandbox.advance(10);
    QCOMPARE(fired, 3);
    QVERIFY(!timer.isRunning());
}

void TestCore::stoppingATimerThatNeverRanDoesNothing()
{
    Sandbox sandbox;
    Timer timer;
    // Stopping a timer that was never started must do nothing, and the advance after it must fire
    // nothing.
    timer.stop();
    QVERIFY(!timer.isRunning());
    sandbox.advance(5);
}

void TestCore::singleShotTimerFiresOnce()
{
    Sandbox sandbox;
    Timer timer;
    int fired = 0;
    timer.start(2.0, false, [&] { ++fired; });
    // With the second argument false the timer fires once. 1.9 s is still short of its 2 s
    // deadline.
    sandbox.advance(1.9);
    QCOMPARE(fired, 0);
    // This carries the clock to 11.9 s, well past the deadline, yet the timer still fires only
    // once.
    sandbox.advance(10);
    QCOMPARE(fired, 1);
    QVERIFY(!timer.isRunning());
}

void TestCore::clockFollowsVirtualClock()
{
    Sandbox sandbox;
    const QDateTime before = Clock::now();
    // Clock::now reads the virtual clock, so a 90.5 s advance shows as exactly 90500 ms.
    sandbox.advance(90.5);
    QCOMPARE(before.msecsTo(Clock::now()), 90500);
}

void TestCore::buildSettingsComeFromTheBundle()
{
    Sandbox sandbox;
    // The identifier is checked exactly; the other bundle fields are only checked for being
    // present and well formed.
    QCOMPARE(Bundle::bundleIdentifier(), QStringLiteral("Ixor.Trelvo"));
    QVERIFY(!Bundle::displayName().isEmpty());
    QVERIFY(!Bundle::bundleName().isEmpty());
    QVERIFY(!Bundle::storeIdentifier().isEmpty());
    QVERIFY(QUrl(Bundle::storePageAddress()).scheme().startsWith(QLatin1String("http")));
    QVERIFY(Bundle::supportAddress().contains(QLatin1Char('@')));
    QVERIFY(!Bundle::creditedPeople().isEmpty());
    // The identifier can be replaced at run time, and the getter then returns the new value.
    Bundle::setBundleIdentifier(QStringLiteral("Ixor.TrelvoPRO"));
    QCOMPARE(Bundle::bundleIdentifier(), QStringLiteral("Ixor.TrelvoPRO"));
}

void TestCore::resourceNamesCannotLeaveTheBundle_data()
{
    QTest::addColumn<QString>("name");
    // Each row is a name that would reach outside the resource root or name nothing: a parent
    // step, bare dots, either kind of separator, an absolute path and an empty name.
    QTest::newRow("parent") << QStringLiteral("../secret");
    QTest::newRow("dots only") << QStringLiteral("..");
    QTest::newRow("slash") << QStringLiteral("a/b");
    QTest::newRow("absolute") << QStringLiteral("/etc/passwd");
    QTest::newRow("backslash") << QStringLiteral("a\\b");
    QTest::newRow("empty") << QString();
}

void TestCore::resourceNamesCannotLeaveTheBundle()
{
    QFETCH(QString, name);
    Sandbox sandbox;
    // A real secret.json sits one level above the resource root, so a name that escaped the root
    // through '..' would find an existing file.
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("inner"));
    QFile outside(root.path() + QStringLiteral("/secret.json"));
    QVERIFY(outside.open(QIODevice::WriteOnly));
    outside.close();
    Bundle::setResourceRoot(root.path() + QStringLiteral("/inner"));
    // The name is refused both as the resource name and as the subdirectory argument, and each
    // time the result is an empty path.
    QCOMPARE(Bundle::pathForResource(name, QStringLiteral("json")), QString());
    QCOMPARE(Bundle::pathForResource(QStringLiteral("x"), QStringLiteral("json"), name), QString());
}

void TestCore::resourcesFoundByNameAndType()
{
    Sandbox sandbox;
    QTemporaryDir root;
    // Creates exercise.json at the root and two .mom files inside a Model.momd folder.
    QDir(root.path()).mkpath(QStringLiteral("Model.momd"));
    for (const QString &file : {QStringLiteral("exercise.json"), QStringLiteral("Model.momd/Model 2.mom"),
                                QStringLiteral("Model.momd/Model.mom")}) {
        QFile f(root.path() + QLatin1Char('/') + file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    Bundle::setResourceRoot(root.path());
    QCOMPARE(Bundle::pathForResource(QStringLiteral("exercise"), QStringLiteral("json")),
             root.path() + QStringLiteral("/exercise.json"));
    QCOMPARE(Bundle::pathForResource(QStringLiteral("missing"), QStringLiteral("json")), QString());
    // A search by type counts folders too: the single Model.momd directory is the one momd
    // resource.
    QCOMPARE(Bundle::pathsForResources(QStringLiteral("momd")).size(), 1);
    const QStringList moms = Bundle::pathsForResources(QStringLiteral("mom"), QStringLiteral("Model.momd"));
    QCOMPARE(moms.size(), 2);
    // The test expects 'Model 2.mom' first; a space sorts before a dot, so a listing ordered by
    // name puts it there.
    QVERIFY(moms.first().endsWith(QLatin1String("Model 2.mom")));
}

void TestCore::stringTableLooksUpEnglishKeys()
{
    {
        Sandbox sandbox;
        // With default options the table returns the key unchanged. The inner block ends this
        // sandbox before the next one is built.
        QCOMPARE(localized(QStringLiteral("CYCLE")), QStringLiteral("CYCLE"));
    }
    Sandbox::Options options;
    // Pseudo-translation wraps each looked-up string in square brackets.
    options.pseudoTranslate = true;
    Sandbox sandbox(options);
    QCOMPARE(localized(QStringLiteral("CYCLE")), QStringLiteral("[CYCLE]"));
}

void TestCore::userDefaultsKeepEveryKindAcrossReads()
{
    Sandbox sandbox;
    // The date includes milliseconds, so the round trip must keep sub-second precision.
    const QDateTime date(QDate(2025, 12, 31), QTime(23, 59, 58, 250), Qt::UTC);
    const QVariantMap dictionary{{QStringLiteral("titleName"), QStringLiteral("Core")},
                                 {QStringLiteral("cycles"), 3}};
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue(QStringLiteral("text"), QStringLiteral("Done"));
    defaults.setValue(QStringLiteral("number"), 42);
    defaults.setValue(QStringLiteral("fraction"), 2.5);
    defaults.setValue(QStringLiteral("date"), date);
    // The list holds a map, so containers nested inside containers must survive as well.
    defaults.setValue(QStringLiteral("array"), QVariantList{1, QStringLiteral("two"), dictionary});
    defaults.setValue(QStringLiteral("dictionary"), dictionary);
    QVERIFY(defaults.synchronize());

    // resetAll drops the loaded instances, so standard() reloads from the file that synchronize
    // wrote.
    UserDefaults::resetAll();
    UserDefaults &again = UserDefaults::standard();
    QCOMPARE(again.value(QStringLiteral("text")).toString(), QStringLiteral("Done"));
    QCOMPARE(again.value(QStringLiteral("number")).toInt(), 42);
    QCOMPARE(again.value(QStringLiteral("fraction")).toDouble(), 2.5);
    QCOMPARE(again.value(QStringLiteral("date")).toDateTime(), date);
    const QVariantList array = again.value(QStringLiteral("array")).toList();
    QCOMPARE(array.size(), 3);
    QCOMPARE(array.at(1).toString(), QStringLiteral("two"));
    QCOMPARE(array.at(2).toMap().value(QStringLiteral("cycles")).toInt(), 3);
    QCOMPARE(again.value(QStringLiteral("dictionary")).toMap().value(QStringLiteral("titleName")).toString(),
             QStringLiteral("Core"));
    // A key that was never set reads back as an invalid QVariant.
    QVERIFY(!again.value(QStringLiteral("absent")).isValid());
    again.removeObject(QStringLiteral("text"));
    // No synchronize follows the removal, yet the key is still absent after the reload.
    UserDefaults::resetAll();
    QVERIFY(!UserDefaults::standard().contains(QStringLiteral("text")));
}

void TestCore::damagedDefaultsFileIsMovedAsideAndReadsEmpty()
{
    Sandbox sandbox;
    // Takes the file path from a loaded instance and then resets, so the test writes the file
    // while no instance holds its contents.
    const QString path = UserDefaults::standard().filePath();
    UserDefaults::resetAll();
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Truncated JSON: neither the string nor the object is closed.
    file.write("{\"newCoreData\": \"Do");
    file.close();

    UserDefaults &defaults = UserDefaults::standard();
    QVERIFY(!defaults.contains(QStringLiteral("newCoreData")));
    // Loading the damaged file logs exactly one line saying it could not be read.
    QCOMPARE(sandbox.logLines().size(), 1);
    QVERIFY(sandbox.logLines().first().contains(QLatin1String("could not be read")));
    // The damaged file is renamed beside the original to a name containing '.damaged-', and
    // exactly one such file exists.
    const QStringList aside = QDir(QFileInfo(path).path()).entryList({QStringLiteral("*.damaged-*")});
    QCOMPARE(aside.size(), 1);
    // A value set after the failed load still survives a reload, so the damaged file does not
    // block later writes.
    defaults.setValue(QStringLiteral("newCoreData"), QStringLiteral("Done"));
    UserDefaults::resetAll();
    QCOMPARE(UserDefaults::standard().value(QStringLiteral("newCoreData")).toString(), QStringLiteral("Done"));
}

void TestCore::batchedSetsReachTheFilesAtTheBatchsEnd()
{
    Sandbox sandbox;
    UserDefaults &standard = UserDefaults::standard();
    // The group suite keeps its own file; this name is one that suite() accepts, as
    // suitesAreSeparateFiles also checks.
    UserDefaults &group = *UserDefaults::suite(QStringLiteral("group.Ixor.Trelvo.documents"));
    // Reads the keys straight from the JSON file on disk, not from memory; a file that cannot be
    // opened gives the marker 'no file'.
    const auto keysInFile = [](const UserDefaults &defaults) {
        QFile file(defaults.filePath());
        if (!file.open(QIODevice::ReadOnly))
            return QStringList{QStringLiteral("no file")};
        return QJsonDocument::fromJson(file.readAll()).object().keys();
    };
    // Outside a batch, a set reaches the file at once: the file check inside the batch already
    // finds 'before'.
    standard.setValue(QStringLiteral("before"), 1);
    {
        UserDefaults::Batch outer;
        standard.setValue(QStringLiteral("first"), 2);
        // Inside a batch, synchronize returns true without writing; the file still holds only
        // 'before' below.
        QVERIFY(standard.synchronize());
        {
            UserDefaults::Batch inner;
            group.setValue(QStringLiteral("second"), 3);
            // Ending an inner batch writes nothing. Only the outermost end writes, so the group
            // file does not exist yet.
            QVERIFY(inner.end());
        }
        // Read back at once, written only when the outermost batch ends.
        QCOMPARE(standard.value(QStringLiteral("first")).toInt(), 2);
        QCOMPARE(keysInFile(standard), QStringList{QStringLiteral("before")});
        QCOMPARE(keysInFile(group), QStringList{QStringLiteral("no file")});
        // The outer end writes the pending changes of both suites and reports success.
        QVERIFY(outer.end());
        QCOMPARE(keysInFile(standard), (QStringList{QStringLiteral("before"), QStringLiteral("first")}));
        QCOMPARE(keysInFile(group), QStringList{QStringLiteral("second")});
    }

    // A suite that cannot be written fails its batch and keeps its changes for the
    // next write that can.
    QVERIFY(QFile::remove(standard.filePath()));
    // Putting a directory where the defaults file was makes every write to that path fail.
    QVERIFY(QDir().mkpath(standard.filePath()));
    {
        UserDefaults::Batch batch;
        standard.setValue(QStringLiteral("third"), 4);
        // The batch's end reports the failure, and 'third' stays pending in memory.
        QVERIFY(!batch.end());
    }
    QVERIFY(QDir(standard.filePath()).removeRecursively());
    // Once the directory is gone, a plain synchronize writes the kept change together with the
    // earlier keys.
    QVERIFY(standard.synchronize());
    QCOMPARE(keysInFile(standard),
             (QStringList{QStringLiteral("before"), QStringLiteral("first"), QStringLiteral("third")}));
}

namespace {
// The process may not grow a file past a few bytes: its writes fail as on a full disk.
class FileSizeLimit
{
public:
    // Lowers the soft RLIMIT_FSIZE to 512 bytes, keeping the hard limit, and ignores SIGXFSZ. With
    // the signal ignored, a write past the limit fails with EFBIG instead of ending the process.
    FileSizeLimit()
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_before;
        small.rlim_cur = 512;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    // Leaving scope restores the saved limit and signal handler.
    ~FileSizeLimit() { lift(); }
    void lift()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    // The limits as they were before the change; lift puts them back.
    rlimit m_before{};
    // The SIGXFSZ disposition that std::signal returned when the signal was set to be ignored.
    void (*m_handler)(int) = nullptr;
};

// Returns the whole file, or the bytes 'no file' when it cannot be opened, so a missing file
// differs from the good file read earlier.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("no file");
}
} // namespace

void TestCore::failedWriteKeepsTheLastFileWhole_data()
{
    // true mounts a tiny tmpfs and fills it; false lowers the process's file size limit instead.
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("full disk") << true;
    QTest::newRow("file size limit") << false;
}

// A write that fails anywhere keeps the file as it was, says so, and leaves the change
// for the next write that can.
void TestCore::failedWriteKeepsTheLastFileWhole()
{
    QFETCH(bool, fullDisk);
    Sandbox sandbox;
    std::unique_ptr<SmallDisk> disk;
    if (fullDisk) {
        // SmallDisk mounts a small file system at this folder, and the data root moves onto it
        // only when the mount worked.
        disk = std::make_unique<SmallDisk>(sandbox.dataRoot() + QStringLiteral("/disk"));
        // A mount may not be permitted here; only this row is then skipped, while the file size
        // limit row still runs.
        if (!disk->isMounted())
            QSKIP("no tmpfs can be mounted here; the file size limit fails the writes instead");
        FileLocations::setDataRoot(sandbox.dataRoot() + QStringLiteral("/disk"));
    }
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue(QStringLiteral("routines"), QVariantList{QStringLiteral("Mine 1"), QStringLiteral("Mine 2")});
    // A successful write comes first, so there is a known good file to compare with after the
    // failure.
    QVERIFY(defaults.synchronize());
    const QByteArray before = fileBytes(defaults.filePath());
    QVERIFY(before.contains("Mine 2"));
    // Clearing the log leaves only the lines from the failing write.
    sandbox.clearLog();

    // 4096 characters is far past the 512-byte limit, so the new file cannot be written in either
    // row.
    const QString large(4096, QLatin1Char('r'));
    {
        // Declared inside this block, so the limit lifts at the block's closing brace, before the
        // next synchronize.
        std::unique_ptr<FileSizeLimit> limit;
        if (fullDisk)
            disk->fill();
        else
            limit = std::make_unique<FileSizeLimit>();
        defaults.setValue(QStringLiteral("large"), large);
        // synchronize reports failure, the file on disk is byte for byte the earlier one, and the
        // new value is still readable from memory.
        QVERIFY(!defaults.synchronize());
        QCOMPARE(fileBytes(defaults.filePath()), before);
        QCOMPARE(defaults.value(QStringLiteral("large")).toString(), large);
        // The full-disk row frees the space here; the other row lifts its limit when limit is
        // destroyed.
        if (fullDisk)
            disk->free();
    }
    QVERIFY(!sandbox.logLines().isEmpty());
    // After the clear, the first log line is the error about the defaults file.
    QVERIFY(sandbox.logLines().first().startsWith(QLatin1String("[ERROR] User defaults file")));
    // Only the defaults file remains in its folder, so the failed write left no partial or
    // temporary file beside it.
    QCOMPARE(QDir(QFileInfo(defaults.filePath()).path()).entryList(QDir::Files),
             QStringList{QFileInfo(defaults.filePath()).fileName()});

    // Room again: the next write carries the change.
    QVERIFY(defaults.synchronize());
    UserDefaults::resetAll();
    QCOMPARE(UserDefaults::standard().value(QStringLiteral("large")).toString(), large);
    QCOMPARE(UserDefaults::standard().value(QStringLiteral("routines")).toStringList(),
             (QStringList{QStringLiteral("Mine 1"), QStringLiteral("Mine 2")}));
    // Drops the loaded instance before the test's locals are destroyed.
    UserDefaults::resetAll();
}

namespace {
// Off, flock fails as on a file system that takes no locks (some network and FUSE
// mounts).
bool fileSystemTakesLocks = true;
} // namespace

// Defining flock here lets calls resolved through the dynamic linker reach this version first.
// While the flag is off it fails with ENOLCK; otherwise it forwards to the next flock in link
// order.
extern "C" int flock(int fd, int operation)
{
    if (!fileSystemTakesLocks) {
        errno = ENOLCK;
        return -1;
    }
    // The next flock is looked up once through dlsym(RTLD_NEXT), on the first call that gets this
    // far, and kept in a static.
    static const auto systems = reinterpret_cast<int (*)(int, int)>(::dlsym(RTLD_NEXT, "flock"));
    return systems(fd, operation);
}

void TestCore::instanceLockIsTakenOnlyWhereNobodyHoldsIt_data()
{
    // before says how the lock file is prepared, locks says whether flock works, and state is what
    // take() on a new InstanceLock must return.
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("locks");
    QTest::addColumn<InstanceLock::State>("state");
    // Every case runs twice, once with working file locks and once with flock failing, which gives
    // fourteen rows.
    for (const bool locks : {true, false}) {
        const char *const where = locks ? "" : ", no file system locks";
        // Appends the suffix to each row name, so the two passes get different row names.
        const auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s%s", name, where); };
        row("no lock file") << QStringLiteral("none") << locks << InstanceLock::State::Taken;
        row("held by a running app") << QStringLiteral("held") << locks << InstanceLock::State::Held;
        // Also a file another start has just made and not yet locked, where the file
        // system takes locks: that start finds it held by this one and asks it.
        row("left empty by a start killed while making it") << QStringLiteral("empty") << locks << InstanceLock::State::Taken;
        row("naming a live PID of another program") << QStringLiteral("unrelated") << locks << InstanceLock::State::Taken;
        row("naming a PID started after the lock") << QStringLiteral("started after") << locks << InstanceLock::State::Taken;
        // Where the file system takes locks, the holder would hold it: the two disagree,
        // and the holder is asked.
        row("naming a live app of this program") << QStringLiteral("alive") << locks << InstanceLock::State::Held;
        // A claim naming another host is neither taken nor treated as held: take() must report
        // Unproven.
        row("naming another host") << QStringLiteral("another host") << locks << InstanceLock::State::Unproven;
    }
}

void TestCore::instanceLockIsTakenOnlyWhereNobodyHoldsIt()
{
    QFETCH(QString, before);
    QFETCH(bool, locks);
    QFETCH(InstanceLock::State, state);
    Sandbox sandbox;
    // The scope guard sets the global flag back when the test returns, even after a failed check
    // returns early, so later rows and tests see working locks.
    fileSystemTakesLocks = locks;
    const auto lockingAgain = qScopeGuard([] { fileSystemTakesLocks = true; });
    const QString path = sandbox.dataRoot() + QStringLiteral("/folder/Trelvo.lock");
    // Used only in the 'held' row, where it takes the lock and keeps it while the later lock
    // tries.
    InstanceLock running(path);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString host = QSysInfo::machineHostName();
    // Each claim is the text of a lock file: a PID, program name, host and time in milliseconds,
    // one per line. 'started after' pairs this process's PID with a time a day (86400000 ms)
    // earlier; 'empty' gives a file with no content.
    const QMap<QString, QString> claims{
        {QStringLiteral("empty"), QString()},
        // The first process of the system runs anything but this test.
        {QStringLiteral("unrelated"), QStringLiteral("1\n%1\n%2\n%3\n").arg(program, host).arg(now)},
        {QStringLiteral("started after"),
         QStringLiteral("%1\n%2\n%3\n%4\n").arg(QCoreApplication::applicationPid()).arg(program, host).arg(now - 86400000)},
        {QStringLiteral("alive"),
         QStringLiteral("%1\n%2\n%3\n%4\n").arg(QCoreApplication::applicationPid()).arg(program, host).arg(now)},
        {QStringLiteral("another host"), QStringLiteral("4242\n%1\nelsewhere.example\n%2\n").arg(program).arg(now)},
    };
    // In the 'held' row, a first InstanceLock takes the lock and keeps it for the rest of the
    // test.
    if (before == QLatin1String("held")) {
        QCOMPARE(running.take(), InstanceLock::State::Taken);
    } else if (claims.contains(before)) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Writes the claim text without taking any lock, as a file left behind would be.
        file.write(claims.value(before).toUtf8());
        // Older than any making of a lock takes.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }
    InstanceLock later(path);
    QCOMPARE(later.take(), state);
    // After a successful take, another InstanceLock on the same path finds it held, and the holder
    // it reads is this process on this host.
    if (state == InstanceLock::State::Taken) {
        // And held from then on.
        InstanceLock third(path);
        QCOMPARE(third.take(), InstanceLock::State::Held);
        QCOMPARE(third.holder().pid, QCoreApplication::applicationPid());
        QCOMPARE(third.holder().host, host);
        // Taking the lock logs that the file system takes no locks once when flock fails, and
        // never when it works.
        QCOMPARE(sandbox.logLines().filter(QStringLiteral("takes no locks")).size(), locks ? 0 : 1);
    }
}

void TestCore::laterStartAsksTheHolderToShow_data()
{
    QTest::addColumn<bool>("holderListens");
    QTest::newRow("holder answers") << true;
    QTest::newRow("lock held by a process that listens for nobody") << false;
}

void TestCore::laterStartAsksTheHolderToShow()
{
    QFETCH(bool, holderListens);
    Sandbox sandbox;
    const QString path = sandbox.dataRoot() + QStringLiteral("/Trelvo.lock");
    // The path is held either by an InstanceLock that listens or by a plain QLockFile, which never
    // answers requests.
    InstanceLock holder(path);
    QLockFile bare(path);
    // tryLock(0) tries once and does not wait.
    QVERIFY(holderListens ? holder.take() == InstanceLock::State::Taken : bare.tryLock(0));
    int shown = 0;
    if (holderListens)
        QVERIFY(holder.listen([&shown] { ++shown; }));

    InstanceLock later(path);
    // A second InstanceLock on the same path finds it held.
    QCOMPARE(later.take(), InstanceLock::State::Held);
    QList<int> shownWhenAnswered;
    QSignalSpy answered(&later, &InstanceLock::holderAnswered);
    // Records the show count at the moment the answer arrives, to check that the showing came
    // first.
    connect(&later, &InstanceLock::holderAnswered, this, [&] { shownWhenAnswered << shown; });
    later.askHolderToShow(10000);
    // The answer arrives later through holderAnswered; QTRY_COMPARE keeps the event loop running
    // until the spy records it.
    QTRY_COMPARE(answered.size(), 1);
    // The signal's first argument is true only when a listening holder answered.
    QCOMPARE(answered.first().first().toBool(), holderListens);
    // The holder says it showed itself only once it did.
    QCOMPARE(shownWhenAnswered, QList<int>{holderListens ? 1 : 0});
}

void TestCore::suitesAreSeparateFiles()
{
    Sandbox sandbox;
    // A suite name gives a non-null instance, and a value set there is not visible through
    // standard().
    UserDefaults *group = UserDefaults::suite(QStringLiteral("group.Ixor.Trelvo.documents"));
    QVERIFY(group);
    group->setValue(QStringLiteral("newCoreData"), QStringLiteral("Done"));
    QVERIFY(!UserDefaults::standard().contains(QStringLiteral("newCoreData")));
    // Asking for the same name again returns the same instance.
    QCOMPARE(UserDefaults::suite(QStringLiteral("group.Ixor.Trelvo.documents")), group);
}

void TestCore::unsafeSuiteNameGivesNoSuite()
{
    Sandbox sandbox;
    // A name with a parent step gives null instead of a suite.
    QVERIFY(!UserDefaults::suite(QStringLiteral("../evil")));
}

void TestCore::notificationsReachMatchingObservers()
{
    // A NotificationCenter of its own, with no Sandbox.
    NotificationCenter center;
    int any = 0;
    int fromA = 0;
    // a and b are two distinct objects whose addresses act as senders; their values do not matter.
    const int a = 0;
    const int b = 0;
    // nullptr as the object means any sender. The address of any is used for the second
    // registration only as an observer token.
    center.addObserver(this, QStringLiteral("New Routine12"), nullptr, [&](const Notification &) { ++any; });
    center.addObserver(&any, QStringLiteral("New Routine12"), &a, [&](const Notification &n) {
        QCOMPARE(n.object, static_cast<const void *>(&a));
        ++fromA;
    });
    // Tally: the first post reaches both observers, the second only the nullptr one, and the third
    // has another name and reaches none, giving any 2 and fromA 1.
    center.post(QStringLiteral("New Routine12"), &a);
    center.post(QStringLiteral("New Routine12"), &b);
    center.post(QStringLiteral("reloadcolectionView"));
    QCOMPARE(any, 2);
    QCOMPARE(fromA, 1);
    // Removes every registration of this observer, so the post after it adds nothing.
    center.removeObserver(this);
    center.post(QStringLiteral("New Routine12"));
    QCOMPARE(any, 2);
}

void TestCore::removingAndAddingAgainLeavesOneRegistration()
{
    NotificationCenter center;
    int calls = 0;
    center.addObserver(this, QStringLiteral("reloadcolectionView"), nullptr, [&](const Notification &) { ++calls; });
    center.removeObserver(this, QStringLiteral("reloadcolectionView"));
    center.addObserver(this, QStringLiteral("reloadcolectionView"), nullptr, [&](const Notification &) { ++calls; });
    // Removing and then adding the same observer and name must leave one registration, so the post
    // calls once.
    QCOMPARE(center.observerCount(QStringLiteral("reloadcolectionView")), 1);
    center.post(QStringLiteral("reloadcolectionView"));
    QCOMPARE(calls, 1);
}

void TestCore::observerRemovedDuringPostIsNotCalled()
{
    NotificationCenter center;
    int second = 0;
    const int other = 0;
    // When observers run in the order they were added, the first removes the second before its
    // turn. second stays 0 only if a removal takes effect within the same post.
    center.addObserver(this, QStringLiteral("n"), nullptr, [&](const Notification &) { center.removeObserver(&other); });
    center.addObserver(&other, QStringLiteral("n"), nullptr, [&](const Notification &) { ++second; });
    center.post(QStringLiteral("n"));
    QCOMPARE(second, 0);
}

void TestCore::calendarComponentsFollowTheTimeZone()
{
    Sandbox sandbox;
    const QDateTime late(QDate(2026, 12, 31), QTime(23, 30), Qt::UTC);
    // In UTC the instant is still on the year's last day.
    QCOMPARE(Calendar::components(late), (DayMonthYear{31, 12, 2026}));
    Calendar::setTimeZone(QTimeZone(3600));
    // At a fixed +3600 s offset the same instant is 00:30 of the next day, which falls in the next
    // year.
    QCOMPARE(Calendar::components(late), (DayMonthYear{1, 1, 2027}));
    // dateFrom gives midnight of those components in the calendar's zone, and midnight at UTC+1 is
    // 23:00 UTC the day before.
    QCOMPARE(Calendar::dateFrom(1, 1, 2027), QDateTime(QDate(2026, 12, 31), QTime(23, 0), Qt::UTC));
}

void TestCore::calendarComponentsAcrossTheZonesTransitions_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("first");
    QTest::addColumn<int>("stepHours"); // negative: back in time
    // Each row starts near a daylight-saving change and steps across it. The late-evening UTC
    // times are close to local midnight, where a wrong offset shifts the day.
    QTest::newRow("into summer time, late evening") << QByteArray("Europe/Berlin")
                                                    << QDateTime(QDate(2026, 3, 25), QTime(22, 30), Qt::UTC) << 24;
    QTest::newRow("out of summer time") << QByteArray("Europe/Berlin")
                                        << QDateTime(QDate(2026, 10, 22), QTime(22, 30), Qt::UTC) << 24;
    QTest::newRow("hour by hour over the change") << QByteArray("America/New_York")
                                                  << QDateTime(QDate(2026, 3, 7), QTime(0, 0), Qt::UTC) << 1;
    QTest::newRow("back in time over the change") << QByteArray("America/New_York")
                                                  << QDateTime(QDate(2026, 11, 3), QTime(4, 30), Qt::UTC) << -5;
    // These instants come before the epoch, so their millisecond times are negative.
    QTest::newRow("before 1970") << QByteArray("America/New_York")
                                 << QDateTime(QDate(1969, 12, 30), QTime(3, 0), Qt::UTC) << 7;
}

void TestCore::calendarComponentsAcrossTheZonesTransitions()
{
    // Dates a graph places in a row, each day as the zone has it.
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, first);
    QFETCH(int, stepHours);
    Sandbox sandbox;
    // Builds the zone from its IANA id; the check fails where the system has no data for that
    // zone.
    const QTimeZone timeZone(zone);
    QVERIFY(timeZone.isValid());
    Calendar::setTimeZone(timeZone);
    // Covers 14 days whatever the step: 14*24/24 = 14 steps, /1 = 336, /5 = 67 and /7 = 48.
    for (int step = 0; step < 14 * 24 / std::abs(stepHours); ++step) {
        // A negative stepHours walks back in time from first.
        const QDateTime date = first.addSecs(qint64(step) * stepHours * 3600);
        // The expected day is Qt's own conversion of the same instant into the zone.
        const QDate local = date.toTimeZone(timeZone).date();
        QCOMPARE(Calendar::components(date), (DayMonthYear{local.day(), local.month(), local.year()}));
    }
}

void TestCore::folderEntriesFoundByHowTheirNamesBeginAndEnd_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("folders");
    QTest::addColumn<QStringList>("names");
    // Expected names are sorted, and 'crash-.txt' comes before 'crash-1.txt' because '.' sorts
    // before digits.
    QTest::newRow("crash reports") << QStringLiteral("crash-") << QStringLiteral(".txt") << false
                                   << QStringList{QStringLiteral("crash-.txt"), QStringLiteral("crash-1.txt"),
                                                  QStringLiteral("crash-2.txt")};
    // An empty prefix matches any start, and with folders true the directory old.mom is listed
    // along with the files.
    QTest::newRow("by type, folders too")
        << QString() << QStringLiteral(".mom") << true
        << QStringList{QStringLiteral("Model 2.mom"), QStringLiteral("Model.mom"), QStringLiteral("old.mom")};
    // The beginning and the end may not share letters.
    QTest::newRow("overlapping ends") << QStringLiteral("crash-") << QStringLiteral("-") << false << QStringList();
}

void TestCore::folderEntriesFoundByHowTheirNamesBeginAndEnd()
{
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    QFETCH(bool, folders);
    QFETCH(QStringList, names);
    QTemporaryDir root;
    // Hidden entries and names that differ only in case are not found.
    for (const char *file : {"crash-2.txt", "crash-1.txt", "crash-.txt", "crash.txt", "Crash-3.txt", "xcrash-4.txt",
                             ".crash-5.txt", "Model.mom", "Model 2.mom", "Model.momd.txt", "crash-"}) {
        // Case variants, a leading dot, an extra leading letter, a missing dash and a bare
        // 'crash-' test the edges of the match.
        QFile f(root.filePath(QString::fromLatin1(file)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("old.mom")));
    // A folder named like a crash report; the first row leaves it out because folders is false
    // there.
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("crash-6.txt")));
    QStringList expected;
    for (const QString &name : std::as_const(names))
        expected << root.filePath(name);
    // Full paths come back, in the order the row lists them.
    QCOMPARE(FileLocations::entriesNamed(root.path(), prefix, suffix, folders), expected);
}

void TestCore::fileLocationsLiveUnderTheDataRoot()
{
    Sandbox sandbox;
    // Each standard folder, and one group container, must lie inside the sandbox's data root and
    // already exist as a directory.
    for (const QString &dir : {FileLocations::documentsDirectory(), FileLocations::applicationSupportDirectory(),
                               FileLocations::temporaryDirectory(),
                               FileLocations::containerForGroup(QStringLiteral("group.Ixor.Trelvo.documents"))}) {
        QVERIFY2(dir.startsWith(sandbox.dataRoot()), qPrintable(dir));
        QVERIFY(QFileInfo(dir).isDir());
    }
    // A group name with a parent step gets an empty path instead of a folder.
    QCOMPARE(FileLocations::containerForGroup(QStringLiteral("../x")), QString());
}

void TestCore::deviceSizesFollowTheIdiom()
{
    Sandbox sandbox;
    // The sandbox's default device reports 320x568. An Unspecified idiom keeps that size and is
    // not a pad.
    QCOMPARE(Device::screenSize(), QSize(320, 568));
    Device::setIdiom(Device::Idiom::Unspecified);
    QVERIFY(!Device::isPad());
    QCOMPARE(Device::screenSize(), QSize(320, 568));
    // The Pad idiom switches the size to 768x1024.
    Device::setIdiom(Device::Idiom::Pad);
    QCOMPARE(Device::screenSize(), QSize(768, 1024));
    QVERIFY(!Device::systemVersion().isEmpty());
}

void TestCore::urlOpenerHandsOnlyWebAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("handed");
    // Only http and https addresses with a host are handed on; the sandbox records each handed
    // URL.
    QTest::newRow("https") << QStringLiteral("https://www.example.com/watch?v=1") << true;
    QTest::newRow("http") << QStringLiteral("http://example.com") << true;
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
    // A web scheme with no host is refused as well.
    QTest::newRow("no host") << QStringLiteral("https://") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestCore::urlOpenerHandsOnlyWebAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, handed);
    Sandbox sandbox;
    QCOMPARE(UrlOpener::openURL(QUrl(address)), handed);
    QCOMPARE(sandbox.openedUrls().size(), handed ? 1 : 0);
}

namespace {
// One caught Qt message: its type, category name and text.
struct Message
{
    QtMsgType type;
    QString category;
    QString text;
};
// A function-local static list. The message handler is a lambda without captures, turned into a
// plain function pointer, so it can reach state only through something like this.
QList<Message> &caughtMessages()
{
    static QList<Message> messages;
    return messages;
}
} // namespace

void TestCore::logLinesReachTheTerminalOnlyWhenAsked_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("type");
    // The type column expects an info message for the first line and a warning for the [ERROR]
    // line.
    const QString save = QStringLiteral("[Info]: [CoreDataHelper Save]! Saving the db...");
    const QString error = QStringLiteral("[ERROR] Whoops, couldn't save: disk full");
    // By default, info messages of the trelvo.app category stay quiet; a rule enabling it shows
    // them, and a rule for other categories leaves them quiet.
    QTest::newRow("info line quiet by default") << QString() << save << false << int(QtInfoMsg);
    QTest::newRow("info line shown when the rules turn it on")
        << QStringLiteral("trelvo.app.info=true") << save << true << int(QtInfoMsg);
    QTest::newRow("error line shown by default") << QString() << error << true << int(QtWarningMsg);
    QTest::newRow("other categories' rules leave it quiet")
        << QStringLiteral("qt.*.info=true") << save << false << int(QtInfoMsg);
}

void TestCore::logLinesReachTheTerminalOnlyWhenAsked()
{
    QFETCH(QString, rules);
    QFETCH(QString, line);
    QFETCH(bool, shown);
    QFETCH(int, type);

    // No sandbox: its sink would take the line before the logging category sees it.
    QLoggingCategory::setFilterRules(rules);
    caughtMessages().clear();
    // Catches every message Log::write emits; the previous handler is put back right after.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType msgType, const QMessageLogContext &context, const QString &text) {
            caughtMessages().append({msgType, QString::fromLatin1(context.category), text});
        });
    Log::write(line);
    qInstallMessageHandler(previous);
    // Clears the rules so later tests run without them.
    QLoggingCategory::setFilterRules(QString());

    // Copied after the handler has been removed, so no further message can change it.
    const QList<Message> messages = caughtMessages();
    QCOMPARE(messages.size(), shown ? 1 : 0);
    if (shown) {
        QCOMPARE(int(messages.first().type), type);
        QCOMPARE(messages.first().category, QStringLiteral("trelvo.app"));
        QCOMPARE(messages.first().text, line);
    }
}

void TestCore::backgroundTasksBeginAndEnd()
{
    // Compares against the count found at the start, not against zero.
    const int before = BackgroundTask::runningCount();
    const int id = BackgroundTask::begin(QStringLiteral("migration"));
    QCOMPARE(BackgroundTask::runningCount(), before + 1);
    BackgroundTask::end(id);
    // Ending the same id a second time must not lower the count again.
    BackgroundTask::end(id);
    QCOMPARE(BackgroundTask::runningCount(), before);
}

void TestCore::sandboxZeroesAnimations()
{
    Sandbox sandbox;
    // Under a sandbox every animation takes 0 ms, here for a 0.3 s duration.
    QCOMPARE(Animation::milliseconds(0.3), 0);
}

void TestCore::textNumbersReadTheLeadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("whole");
    QTest::addColumn<float>("decimal");
    // The whole column expects the leading integer part and the decimal column the leading decimal
    // number; anything after the number is ignored.
    QTest::newRow("plain") << "70" << 70 << 70.0f;
    QTest::newRow("decimal with unit") << "70.5 kg" << 70 << 70.5f;
    QTest::newRow("leading blanks and sign") << "  -12.25x" << -12 << -12.25f;
    QTest::newRow("leading point") << ".5" << 0 << 0.5f;
    // An exponent counts only for the float reading: '1e2' gives 1 and 100.
    QTest::newRow("exponent") << "1e2" << 1 << 100.0f;
    // A trailing 'e' with no digits is not part of the number.
    QTest::newRow("dangling exponent") << "3e" << 3 << 3.0f;
    QTest::newRow("no number") << "kg" << 0 << 0.0f;
    QTest::newRow("sign alone") << "-" << 0 << 0.0f;
    QTest::newRow("empty") << QString() << 0 << 0.0f;
    // Too large for an int, the whole value clamps to 2147483647, while the float keeps the full
    // 1e11.
    QTest::newRow("clamped") << "99999999999" << 2147483647 << 1e11f;
}

void TestCore::textNumbersReadTheLeadingNumber()
{
    QFETCH(QString, text);
    QFETCH(int, whole);
    QFETCH(float, decimal);
    QCOMPARE(TextNumber::intValue(text), whole);
    QCOMPARE(TextNumber::floatValue(text), decimal);
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCore)
#include "tst_core.moc"
