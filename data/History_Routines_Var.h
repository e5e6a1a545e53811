/*
 * Declares the routine-totals entity: four optional integer totals plus single links to a
 * Date_Workouts day and a Routine. entityName supplies the name that fetch requests use.
 */
#pragma once

#include "ManagedObject.h"

#include <optional>

class Date_Workouts;
class Routine;

// One routine's totals on one day.
class History_Routines_Var : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("History_Routines_Var"); }

    std::optional<qint64> totalPause() const;
    void setTotalPause(std::optional<qint64> value);
    std::optional<qint64> workoutLength() const;
    void setWorkoutLength(std::optional<qint64> value);
    std::optional<qint64> cyclesFinished() const;
    void setCyclesFinished(std::optional<qint64> value);
    std::optional<qint64> caloriesBurnt() const;
    void setCaloriesBurnt(std::optional<qint64> value);

    Date_Workouts *dateOfWorkouts() const;
    void setDateOfWorkouts(Date_Workouts *value);
    Routine *forRoutine() const;
    void setForRoutine(Routine *value);
};
