#include "HistoryStore.h"

#include "Calendar.h"
#include "CoreDataHelper.h"
#include "Date_Workouts.h"
#include "Exercise.h"
#include "Pozitions.h"
#include "Routine.h"

#include <QDate>

#include <cstdio>

namespace {
void buildCatalogue()
{
    for (int id = 1; id <= HistoryStore::exerciseCount; ++id) {
        CoreDataHelper::insertExerciseWithDictionary(
            {{QStringLiteral("entity_id"), id}, {QStringLiteral("titleText"), QStringLiteral("Exercise %1").arg(id)}});
    }
    CoreDataHelper::Save();
    for (int r = 0; r < HistoryStore::routineCount; ++r) {
        QVariantList exercises;
        QStringList codes;
        for (int s = 0; s < HistoryStore::slotsPerRoutine; ++s) {
            exercises.append(1 + (r * 3 + s * 5) % HistoryStore::exerciseCount);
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
} // namespace

Routine *HistoryStore::routine(int id)
{
    return CoreDataHelper::getRoutineWithID(id);
}

HistoryStore::Written HistoryStore::build(bool report)
{
    buildCatalogue();
    QList<Routine *> routines;
    for (int r = 1; r <= routineCount; ++r)
        routines.append(routine(r));

    const QDate first(2016, 1, 1);
    Written written;
    QElapsedTimer timer;
    timer.start();
    QElapsedTimer year;
    year.start();
    int workoutsThisYear = 0;
    for (int d = 0; d < days; ++d) {
        const QDateTime moment = first.addDays(d).startOfDay(Calendar::timeZone()).addSecs(18 * 3600);
        const DayMonthYear day = Calendar::components(moment);
        saveWorkout(routines.at(d % routineCount), day, d);
        ++written.workouts;
        if (d % 3 == 0) {
            saveWorkout(routines.at((d * 7 + 5) % routineCount), day, d + 1);
            ++written.workouts;
        }
        // The first and the tenth year show whether a save slows as the history grows.
        if ((d + 1) % 365 == 0) {
            const int y = (d + 1) / 365;
            if (report && (y == 1 || y == 10))
                std::printf("  year %d: %.3f ms per workout\n", y, msSince(year) / (written.workouts - workoutsThisYear));
            year.restart();
            workoutsThisYear = written.workouts;
        }
    }
    written.milliseconds = msSince(timer);
    return written;
}
