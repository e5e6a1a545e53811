// Times the first-launch import of the catalogue into a fresh store against copying
// the very rows it wrote into an empty database of the same schema in one plain
// SQLite transaction. Run: build/bench/bench_seedimport [runs]
#include "CoreDataHelper.h"
#include "Sandbox.h"
#include "SeedImport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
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

// Copies every row of the store into a new database in one transaction; returns ms.
double plainCopy(const QString &storePath, const QString &copyPath)
{
    QFile::remove(copyPath);
    sqlite3 *source = nullptr;
    sqlite3 *target = nullptr;
    sqlite3_open(storePath.toUtf8().constData(), &source);
    sqlite3_open(copyPath.toUtf8().constData(), &target);
    exec(target, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");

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

    QElapsedTimer timer;
    timer.start();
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
    sqlite3_close(source);
    sqlite3_close(target);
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
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    std::vector<double> imports;
    std::vector<double> copies;
    for (int run = 0; run < runs; ++run) {
        Sandbox sandbox;
        CoreDataHelper::forgetStackForTesting();
        CoreDataHelper::ManagedObjectContext(); // opening the store is not the import's time
        QElapsedTimer timer;
        timer.start();
        SeedImport::importAllPicsInCoreData();
        SeedImport::importOnAppearance();
        imports.push_back(timer.nsecsElapsed() / 1e6);
        const QString store = CoreDataHelper::newStoreURL();
        CoreDataHelper::forgetStackForTesting();
        copies.push_back(plainCopy(store, sandbox.dataRoot() + QStringLiteral("/plain.sqlite")));
    }
    const double import = median(imports);
    const double copy = median(copies);
    const auto [importLow, importHigh] = std::minmax_element(imports.begin(), imports.end());
    const auto [copyLow, copyHigh] = std::minmax_element(copies.begin(), copies.end());
    std::printf("first-launch import (median of %d): %.2f ms  (min %.2f, max %.2f)\n", runs, import, *importLow,
                *importHigh);
    std::printf("same rows in one plain transaction:  %.2f ms  (min %.2f, max %.2f)\n", copy, *copyLow, *copyHigh);
    std::printf("ratio of the medians: %.1f\n", import / copy);
    return 0;
}
