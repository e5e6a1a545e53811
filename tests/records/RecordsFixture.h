/*
 * Gives each record test a fresh data root and a fresh CoreDataHelper store stack, plus helpers
 * that insert and save catalogue exercises and routines. start() must run before any member that
 * reaches the sandbox, and stop() must run after the test. saveCount() counts the save lines in
 * the sandbox log, so a test can take a count before and after a call and measure the saves that
 * call made. The id helpers turn fetched records back into plain identifier lists for comparison.
 */
#pragma once

#include "CoreDataHelper.h"
#include "Exercise.h"
#include "ManagedObjectContext.h"
#include "Routine.h"
#include "Sandbox.h"

#include <QVariantMap>

#include <memory>

// A fresh data root and a fresh store stack for each test function.
class RecordsFixture
{
public:
    void start()
    {
        m_sandbox = std::make_unique<Sandbox>();
        // The stack is forgotten after the new sandbox exists, so no store from a previous test is
        // reused by this one.
        CoreDataHelper::forgetStackForTesting();
    }
    void stop()
    {
        // The stack is dropped while the sandbox still exists; the sandbox goes last.
        CoreDataHelper::forgetStackForTesting();
        m_sandbox.reset();
    }

    // Precondition: start() has run; before that m_sandbox is null and this dereferences it.
    Sandbox &sandbox() { return *m_sandbox; }
    ::ManagedObjectContext *context() { return CoreDataHelper::ManagedObjectContext(); }

    qsizetype saveCount() const
    {
        // Only exact matches of this log line count, so the result is meaningful only as a
        // difference between two calls.
        return m_sandbox->logLines().count(QStringLiteral("[Info]: [CoreDataHelper Save]! Saving the db..."));
    }

    // Catalogue exercises with the given identifiers, titled "Exercise <id>", saved.
    static void addExercises(const QList<qint64> &ids)
    {
        for (qint64 id : ids) {
            CoreDataHelper::insertExerciseWithDictionary(
                {{QStringLiteral("entity_id"), id}, {QStringLiteral("titleText"), QStringLiteral("Exercise %1").arg(id)}});
        }
        CoreDataHelper::Save();
    }

    // Keys are the insert's input names, not stored attribute names (cycles is stored as
    // cyclesNumber, for instance). Tests rely on these defaults: cycles 3, "easy", rests 20 and
    // 60.
    static QVariantMap routineDictionary(qint64 id, const QVariantList &exercises = {},
                                         const QStringList &codes = {}, const QStringList &categories = {})
    {
        return {
            {QStringLiteral("entity_id"), id},
            {QStringLiteral("titleName"), QStringLiteral("Routine %1").arg(id)},
            {QStringLiteral("cycles"), 3},
            {QStringLiteral("difficulty"), QStringLiteral("easy")},
            {QStringLiteral("rest_Exercises"), 20},
            {QStringLiteral("rest_Cycles"), 60},
            {QStringLiteral("exercises"), exercises},
            {QStringLiteral("eachRepetitionForExercise"), codes},
            {QStringLiteral("partOfCategory"), categories},
        };
    }

    // A saved routine of the given exercises (created first), each with the code "10".
    static Routine *addRoutine(qint64 id, const QList<qint64> &exerciseIds)
    {
        // The exercises are created and saved first, so that the routine's exercise ids resolve
        // when it is inserted.
        addExercises(exerciseIds);
        QVariantList exercises;
        QStringList codes;
        for (qint64 exerciseId : exerciseIds) {
            exercises.append(exerciseId);
            codes.append(QStringLiteral("10"));
        }
        CoreDataHelper::insertRoutineWithDictionary(routineDictionary(id, exercises, codes));
        CoreDataHelper::Save();
        // Null if the insert stored nothing.
        return CoreDataHelper::getRoutineWithID(id);
    }

    static QList<qint64> ids(const QList<ManagedObject *> &records, const QString &key = QStringLiteral("entity_id"))
    {
        QList<qint64> list;
        for (const ManagedObject *record : records)
            list.append(record->integerValue(key).value_or(-1));
        return list;
    }
    template<class T>
    static QList<qint64> idsOf(const QList<T *> &records, const QString &key = QStringLiteral("entity_id"))
    {
        // Copies the pointers into a ManagedObject list, so T must convert to ManagedObject *.
        return ids(QList<ManagedObject *>(records.begin(), records.end()), key);
    }

private:
    std::unique_ptr<Sandbox> m_sandbox;
};
