/*
 * Stores routines through CoreDataHelper inside a fresh Sandbox for each test, then loads each one
 * into a PlayedRoutine. The test feeds that routine's playerRoutine() to a WorkoutPlayer, drives
 * the player through its buttons and the sandbox's virtual clock, and passes the player's result()
 * back to addElementsToSaveAndExitButton. The helpers in the anonymous namespace read back what
 * was written: the repetition row of each slot, the day's totals and the all-time totals, the
 * exercises marked as done, and how many saves the sandbox logged. Sequences of durations in
 * seconds are checked against truncated totals and calories of 0.17 per second of workout length.
 */
#include "CoreDataHelper.h"
#include "Date_Workouts.h"
#include "Exercise.h"
#include "History_Repetitions.h"
#include "History_Routines_Var.h"
#include "ManagedObjectContext.h"
#include "PlayedRoutine.h"
#include "Pozitions.h"
#include "Routine.h"
#include "Sandbox.h"
#include "Total_Time_Routines.h"
#include "VirtualClock.h"
#include "WorkoutFollower.h"
#include "WorkoutPlayer.h"

#include <QtTest>

#include <memory>

namespace {

// This is the line the sandbox logs for each CoreDataHelper::Save. Counting it after clearLog
// tells how many saves one player save caused.
const QString saveLine = QStringLiteral("[Info]: [CoreDataHelper Save]! Saving the db...");

// Every text field is built from the id, so assertions can predict values such as "Exercise 1".
void addExercise(qint64 id)
{
    CoreDataHelper::insertExerciseWithDictionary({
        {"entity_id", id},
        {"titleText", QStringLiteral("Exercise %1").arg(id)},
        {"descriere", QStringLiteral("How to do exercise %1").arg(id)},
        {"imagePng", QStringLiteral("exercise%1").arg(id)},
        {"videoLink", QStringLiteral("https://video.example.com/%1").arg(id)},
    });
}

// A stored routine of the given exercises (each made first when it is not in the
// catalogue and its id is below 90) and codes, with 20 s and 60 s rests.
Routine *addRoutine(qint64 id, const QList<qint64> &exerciseIds, const QStringList &codes,
                    int cycles = 3)
{
    QVariantList exercises;
    for (qint64 exerciseId : exerciseIds) {
        // Ids of 90 and above are never created, so they stay in the routine's list with no
        // catalogue entry; the test with id 99 relies on this.
        if (exerciseId < 90 && !CoreDataHelper::getExerciseWithID(exerciseId))
            addExercise(exerciseId);
        exercises.append(exerciseId);
    }
    CoreDataHelper::Save();
    CoreDataHelper::insertRoutineWithDictionary({
        {"entity_id", id},
        {"titleName", QStringLiteral("Routine %1").arg(id)},
        {"cycles", cycles},
        {"difficulty", "easy"},
        {"rest_Exercises", 20},
        {"rest_Cycles", 60},
        {"exercises", exercises},
        {"eachRepetitionForExercise", codes},
        {"partOfCategory", QStringList{"Abs Routines"}},
    });
    CoreDataHelper::Save();
    return CoreDataHelper::getRoutineWithID(id);
}

template<class T>
QList<T *> all()
{
    // This fetches every stored object of T's entity with no filter, so the sizes of these lists
    // count rows across the whole store.
    return CoreDataHelper::ManagedObjectContext()->fetch<T>(FetchRequest(T::entityName()));
}

QList<qint64> repsBySlot(Routine *routine, Date_Workouts *day)
{
    QList<qint64> reps;
    for (Pozitions *slot : routine->havePositions()) {
        History_Repetitions *row = CoreDataHelper::getHistoryRepetitionsForExercise(
            slot->containsExercise(), routine, day, slot);
        // -2 marks a slot with no row and -1 marks a row whose reps are unset, so neither case can
        // pass as a real count of 0.
        reps.append(row ? row->reps().value_or(-1) : -2);
    }
    return reps;
}

// Day totals and all-time totals: pause, length, cycles, calories.
QList<qint64> dayTotals(Routine *routine, Date_Workouts *day)
{
    const History_Routines_Var *totals = CoreDataHelper::getHistoryROutineForRoutine(routine, day);
    if (!totals)
        return {};
    // Each unset field becomes -1. When no totals row exists the list is empty, so a caller's
    // at(2) on it would fail.
    return {totals->totalPause().value_or(-1), totals->workoutLength().value_or(-1),
            totals->cyclesFinished().value_or(-1), totals->caloriesBurnt().value_or(-1)};
}

QList<qint64> allTimeTotals(Routine *routine)
{
    const Total_Time_Routines *totals = CoreDataHelper::getTotalTimeForRoutines(routine);
    if (!totals)
        return {};
    // The all-time entity spells its field caloriesBurned, while the day entity uses
    // caloriesBurnt.
    return {totals->totalPause().value_or(-1), totals->workoutLength().value_or(-1),
            totals->cyclesFinished().value_or(-1), totals->caloriesBurned().value_or(-1)};
}

// The exercises marked as done, by id.
QList<qint64> doneExercises()
{
    QList<qint64> ids;
    for (Exercise *exercise : CoreDataHelper::getAllExercisesWithDateWorkouts())
        ids.append(exercise->entity_id().value_or(-1));
    // Sorting makes the comparison independent of fetch order.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Only the start time differs from the default options.
Sandbox::Options startingAt(const QDateTime &start)
{
    Sandbox::Options options;
    options.start = start;
    return options;
}

} // namespace

class TestWorkoutSave : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Loading
    void loadingTakesSlotsInOrderWithTheFirstCodeOfEachExercise();
    void slotWithoutCodeRowPlaysAsUntimedWithTargetZero();
    void slotWithoutExerciseStillPlaysAndSaves();
    void routineWithoutSlotsCannotStart();

