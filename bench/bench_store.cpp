// Saves through the object store. 1,000 saves of one small insert each against the
// same 1,000 inserts in one plain SQLite transaction, side by side; then, in the
// ten-year store, the user's saves: one workout as the player saves it, one weight as
// the weight screen saves it and one set of body measurements as the body tracker does.
// Each save is timed to the end of its event-loop turn, so whatever it leaves there
// counts. Beside each weight and body save, the same histories are appended in a bare
// SQLite connection to a copy of the store: the floor for such a save.
// Run: build/bench/bench_store [saves per row]

#include "Calendar.h"
#include "Clock.h"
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
#include <utility>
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
    std::printf("%-44s median %7.3f ms  min %7.3f  max %7.3f  (%zu saves)\n", what, median(ms), *low, *high,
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

// Workouts on the days after the history, every other one a second routine of the day.
std::vector<double> workoutSaves(Sandbox &sandbox, int saves)
{
    std::vector<double> ms;
    QList<Routine *> routines;
    for (int r = 1; r <= HistoryStore::routineCount; ++r)
        routines.append(CoreDataHelper::getRoutineWithID(r));
    for (int i = 0; i < saves; ++i) {
        const QDate day = HistoryStore::firstDay().addDays(HistoryStore::days + i / 2);
        // Hours between two workouts: whatever the store does when idle happens here.
        sandbox.clock().setNow(day.startOfDay(Calendar::timeZone()).addSecs(9 * 3600 + (i % 2) * 3600 * 8));
        QCoreApplication::sendPostedEvents();
        PlayedRoutine played(routines.at((i * 5) % routines.size()));
        ms.push_back(timedSave([&] { played.addElementsToSaveAndExitButton(HistoryStore::workoutResult(i)); }));
    }
    return ms;
}

// A bare SQLite connection to a copy of the ten-year store: the least any save of a
// user's histories costs, as SQLite rewrites the whole user row (every history of ten
// years) for a change of any column of it.
class BareUserRow
{
public:
    explicit BareUserRow(const QString &path)
    {
        sqlite3_open(path.toUtf8().constData(), &m_db);
        sqlite3_exec(m_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=0", nullptr,
                     nullptr, nullptr);
    }
    ~BareUserRow() { sqlite3_close(m_db); }

    // One entry's bytes appended to each column, in one UPDATE and its COMMIT; ms.
    double append(const QStringList &columns)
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
        sqlite3_prepare_v2(m_db, select.constData(), -1, &read, nullptr);
        QList<QByteArray> values;
        qint64 row = 0;
        if (sqlite3_step(read) == SQLITE_ROW) {
            row = sqlite3_column_int64(read, 0);
            for (int c = 1; c <= columns.size(); ++c)
                values << QByteArray(static_cast<const char *>(sqlite3_column_blob(read, c)), sqlite3_column_bytes(read, c))
                              + QByteArray("\x01\x00\x00\x00\x04\x00\x38\x00\x31", 9);
        }
        sqlite3_finalize(read);
        QElapsedTimer timer;
        timer.start();
        sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *write = nullptr;
        sqlite3_prepare_v2(m_db, update.constData(), -1, &write, nullptr);
        for (int c = 0; c < values.size(); ++c)
            sqlite3_bind_blob(write, c + 1, values.at(c).constData(), int(values.at(c).size()), SQLITE_STATIC);
        sqlite3_bind_int64(write, int(values.size()) + 1, row);
        sqlite3_step(write);
        sqlite3_finalize(write);
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        const double ms = timer.nsecsElapsed() / 1e6;
        // As the app's store does when idle, never inside a save.
        sqlite3_exec(m_db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        return ms;
    }

private:
    sqlite3 *m_db = nullptr;
};

// Each save of the entry, and beside it the bare UPDATE of the same histories.
std::vector<double> userSaves(Sandbox &sandbox, int saves, const QVariantMap &entry, const QString &dateKey,
                              BareUserRow &bare, std::vector<double> *bareMs)
{
    std::vector<double> ms;
    QStringList histories{dateKey};
    for (const QString &key : entry.keys()) {
        if (key != QLatin1String("userWeightChoose"))
            histories << key;
    }
    for (int i = 0; i < saves; ++i) {
        sandbox.clock().advance(3600 * 24);
        QCoreApplication::sendPostedEvents();
        QVariantMap dictionary = entry;
        dictionary.insert(dateKey, Clock::now());
        ms.push_back(timedSave([&] {
            if (CoreDataHelper::insertUserWithDictionary(dictionary))
                CoreDataHelper::Save();
        }));
        bareMs->push_back(bare.append(histories));
    }
    return ms;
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

    Sandbox sandbox;
    if (!HistoryStore::install()) {
        std::fprintf(stderr, "could not install the ten-year store\n");
        return 1;
    }
    std::printf("ten-year store: %s\n", qPrintable(HistoryStore::cachePath()));
    printRow("save one workout (8 slots)", workoutSaves(sandbox, saves));
    const QString bareCopy = dir.filePath(QStringLiteral("bare-user-row.sqlite"));
    if (!QFile::copy(HistoryStore::cachePath(), bareCopy)) {
        std::fprintf(stderr, "could not copy the ten-year store\n");
        return 1;
    }
    BareUserRow bare(bareCopy);
    std::vector<double> bareMs;
    printRow("save one weight", userSaves(sandbox, saves,
                                          {{QStringLiteral("userWeightChoose"), QStringLiteral("Kilograms")},
                                           {QStringLiteral("userWeightKilograms"), QStringLiteral("81")},
                                           {QStringLiteral("userWeightGrams"), QStringLiteral("5")},
                                           {QStringLiteral("userWeightPounds"), QStringLiteral("179")},
                                           {QStringLiteral("userWeightPoundsComma"), QStringLiteral("6")}},
                                          QStringLiteral("userDateAddWeight"), bare, &bareMs));
    printRow("  bare SQLite, the same histories", std::exchange(bareMs, {}));
    QVariantMap body;
    for (const char *key : {"shoulderCm", "upperArmCm", "lowerArm", "calfCm", "ankleCm", "neckCm", "chestCm",
                            "waistCm", "hipCm", "thigh"})
        body.insert(QLatin1String(key), QStringLiteral("41.5"));
    printRow("save one set of body measurements",
             userSaves(sandbox, saves, body, QStringLiteral("dateCm"), bare, &bareMs));
    printRow("  bare SQLite, the same histories", bareMs);
    CoreDataHelper::forgetStackForTesting();
    return 0;
}
