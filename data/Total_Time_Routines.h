/*
 * Declares the Total_Time_Routines entity on ManagedObject, with typed accessors whose work is
 * done in its source file.
 */
#pragma once

#include "ManagedObject.h"

#include <optional>

// Forward declarations are enough because the links are passed only as pointers, so this header
// needs neither entity's header.
class Date_Workouts;
class Routine;

// One routine's all-time totals.
class Total_Time_Routines : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("Total_Time_Routines"); }

    std::optional<qint64> workoutLength() const;
    void setWorkoutLength(std::optional<qint64> value);
    std::optional<qint64> totalPause() const;
    void setTotalPause(std::optional<qint64> value);
    std::optional<qint64> cyclesFinished() const;
    void setCyclesFinished(std::optional<qint64> value);
    std::optional<qint64> caloriesBurned() const;
    void setCaloriesBurned(std::optional<qint64> value);

    Date_Workouts *dateLast() const;
    void setDateLast(Date_Workouts *value);
    Routine *forRutina() const;
    void setForRutina(Routine *value);
};
