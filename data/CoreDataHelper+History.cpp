/*
 * Records and reads workout history: which routines and exercises were done on which day,
 * per-routine totals per day and overall, and repetitions per exercise, routine, day and slot.
 * Lookups match related records by entity_id, and a day by its day, month and year numbers rather
 * than by the day record itself. Each insert function first looks for the record its arguments
 * identify and adds the new figures to it; if none is found it inserts a fresh record linked to
 * its routine, exercise, day or slot. Statistics come from store-side sums and counts, leave out
 * deleted routines, and fold their sums to 32 bits with wrapped32.
 */
#include "CoreDataHelper.h"

#include "Calendar.h"
#include "Date_Workouts.h"
#include "DictionaryValues.h"
#include "Exercise.h"
#include "History_Repetitions.h"
#include "History_Routines_Var.h"
#include "Log.h"
#include "CurrentContext.h"
#include "Pozitions.h"
#include "RecordValues.h"
#include "Routine.h"
#include "Total_Time_Routines.h"

#include <QSet>

namespace {
// A null record gives an invalid QVariant as the value to match.
QVariant numberOf(const ManagedObject *record, const QString &key)
{
    return record ? FetchRequest::number(record->integerValue(key)) : QVariant();
}

// A store sum (which wraps as a 64-bit integer) as the 32-bit sum of its values.
qint32 wrapped32(qint64 sum)
{
    // Keeps the low 32 bits and reads them as signed: a sum of 3000000000 comes back as
    // -1294967296, and 4294967297 as 1.
    return qint32(quint32(quint64(sum)));
}

FetchRequest historyOf(Exercise *exercise)
{
    // Every history query here starts from this: rows whose exercise has the given exercise's
    // identifier.
    FetchRequest request(History_Repetitions::entityName());
    request.where(QStringLiteral("forExercise.entity_id"), numberOf(exercise, QStringLiteral("entity_id")));
    return request;
}

// A deleted routine's history stays in the store with no routine; the statistics
// show only what the user did in the routines they keep.
FetchRequest historyInKeptRoutinesOf(Exercise *exercise)
{
    FetchRequest request = historyOf(exercise);
    request.whereNotRecord(QStringLiteral("forRoutine"), nullptr);
    return request;
}

FetchRequest keptTotalTimes()
{
    FetchRequest request(Total_Time_Routines::entityName());
    // Totals whose routine link is empty are left out, as historyInKeptRoutinesOf does for
    // repetitions.
    request.whereNotRecord(QStringLiteral("forRutina"), nullptr);
    return request;
}

FetchRequest historyOf(Exercise *exercise, Routine *routine)
{
    FetchRequest request = historyOf(exercise);
    // Narrows historyOf to the routine with the given identifier.
    request.where(QStringLiteral("forRoutine.entity_id"), numberOf(routine, QStringLiteral("entity_id")));
    return request;
}

qint32 repsSum(const FetchRequest &request)
{
    // Asks for one ungrouped sum. An empty result counts as zero; otherwise the first sum is
    // wrapped to 32 bits.
    const QList<ManagedObjectContext::SumGroup> all = CurrentContext::sums(request, {QStringLiteral("reps")});
    return all.isEmpty() ? 0 : wrapped32(all.first().sums.value(0));
}

// The three numbers of a day record under a key path prefix; a missing day record
// matches records that have no day.
FetchRequest &whereDay(FetchRequest &request, const QString &prefix, const Date_Workouts *day)
{
    // With the prefix dateOfWorkouts this adds dateOfWorkouts.day, dateOfWorkouts.month and
    // dateOfWorkouts.year, each equal to the day record's number.
    for (const char *key : {"day", "month", "year"})
        request.where(prefix + QLatin1Char('.') + QLatin1String(key), numberOf(day, QLatin1String(key)));
    return request;
}
} // namespace

Date_Workouts *CoreDataHelper::getDateWorkoutsWith(std::optional<qint64> day, std::optional<qint64> month,
                                                   std::optional<qint64> year)
{
    return CurrentContext::fetchFirst<Date_Workouts>(FetchRequest(Date_Workouts::entityName())
                                         .where(QStringLiteral("day"), FetchRequest::number(day))
                                         .where(QStringLiteral("month"), FetchRequest::number(month))
                                         .where(QStringLiteral("year"), FetchRequest::number(year)));
}

