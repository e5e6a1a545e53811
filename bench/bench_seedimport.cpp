// Times the first-launch import of the catalogue into a fresh store against copying
// the very rows it wrote into an empty database of the same schema in one plain
// SQLite transaction (and, for comparison, into the same tables without their
// indexes). Run: build/bench/bench_seedimport [runs]
#include "CoreDataHelper.h"
#include "Figures.h"
#include "Sandbox.h"
#include "SeedImport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <vector>

namespace {
void exec(sqlite3 *db, const QByteArray &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", error);
        sqlite3_free(error);
    }
}

// The processor time this thread has used: on a busy machine, the part of a wall time
// that is the work itself rather than waiting for a processor.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Copies every row of the store into a new database in one transaction; returns ms.
// With indexes, the new database has the store's whole schema (its indexes too, which
// every insert keeps up), else only its tables.
double plainCopy(const QString &storePath, const QString &copyPath, bool withIndexes, double *cpuMs)
{
    QFile::remove(copyPath);
    sqlite3 *source = nullptr;
    sqlite3 *target = nullptr;
    sqlite3_open(storePath.toUtf8().constData(), &source);
    sqlite3_open(copyPath.toUtf8().constData(), &target);
    exec(target, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL");

    struct Table { QByteArray name; QByteArray create; };
    std::vector<Table> tables;
    sqlite3_stmt *list = nullptr;
    sqlite3_prepare_v2(source, "SELECT name, sql FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'",
                       -1, &list, nullptr);
    while (sqlite3_step(list) == SQLITE_ROW)
        tables.push_back({reinterpret_cast<const char *>(sqlite3_column_text(list, 0)),
                          reinterpret_cast<const char *>(sqlite3_column_text(list, 1))});
    sqlite3_finalize(list);
    for (const Table &table : tables)
        exec(target, table.create);
    if (withIndexes) {
        QList<QByteArray> indexes;
        sqlite3_prepare_v2(source, "SELECT sql FROM sqlite_master WHERE type='index' AND sql IS NOT NULL", -1, &list,
                           nullptr);
        while (sqlite3_step(list) == SQLITE_ROW)
            indexes << reinterpret_cast<const char *>(sqlite3_column_text(list, 0));
        sqlite3_finalize(list);
        for (const QByteArray &index : std::as_const(indexes))
            exec(target, index);
    }

    QElapsedTimer timer;
    timer.start();
    const double cpuStart = threadCpuMs();
    exec(target, "BEGIN");
    for (const Table &table : tables) {
        sqlite3_stmt *read = nullptr;
        sqlite3_prepare_v2(source, "SELECT * FROM \"" + table.name + "\"", -1, &read, nullptr);
        const int columns = sqlite3_column_count(read);
        QByteArray insert = "INSERT INTO \"" + table.name + "\" VALUES (";
        for (int c = 0; c < columns; ++c)
            insert += c ? ",?" : "?";
        insert += ")";
        sqlite3_stmt *write = nullptr;
        sqlite3_prepare_v2(target, insert.constData(), -1, &write, nullptr);
        while (sqlite3_step(read) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c)
                sqlite3_bind_value(write, c + 1, sqlite3_column_value(read, c));
            sqlite3_step(write);
            sqlite3_reset(write);
        }
        sqlite3_finalize(write);
        sqlite3_finalize(read);
    }
    exec(target, "COMMIT");
    const double ms = timer.nsecsElapsed() / 1e6;
    *cpuMs = threadCpuMs() - cpuStart;
    sqlite3_close(source);
    sqlite3_close(target);
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    std::vector<double> imports, copies, tableCopies;
    std::vector<double> importsCpu, copiesCpu, tableCopiesCpu;
    for (int run = 0; run < runs; ++run) {
        Sandbox sandbox;
        CoreDataHelper::forgetStackForTesting();
        CoreDataHelper::ManagedObjectContext(); // opening the store is not the import's time
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = threadCpuMs();
        SeedImport::importAllPicsInCoreData();
        SeedImport::importOnAppearance();
        // What the import left for the event loop counts too.
        QCoreApplication::sendPostedEvents();
        imports.push_back(timer.nsecsElapsed() / 1e6);
        importsCpu.push_back(threadCpuMs() - cpuStart);
        const QString store = CoreDataHelper::newStoreURL();
        CoreDataHelper::forgetStackForTesting();
        double cpu = 0;
        copies.push_back(plainCopy(store, sandbox.dataRoot() + QStringLiteral("/plain.sqlite"), true, &cpu));
        copiesCpu.push_back(cpu);
        tableCopies.push_back(plainCopy(store, sandbox.dataRoot() + QStringLiteral("/tables.sqlite"), false, &cpu));
        tableCopiesCpu.push_back(cpu);
    }
    Figures::printRow("first-launch import, its commit included", imports);
    Figures::printRow("same rows in one plain transaction", copies);
    Figures::printRow("same rows, tables only (no indexes)", tableCopies);
    std::printf("ratio of the medians: %.1f (to the tables only: %.1f)\n", Figures::median(imports) / Figures::median(copies),
                Figures::median(imports) / Figures::median(tableCopies));
    std::printf("processor time of the same runs:\n");
    Figures::printRow("  import", importsCpu);
    Figures::printRow("  plain transaction", copiesCpu);
    Figures::printRow("  tables only", tableCopiesCpu);
    std::printf("ratio of the medians: %.1f (to the tables only: %.1f)\n",
                Figures::median(importsCpu) / Figures::median(copiesCpu),
                Figures::median(importsCpu) / Figures::median(tableCopiesCpu));
    return 0;
}
