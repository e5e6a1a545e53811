#pragma once

#include "CoreDataHelper.h"
#include "Exercise.h"
#include "ManagedObjectContext.h"
#include "NavigationController.h"
#include "PlayedRoutine.h"
#include "PlayerRoutine.h"
#include "Routine.h"
#include "Sandbox.h"
#include "SidePanelController.h"
#include "VirtualClock.h"
#include "ViewController.h"
#include "Window.h"

#include <QCoreApplication>
#include <QVariantMap>

#include <memory>

// A fresh store for each test, routines of catalogue-like exercises, workouts saved
// into the history the way the player saves them, and a window that shows a screen
// inside a navigation controller in the centre of a side-panel container.
class StatsFixture
{
public:
    void start(const Sandbox::Options &options = {})
    {
        m_sandbox = std::make_unique<Sandbox>(options);
        CoreDataHelper::forgetStackForTesting();
    }

    void stop()
    {
        // Screens let go of their records before the store goes.
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CoreDataHelper::forgetStackForTesting();
        m_sandbox.reset();
    }

    Sandbox &sandbox() { return *m_sandbox; }

    // Exercise <id> with the picture of a real catalogue exercise.
    static void addExercise(qint64 id, const QString &title)
    {
        CoreDataHelper::insertExerciseWithDictionary({{QStringLiteral("entity_id"), id},
                                                      {QStringLiteral("titleText"), title},
                                                      {QStringLiteral("imagePng"), QStringLiteral("ex_crunch")}});
        CoreDataHelper::Save();
    }

    // A routine whose slots hold the given exercises (which must exist), each with the code "10".
    static Routine *addRoutine(qint64 id, const QString &title, const QList<qint64> &exerciseIds)
    {
        QVariantList exercises;
        QStringList codes;
        for (qint64 exerciseId : exerciseIds) {
            exercises.append(exerciseId);
            codes.append(QStringLiteral("10"));
        }
        CoreDataHelper::insertRoutineWithDictionary({
            {QStringLiteral("entity_id"), id},
            {QStringLiteral("titleName"), title},
            {QStringLiteral("cycles"), 3},
            {QStringLiteral("difficulty"), QStringLiteral("easy")},
            {QStringLiteral("rest_Exercises"), 20},
            {QStringLiteral("rest_Cycles"), 60},
            {QStringLiteral("exercises"), exercises},
            {QStringLiteral("eachRepetitionForExercise"), codes},
            {QStringLiteral("partOfCategory"), QStringList{QStringLiteral("Abs Routines")}},
        });
        CoreDataHelper::Save();
        return CoreDataHelper::getRoutineWithID(id);
    }

    // Saves one workout of the routine today, as the player's save button does.
    static void saveWorkout(Routine *routine, int length, int pause, int cycles, int calories,
                            const QList<int> &repsPerSlot)
    {
        WorkoutResult result;
        result.workoutLength = length;
        result.totalPause = pause;
        result.cyclesFinished = cycles;
        result.calories = calories;
        result.repsPerExercise = repsPerSlot;
        PlayedRoutine(routine).addElementsToSaveAndExitButton(result);
    }

    void nextDay() { m_sandbox->advance(24 * 3600); }

    // Deletes the routine as the main screen does: its history stays, unlinked.
    static void deleteRoutine(qint64 id)
    {
        CoreDataHelper::ManagedObjectContext()->deleteObject(CoreDataHelper::getRoutineWithID(id));
        CoreDataHelper::Save();
    }

    // Shows the screen as the right menu does: the root of a navigation controller in
    // the centre of a side-panel container, with a right panel to open.
    template<class Screen>
    Screen *show(Screen *screen)
    {
        m_window = std::make_unique<Window>();
        m_container = new SidePanelController;
        m_container->setRightPanel(new ViewController);
        m_container->setCenterPanel(new NavigationController(screen));
        m_window->resize(Device::screenSize());
        m_window->setRootViewController(m_container);
        m_window->makeKeyAndVisible();
        return screen;
    }

    Window *window() const { return m_window.get(); }
    SidePanelController *container() const { return m_container; }

private:
    std::unique_ptr<Sandbox> m_sandbox;
    std::unique_ptr<Window> m_window;
    SidePanelController *m_container = nullptr;
};
