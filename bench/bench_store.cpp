// Saves through the object store. 1,000 saves of one small insert each against the
// same 1,000 inserts in one plain SQLite transaction, side by side; then, in the ten-
// and the thirty-year store, the user's saves: one workout as the player saves it, one
// weight as the weight screen saves it and one set of body measurements as the body
// tracker does. Each save is timed to the end of its event-loop turn, so whatever it
// leaves there counts; then the store's clock moves on to the next save (hours later),
// which runs its timers, the idle checkpoint among them, timed apart. Beside each, the
// floor: the same rows written by a bare SQLite connection to a copy of the store, with
// the store's durability, and its checkpoint when idle; store and floor take turns.
// Run: build/bench/bench_store [saves per row]

#include "Calendar.h"
#include "Clock.h"
#include "Figures.h"
#include "CoreDataHelper.h"
#include "Routine.h"
#include "Sandbox.h"
#include "HistoryStore.h"
#include "PlayedRoutine.h"
#include "VirtualClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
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

// One save, timed until the event loop has handled what the save left for it.
template<class F>
double timedSave(F save)
{
    QElapsedTimer timer;
    timer.start();
    save();
    QCoreApplication::sendPostedEvents();
    return timer.nsecsElapsed() / 1e6;
}

// Each save and, apart, the idle work after it: the store's clock moves on to the next
// save, which fires its timers (the idle checkpoint among them) as the hours pass.
struct Cycles
{
    std::vector<double> save;
    std::vector<double> idle;
};

