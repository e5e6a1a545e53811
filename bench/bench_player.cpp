// Real time taken by whole 30-minute workouts driven by the virtual clock: a routine
// of eight exercises (reps and timed) over three cycles, every clock firing and every
// 0.1 s rest tick run, as a person would follow it.
#include "../tests/player/WorkoutFollower.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

int followWorkout(Sandbox &sandbox)
{
    WorkoutPlayer player;
    player.load(catalogueShapedRoutine());
    followUntilCongratulated(sandbox, player);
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
