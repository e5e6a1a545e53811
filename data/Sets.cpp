/*
 * Typed accessors of a Sets row: its time, reps and weight texts and its links to one exercise and
 * one routine, each passed by a fixed key to ManagedObject.
 */
#include "Sets.h"

#include "Exercise.h"
#include "Routine.h"

QString Sets::time() const
{
    return textValue(QStringLiteral("time"));
}

void Sets::setTime(const QString &value)
{
    setTextValue(QStringLiteral("time"), value);
}

QString Sets::reps() const
{
    return textValue(QStringLiteral("reps"));
}

void Sets::setReps(const QString &value)
{
    setTextValue(QStringLiteral("reps"), value);
}

QString Sets::weight() const
{
    return textValue(QStringLiteral("weight"));
}

void Sets::setWeight(const QString &value)
{
    setTextValue(QStringLiteral("weight"), value);
}

Exercise *Sets::setsForExercise() const
{
    return objectAs<Exercise>(QStringLiteral("setsForExercise"));
}

void Sets::setSetsForExercise(Exercise *value)
{
    setObject(QStringLiteral("setsForExercise"), value);
}

// The key keeps the spelling "setsForRoutina"; getter and setter must use the same string.
Routine *Sets::setsForRoutina() const
{
    return objectAs<Routine>(QStringLiteral("setsForRoutina"));
}

void Sets::setSetsForRoutina(Routine *value)
{
    setObject(QStringLiteral("setsForRoutina"), value);
}
