/*
 * Declares the slot entity: an optional position and entity_Id plus single links to a Routine and
 * an Exercise. History_Repetitions::onPosition points at records of this type.
 */
#pragma once

#include "ManagedObject.h"

#include <optional>

class Exercise;
class Routine;

// A slot: one exercise at one place of one routine.
class Pozitions : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("Pozitions"); }

    std::optional<qint64> position() const;
    void setPosition(std::optional<qint64> value);
    std::optional<qint64> entity_Id() const;
    void setEntity_Id(std::optional<qint64> value);

    Routine *forRoutine() const;
    void setForRoutine(Routine *value);
    Exercise *containsExercise() const;
    void setContainsExercise(Exercise *value);
};
