#pragma once

#include "CenterVC.h"
#include "CoreDataHelper.h"
#include "NavigationController.h"
#include "Routine.h"
#include "Sandbox.h"
#include "SeedImport.h"
#include "UserDefaults.h"
#include "Window.h"

#include <QVariantMap>

#include <memory>

// A fresh data root and store stack per test, a catalogue made to measure, and the
// main screen shown in a window inside a navigation controller.
class RoutinesFixture
{
public:
    void start(const Sandbox::Options &options = {}, bool seeded = true)
    {
        m_sandbox = std::make_unique<Sandbox>(options);
        CoreDataHelper::forgetStackForTesting();
        if (seeded)
            SeedImport::markSeeded();
    }
    void stop()
    {
        m_window.reset();
        CoreDataHelper::forgetStackForTesting();
        m_sandbox.reset();
    }

    Sandbox &sandbox() { return *m_sandbox; }

    // Exercises "Exercise <id>" with a bundle picture each.
    static void addExercises(const QList<qint64> &ids)
    {
        for (qint64 id : ids) {
            CoreDataHelper::insertExerciseWithDictionary({{QStringLiteral("entity_id"), id},
                                                          {QStringLiteral("titleText"), QStringLiteral("Exercise %1").arg(id)},
                                                          {QStringLiteral("imagePng"), QStringLiteral("ex_push_up")}});
        }
        CoreDataHelper::Save();
    }

    struct RoutineSpec
    {
        qint64 id = 1;
        QList<qint64> exercises = {1, 2, 3};
        QString difficulty = QStringLiteral("easy");
        QStringList categories = {};
        bool myWorkout = false;
        bool favorite = false;
        QString title = {}; // "Routine <id>" when empty
    };

    // A saved routine whose slot i has the code "<i + 1>0" (10, 20, ...), its exercises
    // made first.
    static Routine *addRoutine(const RoutineSpec &spec)
    {
        addExercises(spec.exercises);
        QVariantList exercises;
        QStringList codes;
        for (qsizetype i = 0; i < spec.exercises.size(); ++i) {
            exercises.append(spec.exercises.at(i));
            codes.append(QString::number((i + 1) * 10));
        }
        QVariantMap dictionary{
            {QStringLiteral("entity_id"), spec.id},
            {QStringLiteral("titleName"), spec.title.isEmpty() ? QStringLiteral("Routine %1").arg(spec.id) : spec.title},
            {QStringLiteral("cycles"), 3},
            {QStringLiteral("difficulty"), spec.difficulty},
            {QStringLiteral("rest_Exercises"), 20},
            {QStringLiteral("rest_Cycles"), 60},
            {QStringLiteral("exercises"), exercises},
            {QStringLiteral("eachRepetitionForExercise"), codes},
            {QStringLiteral("partOfCategory"), spec.categories},
        };
        // The key alone makes a routine the user's own.
        if (spec.myWorkout)
            dictionary.insert(QStringLiteral("myWorkout"), 1);
        CoreDataHelper::insertRoutineWithDictionary(dictionary);
        Routine *routine = CoreDataHelper::getRoutineWithID(spec.id);
        if (routine && spec.favorite)
            routine->setIsFavorite(1);
        CoreDataHelper::Save();
        return routine;
    }

    // The main screen for the category title (none: all routines), shown in a window.
    CenterVC *show(const QString &category = {})
    {
        m_window = std::make_unique<Window>();
        auto *screen = new CenterVC;
        screen->setCategory(category);
        m_navigation = new NavigationController(screen);
        m_window->setRootViewController(m_navigation);
        m_window->makeKeyAndVisible();
        return screen;
    }
    Window *window() const { return m_window.get(); }
    NavigationController *navigation() const { return m_navigation; }

    static QList<qint64> ids(const QList<Routine *> &routines)
    {
        QList<qint64> list;
        for (const Routine *routine : routines)
            list.append(routine->entity_id().value_or(-1));
        return list;
    }

private:
    std::unique_ptr<Sandbox> m_sandbox;
    std::unique_ptr<Window> m_window;
    NavigationController *m_navigation = nullptr;
};
