/*
 * Builds a long synthetic history through the app's own data layer. buildCatalogue writes the
 * exercises and routines, build replays daily workouts by moving the virtual clock to each day and
 * saving through PlayedRoutine, and writeUser stores whole per-day weight and measurement arrays.
 * install keeps the finished store file under the temporary folder for later runs. build needs the
 * catalogue written before it looks up routines, and the cached copy is taken only after the stack
 * has been closed.
 */
#include "HistoryStore.h"

#include "ArchivedArray.h"
#include "Calendar.h"
#include "Clock.h"
#include "CoreDataHelper.h"
#include "PersistentStoreCoordinator.h"
#include "PlayedRoutine.h"
#include "Routine.h"
#include "User.h"
#include "VirtualClock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {
void buildCatalogue()
{
    // Exercise ids run 1 to exerciseCount and are saved before any routine refers to them.
    for (int id = 1; id <= HistoryStore::exerciseCount; ++id) {
        CoreDataHelper::insertExerciseWithDictionary(
            {{QStringLiteral("entity_id"), id}, {QStringLiteral("titleText"), QStringLiteral("Exercise %1").arg(id)}});
    }
    CoreDataHelper::Save();
    for (int r = 0; r < HistoryStore::routineCount; ++r) {
        QVariantList exercises;
        QStringList codes;
        for (int s = 0; s < HistoryStore::slotsPerRoutine; ++s) {
            // Slots spread across the catalogue. For routine 0, slot s takes exercise 1 + 5s mod
            // 40, giving 1, 6, 11, ..., 36; routine 1 starts at exercise 4.
            exercises.append(1 + (r * 3 + s * 5) % HistoryStore::exerciseCount);
            // Even slots get a count of 12 and odd slots 30 seconds.
            codes.append(s % 2 ? QStringLiteral("30 sec") : QStringLiteral("12"));
        }
        CoreDataHelper::insertRoutineWithDictionary({
            {QStringLiteral("entity_id"), r + 1},
            {QStringLiteral("titleName"), QStringLiteral("Routine %1").arg(r + 1)},
            {QStringLiteral("cycles"), 3},
            {QStringLiteral("difficulty"), QStringLiteral("medium")},
            {QStringLiteral("rest_Exercises"), 20},
            {QStringLiteral("rest_Cycles"), 60},
            {QStringLiteral("exercises"), exercises},
            {QStringLiteral("eachRepetitionForExercise"), codes},
            {QStringLiteral("partOfCategory"), QStringList{QStringLiteral("All Routines")}},
        });
        CoreDataHelper::Save();
    }
}

} // namespace

Routine *HistoryStore::routine(int id)
{
    return CoreDataHelper::getRoutineWithID(id);
}

WorkoutResult HistoryStore::workoutResult(int seed)
{
    WorkoutResult result;
    // Example: seed 1000 gives a length of 900 + 100 = 1000, a pause of 200 + 0 = 200, and
    // int(1000 * 0.17) = 170 calories.
    result.workoutLength = 900 + seed % 900;
    result.totalPause = 200 + seed % 100;
    result.cyclesFinished = 3;
    result.calories = int(double(result.workoutLength) * 0.17);
    for (int i = 0; i < slotsPerRoutine; ++i)
        result.repsPerExercise.append((seed + i) % 7 == 0 ? 0 : 10 + (seed + i) % 30);
    return result;
}

void HistoryStore::saveWorkout(const QDate &day, Routine *routine, int seed)
{
    // The workout is saved at the virtual clock's current time, so the clock is first set to 18:00
    // of that day in the calendar's time zone. This needs the sandbox's virtual clock.
    Clock::virtualClock()->setNow(day.startOfDay(Calendar::timeZone()).addSecs(18 * 3600));
    PlayedRoutine(routine).addElementsToSaveAndExitButton(workoutResult(seed));
}

HistoryStore::Written HistoryStore::build(bool report, int dayCount)
{
    buildCatalogue();
    QList<Routine *> routines;
    // routine() fetches by entity id, so these ids match the catalogue's ids 1 to routineCount.
    for (int r = 1; r <= routineCount; ++r)
        routines.append(routine(r));

    Written written;
    QElapsedTimer timer;
    timer.start();
    QElapsedTimer year;
    year.start();
    int workoutsThisYear = 0;
    for (int d = 0; d < dayCount; ++d) {
        const QDate day = firstDay().addDays(d);
        // Day d plays routine d mod 12 with seed d.
        saveWorkout(day, routines.at(d % routineCount), d);
        ++written.workouts;
        // Every third day (d = 0, 3, 6, ...) adds a second workout of routine (7d + 5) mod 12 with
        // seed d + 1. For example, day 3 adds routine 2.
        if (d % 3 == 0) {
            saveWorkout(day, routines.at((d * 7 + 5) % routineCount), d + 1);
            ++written.workouts;
        }
        // The first and the tenth year show whether a save slows as the history grows.
        if ((d + 1) % 365 == 0) {
            // A year counts as 365 days, ignoring leap days, so year y ends after day 365y - 1.
            const int y = (d + 1) / 365;
            if (report && (y == 1 || y == 10))
                std::printf("  year %d: %.3f ms per workout\n", y, msSince(year) / (written.workouts - workoutsThisYear));
            year.restart();
            // Marks where the next year's workout count starts.
            workoutsThisYear = written.workouts;
        }
    }
    written.milliseconds = msSince(timer);
    return written;
}

