/*
 * Declares the catalogue exercise entity. It holds texts (titleText, descriere, imagePng, level,
 * videoLink, equipment), byte attributes for the muscles, type and per-date history, and optional
 * integers for entity_id and didThisExercise. It also has list links to days, sets, routines and
 * repetition entries, all implemented in Exercise.cpp through ManagedObject's keyed helpers.
 */
#pragma once

#include "ManagedObject.h"

#include <optional>

class Date_Workouts;
class History_Repetitions;
class Routine;
class Sets;

// An exercise of the catalogue, found by its entity_id.
class Exercise : public ManagedObject
{
public:
    // FetchRequest is built from this name, for example by CurrentContext::fetchAll, so it must
    // equal the model's entity name.
    static QString entityName() { return QStringLiteral("Exercise"); }

    std::optional<qint64> entity_id() const;
    void setEntity_id(std::optional<qint64> value);
    QString titleText() const;
    void setTitleText(const QString &value);
    QString descriere() const;
    void setDescriere(const QString &value);
    QString imagePng() const;
    void setImagePng(const QString &value);
    QString level() const;
    void setLevel(const QString &value);
    QString videoLink() const;
    void setVideoLink(const QString &value);
    QString equipment() const;
    void setEquipment(const QString &value);
    QByteArray mainMuscle() const;
    void setMainMuscle(const QByteArray &value);
    QByteArray secondaryMuscle() const;
    void setSecondaryMuscle(const QByteArray &value);
    QByteArray type() const;
    void setType(const QByteArray &value);
    std::optional<qint64> didThisExercise() const;
    void setDidThisExercise(std::optional<qint64> value);
    QByteArray dateOfWorkout() const;
    void setDateOfWorkout(const QByteArray &value);
    QByteArray numberOfRepsPerDate() const;
    void setNumberOfRepsPerDate(const QByteArray &value);
    QByteArray timeLengthPerEx() const;
    void setTimeLengthPerEx(const QByteArray &value);

    QList<Date_Workouts *> dateWhenTheExerciseWasDone() const;
    void setDateWhenTheExerciseWasDone(const QList<Date_Workouts *> &value);
    QList<Sets *> withSet() const;
    void setWithSet(const QList<Sets *> &value);
    // This is the only single-object adder in the class; every other relationship is written as a
    // whole list.
    void addWithSetObject(Sets *value);
    QList<Routine *> belongsToRoutines() const;
    void setBelongsToRoutines(const QList<Routine *> &value);
    QList<History_Repetitions *> historyReps() const;
    void setHistoryReps(const QList<History_Repetitions *> &value);
};