QList<Routine *> CoreDataHelper::getRoutinesAtDate(const QDateTime &date)
{
    // Calendar splits the date into day, month and year, so the match is on those numbers, not on
    // the time of day.
    const DayMonthYear day = Calendar::components(date);
    Date_Workouts *record = getDateWorkoutsWith(day.day, day.month, day.year);
    // A day with no record gives an empty list.
    return record ? record->workoutsThisDay() : QList<Routine *>();
}

QList<Date_Workouts *> CoreDataHelper::getAllDatesWorkoutForRoutine(Routine *routine)
{
    return CurrentContext::fetch<Date_Workouts>(FetchRequest(Date_Workouts::entityName())
                                       .where(QStringLiteral("workoutsThisDay.entity_id"),
                                              numberOf(routine, QStringLiteral("entity_id"))));
}

QList<Date_Workouts *> CoreDataHelper::getDateAllDatesWorkout()
{
    return CurrentContext::fetch<Date_Workouts>(FetchRequest(Date_Workouts::entityName()));
}

QList<Exercise *> CoreDataHelper::getAllExercisesWithDateWorkouts()
{
    // Two filters apply: the didThisExercise mark set by insertExerciseWithExercise, then a
    // nonzero reps sum in kept routines.
    QList<Exercise *> exercises = CurrentContext::fetch<Exercise>(FetchRequest(Exercise::entityName())
                                                          .where(QStringLiteral("didThisExercise"), qint64(1))
                                                          .sortBy(QStringLiteral("titleText")));
    // Done means done in a routine the user keeps: the rows summed by exercise (its row id).
    QSet<qint64> done;
    FetchRequest rows(History_Repetitions::entityName());
    rows.whereNotRecord(QStringLiteral("forRoutine"), nullptr);
    // Grouped by the forExercise link, so each group key is the exercise's object ID, compared
    // below with objectID().
    for (const ManagedObjectContext::SumGroup &group :
         CurrentContext::sums(rows, {QStringLiteral("reps")}, {QStringLiteral("forExercise")})) {
        const std::optional<qint64> exercise = DictionaryValues::number(group.keys.value(0));
        // A sum that wraps to zero counts as not done, so rows adding up to 0 reps, or to exactly
        // 4294967296, drop the exercise.
        if (exercise && wrapped32(group.sums.value(0)) != 0)
            done.insert(*exercise);
    }
    // removeIf keeps the remaining exercises in title order.
    exercises.removeIf([&done](const Exercise *exercise) { return !done.contains(exercise->objectID()); });
    return exercises;
}

History_Routines_Var *CoreDataHelper::getHistoryROutineForRoutine(Routine *routine, Date_Workouts *day)
{
    // The insert below keeps one History_Routines_Var per routine and day; this finds it by
    // routine identifier and the day's numbers.
    FetchRequest request(History_Routines_Var::entityName());
    request.where(QStringLiteral("forRoutine.entity_id"), numberOf(routine, QStringLiteral("entity_id")));
    return CurrentContext::fetchFirst<History_Routines_Var>(whereDay(request, QStringLiteral("dateOfWorkouts"), day));
}

Total_Time_Routines *CoreDataHelper::getTotalTimeForRoutines(Routine *routine)
{
    // One Total_Time_Routines per routine, across all days, found by the routine's identifier.
    return CurrentContext::fetchFirst<Total_Time_Routines>(
        FetchRequest(Total_Time_Routines::entityName())
            .where(QStringLiteral("forRutina.entity_id"), numberOf(routine, QStringLiteral("entity_id"))));
}

QList<Total_Time_Routines *> CoreDataHelper::getAllTotalTimes()
{
    return CurrentContext::fetch<Total_Time_Routines>(keptTotalTimes());
}

History_Repetitions *CoreDataHelper::getHistoryRepetitionsForExercise(Exercise *exercise, Routine *routine,
                                                                      Date_Workouts *day, Pozitions *slot)
{
    FetchRequest request(History_Repetitions::entityName());
    request.where(QStringLiteral("forExercise.entity_id"), numberOf(exercise, QStringLiteral("entity_id")))
        .where(QStringLiteral("forRoutine.entity_id"), numberOf(routine, QStringLiteral("entity_id")));
    // The slot is matched by its position number, so two slot records at the same position count
    // as one.
    whereDay(request, QStringLiteral("dateOfWorkouts"), day)
        .where(QStringLiteral("onPosition.position"), numberOf(slot, QStringLiteral("position")));
    return CurrentContext::fetchFirst<History_Repetitions>(request);
}