    // Saving
    void savingAfterThreeCyclesWritesThreeCyclesFinished();
    void savingDuringTheSecondExercise_data();
    void savingDuringTheSecondExercise();
    void caloriesOfTheSave_data();
    void caloriesOfTheSave();
    void twoSavesOnOneDayAddUp();
    void saveAfterMidnightGoesToTheNewDay();
    void wholeThirtyMinuteWorkoutIsSavedAsItWasFollowed();

private:
    void startSandbox(const Sandbox::Options &options);
    std::unique_ptr<Sandbox> m_sandbox;
};

// Each test gets a fresh sandbox with default options, whose clock is on the day the tests look up
// when they read the saved records.
void TestWorkoutSave::init()
{
    startSandbox({});
}

void TestWorkoutSave::cleanup()
{
    CoreDataHelper::forgetStackForTesting();
    m_sandbox.reset();
}

// The helper's stack is dropped while the old sandbox still exists and again once the new one is
// built, so nothing held by the helper spans two sandboxes.
void TestWorkoutSave::startSandbox(const Sandbox::Options &options)
{
    CoreDataHelper::forgetStackForTesting();
    m_sandbox.reset();
    m_sandbox = std::make_unique<Sandbox>(options);
    CoreDataHelper::forgetStackForTesting();
}

void TestWorkoutSave::loadingTakesSlotsInOrderWithTheFirstCodeOfEachExercise()
{
    Routine *routine = addRoutine(7, {3, 1, 2, 3}, {"12", "30SEC", "1MIN", "20"}, 4);
    const PlayedRoutine played(routine);
    QCOMPARE(played.obiectRutina(), routine);
    QList<qint64> ids;
    for (Exercise *exercise : played.exerciseArray())
        ids.append(exercise->entity_id().value_or(-1));
    QCOMPARE(ids, QList<qint64>({3, 1, 2, 3}));
    // Exercise 3 stands twice: both slots get its first code row.
    QCOMPARE(played.eachRepetitionArray(), QStringList({"12", "30SEC", "1MIN", "12"}));

    // The routine's title, cycle count and both rests are copied, and there is one PlayerSlot per
    // slot carrying the exercise's fields and that slot's code.
    const PlayerRoutine &values = played.playerRoutine();
    QCOMPARE(values.titleName, "Routine 7");
    QCOMPARE(values.cyclesNumber, 4);
    QCOMPARE(values.rest_Exercises_Number, 20);
    QCOMPARE(values.rest_Cycles_Number, 60);
    QCOMPARE(values.positions.size(), 4);
    const PlayerSlot &second = values.positions.at(1);
    QCOMPARE(second.exerciseId, 1);
    QCOMPARE(second.titleText, "Exercise 1");
    QCOMPARE(second.imagePng, "exercise1");
    QCOMPARE(second.descriere, "How to do exercise 1");
    QCOMPARE(second.videoLink, "https://video.example.com/1");
    QCOMPARE(second.code, "30SEC");
}

