/*
 * Builds store files in the older model versions kept in the bundle, for migration tests to
 * upgrade. A LegacyStore loads the named model version, adds the file at the given path through
 * its coordinator, and works through a context of generic records. insert sets values by attribute
 * name and archives list values; addHistory adds dated workouts and running totals only for the
 * history entities the loaded model has. Nothing reaches the file until save, and the last failing
 * open or save is kept for error().
 */
#pragma once

#include "ArchivedArray.h"
#include "ManagedObject.h"
#include "ManagedObjectContext.h"
#include "ManagedObjectModel.h"
#include "PersistentStoreCoordinator.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <memory>

// A store file written the way an older version of the app wrote it: a model version
// from the bundle's versioned model, records set by attribute name (arrays archived).
class LegacyStore
{
public:
    static QString modelPath(const QString &version)
    {
        // Resource path of one model version in the bundle: "Model 4" gives
        // ":/bundle/Model.momd/Model 4.mom".
        return QStringLiteral(":/bundle/Model.momd/%1.mom").arg(version);
    }

    LegacyStore(const QString &version, const QString &path)
        : m_model(ManagedObjectModel::fromPath(modelPath(version)))
        , m_coordinator(std::make_unique<PersistentStoreCoordinator>(m_model))
    {
        // A failure is recorded in m_error, not thrown; it shows through isValid, so callers check
        // that before inserting.
        m_coordinator->addPersistentStore(path, {}, &m_error);
        m_context = std::make_unique<ManagedObjectContext>(m_coordinator.get());
        m_context->setUsesRecordClasses(false);
    }

    // False when the model is null or no store could be added at the path.
    bool isValid() const { return !m_model.isNull() && m_coordinator->hasStore(); }
    const ManagedObjectModel &model() const { return m_model; }
    ManagedObjectContext &context() { return *m_context; }
    bool has(const QString &entity) const { return m_model.entity(entity) != nullptr; }

    ManagedObject *insert(const QString &entity, const QVariantMap &values)
    {
        ManagedObject *object = m_context->insertNewObject(entity);
        for (auto it = values.begin(); it != values.end(); ++it) {
            // Lists become archived arrays; any other value is set as given, and keys are not
            // checked against the entity.
            if (it.value().typeId() == QMetaType::QVariantList)
                object->setValue(it.key(), ArchivedArray::archive(it.value().toList()));
            else
                object->setValue(it.key(), it.value());
        }
        return object;
    }

    // A routine of the older models. Absent keys stay empty.
    ManagedObject *routine(const QVariantMap &values) { return insert(QStringLiteral("Routine"), values); }

    // One workout of each routine in turn per day, from the first day on, with the
    // history that this model version keeps.
    void addHistory(const QList<ManagedObject *> &routines, const QList<ManagedObject *> &exercises,
                    const QDate &first, int days)
    {
        // Read off the model: per-exercise repetition rows and per-day totals each exist only in
        // some versions.
        const bool repetitions = has(QStringLiteral("History_Repetitions"));
        const bool totals = has(QStringLiteral("History_Routines_Var"));
        // One Total_Time_Routines record per routine, made on that routine's first day and reused
        // after.
        QHash<ManagedObject *, ManagedObject *> allTime;
        for (int d = 0; d < days; ++d) {
            const QDate date = first.addDays(d);
            // Routines take turns: with two, days 0, 2, 4 go to the first and 1, 3, 5 to the
            // second.
            ManagedObject *routine = routines.at(d % routines.size());
            ManagedObject *day = insert(QStringLiteral("Date_Workouts"),
                                        {{QStringLiteral("day"), date.day()},
                                         {QStringLiteral("month"), date.month()},
                                         {QStringLiteral("year"), date.year()}});
            day->addObject(QStringLiteral("workoutsThisDay"), routine);
            if (repetitions) {
                // Six rows a day, cycling through the exercises from the day's offset: with two
                // exercises, day 1 gives exercises 1, 0, 1, 0, 1, 0 with reps 10 to 15. An empty
                // exercise list adds none.
                for (int e = 0; e < 6 && !exercises.isEmpty(); ++e) {
                    ManagedObject *exercise = exercises.at((d + e) % exercises.size());
                    ManagedObject *row = insert(QStringLiteral("History_Repetitions"),
                                                {{QStringLiteral("reps"), 10 + e},
                                                 {QStringLiteral("time"), 0}});
                    row->setObject(QStringLiteral("dateOfWorkouts"), day);
                    row->setObject(QStringLiteral("forExercise"), exercise);
                    row->setObject(QStringLiteral("forRoutine"), routine);
                    exercise->setValue(QStringLiteral("didThisExercise"), 1);
                    exercise->addObject(QStringLiteral("dateWhenTheExerciseWasDone"), day);
                }
            }
            if (totals) {
                ManagedObject *dayTotals = insert(QStringLiteral("History_Routines_Var"),
                                                  {{QStringLiteral("workoutLength"), 900},
                                                   {QStringLiteral("totalPause"), 120},
                                                   {QStringLiteral("cyclesFinished"), 3},
                                                   {QStringLiteral("caloriesBurnt"), 80}});
                dayTotals->setObject(QStringLiteral("dateOfWorkouts"), day);
                dayTotals->setObject(QStringLiteral("forRoutine"), routine);
                // A reference into the hash, so the record inserted below is found again on later
                // days of the same routine.
                ManagedObject *&total = allTime[routine];
                if (!total) {
                    total = insert(QStringLiteral("Total_Time_Routines"), {});
                    total->setObject(QStringLiteral("forRutina"), routine);
                }
                // An absent total reads as 0 through toLongLong, so after 15 days a routine's
                // workoutLength is 15 * 900.
                for (const char *key : {"workoutLength", "totalPause", "cyclesFinished"}) {
                    const QString name = QLatin1String(key);
                    total->setValue(name, total->value(name).toLongLong()
                                              + dayTotals->value(name).toLongLong());
                }
                // The totals keep calories under another key than the day record, so the day's
                // fixed 80 is added directly.
                total->setValue(QStringLiteral("caloriesBurned"),
                                total->value(QStringLiteral("caloriesBurned")).toLongLong() + 80);
                // Days run forward, so dateLast ends on the routine's latest day.
                total->setObject(QStringLiteral("dateLast"), day);
            }
        }
    }

    bool save() { return m_context->save(&m_error); }
    StoreError error() const { return m_error; }

private:
    ManagedObjectModel m_model;
    std::unique_ptr<PersistentStoreCoordinator> m_coordinator;
    std::unique_ptr<ManagedObjectContext> m_context;
    StoreError m_error;
};
