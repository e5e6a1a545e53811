/*
 * Maps one repetition entry's reps, time and weight to optional integers through the integer
 * helpers. Its four single links, to a day, an exercise, a routine and a slot, are read with
 * objectAs and written with setObject, each under a fixed key. So each link holds one object
 * rather than a list.
 */
#include "History_Repetitions.h"

#include "Date_Workouts.h"
#include "Exercise.h"
#include "Pozitions.h"
#include "Routine.h"

// reps, time and weight are read independently, so an entry may hold one without the others.
std::optional<qint64> History_Repetitions::reps() const
{
    return integerValue(QStringLiteral("reps"));
}

void History_Repetitions::setReps(std::optional<qint64> value)
{
    setIntegerValue(QStringLiteral("reps"), value);
}

std::optional<qint64> History_Repetitions::time() const
{
    return integerValue(QStringLiteral("time"));
}

void History_Repetitions::setTime(std::optional<qint64> value)
{
    setIntegerValue(QStringLiteral("time"), value);
}

std::optional<qint64> History_Repetitions::weight() const
{
    return integerValue(QStringLiteral("weight"));
}

void History_Repetitions::setWeight(std::optional<qint64> value)
{
    setIntegerValue(QStringLiteral("weight"), value);
}

// Returns a single Date_Workouts pointer cast by objectAs, whereas Date_Workouts::history_Sessions
// lists these entries as a collection.
Date_Workouts *History_Repetitions::dateOfWorkouts() const
{
    return objectAs<Date_Workouts>(QStringLiteral("dateOfWorkouts"));
}

void History_Repetitions::setDateOfWorkouts(Date_Workouts *value)
{
    setObject(QStringLiteral("dateOfWorkouts"), value);
}

Exercise *History_Repetitions::forExercise() const
{
    return objectAs<Exercise>(QStringLiteral("forExercise"));
}

void History_Repetitions::setForExercise(Exercise *value)
{
    setObject(QStringLiteral("forExercise"), value);
}

Routine *History_Repetitions::forRoutine() const
{
    return objectAs<Routine>(QStringLiteral("forRoutine"));
}

void History_Repetitions::setForRoutine(Routine *value)
{
    setObject(QStringLiteral("forRoutine"), value);
}

Pozitions *History_Repetitions::onPosition() const
{
    return objectAs<Pozitions>(QStringLiteral("onPosition"));
}

void History_Repetitions::setOnPosition(Pozitions *value)
{
    setObject(QStringLiteral("onPosition"), value);
}
