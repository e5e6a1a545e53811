#pragma once

#include "PlayerRoutine.h"

#include <QList>
#include <QStringList>

class Exercise;
class Routine;

// The records of the routine in the player: the exercise and the code of each slot, in
// the order of the routine's positions. It gives the player its plain values and writes
// a workout, finished or not, into the history.
class PlayedRoutine
{
public:
    explicit PlayedRoutine(Routine *obiectRutina);

    Routine *obiectRutina() const { return m_routine; }
    // Per slot; an exercise missing from the store stands as nullptr.
    const QList<Exercise *> &exerciseArray() const { return m_exerciseArray; }
    // Per slot, the time of the first code row of the slot's exercise in the routine;
    // empty when there is none.
    const QStringList &eachRepetitionArray() const { return m_eachRepetitionArray; }
    const PlayerRoutine &playerRoutine() const { return m_playerRoutine; }

    // Files the workout under today's day record, adding to what was saved earlier that
    // day, and saves after every insert that reports a change; the saves stand or fall
    // together. True once the workout is in the file; false when it is not, nothing of
    // it is, and the records read what the file holds.
    bool addElementsToSaveAndExitButton(const WorkoutResult &result) const;

private:
    Routine *m_routine = nullptr;
    QList<Exercise *> m_exerciseArray;
    QStringList m_eachRepetitionArray;
    PlayerRoutine m_playerRoutine;
};
