#pragma once

#include "ManagedObject.h"

#include <optional>

class Exercise;
class Routine;

// A code row: the repetition or time code of one exercise in one routine.
class Sets : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("Sets"); }

    QString time() const;
    void setTime(const QString &value);
    QString reps() const;
    void setReps(const QString &value);
    QString weight() const;
    void setWeight(const QString &value);

    Exercise *setsForExercise() const;
    void setSetsForExercise(Exercise *value);
    Routine *setsForRoutina() const;
    void setSetsForRoutina(Routine *value);
};