History_Repetitions *CoreDataHelper::getHistoryRepetitionsForExercise(Exercise *exercise, Routine *routine,
                                                                      Date_Workouts *day)
{
    // The same match without the slot, so the first row for that exercise, routine and day answers
    // whatever its position.
    FetchRequest request(History_Repetitions::entityName());
    request.where(QStringLiteral("forExercise.entity_id"), numberOf(exercise, QStringLiteral("entity_id")))
        .where(QStringLiteral("forRoutine.entity_id"), numberOf(routine, QStringLiteral("entity_id")));
    return CurrentContext::fetchFirst<History_Repetitions>(whereDay(request, QStringLiteral("dateOfWorkouts"), day));
}

QList<History_Repetitions *> CoreDataHelper::getHistoryForExercise(Exercise *exercise, Routine *routine)
{
    return CurrentContext::fetch<History_Repetitions>(historyOf(exercise, routine));
}

QList<History_Repetitions *> CoreDataHelper::getHistoryForExercise(Exercise *exercise)
{
    return CurrentContext::fetch<History_Repetitions>(historyInKeptRoutinesOf(exercise));
}

CoreDataHelper::TotalTimesSums CoreDataHelper::getSumsOfAllTotalTimes()
{
    // One ungrouped query returns the row count and three sums, in the order the keys are listed
    // here.
    const QList<ManagedObjectContext::SumGroup> all = CurrentContext::sums(
        keptTotalTimes(),
        {QStringLiteral("workoutLength"), QStringLiteral("caloriesBurned"), QStringLiteral("cyclesFinished")});
    TotalTimesSums sums;
    // No group leaves the sums at TotalTimesSums's defaults.
    if (all.isEmpty())
        return sums;
    sums.count = all.first().count;
    sums.workoutLength = wrapped32(all.first().sums.value(0));
    sums.caloriesBurned = wrapped32(all.first().sums.value(1));
    sums.cyclesFinished = wrapped32(all.first().sums.value(2));
    return sums;
}

qint32 CoreDataHelper::getRepsSumForExercise(Exercise *exercise, Routine *routine)
{
    return repsSum(historyOf(exercise, routine));
}

qint32 CoreDataHelper::getRepsSumForExercise(Exercise *exercise)
{
    return repsSum(historyInKeptRoutinesOf(exercise));
}

qint64 CoreDataHelper::getHistoryCountForExercise(Exercise *exercise, Routine *routine, Pozitions *slot)
{
    FetchRequest request = historyOf(exercise, routine);
    request.whereRecord(QStringLiteral("onPosition"), slot);
    // A negative count from the store is shown as zero.
    return qMax(0, CurrentContext::count(request));
}

bool CoreDataHelper::insertDateWorkoutsWith(std::optional<qint64> day, std::optional<qint64> month,
                                            std::optional<qint64> year, Routine *routine)
{
    const QString workoutsThisDay = QStringLiteral("workoutsThisDay");
    // An existing day with no routine given changes nothing and returns false, the only false
    // result here.
    if (Date_Workouts *record = getDateWorkoutsWith(day, month, year)) {
        if (!routine)
            return false;
        record->addObject(workoutsThisDay, routine);
        return true;
    }
    Date_Workouts *record = CurrentContext::insertNew<Date_Workouts>();
    if (!record)
        return true;
    // A new day record may be left with no routine.
    record->setDay(day);
    record->setMonth(month);
    record->setYear(year);
    if (routine)
        record->addObject(workoutsThisDay, routine);
    return true;
}

bool CoreDataHelper::insertRoutine(Routine *routine, Date_Workouts *day)
{
    // The routine is fetched again by its identifier, so a stale or foreign record
    // object still links the stored routine.
    Routine *stored = routine ? getRoutineWithID(routine->entity_id()) : nullptr;
    // A missing routine or day writes nothing but still returns true.
    if (stored && day)
        stored->addObject(QStringLiteral("day_Of_Workout"), day);
    return true;
}

bool CoreDataHelper::insertExerciseWithExercise(Exercise *exercise, Date_Workouts *day)
{
    if (!exercise || !day)
        return false;
    // The mark set here is the first filter in getAllExercisesWithDateWorkouts.
    exercise->addObject(QStringLiteral("dateWhenTheExerciseWasDone"), day);
    exercise->setDidThisExercise(1);
    return true;
}

