/*
 * Reads a routine's stored records into per-slot lists and a PlayerRoutine that the player can use
 * without the store. It also writes a workout result into the history under today's date. The
 * constructor fills the exercises, then the codes, then the slots, all index-aligned with the
 * routine's positions. The save reuses the exercise list alongside a fresh read of the positions.
 */
#include "PlayedRoutine.h"

#include "Calendar.h"
#include "Clock.h"
#include "CoreDataHelper.h"
#include "Date_Workouts.h"
#include "Exercise.h"
#include "Pozitions.h"
#include "Routine.h"
#include "Sets.h"

#include <algorithm>
#include <limits>

namespace {

// A missing value gives 0, and values beyond int's range are clamped, so 5000000000 becomes
// 2147483647.
int wholeValue(std::optional<qint64> number)
{
    return int(std::clamp<qint64>(number.value_or(0), std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

} // namespace

PlayedRoutine::PlayedRoutine(Routine *obiectRutina)
    : m_routine(obiectRutina)
{
    // With no routine, every list stays empty and the player routine keeps its empty title and
    // zero counts.
    if (!m_routine)
        return;
    m_playerRoutine.titleName = m_routine->titleName();
    m_playerRoutine.cyclesNumber = wholeValue(m_routine->cyclesNumber());
    m_playerRoutine.rest_Exercises_Number = wholeValue(m_routine->rest_Exercises_Number());
    m_playerRoutine.rest_Cycles_Number = wholeValue(m_routine->rest_Cycles_Number());

    // A null position still appends nullptr, so index i in every list refers to the same position.
    for (Pozitions *slot : m_routine->havePositions())
        m_exerciseArray.append(slot ? slot->containsExercise() : nullptr);
    // An exercise at two slots gets the first code row of the pair for both.
    for (Exercise *exercise : std::as_const(m_exerciseArray)) {
        const Sets *codeRow = CoreDataHelper::getSetsWith(exercise, m_routine);
        m_eachRepetitionArray.append(codeRow ? codeRow->time() : QString());
    }

    for (qsizetype i = 0; i < m_exerciseArray.size(); ++i) {
        PlayerSlot slot;
        if (const Exercise *exercise = m_exerciseArray.at(i)) {
            // A missing id becomes 0. A slot without an exercise keeps these fields at their
            // defaults but still receives its code below.
            slot.exerciseId = exercise->entity_id().value_or(0);
            slot.titleText = exercise->titleText();
            slot.imagePng = exercise->imagePng();
            slot.descriere = exercise->descriere();
            slot.videoLink = exercise->videoLink();
        }
        slot.code = m_eachRepetitionArray.at(i);
        m_playerRoutine.positions.append(slot);
    }
}

bool PlayedRoutine::addElementsToSaveAndExitButton(const WorkoutResult &result) const
{
    // Without a routine there is nothing to file, and that counts as success.
    if (!m_routine)
        return true;
    // One workout stands or falls whole: a retry after a failure stores it once.
    CoreDataHelper::SaveGroup workout;
    bool saved = true;
    Routine *r = m_routine;
    // The date is read once, so every record of this save lands on the same day.
    const DayMonthYear today = Calendar::components(Clock::now());
    if (CoreDataHelper::insertDateWorkoutsWith(today.day, today.month, today.year, r))
        saved &= CoreDataHelper::Save();
    // Fetched after the insert, so it finds the day record whether it was just created or existed
    // before.
    Date_Workouts *d = CoreDataHelper::getDateWorkoutsWith(today.day, today.month, today.year);

    if (CoreDataHelper::insertHistory_RoutinesWithTotalPause(result.totalPause, result.workoutLength,
                                                            result.cyclesFinished, result.calories, d, r))
        saved &= CoreDataHelper::Save();
    if (CoreDataHelper::insertTotalTimeWithCalories(result.calories, result.cyclesFinished,
                                                   result.workoutLength, result.totalPause, r, d))
        saved &= CoreDataHelper::Save();
    if (CoreDataHelper::insertRoutine(r, d))
        saved &= CoreDataHelper::Save();

    const QList<Pozitions *> places = r->havePositions();
    for (qsizetype i = 0; i < result.repsPerExercise.size(); ++i) {
        const int amount = result.repsPerExercise.at(i);
        // The result list may be longer than the exercise or position lists, and beyond their ends
        // the inserts get nullptr instead of reading out of range.
        Exercise *exercise = i < m_exerciseArray.size() ? m_exerciseArray.at(i) : nullptr;
        Pozitions *slot = i < places.size() ? places.at(i) : nullptr;
        // An exercise is linked to the day only when its amount is at least 1, while a repetition
        // history row is attempted for every slot, zero amounts included.
        if (amount >= 1 && CoreDataHelper::insertExerciseWithExercise(exercise, d))
            saved &= CoreDataHelper::Save();
        if (CoreDataHelper::insertHistory_RepetitionsWithReps(amount, std::nullopt, std::nullopt, d,
                                                             exercise, r, slot))
            saved &= CoreDataHelper::Save();
    }
    // commit() is evaluated first, so it runs even when an earlier save failed. The result is
    // false if either the commit or any save failed.
    return workout.commit() && saved;
}
