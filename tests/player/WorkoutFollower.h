#pragma once

#include "Sandbox.h"
#include "WorkoutPlayer.h"

#include <QStringList>

#include <functional>

// A routine shaped like those of the catalogue: eight exercises, repetitions and timed
// ones, three cycles, 20 s between exercises and 60 s between cycles; the last
// exercise is a repetition one, so each cycle ends with the cycle rest.
inline PlayerRoutine catalogueShapedRoutine()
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

// Follows a workout as a person would until the congratulations come: 50 s for each
// set of repetitions, 4 s to get ready before starting a timed exercise's clock, which
// then runs to its end, and every rest left to run out. At each rest the person may
// pick another number than the preset one (pick(cycle, slot, preset)).
inline void followUntilCongratulated(
    Sandbox &sandbox, WorkoutPlayer &player,
    const std::function<int(int cycle, int slot, int preset)> &pick = {})
{
    bool congratulated = false;
    auto connection = QObject::connect(&player, &WorkoutPlayer::congratulationsDue,
                                       [&] { congratulated = true; });
    if (player.stateOfExercise() == WorkoutPlayer::Ready)
        player.nextButtonPressed();
    for (int guard = 0; !congratulated && guard < 10000; ++guard) {
        if (player.stateOfExercise() == WorkoutPlayer::Repetition) {
            sandbox.advance(50);
            player.nextButtonPressed();
        } else {
            sandbox.advance(4);
            player.nextButtonPressed();
            while (player.isExerciseClockRunning())
                sandbox.advance(1);
        }
        if (pick) {
            player.setPickedValue(pick(player.currentNumberOfCycles(),
                                       player.currentNumberOfExercise(),
                                       player.pickerPresetValue()));
        }
        while (player.isResting())
            sandbox.advance(0.1);
    }
    QObject::disconnect(connection);
}
