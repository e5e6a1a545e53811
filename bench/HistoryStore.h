#pragma once

#include <QElapsedTimer>

class Routine;

// The store of a long-time user: a catalogue of exercises and 8-slot routines, then
// ten years of daily workouts from 1 January 2016 (every third day a second routine),
// written through the data layer as the player saves them. Benchmarks build it in
// their sandbox's fresh store.
class HistoryStore
{
public:
    static constexpr int days = 3650;
    static constexpr int routineCount = 12;
    static constexpr int slotsPerRoutine = 8;
    static constexpr int exerciseCount = 40;

    struct Written
    {
        int workouts = 0;
        double milliseconds = 0;
    };

    // Writes the catalogue and the history; with report, prints the cost of a save in
    // the first and in the tenth year.
    static Written build(bool report);
    // Routine 1 to routineCount.
    static Routine *routine(int id);
};

inline double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}
