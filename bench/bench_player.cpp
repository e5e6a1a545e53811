// Real time taken by whole 30-minute workouts driven by the virtual clock: a routine
// of eight exercises (reps and timed) over three cycles, every clock firing and every
// 0.1 s rest tick run, as a person would follow it.
#include "Sandbox.h"
#include "WorkoutPlayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

PlayerRoutine catalogueShapedRoutine()
{
    PlayerRoutine routine;
    routine.titleName = QStringLiteral("Full Body Burn");
    routine.cyclesNumber = 3;
    routine.rest_Exercises_Number = 20;
    routine.rest_Cycles_Number = 60;
    const QStringList codes = {"12", "30SEC", "15", "45SEC", "10", "1MIN", "30SEC", "20"};
    for (int i = 0; i < codes.size(); ++i) {
        PlayerSlot slot;
        slot.exerciseId = i + 1;
        slot.titleText = QStringLiteral("Exercise %1").arg(i + 1);
        slot.code = codes.at(i);
        routine.positions.append(slot);
    }
    return routine;
}

int followWorkout(Sandbox &sandbox)
{
    WorkoutPlayer player;
    player.load(catalogueShapedRoutine());
    bool congratulated = false;
    QObject::connect(&player, &WorkoutPlayer::congratulationsDue, [&] { congratulated = true; });
    player.nextButtonPressed();
    while (!congratulated) {
        if (player.stateOfExercise() == WorkoutPlayer::Repetition) {
            sandbox.advance(50);
            player.nextButtonPressed();
        } else {
            sandbox.advance(4);
            player.nextButtonPressed();
            while (player.isExerciseClockRunning())
                sandbox.advance(1);
        }
        while (player.isResting())
            sandbox.advance(0.1);
    }
    player.stop();
    return player.totalSecondsOfWorkout();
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
        seconds = followWorkout(sandbox);
    }
    const double totalMs = double(elapsed.nsecsElapsed()) / 1e6;
    std::printf("workout of %d s on the workout clock: %.3f ms real time per workout (%d runs)\n",
                seconds, totalMs / runs, runs);
    return 0;
}
