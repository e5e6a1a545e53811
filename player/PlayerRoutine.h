#pragma once

#include <QList>
#include <QString>

// What the player needs of one slot of a routine: its exercise and its code.
struct PlayerSlot
{
    qint64 exerciseId = 0;
    QString titleText;
    QString imagePng;
    QString descriere;
    QString videoLink;
    // The repetition or time code as stored; empty when the exercise has no code row,
    // which plays as a repetition code with target 0.
    QString code;
};

// A routine as the player plays it: its positions in order, its cycles and its two rests.
struct PlayerRoutine
{
    QString titleName;
    int cyclesNumber = 0;
    int rest_Exercises_Number = 0;
    int rest_Cycles_Number = 0;
    QList<PlayerSlot> positions;
};

// What a workout amounts to at a given moment, as the save writes it.
struct WorkoutResult
{
    int workoutLength = 0;
    int totalPause = 0;
    int cyclesFinished = 0;
    int calories = 0;
    // Per slot: repetitions, or seconds for a timed exercise, summed over the cycles.
    QList<int> repsPerExercise;
};
