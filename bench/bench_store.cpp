// Times 1,000 saves of one small insert each through the object store against the
// same 1,000 inserts in one plain SQLite transaction, and prints the ratio.
// Run: build/bench/bench_store

#include "CoreDataHelper.h"
#include "Routine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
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
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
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
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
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
    std::printf("(median of %d rounds, WAL journal, synchronous=NORMAL, files in %s)\n", rounds,
                qPrintable(dir.path()));
    return s < 0 ? 1 : 0;
}