void TestWorkoutSave::slotWithoutCodeRowPlaysAsUntimedWithTargetZero()
{
    Routine *routine = addRoutine(8, {1}, {"30SEC"}, 2);
    // A second slot added without a code row for its exercise.
    addExercise(2);
    // The slot is inserted at position 1 and appended to the routine's list by hand, while the
    // routine's code list still holds one entry.
    CoreDataHelper::insertPositionWithPosition(1, std::nullopt, routine,
                                               CoreDataHelper::getExerciseWithID(2));
    routine->setHavePositions(routine->havePositions() << CoreDataHelper::getPozition(1, routine));
    CoreDataHelper::Save();

    const PlayedRoutine played(routine);
    // A slot whose exercise has no code row gets an empty code.
    QCOMPARE(played.eachRepetitionArray(), QStringList({"30SEC", ""}));
    WorkoutPlayer player;
    player.load(played.playerRoutine());
    player.nextButtonPressed();
    player.nextButtonPressed();
    m_sandbox->advance(30);
    player.skipActionInPause();
    // After the timed first exercise runs its 30 s and the rest is skipped, exercise 2 plays as a
    // repetition exercise, because an empty code is not timed.
    QCOMPARE(player.stateOfExercise(), WorkoutPlayer::Repetition);
    QCOMPARE(player.bigTitleText(), "Exercise 2");
    player.nextButtonPressed();
    // An empty code gives a repetition target of 0, which becomes the picker's preset.
    QCOMPARE(player.pickerPresetValue(), 0);
    // After the last slot of the cycle, the rest is the routine's 60 s cycle rest rather than the
    // 20 s rest between exercises.
    QCOMPARE(player.restLength(), 60);
    player.skipActionInPause();
    played.addElementsToSaveAndExitButton(player.result());
    Date_Workouts *day = CoreDataHelper::getDateWorkoutsWith(10, 3, 2026);
    QCOMPARE(repsBySlot(routine, day), QList<qint64>({30, 0}));
    // The timed slot stores its 30 seconds. Exercise 2 saved 0 repetitions and is not marked as
    // done.
    QCOMPARE(doneExercises(), QList<qint64>({1}));
}

void TestWorkoutSave::slotWithoutExerciseStillPlaysAndSaves()
{
    // Exercise 99 is not in the catalogue: its slot and code row have no exercise.
    Routine *routine = addRoutine(9, {1, 99}, {"10", "15"}, 1);
    const PlayedRoutine played(routine);
    QCOMPARE(played.exerciseArray().size(), 2);
    // A null entry keeps the exercise list aligned with the slots; the player slot gets id 0 and
    // an empty title instead.
    QCOMPARE(played.exerciseArray().at(1), nullptr);
    QCOMPARE(played.playerRoutine().positions.at(1).exerciseId, 0);
    QCOMPARE(played.playerRoutine().positions.at(1).titleText, "");

    WorkoutPlayer player;
    player.load(played.playerRoutine());
    followUntilCongratulated(*m_sandbox, player);
    QCOMPARE(player.repsPerExercise().first(), 10);
    // The log is cleared here so that only the saves caused by the player save are counted.
    m_sandbox->clearLog();
    played.addElementsToSaveAndExitButton(player.result());

    Date_Workouts *day = CoreDataHelper::getDateWorkoutsWith(10, 3, 2026);
    QVERIFY(day);
    // A repetition row is still written for the slot that has no exercise.
    QCOMPARE(all<History_Repetitions>().size(), 2);
    QCOMPARE(doneExercises(), QList<qint64>({1}));
    // The link of the missing exercise reports no change, so no save follows it:
    // day, day totals, all-time totals, routine link, one exercise link, two rows.
    QCOMPARE(m_sandbox->logLines().count(saveLine), 7);
}

