/*
 * Declares Routine, a ManagedObject subclass whose scalar attributes are texts or optional 64-bit
 * integers and whose relationships are lists of related records plus one total-time record.
 * Optional integers let an unset value be told apart from 0.
 */
#pragma once

#include "ManagedObject.h"

#include <optional>

// Forward declarations suffice because this header names these types only through pointers;
// Routine.cpp includes their headers.
class Categories;
class Date_Workouts;
class History_Routines_Var;
class Pozitions;
class Sets;
class Total_Time_Routines;

// A preset or custom routine, found by its entity_id.
class Routine : public ManagedObject
{
public:
    // The entity name that fetch requests use, as the seed import's catalogue wipe does.
    static QString entityName() { return QStringLiteral("Routine"); }

    std::optional<qint64> entity_id() const;
    void setEntity_id(std::optional<qint64> value);
    QString titleName() const;
    void setTitleName(const QString &value);
    std::optional<qint64> cyclesNumber() const;
    void setCyclesNumber(std::optional<qint64> value);
    QString difficultyLevel() const;
    void setDifficultyLevel(const QString &value);
    std::optional<qint64> rest_Exercises_Number() const;
    void setRest_Exercises_Number(std::optional<qint64> value);
    std::optional<qint64> rest_Cycles_Number() const;
    void setRest_Cycles_Number(std::optional<qint64> value);
    std::optional<qint64> isFavorite() const;
    void setIsFavorite(std::optional<qint64> value);
    std::optional<qint64> isMyWorkout() const;
    void setIsMyWorkout(std::optional<qint64> value);

    QList<Pozitions *> havePositions() const;
    void setHavePositions(const QList<Pozitions *> &value);
    QList<Date_Workouts *> day_Of_Workout() const;
    void setDay_Of_Workout(const QList<Date_Workouts *> &value);
    QList<Categories *> partOfCategories() const;
    void setPartOfCategories(const QList<Categories *> &value);
    // Adds one category without replacing those already linked.
    void addPartOfCategoriesObject(Categories *value);
    QList<History_Routines_Var *> historyRoutines() const;
    void setHistoryRoutines(const QList<History_Routines_Var *> &value);
    QList<Sets *> myExercises() const;
    void setMyExercises(const QList<Sets *> &value);
    Total_Time_Routines *totalTime_Rel() const;
    void setTotalTime_Rel(Total_Time_Routines *value);
};
