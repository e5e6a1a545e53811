/*
 * Holds a slot's position and entity_Id as optional integers, and links it to one routine and one
 * exercise through single-object accessors keyed by fixed strings.
 */
#include "Pozitions.h"

#include "Exercise.h"
#include "Routine.h"

std::optional<qint64> Pozitions::position() const
{
    return integerValue(QStringLiteral("position"));
}

void Pozitions::setPosition(std::optional<qint64> value)
{
    setIntegerValue(QStringLiteral("position"), value);
}

// The key here is entity_Id with a capital I, unlike Exercise's entity_id, and the literal must
// match the model exactly.
std::optional<qint64> Pozitions::entity_Id() const
{
    return integerValue(QStringLiteral("entity_Id"));
}

void Pozitions::setEntity_Id(std::optional<qint64> value)
{
    setIntegerValue(QStringLiteral("entity_Id"), value);
}

Routine *Pozitions::forRoutine() const
{
    return objectAs<Routine>(QStringLiteral("forRoutine"));
}

void Pozitions::setForRoutine(Routine *value)
{
    setObject(QStringLiteral("forRoutine"), value);
}

Exercise *Pozitions::containsExercise() const
{
    return objectAs<Exercise>(QStringLiteral("containsExercise"));
}

void Pozitions::setContainsExercise(Exercise *value)
{
    setObject(QStringLiteral("containsExercise"), value);
}
