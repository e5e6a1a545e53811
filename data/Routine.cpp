/*
 * Gives each attribute and relationship of a Routine record a typed getter and setter, each
 * passing a fixed key string to ManagedObject's generic accessors: integerValue/setIntegerValue
 * for numbers, textValue/setTextValue for texts, objectsAs/setObjectsFrom for to-many lists and
 * objectAs/setObject for the single total-time link. No state is kept here; everything lives in
 * the record under those keys. The seed import reads "isMyWorkout" and "isFavorite" through the
 * same key strings, so a key must not change on one side alone.
 */
#include "Routine.h"

#include "Categories.h"
#include "Date_Workouts.h"
#include "History_Routines_Var.h"
#include "Pozitions.h"
#include "Sets.h"
#include "Total_Time_Routines.h"

// The key by which routines are found; seed-file elements without an "entity_id" are skipped
// before any insert.
std::optional<qint64> Routine::entity_id() const
{
    return integerValue(QStringLiteral("entity_id"));
}

void Routine::setEntity_id(std::optional<qint64> value)
{
    setIntegerValue(QStringLiteral("entity_id"), value);
}

QString Routine::titleName() const
{
    return textValue(QStringLiteral("titleName"));
}

void Routine::setTitleName(const QString &value)
{
    setTextValue(QStringLiteral("titleName"), value);
}

// Stores whatever it is given, including values below 1; only the import's checkedRoutine raises
// dictionary cycles below 1 to 1.
std::optional<qint64> Routine::cyclesNumber() const
{
    return integerValue(QStringLiteral("cyclesNumber"));
}

void Routine::setCyclesNumber(std::optional<qint64> value)
{
    setIntegerValue(QStringLiteral("cyclesNumber"), value);
}

QString Routine::difficultyLevel() const
{
    return textValue(QStringLiteral("difficultyLevel"));
}

void Routine::setDifficultyLevel(const QString &value)
{
    setTextValue(QStringLiteral("difficultyLevel"), value);
}

std::optional<qint64> Routine::rest_Exercises_Number() const
{
    return integerValue(QStringLiteral("rest_Exercises_Number"));
}

void Routine::setRest_Exercises_Number(std::optional<qint64> value)
{
    setIntegerValue(QStringLiteral("rest_Exercises_Number"), value);
}

std::optional<qint64> Routine::rest_Cycles_Number() const
{
    return integerValue(QStringLiteral("rest_Cycles_Number"));
}

void Routine::setRest_Cycles_Number(std::optional<qint64> value)
{
    setIntegerValue(QStringLiteral("rest_Cycles_Number"), value);
}

// Read as a flag where only a stored 1 counts: an empty optional compares unequal to 1, so such a
// routine is not kept as a favourite when the catalogue is wiped.
std::optional<qint64> Routine::isFavorite() const
{
    return integerValue(QStringLiteral("isFavorite"));
}

void Routine::setIsFavorite(std::optional<qint64> value)
{
    setIntegerValue(QStringLiteral("isFavorite"), value);
}

std::optional<qint64> Routine::isMyWorkout() const
{
    return integerValue(QStringLiteral("isMyWorkout"));
}

void Routine::setIsMyWorkout(std::optional<qint64> value)
{
    setIntegerValue(QStringLiteral("isMyWorkout"), value);
}

QList<Pozitions *> Routine::havePositions() const
{
    return objectsAs<Pozitions>(QStringLiteral("havePositions"));
}

// Setters of to-many lists replace the whole list; only categories have a single-member add.
void Routine::setHavePositions(const QList<Pozitions *> &value)
{
    setObjectsFrom(QStringLiteral("havePositions"), value);
}

// A routine with any member here is kept when the catalogue is wiped.
QList<Date_Workouts *> Routine::day_Of_Workout() const
{
    return objectsAs<Date_Workouts>(QStringLiteral("day_Of_Workout"));
}

void Routine::setDay_Of_Workout(const QList<Date_Workouts *> &value)
{
    setObjectsFrom(QStringLiteral("day_Of_Workout"), value);
}

QList<Categories *> Routine::partOfCategories() const
{
    return objectsAs<Categories>(QStringLiteral("partOfCategories"));
}

void Routine::setPartOfCategories(const QList<Categories *> &value)
{
    setObjectsFrom(QStringLiteral("partOfCategories"), value);
}

void Routine::addPartOfCategoriesObject(Categories *value)
{
    addObject(QStringLiteral("partOfCategories"), value);
}

QList<History_Routines_Var *> Routine::historyRoutines() const
{
    return objectsAs<History_Routines_Var>(QStringLiteral("historyRoutines"));
}

void Routine::setHistoryRoutines(const QList<History_Routines_Var *> &value)
{
    setObjectsFrom(QStringLiteral("historyRoutines"), value);
}

QList<Sets *> Routine::myExercises() const
{
    return objectsAs<Sets>(QStringLiteral("myExercises"));
}

void Routine::setMyExercises(const QList<Sets *> &value)
{
    setObjectsFrom(QStringLiteral("myExercises"), value);
}

// The one to-one relationship of a routine, so it uses objectAs and setObject rather than the list
// accessors.
Total_Time_Routines *Routine::totalTime_Rel() const
{
    return objectAs<Total_Time_Routines>(QStringLiteral("totalTime_Rel"));
}

void Routine::setTotalTime_Rel(Total_Time_Routines *value)
{
    setObject(QStringLiteral("totalTime_Rel"), value);
}