void TestWorkoutSave::routineWithoutSlotsCannotStart()
{
    Routine *routine = addRoutine(11, {}, {});
    const PlayedRoutine played(routine);
    QVERIFY(played.playerRoutine().positions.isEmpty());
    WorkoutPlayer player;
    player.load(played.playerRoutine());
    player.nextButtonPressed();
    // With no slots, pressing next leaves the player in Ready.
    QCOMPARE(player.stateOfExercise(), WorkoutPlayer::Ready);
    QVERIFY(player.answerToBackButton());

    // Without a routine nothing loads and nothing is written.
    const PlayedRoutine none(nullptr);
    QVERIFY(none.playerRoutine().positions.isEmpty());
    none.addElementsToSaveAndExitButton(WorkoutResult{10, 0, 1, 1, {}});
    // A null routine creates no day record.
    QVERIFY(all<Date_Workouts>().isEmpty());
}

void TestWorkoutSave::savingAfterThreeCyclesWritesThreeCyclesFinished()
{
    Routine *routine = addRoutine(12, {1, 2, 3}, {"12", "20SEC", "8"});
    const PlayedRoutine played(routine);
    WorkoutPlayer player;
    player.load(played.playerRoutine());
    followUntilCongratulated(*m_sandbox, player);
    // The counter has moved on to 4 after three finished cycles, but the stored cycle count is 3.
    QCOMPARE(player.numberOfCyclesText(), "4/3 CYCLE");
    played.addElementsToSaveAndExitButton(player.result());

    Date_Workouts *day = CoreDataHelper::getDateWorkoutsWith(10, 3, 2026);
    QCOMPARE(dayTotals(routine, day).at(2), 3);
    QCOMPARE(allTimeTotals(routine).at(2), 3);
    // Each stored value is the slot's target times three cycles: 12 × 3, 20 s × 3 and 8 × 3.
    QCOMPARE(repsBySlot(routine, day), QList<qint64>({36, 60, 24}));
}

void TestWorkoutSave::savingDuringTheSecondExercise_data()
{
    QTest::addColumn<int>("firstPicked");
    QTest::addColumn<QList<qint64>>("done");

    QTest::newRow("first exercise done") << 12 << QList<qint64>{1};
    QTest::newRow("first exercise picked 1") << 1 << QList<qint64>{1};
    // Picking 0 leaves exercise 1 not done even though its row exists; picking 1 is enough to mark
    // it.
    QTest::newRow("first exercise picked 0") << 0 << QList<qint64>{};
}

void TestWorkoutSave::savingDuringTheSecondExercise()
{
    QFETCH(int, firstPicked);
    QFETCH(QList<qint64>, done);
    Routine *routine = addRoutine(13, {1, 2, 3, 4}, {"12", "30SEC", "10", "8"});
    const PlayedRoutine played(routine);
    WorkoutPlayer player;
    player.load(played.playerRoutine());
    player.nextButtonPressed();
    m_sandbox->advance(40);
    player.nextButtonPressed();
    player.setPickedValue(firstPicked);
    // The clock moves in tenth-second steps until the player leaves the rest.
    while (player.isResting())
        m_sandbox->advance(0.1);
    // Second exercise: the clock runs, and the user leaves through the back alert.
    player.nextButtonPressed();
    m_sandbox->advance(10);
    QVERIFY(!player.answerToBackButton());
    played.addElementsToSaveAndExitButton(player.result());

    Date_Workouts *day = CoreDataHelper::getDateWorkoutsWith(10, 3, 2026);
    QVERIFY(day);
    // 40 s of repetitions, 19.1 s of rest, 10 s on the clock; the rest counts 20.
    QCOMPARE(dayTotals(routine, day), QList<qint64>({20, 69, 0, 11}));
    QCOMPARE(repsBySlot(routine, day), QList<qint64>({firstPicked, 0, 0, 0}));
    QCOMPARE(doneExercises(), done);
    // Each of the four slots gets a row, including those that were never played.
    QCOMPARE(all<History_Repetitions>().size(), 4);
}