double timedIdle(Sandbox &sandbox, double seconds)
{
    QElapsedTimer timer;
    timer.start();
    sandbox.clock().advance(seconds);
    QCoreApplication::sendPostedEvents();
    return timer.nsecsElapsed() / 1e6;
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
        QElapsedTimer timer;
        timer.start();
        sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        writes();
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        cycles->save.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        cycles->idle.push_back(timer.nsecsElapsed() / 1e6);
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

// One entry's bytes appended to each history of the user row, in one UPDATE: SQLite
// rewrites the whole row (every history of the years) for a change of any column of it.
void bareUserEntry(BareStore &bare, const QStringList &columns)
{
    QByteArray select = "SELECT Z_PK";
    QByteArray update = "UPDATE User SET ";
    for (qsizetype c = 0; c < columns.size(); ++c) {
        select += ", \"" + columns.at(c).toUtf8() + '"';
        update += (c ? ", \"" : "\"") + columns.at(c).toUtf8() + "\" = ?";
    }
    select += " FROM User ORDER BY Z_PK LIMIT 1";
    update += " WHERE Z_PK = ?";
    sqlite3_stmt *read = nullptr;
    sqlite3_prepare_v2(bare.db(), select.constData(), -1, &read, nullptr);
    QList<QByteArray> values;
    qint64 row = 0;
    if (sqlite3_step(read) == SQLITE_ROW) {
        row = sqlite3_column_int64(read, 0);
        for (int c = 1; c <= columns.size(); ++c)
            values << QByteArray(static_cast<const char *>(sqlite3_column_blob(read, c)), sqlite3_column_bytes(read, c))
                          + QByteArray("\x01\x00\x00\x00\x04\x00\x38\x00\x31", 9);
    }
    sqlite3_finalize(read);
    sqlite3_stmt *write = nullptr;
    sqlite3_prepare_v2(bare.db(), update.constData(), -1, &write, nullptr);
    for (int c = 0; c < values.size(); ++c)
        sqlite3_bind_blob(write, c + 1, values.at(c).constData(), int(values.at(c).size()), SQLITE_STATIC);
    sqlite3_bind_int64(write, int(values.size()) + 1, row);
    sqlite3_step(write);
    sqlite3_finalize(write);
}

// Workouts on the days after the history, every other one a second routine of the day;
// between two, the hours of the day go by. After each, the floor's same save (beside):
// the two take turns, so a burst of the disk's or the machine's load falls on both.
Cycles workoutSaves(Sandbox &sandbox, int years, int saves, const std::function<void(int)> &beside)
{
    Cycles cycles;
    QList<Routine *> routines;
    for (int r = 1; r <= HistoryStore::routineCount; ++r)
        routines.append(CoreDataHelper::getRoutineWithID(r));
    const QDate first = HistoryStore::firstDay().addDays(HistoryStore::daysOf(years));
    sandbox.clock().setNow(first.startOfDay(Calendar::timeZone()).addSecs(9 * 3600));
    for (int i = 0; i < saves; ++i) {
        PlayedRoutine played(routines.at((i * 5) % routines.size()));
        cycles.save.push_back(timedSave([&] { played.addElementsToSaveAndExitButton(HistoryStore::workoutResult(i)); }));
        cycles.idle.push_back(timedIdle(sandbox, (i % 2 ? 16 : 8) * 3600));
        beside(i);
    }
    return cycles;
}

// The user's saves of one history entry, a day apart, each followed by the floor's.
Cycles userSaves(Sandbox &sandbox, int saves, const QVariantMap &entry, const QString &dateKey,
                 const std::function<void()> &beside)
{
    Cycles cycles;
    for (int i = 0; i < saves; ++i) {
        QVariantMap dictionary = entry;
        dictionary.insert(dateKey, Clock::now());
        cycles.save.push_back(timedSave([&] {
            if (CoreDataHelper::insertUserWithDictionary(dictionary))
                CoreDataHelper::Save();
        }));
        cycles.idle.push_back(timedIdle(sandbox, 24 * 3600));
        beside();
    }
    return cycles;
}

std::vector<double> sums(const Cycles &cycles)
{
    std::vector<double> total;
    for (size_t i = 0; i < cycles.save.size(); ++i)
        total.push_back(cycles.save[i] + cycles.idle[i]);
    return total;
}

// The store's row and the floor's beside it: the save, the idle work after it, both.
void printCycles(const QString &what, const Cycles &store, const Cycles &floor)
{
    const double storeTotal = median(sums(store));
    const double floorTotal = median(sums(floor));
    printRow(qPrintable(what + QStringLiteral(", the save")), store.save);
    printRow(qPrintable(what + QStringLiteral(", idle work after it")), store.idle);
    printRow(qPrintable(what + QStringLiteral(", both")), sums(store));
    printRow(qPrintable(QStringLiteral("  bare SQLite floor, the save")), floor.save);
    printRow(qPrintable(QStringLiteral("  bare SQLite floor, idle checkpoint")), floor.idle);
    printRow(qPrintable(QStringLiteral("  bare SQLite floor, both")), sums(floor));
    std::printf("  store / floor, both: %.2f (idle share: store %.0f%%, floor %.0f%%)\n", storeTotal / floorTotal,
                100 * median(store.idle) / storeTotal, 100 * median(floor.idle) / floorTotal);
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
    Cycles bareWorkouts;
    const Cycles workouts = workoutSaves(sandbox, years, saves, [&](int i) {
        bare.cycle([&] { bareWorkout(bare, i); }, &bareWorkouts);
    });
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
    for (const auto &[what, entry, dateKey] :
         {std::tuple{"one weight", weight, QStringLiteral("userDateAddWeight")},
          std::tuple{"one set of body measurements", body, QStringLiteral("dateCm")}}) {
        QStringList histories{dateKey};
        for (const QString &key : entry.keys()) {
            if (key != QLatin1String("userWeightChoose"))
                histories << key;
        }
        Cycles floor;
        const Cycles store = userSaves(sandbox, saves, entry, dateKey, [&] {
            bare.cycle([&] { bareUserEntry(bare, histories); }, &floor);
        });
        printCycles(QStringLiteral("%1 years: %2").arg(years).arg(QLatin1String(what)), store, floor);
    }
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
