#pragma once

#include "Bundle.h"
#include "Button.h"
#include "CoreDataHelper.h"
#include "Routine.h"
#include "CollectionView.h"
#include "NavigationBar.h"
#include "NavigationController.h"
#include "NewRoutines.h"
#include "PlayerRoutine.h"
#include "Sandbox.h"
#include "ViewController.h"
#include "Window.h"
#include "WorkoutPlayer.h"

#include <QFile>
#include <QLabel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QtTest>

#include <memory>

// The catalogue's exercises, in file order, put into the store.
inline QList<qint64> storeCatalogueExercises()
{
    QList<qint64> ids;
    QFile file(Bundle::pathForResource(QStringLiteral("exercise"), QStringLiteral("json")));
    if (!file.open(QIODevice::ReadOnly))
        return ids;
    for (const QJsonValue &value : QJsonDocument::fromJson(file.readAll()).array()) {
        const QVariantMap exercise = value.toObject().toVariantMap();
        CoreDataHelper::insertExerciseWithDictionary(exercise);
        ids.append(exercise.value(QStringLiteral("entity_id")).toLongLong());
    }
    CoreDataHelper::Save();
    return ids;
}

// A routine of the player: one code per slot, each slot a different exercise of the
// catalogue, in the catalogue's order.
struct RoutineShape
{
    QStringList codes;
    int cycles = 3;
    int restExercises = 30;
    int restCycles = 120;
    QString title = QStringLiteral("Abs Starter");
};

inline RoutineShape routineWithCodes(const QStringList &codes, int cycles = 3, int restExercises = 30,
                                     int restCycles = 120)
{
    return {codes, cycles, restExercises, restCycles};
}

// A shown window whose navigation controller holds a main screen and, pushed on it,
// the player with a routine.
struct PlayerStage
{
    static constexpr qint64 routineId = 77;

    Sandbox sandbox;
    std::unique_ptr<Window> windowHolder;
    Window &window;
    ViewController *mainScreen;
    NavigationController *navigation;
    Routine *routine = nullptr;
    QPointer<NewRoutines> screen;

    explicit PlayerStage(const RoutineShape &shape, const Sandbox::Options &options = {})
        : sandbox(options)
        , windowHolder(std::make_unique<Window>())
        , window(*windowHolder)
        , mainScreen(new ViewController)
        , navigation(new NavigationController(mainScreen))
    {
        CoreDataHelper::forgetStackForTesting();
        const QList<qint64> exercises = storeCatalogueExercises();
        QVariantList slotExercises;
        for (int i = 0; i < shape.codes.size(); ++i)
            slotExercises.append(exercises.at(i % exercises.size()));
        CoreDataHelper::insertRoutineWithDictionary({
            {"entity_id", routineId},
            {"titleName", shape.title},
            {"cycles", shape.cycles},
            {"difficulty", "easy"},
            {"rest_Exercises", shape.restExercises},
            {"rest_Cycles", shape.restCycles},
            {"exercises", slotExercises},
            {"eachRepetitionForExercise", shape.codes},
            {"partOfCategory", QStringList{"Abs Routines"}},
        });
        CoreDataHelper::Save();
        routine = CoreDataHelper::getRoutineWithID(routineId);

        mainScreen->setTitle(QStringLiteral("Workouts"));
        window.resize(Device::screenSize());
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
        screen = new NewRoutines;
        screen->setObiectRutina(routine);
        navigation->pushViewController(screen, true);
    }

    ~PlayerStage()
    {
        // The screens let go of their records before the store goes.
        windowHolder.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CoreDataHelper::forgetStackForTesting();
    }

    WorkoutPlayer *player() const { return screen->player(); }

    // A finger on a button the user can see.
    static void tap(QAbstractButton *button)
    {
        QVERIFY2(button && button->isVisible(), "the button is not showing");
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // A finger on an item of a collection view, at the middle of where it shows.
    static void tapItem(CollectionView *collection, int item)
    {
        const QRectF frame = collection->frameForItemAtIndexPath({0, item});
        const QPointF inView = frame.center() - collection->contentOffset();
        QVERIFY2(collection->rect().contains(inView.toPoint()), "the item is not in sight");
        QTest::mouseClick(collection, Qt::LeftButton, {}, inView.toPoint());
    }

    // Ends the current exercise as a person does: "Done", or the clock started and held
    // for the given seconds (to its end when none), then lets the rest run out.
    void finishExercise(int heldSeconds = -1)
    {
        if (player()->stateOfExercise() == WorkoutPlayer::Repetition) {
            tap(screen->nextButton());
        } else if (player()->stateOfExercise() == WorkoutPlayer::Timed) {
            tap(screen->nextButton());
            if (heldSeconds < 0) {
                while (player()->isExerciseClockRunning())
                    sandbox.advance(1);
            } else {
                sandbox.advance(heldSeconds);
                tap(screen->skipButton());
            }
        }
    }

    // START, then "Done" of a first exercise of repetitions.
    void openFirstRest()
    {
        tap(screen->nextButton());
        tap(screen->nextButton());
    }

    void runOutRest()
    {
        while (player()->isResting())
            sandbox.advance(0.1);
    }

    void playSlot(int heldSeconds = -1)
    {
        finishExercise(heldSeconds);
        runOutRest();
    }

    // The label of the picker's cell at the marked position, if one stands there.
    QLabel *markedPickerLabel() const
    {
        CollectionView *picker = screen->myCollectionView();
        const double w = screen->widthOfCollectionCell();
        const QPointF marked(picker->contentOffset().x() + 2.5 * w, picker->height() / 2.0);
        const std::optional<IndexPath> path = picker->indexPathForItemAtPoint(marked);
        CollectionViewCell *cell = path ? picker->cellForItemAtIndexPath(*path) : nullptr;
        return cell ? cell->findChild<QLabel *>() : nullptr;
    }

    QString markedPickerNumber() const
    {
        QLabel *label = markedPickerLabel();
        return label ? label->text() : QString();
    }

    void pressBack()
    {
        tap(navigation->navigationBar()->backButton());
    }
};