void TestWorkoutSave::caloriesOfTheSave_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<qint64>("calories");

    // Calories are the length times 0.17, truncated: 100 s gives 17, 59 s gives 10.03 and so 10,
    // and 5 s gives 0.85 and so 0.
    QTest::newRow("100 s") << 100 << qint64(17);
    QTest::newRow("59 s") << 59 << qint64(10);
    QTest::newRow("5 s") << 5 << qint64(0);
}

void TestWorkoutSave::caloriesOfTheSave()
{
    QFETCH(int, seconds);
    QFETCH(qint64, calories);
    Routine *routine = addRoutine(14, {1, 2}, {"12", "10"});
    const PlayedRoutine played(routine);
    WorkoutPlayer player;
    player.load(played.playerRoutine());
    player.nextButtonPressed();
    player.nextButtonPressed();
    player.skipActionInPause();
    m_sandbox->advance(seconds);
    // The button presses and the skipped rest take no clock time, so the length equals the seconds
    // advanced and the pause is 0.
    played.addElementsToSaveAndExitButton(player.result());

    Date_Workouts *day = CoreDataHelper::getDateWorkoutsWith(10, 3, 2026);
    QCOMPARE(dayTotals(routine, day), QList<qint64>({0, seconds, 0, calories}));
    QCOMPARE(allTimeTotals(routine), QList<qint64>({0, seconds, 0, calories}));
}

void TestWorkoutSave::twoSavesOnOneDayAddUp()
{
    Routine *routine = addRoutine(15, {1, 2, 3}, {"12", "30SEC", "10"}, 1);
    const PlayedRoutine played(routine);
    // Each workout uses a new player on the same PlayedRoutine. Stopping the player and advancing
    // an hour separates the two saves within the same day.
    for (int workout = 0; workout < 2; ++workout) {
        WorkoutPlayer player;
        player.load(played.playerRoutine());
        followUntilCongratulated(*m_sandbox, player);
        played.addElementsToSaveAndExitButton(player.result());
        player.stop();
        m_sandbox->advance(3600);
    }

    // Two saves on one day leave one day record, and each side of the routine–day link holds a
    // single entry.
    QCOMPARE(all<Date_Workouts>().size(), 1);
    Date_Workouts *day = CoreDataHelper::getDateWorkoutsWith(10, 3, 2026);
    QCOMPARE(day->workoutsThisDay(), QList<Routine *>({routine}));
    QCOMPARE(routine->day_Of_Workout(), QList<Date_Workouts *>({day}));
    // One workout: 50 + 4 + 30 + 50 s of exercise, two 19.1 s rests and a 59.1 s one,
    // which count 20, 20 and 60.
    QCOMPARE(dayTotals(routine, day), QList<qint64>({200, 2 * 231, 2, 2 * 39}));
    QCOMPARE(allTimeTotals(routine), QList<qint64>({200, 2 * 231, 2, 2 * 39}));
    QCOMPARE(CoreDataHelper::getTotalTimeForRoutines(routine)->dateLast(), day);
    // The second save adds to the existing rows instead of adding new ones: 12 × 2, 30 × 2 and 10
    // × 2.
    QCOMPARE(repsBySlot(routine, day), QList<qint64>({24, 60, 20}));
    QCOMPARE(all<History_Repetitions>().size(), 3);
}

