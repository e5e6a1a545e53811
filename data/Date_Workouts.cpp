/*
 * Gives a day record typed accessors over ManagedObject's keyed storage. Day, month and year go
 * through the integer helpers as optional numbers. The four links, to routines, routine totals,
 * repetition entries and time totals, are read as typed lists with objectsAs and written from a
 * list with setObjectsFrom. Every method passes a fixed string key, so each literal must match the
 * model's attribute or relationship name exactly.
 */
#include "Date_Workouts.h"

#include "History_Repetitions.h"
#include "History_Routines_Var.h"
#include "Routine.h"
#include "Total_Time_Routines.h"

// The optional result lets a day be stored without a value, so callers must handle std::nullopt
// and not assume 0.
std::optional<qint64> Date_Workouts::day() const
{
    return integerValue(QStringLiteral("day"));
}

void Date_Workouts::setDay(std::optional<qint64> value)
{
    setIntegerValue(QStringLiteral("day"), value);
}

std::optional<qint64> Date_Workouts::month() const
{
    return integerValue(QStringLiteral("month"));
}

void Date_Workouts::setMonth(std::optional<qint64> value)
{
    setIntegerValue(QStringLiteral("month"), value);
}

std::optional<qint64> Date_Workouts::year() const
{
    return integerValue(QStringLiteral("year"));
}

void Date_Workouts::setYear(std::optional<qint64> value)
{
    setIntegerValue(QStringLiteral("year"), value);
}

// objectsAs returns the links under this key as Routine pointers; a typo in the key string would
// read a different or empty relationship.
QList<Routine *> Date_Workouts::workoutsThisDay() const
{
    return objectsAs<Routine>(QStringLiteral("workoutsThisDay"));
}

void Date_Workouts::setWorkoutsThisDay(const QList<Routine *> &value)
{
    setObjectsFrom(QStringLiteral("workoutsThisDay"), value);
}

QList<History_Routines_Var *> Date_Workouts::history_Routines() const
{
    return objectsAs<History_Routines_Var>(QStringLiteral("history_Routines"));
}

void Date_Workouts::setHistory_Routines(const QList<History_Routines_Var *> &value)
{
    setObjectsFrom(QStringLiteral("history_Routines"), value);
}

// This relationship is named history_Sessions, yet its entries are History_Repetitions records.
QList<History_Repetitions *> Date_Workouts::history_Sessions() const
{
    return objectsAs<History_Repetitions>(QStringLiteral("history_Sessions"));
}

void Date_Workouts::setHistory_Sessions(const QList<History_Repetitions *> &value)
{
    setObjectsFrom(QStringLiteral("history_Sessions"), value);
}

QList<Total_Time_Routines *> Date_Workouts::total_Time_Routines() const
{
    return objectsAs<Total_Time_Routines>(QStringLiteral("total_Time_Routines"));
}

void Date_Workouts::setTotal_Time_Routines(const QList<Total_Time_Routines *> &value)
{
    setObjectsFrom(QStringLiteral("total_Time_Routines"), value);
}
