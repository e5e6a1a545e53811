// Saves through the object store. 1,000 saves of one small insert each against the
// same 1,000 inserts in one plain SQLite transaction, side by side; then, in the ten-
// and the thirty-year store, the user's saves: one workout as the player saves it, one
// weight as the weight screen saves it and one set of body measurements as the body
// tracker does. Each save is timed to the end of its event-loop turn, so whatever it
// leaves there counts; then the store's clock moves on to the next save (hours later),
// which runs its timers, the idle checkpoint among them, timed apart; the bytes each
// writes (journal and file) are counted. Beside each, the floor: the same writes by a
// bare SQLite connection to a copy of the store, with the store's durability, and its
// checkpoint when idle, and one small synced commit; they take turns, each first in its
// round in rotation. Then every history of the user read by a new connection, and
// the store's close.
// Run: build/bench/bench_store [saves per row]

#include "ArchivedArray.h"
#include "Calendar.h"
#include "Clock.h"
#include "Figures.h"
#include "CoreDataHelper.h"
#include "Routine.h"
#include "Sandbox.h"
#include "User.h"
#include "HistoryStore.h"
#include "PersistentStoreCoordinator.h"
#include "PlayedRoutine.h"
#include "VirtualClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <tuple>
#include <vector>

#include <sqlite3.h>

namespace {
constexpr int inserts = 1000;
constexpr int rounds = 5;

double storeSaves(const QString &path)
{
    PersistentStoreCoordinator coordinator(CoreDataHelper::ManagedObjectModel());
    if (!coordinator.addPersistentStore(path))
        return -1;
    ManagedObjectContext context(&coordinator);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < inserts; ++i) {
        Routine *routine = context.insertNewObject<Routine>();
        routine->setEntity_id(i);
        routine->setTitleName(QStringLiteral("Routine %1").arg(i));
        if (!context.save())
            return -1;
    }
    return timer.nsecsElapsed() / 1e6;
}