void TestWorkoutSave::saveAfterMidnightGoesToTheNewDay()
{
    // The clock starts four minutes before midnight UTC, so the workout ends on the following day.
    startSandbox(startingAt(QDateTime(QDate(2026, 3, 10), QTime(23, 56), Qt::UTC)));
    Routine *routine = addRoutine(16, {1, 2}, {"12", "10"}, 2);
    const PlayedRoutine played(routine);
    WorkoutPlayer player;
    player.load(played.playerRoutine());
    followUntilCongratulated(*m_sandbox, player);
    QCOMPARE(m_sandbox->clock().now().toUTC().date(), QDate(2026, 3, 11));
    played.addElementsToSaveAndExitButton(player.result());

    QCOMPARE(all<Date_Workouts>().size(), 1);
    // The records go to the day of the save, not the day the workout started.
    QVERIFY(!CoreDataHelper::getDateWorkoutsWith(10, 3, 2026));
    Date_Workouts *day = CoreDataHelper::getDateWorkoutsWith(11, 3, 2026);
    QVERIFY(day);
    // Each value is the target times two cycles.
    QCOMPARE(repsBySlot(routine, day), QList<qint64>({24, 20}));
}

void TestWorkoutSave::wholeThirtyMinuteWorkoutIsSavedAsItWasFollowed()
{
    // The catalogue-shaped routine of the follower, stored as the catalogue stores it.
    const PlayerRoutine shape = catalogueShapedRoutine();
    QList<qint64> exerciseIds;
    QStringList codes;
    for (const PlayerSlot &slot : shape.positions) {
        exerciseIds.append(slot.exerciseId);
        codes.append(slot.code);
    }
    Routine *routine = addRoutine(20, exerciseIds, codes, shape.cyclesNumber);
    const PlayedRoutine played(routine);
    // The loaded codes equal the stored ones, which holds only when no exercise repeats, since a
    // repeated exercise takes its first code.
    QCOMPARE(played.eachRepetitionArray(), codes);

    WorkoutPlayer player;
    player.load(played.playerRoutine());
    // In the last cycle the person manages only 11 of the 15 at the third exercise.
    followUntilCongratulated(*m_sandbox, player, [](int cycle, int slot, int preset) {
        // The cycle count starts at 1 and the slot index at 0, so this is the third slot in the
        // third cycle.
        return cycle == 3 && slot == 2 ? 11 : preset;
    });
    // The timer reads 28:41, which is 28 × 60 + 41 = 1721 s, the stored length.
    QCOMPARE(player.totalTimerText(), "28:41");
    m_sandbox->clearLog();
    played.addElementsToSaveAndExitButton(player.result());

    Date_Workouts *day = CoreDataHelper::getDateWorkoutsWith(10, 3, 2026);
    QVERIFY(day);
    // 3 x (7 x 20 + 60) s of rest; 1721 s on the clock (3 x 573.8 s); 3 cycles;
    // 1721 x 0.17 = 292.57 calories.
    QCOMPARE(dayTotals(routine, day), QList<qint64>({600, 1721, 3, 292}));
    QCOMPARE(allTimeTotals(routine), QList<qint64>({600, 1721, 3, 292}));
    QCOMPARE(routine->day_Of_Workout(), QList<Date_Workouts *>({day}));
    QCOMPARE(day->workoutsThisDay(), QList<Routine *>({routine}));
    // Targets times three cycles (seconds for the timed ones), 15 + 15 + 11 at the third.
    QCOMPARE(repsBySlot(routine, day), QList<qint64>({36, 90, 41, 135, 30, 180, 90, 60}));
    // The picker preset was a positive target at every slot, so all eight exercises are marked as
    // done.
    QCOMPARE(doneExercises(), QList<qint64>({1, 2, 3, 4, 5, 6, 7, 8}));
    // A save after each of the four totals inserts, each of the eight exercise links
    // and each of the eight repetitions rows.
    QCOMPARE(m_sandbox->logLines().count(saveLine), 20);
}

QTEST_GUILESS_MAIN(TestWorkoutSave)
#include "tst_workoutsave.moc"
