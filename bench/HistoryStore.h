#pragma once

#include "PlayerRoutine.h"

#include <QDate>
#include <QElapsedTimer>
#include <QString>

class Routine;

// The store of a long-time user: a catalogue of exercises and 8-slot routines, then
// ten years (or as many as asked) of daily workouts from 1 January 2016 (every third
// day a second routine), saved as the player saves them, and a weight and a set of
// body measurements per day. Benchmarks build it in their sandbox's fresh store, or
// install() a copy of the one kept at cachePath(), built there once.
class HistoryStore
{
public:
    static constexpr int days = 3650;
    static constexpr int routineCount = 12;
    static constexpr int slotsPerRoutine = 8;
    static constexpr int exerciseCount = 40;
    static QDate firstDay() { return QDate(2016, 1, 1); }
    static constexpr int daysOf(int years) { return years * 365; }

    struct Written
    {
        int workouts = 0;
        double milliseconds = 0;
    };

    // Writes the catalogue and the workouts of dayCount days; with report, prints the
    // cost of a save in the first and in the tenth year. Needs the sandbox's clock.
    static Written build(bool report, int dayCount = days);
    // Routine 1 to routineCount.
    static Routine *routine(int id);

    // The result of one workout; seed varies the numbers.
    static WorkoutResult workoutResult(int seed);
    // Saves one workout of the routine as the player does, on that day, in an event-loop
    // turn of its own.
    static void saveWorkout(const QDate &day, Routine *routine, int seed);
    // The user with one weight and one set of body measurements per day of the history.
    static void writeUser(int dayCount = days);

    // Where the whole store of so many years (build() and writeUser()) is kept, keyed by
    // the model's hash.
    static QString cachePath(int years = 10);
    // Puts the kept store at the store location of the sandbox, whose stack must not be
    // open, building and keeping it first when there is none. False when that failed.
    static bool install(int years = 10);
};
inline double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}
