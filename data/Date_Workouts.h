/*
 * Declares the day record entity: its entity name for fetches, day, month and year as optional
 * integers, and four list relationships to routines, routine totals, repetition entries and time
 * totals. The related classes are only forward-declared here, and the .cpp includes their headers.
 */
#pragma once

#include "ManagedObject.h"

#include <optional>

class History_Repetitions;
class History_Routines_Var;
class Routine;
class Total_Time_Routines;

// One calendar day on which workouts were saved; all history hangs on day records.
class Date_Workouts : public ManagedObject
{
public:
    // CurrentContext::fetchAll builds its FetchRequest from this name, so it must equal the
    // entity's name in the data model.
    static QString entityName() { return QStringLiteral("Date_Workouts"); }

    std::optional<qint64> day() const;
    void setDay(std::optional<qint64> value);
    std::optional<qint64> month() const;
    void setMonth(std::optional<qint64> value);
    std::optional<qint64> year() const;
    void setYear(std::optional<qint64> value);

    QList<Routine *> workoutsThisDay() const;
    void setWorkoutsThisDay(const QList<Routine *> &value);
    QList<History_Routines_Var *> history_Routines() const;
    void setHistory_Routines(const QList<History_Routines_Var *> &value);
    QList<History_Repetitions *> history_Sessions() const;
    void setHistory_Sessions(const QList<History_Repetitions *> &value);
    QList<Total_Time_Routines *> total_Time_Routines() const;
    void setTotal_Time_Routines(const QList<Total_Time_Routines *> &value);
};
