/*
 * Declares the repetition entry entity: three optional integer measures and four single-object
 * links, to its day, exercise, routine and Pozitions slot. The related classes are only
 * forward-declared here.
 */
#pragma once

#include "ManagedObject.h"

#include <optional>

class Date_Workouts;
class Exercise;
class Pozitions;
class Routine;

// What was done of one exercise at one slot of one routine on one day.
class History_Repetitions : public ManagedObject
{
public:
    // FetchRequest uses this name, so it must match the data model's entity name.
    static QString entityName() { return QStringLiteral("History_Repetitions"); }

    std::optional<qint64> reps() const;
    void setReps(std::optional<qint64> value);
    std::optional<qint64> time() const;
    void setTime(std::optional<qint64> value);
    std::optional<qint64> weight() const;
    void setWeight(std::optional<qint64> value);

    Date_Workouts *dateOfWorkouts() const;
    void setDateOfWorkouts(Date_Workouts *value);
    Exercise *forExercise() const;
    void setForExercise(Exercise *value);
    Routine *forRoutine() const;
    void setForRoutine(Routine *value);
    Pozitions *onPosition() const;
    void setOnPosition(Pozitions *value);
};
