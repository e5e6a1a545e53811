/*
 * Reads and writes one routine's all-time totals by attribute name through ManagedObject. It
 * covers four optional integers and two to-one links. Each attribute has one getter and one
 * setter, and the two use the same key string.
 */
#include "Total_Time_Routines.h"

#include "Date_Workouts.h"
#include "Routine.h"

std::optional<qint64> Total_Time_Routines::workoutLength() const
{
    // A getter and its setter must use the same key, spelled as in the model, or they would read
    // and write different attributes.
    return integerValue(QStringLiteral("workoutLength"));
}

void Total_Time_Routines::setWorkoutLength(std::optional<qint64> value)
{
    setIntegerValue(QStringLiteral("workoutLength"), value);
}

std::optional<qint64> Total_Time_Routines::totalPause() const
{
    return integerValue(QStringLiteral("totalPause"));
}

void Total_Time_Routines::setTotalPause(std::optional<qint64> value)
{
    setIntegerValue(QStringLiteral("totalPause"), value);
}

std::optional<qint64> Total_Time_Routines::cyclesFinished() const
{
    return integerValue(QStringLiteral("cyclesFinished"));
}

void Total_Time_Routines::setCyclesFinished(std::optional<qint64> value)
{
    setIntegerValue(QStringLiteral("cyclesFinished"), value);
}

std::optional<qint64> Total_Time_Routines::caloriesBurned() const
{
    return integerValue(QStringLiteral("caloriesBurned"));
}

void Total_Time_Routines::setCaloriesBurned(std::optional<qint64> value)
{
    setIntegerValue(QStringLiteral("caloriesBurned"), value);
}

Date_Workouts *Total_Time_Routines::dateLast() const
{
    // objectAs gives the linked object as a Date_Workouts, and the setter takes the same type, so
    // only that entity is linked through dateLast.
    return objectAs<Date_Workouts>(QStringLiteral("dateLast"));
}

void Total_Time_Routines::setDateLast(Date_Workouts *value)
{
    setObject(QStringLiteral("dateLast"), value);
}

Routine *Total_Time_Routines::forRutina() const
{
    return objectAs<Routine>(QStringLiteral("forRutina"));
}

void Total_Time_Routines::setForRutina(Routine *value)
{
    setObject(QStringLiteral("forRutina"), value);
}
