/*
 * Stores one routine's daily totals, namely pause, length, finished cycles and calories, as
 * optional integers under fixed keys. Its links to a day and a routine are single objects read
 * with objectAs and written with setObject. Each accessor is a thin wrapper, so the key literals
 * are the only contract with the data model.
 */
#include "History_Routines_Var.h"

#include "Date_Workouts.h"
#include "Routine.h"

std::optional<qint64> History_Routines_Var::totalPause() const
{
    return integerValue(QStringLiteral("totalPause"));
}

void History_Routines_Var::setTotalPause(std::optional<qint64> value)
{
    setIntegerValue(QStringLiteral("totalPause"), value);
}

std::optional<qint64> History_Routines_Var::workoutLength() const
{
    return integerValue(QStringLiteral("workoutLength"));
}

void History_Routines_Var::setWorkoutLength(std::optional<qint64> value)
{
    setIntegerValue(QStringLiteral("workoutLength"), value);
}

std::optional<qint64> History_Routines_Var::cyclesFinished() const
{
    return integerValue(QStringLiteral("cyclesFinished"));
}

void History_Routines_Var::setCyclesFinished(std::optional<qint64> value)
{
    setIntegerValue(QStringLiteral("cyclesFinished"), value);
}

// caloriesBurnt is an integer like the other totals, so any fractional amount must be rounded
// before it is stored.
std::optional<qint64> History_Routines_Var::caloriesBurnt() const
{
    return integerValue(QStringLiteral("caloriesBurnt"));
}

void History_Routines_Var::setCaloriesBurnt(std::optional<qint64> value)
{
    setIntegerValue(QStringLiteral("caloriesBurnt"), value);
}

// The day link is one Date_Workouts object; Date_Workouts::history_Routines returns these records
// as a list.
Date_Workouts *History_Routines_Var::dateOfWorkouts() const
{
    return objectAs<Date_Workouts>(QStringLiteral("dateOfWorkouts"));
}

void History_Routines_Var::setDateOfWorkouts(Date_Workouts *value)
{
    setObject(QStringLiteral("dateOfWorkouts"), value);
}

Routine *History_Routines_Var::forRoutine() const
{
    return objectAs<Routine>(QStringLiteral("forRoutine"));
}

void History_Routines_Var::setForRoutine(Routine *value)
{
    setObject(QStringLiteral("forRoutine"), value);
}