double plainTransaction(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                     "CREATE TABLE Routine (Z_PK INTEGER PRIMARY KEY, entity_id INTEGER, titleName TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Routine (entity_id, titleName) VALUES (?, ?)", -1, &insert, nullptr);
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < inserts; ++i) {
        const QByteArray title = QStringLiteral("Routine %1").arg(i).toUtf8();
        sqlite3_bind_int64(insert, 1, i);
        sqlite3_bind_text(insert, 2, title.constData(), int(title.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = timer.nsecsElapsed() / 1e6;
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return ms;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void printRow(const char *what, const std::vector<double> &ms)
{
    const auto [low, high] = std::minmax_element(ms.begin(), ms.end());
    std::printf("%-56s median %7.3f ms  min %7.3f  max %7.3f  (%zu saves)\n", what, median(ms), *low, *high,
                ms.size());
}

// Bytes this process has handed to write() so far: the journal's and the file's.
qint64 bytesWritten()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return 0;
}

// Each save and, apart, the idle work after it (the store's clock moves on to the next
// save, which fires its timers, the idle checkpoint among them, as the hours pass): the
// milliseconds and the bytes written of each.
struct Cycles
{
    std::vector<double> save;
    std::vector<double> idle;
    std::vector<double> saveBytes;
    std::vector<double> idleBytes;
    std::vector<double> saveProcessor; // the store's: its processor time, without the waits for the disk
};

double processorMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Times f and counts the bytes it writes into the two rows.
template<class F>
void measured(F f, std::vector<double> *ms, std::vector<double> *bytes)
{
    const qint64 before = bytesWritten();
    QElapsedTimer timer;
    timer.start();
    f();
    ms->push_back(timer.nsecsElapsed() / 1e6);
    bytes->push_back(double(bytesWritten() - before));
}

// One save, until the event loop has handled what the save left for it, then the idle
// hours after it.
template<class F>
void storeCycle(Sandbox &sandbox, double idleSeconds, F save, Cycles *cycles)
{
    const double processor = processorMs();
    measured(
        [&] {
            save();
            QCoreApplication::sendPostedEvents();
        },
        &cycles->save, &cycles->saveBytes);
    cycles->saveProcessor.push_back(processorMs() - processor);
    measured(
        [&] {
            sandbox.clock().advance(idleSeconds);
            QCoreApplication::sendPostedEvents();
        },
        &cycles->idle, &cycles->idleBytes);
}

// The store's save and the floor's same save (and any others beside) take turns, each
// first in its round in rotation, so a burst of the disk's or the machine's load, or a
// cache one of them warmed, does not fall on one side.
void inTurn(int round, const std::vector<std::function<void()>> &steps)
{
    for (size_t k = 0; k < steps.size(); ++k)
        steps[(size_t(round) + k) % steps.size()]();
}

// A bare SQLite connection to a copy of the store, with the store's durability: the
// least the same writes cost, each set in one transaction, with its checkpoint when idle.
class BareStore
{
public:
    explicit BareStore(const QString &path)
    {
        sqlite3_open(path.toUtf8().constData(), &m_db);
        sqlite3_exec(m_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=0", nullptr,
                     nullptr, nullptr);
    }
    ~BareStore() { sqlite3_close(m_db); }
    sqlite3 *db() const { return m_db; }

    qint64 integer(const char *sql)
    {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
        const qint64 value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
        sqlite3_finalize(statement);
        return value;
    }

    // The writes in one transaction, then the idle checkpoint; both timed, in ms.
    void cycle(const std::function<void()> &writes, Cycles *cycles)
    {
        measured(
            [&] {
                sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
                writes();
                sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
            },
            &cycles->save, &cycles->saveBytes);
        measured([&] { sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr); },
                 &cycles->idle, &cycles->idleBytes);
    }

    // A statement with integer values (0: NULL) run once.
    void run(const char *sql, const QList<qint64> &values)
    {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
        for (int i = 0; i < values.size(); ++i) {
            if (values.at(i))
                sqlite3_bind_int64(statement, i + 1, values.at(i));
            else
                sqlite3_bind_null(statement, i + 1);
        }
        sqlite3_step(statement);
        sqlite3_finalize(statement);
    }

private:
    sqlite3 *m_db = nullptr;
};

// The rows that the player's save of a workout on a new day writes: the day and its
// links to the routine, the day totals, the all-time totals, and per slot the
// repetitions row and the exercise's link to the day.
void bareWorkout(BareStore &bare, int seed)
{
    const qint64 routine = 1 + (seed * 5) % HistoryStore::routineCount;
    const qint64 day = bare.integer("SELECT COALESCE(MAX(Z_PK), 0) + 1 FROM Date_Workouts");
    const WorkoutResult result = HistoryStore::workoutResult(seed);
    bare.run("INSERT INTO Date_Workouts (Z_PK, day, month, year) VALUES (?, ?, ?, ?)", {day, 1 + seed % 28, 6, 2026});
    bare.run("INSERT OR IGNORE INTO \"Date_Workouts.workoutsThisDay\" (Z_OWNER, Z_MEMBER, Z_ORDER) VALUES (?1, ?2, "
             "(SELECT COALESCE(MAX(Z_ORDER) + 1, 0) FROM \"Date_Workouts.workoutsThisDay\" WHERE Z_OWNER = ?1))",
             {day, routine});
    bare.run("INSERT OR IGNORE INTO \"Routine.day_Of_Workout\" (Z_OWNER, Z_MEMBER, Z_ORDER) VALUES (?1, ?2, "
             "(SELECT COALESCE(MAX(Z_ORDER) + 1, 0) FROM \"Routine.day_Of_Workout\" WHERE Z_OWNER = ?1))",
             {routine, day});
    bare.run("INSERT INTO History_Routines_Var (totalPause, workoutLength, cyclesFinished, caloriesBurnt, "
             "dateOfWorkouts, forRoutine) VALUES (?, ?, ?, ?, ?, ?)",
             {result.totalPause, result.workoutLength, result.cyclesFinished, result.calories, day, routine});
    bare.run("UPDATE Total_Time_Routines SET caloriesBurned = caloriesBurned + ?, cyclesFinished = cyclesFinished + ?, "
             "workoutLength = workoutLength + ?, totalPause = totalPause + ?, dateLast = ? WHERE forRutina = ?",
             {result.calories, result.cyclesFinished, result.workoutLength, result.totalPause, day, routine});
    for (int slot = 0; slot < HistoryStore::slotsPerRoutine; ++slot) {
        const qint64 exercise = 1 + (int(routine - 1) * 3 + slot * 5) % HistoryStore::exerciseCount;
        const qint64 position = bare.integer(QStringLiteral("SELECT Z_PK FROM Pozitions WHERE forRoutine = %1 AND position = %2")
                                                 .arg(routine)
                                                 .arg(slot)
                                                 .toUtf8()
                                                 .constData());
        if (result.repsPerExercise.at(slot) > 0) {
            bare.run("INSERT OR IGNORE INTO \"Exercise.dateWhenTheExerciseWasDone\" (Z_OWNER, Z_MEMBER, Z_ORDER) VALUES "
                     "(?1, ?2, (SELECT COALESCE(MAX(Z_ORDER) + 1, 0) FROM \"Exercise.dateWhenTheExerciseWasDone\" "
                     "WHERE Z_OWNER = ?1))",
                     {exercise, day});
            bare.run("UPDATE Exercise SET didThisExercise = 1 WHERE Z_PK = ?", {exercise});
        }
        bare.run("INSERT INTO History_Repetitions (reps, dateOfWorkouts, forExercise, forRoutine, onPosition) "
                 "VALUES (?, ?, ?, ?, ?)",
                 {result.repsPerExercise.at(slot), day, exercise, routine, position});
    }
}

// The floor of a history entry: what the store's save does and no more. The user
// row's histories are held in memory, as the store's record holds them; each save
// appends the entry to them as the app does and writes the entry's bytes into the last
// chunk kept beside each history (a new chunk once that one is full: the store's table
// and chunk size), in one transaction.
class BareHistories
{
public:
    static constexpr qsizetype chunkBytes = 2048;

    BareHistories(BareStore &bare, const QStringList &columns)
        : m_columns(columns)
        , m_chunks(columns.size(), -1)
        , m_entries(columns.size())
    {
        QByteArray select = "SELECT Z_PK";
        for (const QString &column : columns)
            select += ", \"" + column.toUtf8() + '"';
        select += " FROM User ORDER BY Z_PK LIMIT 1";
        sqlite3_stmt *read = nullptr;
        sqlite3_prepare_v2(bare.db(), select.constData(), -1, &read, nullptr);
        if (sqlite3_step(read) == SQLITE_ROW) {
            m_row = sqlite3_column_int64(read, 0);
            for (int c = 1; c <= columns.size(); ++c)
                m_values << QByteArray(static_cast<const char *>(sqlite3_column_blob(read, c)), sqlite3_column_bytes(read, c));
        }
        sqlite3_finalize(read);
        sqlite3_exec(bare.db(),
                     "CREATE TABLE IF NOT EXISTS Z_ADDEDENTRIES (Z_ENTITY TEXT NOT NULL, Z_OWNER INTEGER NOT NULL, "
                     "Z_ATTRIBUTE TEXT NOT NULL, Z_CHUNK INTEGER NOT NULL, Z_COUNT INTEGER NOT NULL, "
                     "Z_ENTRIES BLOB NOT NULL, UNIQUE (Z_ENTITY, Z_OWNER, Z_ATTRIBUTE, Z_CHUNK))",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(bare.db(),
                           "UPDATE Z_ADDEDENTRIES SET Z_COUNT = ?5, Z_ENTRIES = ?6 WHERE Z_ENTITY = ?1 AND "
                           "Z_OWNER = ?2 AND Z_ATTRIBUTE = ?3 AND Z_CHUNK = ?4",
                           -1, &m_update, nullptr);
        sqlite3_prepare_v2(bare.db(),
                           "INSERT INTO Z_ADDEDENTRIES (Z_ENTITY, Z_OWNER, Z_ATTRIBUTE, Z_CHUNK, Z_COUNT, Z_ENTRIES) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                           -1, &m_insert, nullptr);
    }
    ~BareHistories()
    {
        sqlite3_finalize(m_update);
        sqlite3_finalize(m_insert);
    }

    void write(const QVariantMap &entry)
    {
        for (qsizetype c = 0; c < m_columns.size(); ++c) {
            const QByteArray longer =
                ArchivedArray::append(m_values[c], entry.value(m_columns.at(c))).value_or(QByteArray());
            const QByteArray added = longer.sliced(m_values[c].size());
            m_values[c] = longer;
            const bool fits = !m_entries[c].isEmpty() && m_entries[c].size() + added.size() <= chunkBytes;
            if (!fits) {
                ++m_chunks[c];
                m_entries[c].clear();
            }
            m_entries[c] += added;
            const QByteArray attribute = m_columns.at(c).toUtf8();
            sqlite3_stmt *write = fits ? m_update : m_insert;
            sqlite3_bind_text(write, 1, "User", -1, SQLITE_STATIC);
            sqlite3_bind_int64(write, 2, m_row);
            sqlite3_bind_text(write, 3, attribute.constData(), int(attribute.size()), SQLITE_STATIC);
            sqlite3_bind_int64(write, 4, m_chunks[c]);
            sqlite3_bind_int64(write, 5, ArchivedArray::entryCount(longer));
            sqlite3_bind_blob(write, 6, m_entries[c].constData(), int(m_entries[c].size()), SQLITE_STATIC);
            sqlite3_step(write);
            sqlite3_reset(write);
        }
    }

private:
    QStringList m_columns;
    QList<QByteArray> m_values;
    QList<qint64> m_chunks;
    QList<QByteArray> m_entries;
    qint64 m_row = 0;
    sqlite3_stmt *m_update = nullptr;
    sqlite3_stmt *m_insert = nullptr;
};

// One small synced commit of the bare connection: a row of two numbers.
void smallCommit(BareStore &bare, int i)
{
    bare.run("INSERT INTO bench_small (a, b) VALUES (?, ?)", {i + 1, i + 2});
}

// Workouts on the days after the history, every other one a second routine of the day;
// between two, the hours of the day go by. Beside each, the floor's same save.
void workoutSaves(Sandbox &sandbox, int years, int saves, BareStore &bare, Cycles *store, Cycles *floor)
{
    QList<Routine *> routines;
    for (int r = 1; r <= HistoryStore::routineCount; ++r)
        routines.append(CoreDataHelper::getRoutineWithID(r));
    const QDate first = HistoryStore::firstDay().addDays(HistoryStore::daysOf(years));
    sandbox.clock().setNow(first.startOfDay(Calendar::timeZone()).addSecs(9 * 3600));
    for (int i = 0; i < saves; ++i) {
        PlayedRoutine played(routines.at((i * 5) % routines.size()));
        inTurn(i, {[&] {
                       storeCycle(sandbox, (i % 2 ? 16 : 8) * 3600,
                                  [&] { played.addElementsToSaveAndExitButton(HistoryStore::workoutResult(i)); }, store);
                   },
                   [&] { bare.cycle([&] { bareWorkout(bare, i); }, floor); }});
    }
}

// The user's saves of one history entry, a day apart, each beside the floor's same
// save and one small synced commit.
void userSaves(Sandbox &sandbox, int saves, const QVariantMap &entry, const QString &dateKey, BareStore &bare,
               BareHistories &floorHistories, Cycles *store, Cycles *floor, Cycles *small)
{
    for (int i = 0; i < saves; ++i) {
        QVariantMap dictionary = entry;
        dictionary.insert(dateKey, Clock::now());
        inTurn(i, {[&] {
                       storeCycle(sandbox, 24 * 3600,
                                  [&] {
                                      if (CoreDataHelper::insertUserWithDictionary(dictionary))
                                          CoreDataHelper::Save();
                                  },
                                  store);
                   },
                   [&] { bare.cycle([&] { floorHistories.write(dictionary); }, floor); },
                   [&] { bare.cycle([&] { smallCommit(bare, i); }, small); }});
    }
}

std::vector<double> sums(const Cycles &cycles)
{
    std::vector<double> total;
    for (size_t i = 0; i < cycles.save.size(); ++i)
        total.push_back(cycles.save[i] + cycles.idle[i]);
    return total;
}

void printBytes(const QString &what, const Cycles &cycles)
{
    const auto [low, high] = std::minmax_element(cycles.saveBytes.begin(), cycles.saveBytes.end());
    const auto [idleLow, idleHigh] = std::minmax_element(cycles.idleBytes.begin(), cycles.idleBytes.end());
    std::printf("%-56s the save %9.0f (min %.0f, max %.0f), idle work %9.0f (min %.0f, max %.0f)\n",
                qPrintable(what + QStringLiteral(", bytes written:")), median(cycles.saveBytes), *low, *high,
                median(cycles.idleBytes), *idleLow, *idleHigh);
}

// The store's row and the floor's beside it: the save, the idle work after it, both.
void printCycles(const QString &what, const Cycles &store, const Cycles &floor)
{
    const double storeTotal = median(sums(store));
    const double floorTotal = median(sums(floor));
    printRow(qPrintable(what + QStringLiteral(", the save")), store.save);
    printRow(qPrintable(what + QStringLiteral(", the save's processor time")), store.saveProcessor);
    printRow(qPrintable(what + QStringLiteral(", idle work after it")), store.idle);
    printRow(qPrintable(what + QStringLiteral(", both")), sums(store));
    printBytes(what, store);
    printRow(qPrintable(QStringLiteral("  bare SQLite floor, the save")), floor.save);
    printRow(qPrintable(QStringLiteral("  bare SQLite floor, idle checkpoint")), floor.idle);
    printRow(qPrintable(QStringLiteral("  bare SQLite floor, both")), sums(floor));
    printBytes(QStringLiteral("  bare SQLite floor"), floor);
    std::printf("  store / floor, the save: %.2f, both: %.2f (idle share: store %.0f%%, floor %.0f%%)\n",
                median(store.save) / median(floor.save), storeTotal / floorTotal, 100 * median(store.idle) / storeTotal,
                100 * median(floor.idle) / floorTotal);
}

// Every history of the user, whole, read by a new connection to the store file, as a
// screen's first read after a start reads them (from the system's warm file cache): the
// milliseconds, and apart the processor time, which a busy machine stretches less.
double readHistories(std::vector<double> *processor)
{
    PersistentStoreCoordinator coordinator(CoreDataHelper::ManagedObjectModel());
    if (!coordinator.addPersistentStore(CoreDataHelper::newStoreURL(), {false, false, true, false}))
        return -1;
    ManagedObjectContext context(&coordinator);
    const double start = processorMs();
    QElapsedTimer timer;
    timer.start();
    qsizetype bytes = 0;
    if (auto *user = context.fetchFirst<User>(FetchRequest(User::entityName()).setIncludesPropertyValues(false))) {
        for (const AttributeDescription &a : user->entity().attributes) {
            if (a.type == AttributeDescription::Type::ArchivedArray)
                bytes += user->dataValue(a.name).size();
        }
    }
    processor->push_back(processorMs() - start);
    return bytes ? timer.nsecsElapsed() / 1e6 : -1;
}

// The three saves over a store of so many years, each beside its floor.
bool userSavesOver(int years, int saves, const QTemporaryDir &dir)
{
    Sandbox sandbox;
    if (!HistoryStore::install(years)) {
        std::fprintf(stderr, "could not install the %d-year store\n", years);
        return false;
    }
    std::printf("== %d-year store %s (load average %s)\n", years, qPrintable(HistoryStore::cachePath(years)),
                qPrintable(Figures::loadAverage()));
    const QString bareCopy = dir.filePath(QStringLiteral("bare-%1.sqlite").arg(years));
    QFile::remove(bareCopy);
    if (!QFile::copy(HistoryStore::cachePath(years), bareCopy)) {
        std::fprintf(stderr, "could not copy the %d-year store\n", years);
        return false;
    }
    BareStore bare(bareCopy);
    bare.run("CREATE TABLE bench_small (a INTEGER, b INTEGER)", {});
    Cycles workouts;
    Cycles bareWorkouts;
    workoutSaves(sandbox, years, saves, bare, &workouts, &bareWorkouts);
    printCycles(QStringLiteral("%1 years: one workout (8 slots)").arg(years), workouts, bareWorkouts);

    const QVariantMap weight{{QStringLiteral("userWeightChoose"), QStringLiteral("Kilograms")},
                             {QStringLiteral("userWeightKilograms"), QStringLiteral("81")},
                             {QStringLiteral("userWeightGrams"), QStringLiteral("5")},
                             {QStringLiteral("userWeightPounds"), QStringLiteral("179")},
                             {QStringLiteral("userWeightPoundsComma"), QStringLiteral("6")}};
    QVariantMap body;
    for (const char *key : {"shoulderCm", "upperArmCm", "lowerArm", "calfCm", "ankleCm", "neckCm", "chestCm",
                            "waistCm", "hipCm", "thigh"})
        body.insert(QLatin1String(key), QStringLiteral("41.5"));
    Cycles small;
    for (const auto &[what, entry, dateKey] :
         {std::tuple{"one weight", weight, QStringLiteral("userDateAddWeight")},
          std::tuple{"one set of body measurements", body, QStringLiteral("dateCm")}}) {
        QStringList histories{dateKey};
        for (const QString &key : entry.keys()) {
            if (key != QLatin1String("userWeightChoose"))
                histories << key;
        }
        BareHistories floorHistories(bare, histories);
        Cycles store;
        Cycles floor;
        userSaves(sandbox, saves, entry, dateKey, bare, floorHistories, &store, &floor, &small);
        printCycles(QStringLiteral("%1 years: %2").arg(years).arg(QLatin1String(what)), store, floor);
    }
    printRow(qPrintable(QStringLiteral("%1 years: one small synced commit (bare SQLite)").arg(years)), small.save);
    printRow(qPrintable(QStringLiteral("  its idle checkpoint")), small.idle);
    printBytes(QStringLiteral("  one small synced commit"), small);
    std::vector<double> reads;
    std::vector<double> readProcessor;
    for (int i = 0; i < 9; ++i)
        reads.push_back(readHistories(&readProcessor));
    printRow(qPrintable(QStringLiteral("%1 years: every history read by a new connection").arg(years)), reads);
    printRow(qPrintable(QStringLiteral("  its processor time")), readProcessor);
    Cycles close;
    measured([] { CoreDataHelper::closeStore(); }, &close.save, &close.saveBytes);
    std::printf("%d years: closing the store (what is left of the journal folded in): %.2f ms, %.0f bytes written\n",
                years, close.save.front(), close.saveBytes.front());
    std::printf("(load average %s)\n", qPrintable(Figures::loadAverage()));
    CoreDataHelper::forgetStackForTesting();
    return true;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int saves = argc > 1 ? std::max(1, atoi(argv[1])) : 60;
    QTemporaryDir dir;
    std::vector<double> store;
    std::vector<double> plain;
    for (int round = 0; round < rounds; ++round) {
        store.push_back(storeSaves(dir.filePath(QStringLiteral("store%1.sqlite").arg(round))));
        plain.push_back(plainTransaction(dir.filePath(QStringLiteral("plain%1.sqlite").arg(round))));
    }
    const double s = median(store);
    const double p = median(plain);
    std::printf("store: %d saves of one insert each: %.2f ms (%.1f us a save)\n", inserts, s, s * 1000 / inserts);
    std::printf("plain SQLite: %d inserts in one transaction: %.2f ms\n", inserts, p);
    std::printf("ratio: %.1f\n", s / p);
    std::printf("(median of %d rounds, WAL journal, synchronous=FULL, files in %s)\n", rounds,
                qPrintable(dir.path()));
    if (s < 0)
        return 1;

    for (int years : {10, 30}) {
        if (!userSavesOver(years, saves, dir))
            return 1;
    }
    return 0;
}
