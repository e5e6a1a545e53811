// Real time taken by whole 30-minute workouts driven by the virtual clock: a routine
// of eight exercises (reps and timed) over three cycles, every clock firing and every
// 0.1 s rest tick run, as a person would follow it; then the same with the routine
// loaded from a store and the workout saved into it.
#include "../tests/player/WorkoutFollower.h"
#include "CoreDataHelper.h"
#include "PlayedRoutine.h"
#include "Routine.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

Routine *storeRoutine(const PlayerRoutine &shape)
{
    QVariantList exercises;
    QStringList codes;
    for (const PlayerSlot &slot : shape.positions) {
        CoreDataHelper::insertExerciseWithDictionary(
            {{"entity_id", slot.exerciseId}, {"titleText", slot.titleText}});
        exercises.append(slot.exerciseId);
        codes.append(slot.code);
    }
    CoreDataHelper::insertRoutineWithDictionary({{"entity_id", 1},
                                                 {"titleName", shape.titleName},
                                                 {"cycles", shape.cyclesNumber},
                                                 {"rest_Exercises", shape.rest_Exercises_Number},
                                                 {"rest_Cycles", shape.rest_Cycles_Number},
                                                 {"exercises", exercises},
                                                 {"eachRepetitionForExercise", codes}});
    CoreDataHelper::Save();
    return CoreDataHelper::getRoutineWithID(1);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    constexpr int runs = 200;
    int seconds = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    for (int i = 0; i < runs; ++i) {
        Sandbox sandbox;
        WorkoutPlayer player;
        player.load(catalogueShapedRoutine());
        followUntilCongratulated(sandbox, player);
        seconds = player.totalSecondsOfWorkout();
    }
    std::printf("workout of %d s on the workout clock: %.3f ms real time per workout (%d runs)\n",
                seconds, double(elapsed.nsecsElapsed()) / 1e6 / runs, runs);

    constexpr int storeRuns = 20;
    qint64 followNs = 0;
    qint64 saveNs = 0;
    for (int i = 0; i < storeRuns; ++i) {
        Sandbox sandbox;
        CoreDataHelper::forgetStackForTesting();
        const PlayedRoutine played(storeRoutine(catalogueShapedRoutine()));
        WorkoutPlayer player;
        player.load(played.playerRoutine());
        elapsed.restart();
        followUntilCongratulated(sandbox, player);
        followNs += elapsed.nsecsElapsed();
        elapsed.restart();
        played.addElementsToSaveAndExitButton(player.result());
        saveNs += elapsed.nsecsElapsed();
        CoreDataHelper::forgetStackForTesting();
    }
    std::printf("loaded from a store: %.3f ms to follow, %.3f ms to save (%d runs)\n",
                double(followNs) / 1e6 / storeRuns, double(saveNs) / 1e6 / storeRuns, storeRuns);
    return 0;
}
