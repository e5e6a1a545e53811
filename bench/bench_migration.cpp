// Time of the launch-time migration of a "Model 4" store, three steps to the current
// model: 200 routines (a quarter of them the user's own, some favourites), 60
// exercises and ten years of daily workouts with their repetitions rows, day totals,
// all-time totals and weekly weights. The store is written once and kept (cached) at
// a path in the temporary directory; each run migrates a fresh copy of it, in turn
// record by record and with the plain mappings copied in bulk.
// Run: build/bench/bench_migration [runs]
#include "../tests/migration/LegacyStore.h"
#include "CachedStore.h"
#include "MigrationManager.h"
#include "Sandbox.h"
#include "UserDefaults.h"
#include "ZPCoreDataController.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Fills a Model 4 store at path and returns true only if it is valid and its save succeeds.
bool writeStore(const QString &path)
{
    LegacyStore store(QStringLiteral("Model 4"), path);
    QList<ManagedObject *> routines;
    for (int i = 0; i < 200; ++i) {
        // Every fourth routine (i = 0, 4, 8, …) is custom, giving 50 of 200. Custom ones take ids
        // from 10000 upward (10000, 10004, …) and the rest take i + 1 (1..200), so the two id
        // ranges never overlap. Every seventh (i = 0, 7, …, 196) is a favourite, giving 29.
        const bool custom = i % 4 == 0;
        // The six repetition codes (counts, timed codes and "MAX") pair by position with the six
        // exercise ids in exerciseArray. All of those ids fall within the 60 exercises inserted
        // below.
        routines << store.routine({{QStringLiteral("entity_id"), custom ? 10000 + i : i + 1},
                                   {QStringLiteral("titleName"), QStringLiteral("Routine %1").arg(i)},
                                   {QStringLiteral("cycles"), 1 + i % 5},
                                   {QStringLiteral("difficulty"), QStringLiteral("medium")},
                                   {QStringLiteral("rest_Cycles"), QStringLiteral("2 Min")},
                                   {QStringLiteral("rest_Exercises"), QStringLiteral("30 Sec")},
                                   {QStringLiteral("favorite"), i % 7 == 0 ? 1 : 0},
                                   {QStringLiteral("myWorkout"), custom ? 1 : 0},
                                   {QStringLiteral("eachRepetitionForExercise"),
                                    QVariantList{QStringLiteral("12"), QStringLiteral("30SEC"), QStringLiteral("15"),
                                                 QStringLiteral("1MIN"), QStringLiteral("10"), QStringLiteral("MAX")}},
                                   {QStringLiteral("exerciseArray"), QVariantList{1, 5, 9, 14, 22, 31}}});
    }
    QList<ManagedObject *> exercises;
    // Ids 1..60 cover every id that the routines' exerciseArray refers to.
    for (int i = 1; i <= 60; ++i)
        exercises << store.insert(QStringLiteral("Exercise"), {{QStringLiteral("entity_id"), i},
                                                               {QStringLiteral("titleText"), QStringLiteral("Exercise %1").arg(i)}});
    const QDate first(2006, 1, 1);
    // This counts calendar days, so leap days are included: ten years from the first day gives
    // 3652.
    const int days = int(first.daysTo(first.addYears(10)));
    store.addHistory(routines, exercises, first, days);
    QVariantList kilograms, grams, dates;
    // One weight entry per whole week: 3652 / 7 = 521 weeks. Kilograms cycle from 80 down to 72
    // and grams from 0 to 9, both stored as strings. The three lists stay the same length and
    // aligned by index.
    for (int week = 0; week < days / 7; ++week) {
        kilograms << QString::number(80 - week % 9);
        grams << QString::number(week % 10);
        // A fixed 08:00 UTC keeps the stored dates independent of the machine's time zone.
        dates << QDateTime(first.addDays(week * 7), QTime(8, 0), Qt::UTC);
    }
    store.insert(QStringLiteral("User"), {{QStringLiteral("username"), QStringLiteral("Ana")},
                                          {QStringLiteral("userWeightKilograms"), kilograms},
                                          {QStringLiteral("userWeightGrams"), grams},
                                          {QStringLiteral("userDateAddWeight"), dates}});
    // save runs only when the store is valid.
    return store.isValid() && store.save();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // A zero, negative or non-numeric argument becomes 1, since atoi gives 0 for text. With no
    // argument the default is 5.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QString cached = cachedStore(QStringLiteral("model4-200-routines-ten-years.sqlite"), &writeStore);
    if (cached.isEmpty())
        return 1;

    // The record-by-record copy and the store's bulk copy of the plain mappings, run in
    // turn on the same machine.
    std::vector<double> ms[2];
    QString version;
    qlonglong custom = 0;
    qlonglong favourites = 0;
    // Runs alternate, even ones record by record and odd ones in bulk, so each mode gets runs
    // timings. The bool indexes ms directly.
    for (int run = 0; run < 2 * runs; ++run) {
        const bool bulk = run % 2 == 1;
        Sandbox sandbox;
        ZPCoreDataController &controller = ZPCoreDataController::sharedInstance();
        const QString path = controller.sourceStoreURL();
        QDir().mkpath(QFileInfo(path).path());
        // The copy is made readable and writable by its owner before it is migrated.
        if (!QFile::copy(cached, path) || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner)) {
            std::fprintf(stderr, "could not copy %s\n", qPrintable(cached));
            return 1;
        }
        MigrationManager::setBulkCopyEnabled(bulk);
        QElapsedTimer elapsed;
        elapsed.start();
        StoreError error;
        // If no migration is reported as needed, migrate is not called and the run fails like an
        // error. The timer covers both the check and the migration.
        const bool migrated = controller.isMigrationNeeded() && controller.migrate(&error);
        // Nanoseconds to milliseconds. The time is kept even for a run that then fails.
        ms[bulk].push_back(double(elapsed.nsecsElapsed()) / 1e6);
        if (!migrated) {
            std::fprintf(stderr, "migration failed: %s\n", qPrintable(error.description()));
            return 1;
        }
        // These values are overwritten on each run, so the printout shows the last run's, which is
        // a bulk run.
        version = controller.managedObjectModel().versionName();
        custom = UserDefaults::standard().value(QStringLiteral("arrayWithCustomObjects")).toList().size();
        favourites = UserDefaults::standard().value(QStringLiteral("favoriteObjects")).toList().size();
    }
    std::printf("Model 4 store of %.1f MB (%s)\n", double(QFileInfo(cached).size()) / 1e6, qPrintable(cached));
    for (const bool bulk : {false, true}) {
        std::vector<double> &times = ms[bulk];
        // After sorting, index size/2 is the median for an odd count and the upper middle for an
        // even one; for example, 4 runs gives index 2.
        std::sort(times.begin(), times.end());
        std::printf("migration to %s in 3 steps, %s (median of %d): %.0f ms  (min %.0f, max %.0f)\n",
                    qPrintable(version), bulk ? "plain mappings copied in bulk" : "record by record", runs,
                    times[times.size() / 2], times.front(), times.back());
    }
    // Both counts are list sizes read from UserDefaults after the migration.
    std::printf("%lld custom routines and %lld favourites carried over\n", custom, favourites);
    return 0;
}
