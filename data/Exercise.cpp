/*
 * Backs the exercise record's accessors with ManagedObject's keyed storage. Texts go through
 * textValue and setTextValue, and optional integers such as entity_id and didThisExercise go
 * through the integer helpers. Raw bytes use dataValue and setDataValue, and the links to days,
 * sets, routines and repetition entries are typed lists. Each method names its key as a string
 * literal, so renaming an attribute in the model means changing that literal here too.
 */
#include "Exercise.h"

#include "Date_Workouts.h"
#include "History_Repetitions.h"
#include "Routine.h"
#include "Sets.h"

// The optional leaves room for a record with no stored id, which callers must treat apart from an
// id of 0.
std::optional<qint64> Exercise::entity_id() const
{
    return integerValue(QStringLiteral("entity_id"));
}

void Exercise::setEntity_id(std::optional<qint64> value)
{
    setIntegerValue(QStringLiteral("entity_id"), value);
}

// Texts come back as QString; RecordValues::replaceText relies on isNull to tell an unset text
// from an empty one.
QString Exercise::titleText() const
{
    return textValue(QStringLiteral("titleText"));
}

void Exercise::setTitleText(const QString &value)
{
    setTextValue(QStringLiteral("titleText"), value);
}

QString Exercise::descriere() const
{
    return textValue(QStringLiteral("descriere"));
}

void Exercise::setDescriere(const QString &value)
{
    setTextValue(QStringLiteral("descriere"), value);
}

QString Exercise::imagePng() const
{
    return textValue(QStringLiteral("imagePng"));
}

void Exercise::setImagePng(const QString &value)
{
    setTextValue(QStringLiteral("imagePng"), value);
}

QString Exercise::level() const
{
    return textValue(QStringLiteral("level"));
}

void Exercise::setLevel(const QString &value)
{
    setTextValue(QStringLiteral("level"), value);
}

QString Exercise::videoLink() const
{
    return textValue(QStringLiteral("videoLink"));
}

void Exercise::setVideoLink(const QString &value)
{
    setTextValue(QStringLiteral("videoLink"), value);
}

QString Exercise::equipment() const
{
    return textValue(QStringLiteral("equipment"));
}

void Exercise::setEquipment(const QString &value)
{
    setTextValue(QStringLiteral("equipment"), value);
}

// mainMuscle, secondaryMuscle and type are raw bytes, and these accessors pass them through
// without decoding.
QByteArray Exercise::mainMuscle() const
{
    return dataValue(QStringLiteral("mainMuscle"));
}

void Exercise::setMainMuscle(const QByteArray &value)
{
    setDataValue(QStringLiteral("mainMuscle"), value);
}

QByteArray Exercise::secondaryMuscle() const
{
    return dataValue(QStringLiteral("secondaryMuscle"));
}

void Exercise::setSecondaryMuscle(const QByteArray &value)
{
    setDataValue(QStringLiteral("secondaryMuscle"), value);
}

QByteArray Exercise::type() const
{
    return dataValue(QStringLiteral("type"));
}

void Exercise::setType(const QByteArray &value)
{
    setDataValue(QStringLiteral("type"), value);
}

// didThisExercise is a plain optional integer; RecordValues::addTo can add to it with 32-bit
// wrap-around.
std::optional<qint64> Exercise::didThisExercise() const
{
    return integerValue(QStringLiteral("didThisExercise"));
}

void Exercise::setDidThisExercise(std::optional<qint64> value)
{
    setIntegerValue(QStringLiteral("didThisExercise"), value);
}

// dateOfWorkout, numberOfRepsPerDate and timeLengthPerEx are likewise opaque byte blobs, and
// nothing in this class interprets them.
QByteArray Exercise::dateOfWorkout() const
{
    return dataValue(QStringLiteral("dateOfWorkout"));
}

void Exercise::setDateOfWorkout(const QByteArray &value)
{
    setDataValue(QStringLiteral("dateOfWorkout"), value);
}

QByteArray Exercise::numberOfRepsPerDate() const
{
    return dataValue(QStringLiteral("numberOfRepsPerDate"));
}

void Exercise::setNumberOfRepsPerDate(const QByteArray &value)
{
    setDataValue(QStringLiteral("numberOfRepsPerDate"), value);
}

QByteArray Exercise::timeLengthPerEx() const
{
    return dataValue(QStringLiteral("timeLengthPerEx"));
}

void Exercise::setTimeLengthPerEx(const QByteArray &value)
{
    setDataValue(QStringLiteral("timeLengthPerEx"), value);
}

QList<Date_Workouts *> Exercise::dateWhenTheExerciseWasDone() const
{
    return objectsAs<Date_Workouts>(QStringLiteral("dateWhenTheExerciseWasDone"));
}

void Exercise::setDateWhenTheExerciseWasDone(const QList<Date_Workouts *> &value)
{
    setObjectsFrom(QStringLiteral("dateWhenTheExerciseWasDone"), value);
}

QList<Sets *> Exercise::withSet() const
{
    return objectsAs<Sets>(QStringLiteral("withSet"));
}

void Exercise::setWithSet(const QList<Sets *> &value)
{
    setObjectsFrom(QStringLiteral("withSet"), value);
}

// Unlike setWithSet, which takes a whole list, this passes one Sets object to addObject under the
// same withSet key.
void Exercise::addWithSetObject(Sets *value)
{
    addObject(QStringLiteral("withSet"), value);
}

QList<Routine *> Exercise::belongsToRoutines() const
{
    return objectsAs<Routine>(QStringLiteral("belongsToRoutines"));
}

void Exercise::setBelongsToRoutines(const QList<Routine *> &value)
{
    setObjectsFrom(QStringLiteral("belongsToRoutines"), value);
}

// Reads the repetition entries stored under historyReps; each History_Repetitions record also
// carries its own forExercise link.
QList<History_Repetitions *> Exercise::historyReps() const
{
    return objectsAs<History_Repetitions>(QStringLiteral("historyReps"));
}

void Exercise::setHistoryReps(const QList<History_Repetitions *> &value)
{
    setObjectsFrom(QStringLiteral("historyReps"), value);
}