bool CoreDataHelper::insertHistory_RoutinesWithTotalPause(std::optional<qint64> totalPause,
                                                          std::optional<qint64> workoutLength,
                                                          std::optional<qint64> cyclesFinished,
                                                          std::optional<qint64> caloriesBurnt,
                                                          Date_Workouts *day, Routine *routine)
{
    // Totals are kept one per routine and day. A second workout on the same day is passed through
    // RecordValues::addTo into the first record rather than making another.
    if (History_Routines_Var *totals = getHistoryROutineForRoutine(routine, day)) {
        RecordValues::addTo(totals, QStringLiteral("caloriesBurnt"), caloriesBurnt);
        RecordValues::addTo(totals, QStringLiteral("totalPause"), totalPause);
        RecordValues::addTo(totals, QStringLiteral("workoutLength"), workoutLength);
        RecordValues::addTo(totals, QStringLiteral("cyclesFinished"), cyclesFinished);
        return true;
    }
    History_Routines_Var *totals = CurrentContext::insertNew<History_Routines_Var>();
    if (!totals)
        return true;
    totals->setTotalPause(totalPause);
    totals->setWorkoutLength(workoutLength);
    totals->setCyclesFinished(cyclesFinished);
    totals->setCaloriesBurnt(caloriesBurnt);
    totals->setDateOfWorkouts(day);
    totals->setForRoutine(routine);
    return true;
}

bool CoreDataHelper::insertTotalTimeWithCalories(std::optional<qint64> calories,
                                                 std::optional<qint64> cyclesFinished,
                                                 std::optional<qint64> workoutLength,
                                                 std::optional<qint64> totalPause, Routine *routine,
                                                 Date_Workouts *lastTimeWorkout)
{
    // One record per routine for all time: figures go through RecordValues::addTo, and dateLast is
    // overwritten with each call's day.
    if (Total_Time_Routines *totals = getTotalTimeForRoutines(routine)) {
        RecordValues::addTo(totals, QStringLiteral("caloriesBurned"), calories);
        RecordValues::addTo(totals, QStringLiteral("cyclesFinished"), cyclesFinished);
        RecordValues::addTo(totals, QStringLiteral("workoutLength"), workoutLength);
        RecordValues::addTo(totals, QStringLiteral("totalPause"), totalPause);
        totals->setDateLast(lastTimeWorkout);
        return true;
    }
    Total_Time_Routines *totals = CurrentContext::insertNew<Total_Time_Routines>();
    if (!totals)
        return true;
    totals->setCaloriesBurned(calories);
    totals->setCyclesFinished(cyclesFinished);
    totals->setWorkoutLength(workoutLength);
    totals->setTotalPause(totalPause);
    totals->setDateLast(lastTimeWorkout);
    // keptTotalTimes checks this link, so a record made with a null routine is left out of
    // getAllTotalTimes and the sums.
    totals->setForRutina(routine);
    return true;
}

bool CoreDataHelper::insertHistory_RepetitionsWithReps(std::optional<qint64> reps, std::optional<qint64> time,
                                                       std::optional<qint64> weight, Date_Workouts *day,
                                                       Exercise *exercise, Routine *routine, Pozitions *slot)
{
    const std::optional<qint64> position = slot ? slot->position() : std::nullopt;
    // The log line reads (null) when there is no slot or the slot has no position.
    Log::write(QStringLiteral("Pozitia %1").arg(position ? QString::number(*position) : QStringLiteral("(null)")));

    // Matched on exercise, routine, day and slot position. A match has reps and time passed to
    // addTo, while weight stays as written when the row was made.
    if (History_Repetitions *row = getHistoryRepetitionsForExercise(exercise, routine, day, slot)) {
        RecordValues::addTo(row, QStringLiteral("reps"), reps);
        RecordValues::addTo(row, QStringLiteral("time"), time);
        return true;
    }
    History_Repetitions *row = CurrentContext::insertNew<History_Repetitions>();
    if (!row)
        return true;
    row->setReps(reps);
    row->setTime(time);
    row->setWeight(weight);
    row->setDateOfWorkouts(day);
    row->setForExercise(exercise);
    row->setForRoutine(routine);
    row->setOnPosition(slot);
    return true;
}
