// Ten years of daily workouts written through the data layer as the player saves
// them, then the history fetches that the statistics screens and the calendar make.
#include "Calendar.h"
#include "CoreDataHelper.h"
#include "Date_Workouts.h"
#include "Exercise.h"
#include "History_Repetitions.h"
#include "Pozitions.h"
#include "Routine.h"
#include "Sandbox.h"
#include "Total_Time_Routines.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

namespace {
constexpr int days = 3650;
constexpr int routineCount = 12;
constexpr int slotsPerRoutine = 8;
constexpr int exerciseCount = 40;

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

void buildCatalogue()
{
    for (int id = 1; id <= exerciseCount; ++id) {
        CoreDataHelper::insertExerciseWithDictionary(
            {{QStringLiteral("entity_id"), id}, {QStringLiteral("titleText"), QStringLiteral("Exercise %1").arg(id)}});
    }
    CoreDataHelper::Save();
    for (int r = 0; r < routineCount; ++r) {
        QVariantList exercises;
        QStringList codes;
        for (int s = 0; s < slotsPerRoutine; ++s) {
            exercises.append(1 + (r * 3 + s * 5) % exerciseCount);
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

// One workout in the player's order, saving after every insert that reports a change.
void saveWorkout(Routine *routine, const DayMonthYear &day, int seed)
{
    if (CoreDataHelper::insertDateWorkoutsWith(day.day, day.month, day.year, routine))
        CoreDataHelper::Save();
    Date_Workouts *record = CoreDataHelper::getDateWorkoutsWith(day.day, day.month, day.year);
    const qint64 length = 900 + seed % 900;
    const qint64 pause = 200 + seed % 100;
    const qint64 calories = qint64(double(length) * 0.17);
    if (CoreDataHelper::insertHistory_RoutinesWithTotalPause(pause, length, 3, calories, record, routine))
        CoreDataHelper::Save();
    if (CoreDataHelper::insertTotalTimeWithCalories(calories, 3, length, pause, routine, record))
        CoreDataHelper::Save();
    if (CoreDataHelper::insertRoutine(routine, record))
        CoreDataHelper::Save();
    const QList<Pozitions *> places = routine->havePositions();
    for (qsizetype i = 0; i < places.size(); ++i) {
        const qint64 reps = (seed + i) % 7 == 0 ? 0 : 10 + (seed + i) % 30;
        Exercise *exercise = places.at(i)->containsExercise();
        if (reps >= 1 && CoreDataHelper::insertExerciseWithExercise(exercise, record))
            CoreDataHelper::Save();
        if (CoreDataHelper::insertHistory_RepetitionsWithReps(reps, std::nullopt, std::nullopt, record, exercise,
                                                             routine, places.at(i)))
            CoreDataHelper::Save();
    }
}

// The fetches of the statistics screens and of one month page of the calendar.
void readHistory(const char *pass)
{
    QElapsedTimer timer;
    timer.start();
    const QList<Total_Time_Routines *> totals = CoreDataHelper::getAllTotalTimes();
    qint64 seconds = 0;
    for (Total_Time_Routines *total : totals)
        seconds += total->workoutLength().value_or(0);
    std::printf("%s getAllTotalTimes: %lld records (%lld s in all), %.3f ms\n", pass, qlonglong(totals.size()),
                qlonglong(seconds), msSince(timer));

    timer.restart();
    qsizetype rows = 0;
    qint64 reps = 0;
    int calls = 0;
    for (int r = 1; r <= routineCount; ++r) {
        Routine *routine = CoreDataHelper::getRoutineWithID(r);
        for (Pozitions *slot : routine->havePositions()) {
            const QList<History_Repetitions *> history =
                CoreDataHelper::getHistoryForExercise(slot->containsExercise(), routine);
            rows += history.size();
            for (History_Repetitions *row : history)
                reps += row->reps().value_or(0);
            ++calls;
        }
    }
    const double historyMs = msSince(timer);
    std::printf("%s getHistoryForExercise:atRoutine: %d calls, %lld rows (%lld reps in all), %.3f ms (%.3f ms per call)\n",
                pass, calls, qlonglong(rows), qlonglong(reps), historyMs, historyMs / calls);

    // Six weeks from the Monday before the 1st of June 2025.
    timer.restart();
    const QDate monthStart(2025, 6, 1);
    const QDate pageStart = monthStart.addDays(1 - monthStart.dayOfWeek());
    int routinesShown = 0;
    for (int i = 0; i < 42; ++i) {
        const QDateTime date = pageStart.addDays(i).startOfDay(Calendar::timeZone());
        routinesShown += int(CoreDataHelper::getRoutinesAtDate(date).size());
    }
    std::printf("%s getRoutinesAtDate: 42 days, %d routines, %.3f ms\n", pass, routinesShown, msSince(timer));
}

qint64 storeBytes(const QString &storePath)
{
    qint64 bytes = 0;
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        bytes += QFileInfo(storePath + suffix).size();
    return bytes;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Sandbox sandbox;

    buildCatalogue();
    QList<Routine *> routines;
    for (int r = 1; r <= routineCount; ++r)
        routines.append(CoreDataHelper::getRoutineWithID(r));

    // Ten years of days from 1 January 2016; every third day has a second routine.
    const QDate first(2016, 1, 1);
    QElapsedTimer timer;
    timer.start();
    int workouts = 0;
    QElapsedTimer year;
    year.start();
    int workoutsThisYear = 0;
    for (int d = 0; d < days; ++d) {
        const QDateTime moment = first.addDays(d).startOfDay(Calendar::timeZone()).addSecs(18 * 3600);
        const DayMonthYear day = Calendar::components(moment);
        saveWorkout(routines.at(d % routineCount), day, d);
        ++workouts;
        if (d % 3 == 0) {
            saveWorkout(routines.at((d * 7 + 5) % routineCount), day, d + 1);
            ++workouts;
        }
        // The first and the tenth year show whether a save slows as the history grows.
        if ((d + 1) % 365 == 0) {
            const int y = (d + 1) / 365;
            if (y == 1 || y == 10)
                std::printf("  year %d: %.3f ms per workout\n", y, msSince(year) / (workouts - workoutsThisYear));
            year.restart();
            workoutsThisYear = workouts;
        }
    }
    const double writeMs = msSince(timer);
    std::printf("write: %d days, %d workouts of %d slots: %.0f ms (%.3f ms per workout)\n", days, workouts,
                slotsPerRoutine, writeMs, writeMs / workouts);

    // Read from a cold context, as a new run of the app would, then once more warm.
    CoreDataHelper::forgetStackForTesting();
    timer.restart();
    CoreDataHelper::ManagedObjectContext();
    std::printf("open the store: %.3f ms\n", msSince(timer));
    readHistory("cold");
    readHistory("warm");

    const QString storePath = CoreDataHelper::newStoreURL();
    std::printf("store: %.1f MiB (%s with its journal files)\n", double(storeBytes(storePath)) / (1024.0 * 1024.0),
                qPrintable(QFileInfo(storePath).fileName()));
    CoreDataHelper::forgetStackForTesting();
    return 0;
}