void HistoryStore::writeUser(int dayCount)
{
    // Whole histories at once: entry by entry would time the saves, not build a store.
    const QStringList weightTexts = {QStringLiteral("userWeightKilograms"), QStringLiteral("userWeightGrams"),
                                     QStringLiteral("userWeightPounds"), QStringLiteral("userWeightPoundsComma")};
    const QStringList bodyTexts = {QStringLiteral("shoulderCm"), QStringLiteral("upperArmCm"), QStringLiteral("lowerArm"),
                                   QStringLiteral("calfCm"),     QStringLiteral("ankleCm"),    QStringLiteral("neckCm"),
                                   QStringLiteral("chestCm"),    QStringLiteral("waistCm"),    QStringLiteral("hipCm"),
                                   QStringLiteral("thigh")};
    CoreDataHelper::insertUserWithDictionary({{QStringLiteral("username"), QStringLiteral("Ana")},
                                              {QStringLiteral("userWeightChoose"), QStringLiteral("Kilograms")}});
    User *user = CoreDataHelper::getUser();
    QList<QVariantList> weights(weightTexts.size());
    QList<QVariantList> body(bodyTexts.size());
    QVariantList dates;
    for (int d = 0; d < dayCount; ++d) {
        // Example for d = 23: 70 + 8 = 78 kg, 3 tenths, int(78.3 * 2.20462) = 172 pounds, and a
        // comma part of 23.
        const int kg = 70 + d % 15;
        const int g = d % 10;
        weights[0].append(QString::number(kg));
        weights[1].append(QString::number(g));
        weights[2].append(QString::number(int((kg + g / 10.0) * 2.20462)));
        weights[3].append(QString::number(d % 100));
        for (qsizetype k = 0; k < body.size(); ++k)
            body[k].append(QStringLiteral("%1.%2").arg(20 + k * 8 + d % 5).arg(d % 100));
        // Each entry is 07:00 on that day in the calendar's time zone. The weight and measurement
        // histories share these dates.
        dates.append(firstDay().addDays(d).startOfDay(Calendar::timeZone()).addSecs(7 * 3600));
    }
    for (qsizetype k = 0; k < weightTexts.size(); ++k)
        user->setDataValue(weightTexts.at(k), ArchivedArray::archive(weights.at(k)));
    for (qsizetype k = 0; k < bodyTexts.size(); ++k)
        user->setDataValue(bodyTexts.at(k), ArchivedArray::archive(body.at(k)));
    user->setDataValue(QStringLiteral("userDateAddWeight"), ArchivedArray::archive(dates));
    user->setDataValue(QStringLiteral("dateCm"), ArchivedArray::archive(dates));
    CoreDataHelper::Save();
}

QString HistoryStore::cachePath(int years)
{
    // The name carries the first 16 hex digits of the model's version hash, so a changed model
    // builds a new store instead of copying a stale one.
    return QDir::tempPath()
        + QStringLiteral("/trelvo-bench/years-%1-%2.sqlite")
              .arg(years)
              .arg(QString::fromLatin1(CoreDataHelper::ManagedObjectModel().versionHash().toHex().left(16)));
}

bool HistoryStore::install(int years)
{
    const QString cached = cachePath(years);
    const QString store = CoreDataHelper::newStoreURL();
    if (!QFileInfo::exists(cached)) {
        std::fprintf(stderr, "building the %d-year store at %s (once)...\n", years, qPrintable(cached));
        build(false, daysOf(years));
        writeUser(daysOf(years));
        CoreDataHelper::forgetStackForTesting(); // closing the store folds its journal in
        QDir().mkpath(QFileInfo(cached).path());
        // The copy goes to .part and is then renamed, so an interrupted copy is never taken for a
        // finished cache.
        return QFile::copy(store, cached + QStringLiteral(".part"))
            && QFile::rename(cached + QStringLiteral(".part"), cached);
    }
    // The stack is closed before its files are removed and replaced, so no open context keeps the
    // old store.
    CoreDataHelper::forgetStackForTesting();
    // The store files already there are removed first, because QFile::copy will not overwrite an
    // existing file.
    PersistentStoreCoordinator::removeStoreFiles(store);
    QDir().mkpath(QFileInfo(store).path());
    // QFile::copy carries over the cached file's permissions, so the store is set to owner read
    // and write afterwards.
    return QFile::copy(cached, store) && QFile::setPermissions(store, QFile::ReadOwner | QFile::WriteOwner);
}
