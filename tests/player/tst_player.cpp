/*
 * Drives WorkoutPlayer the way a person would, moving simulated time with Sandbox::advance so its
 * clocks fire. The main button (nextButtonPressed) moves from Ready to the first exercise's state,
 * where the code decides between Repetition and Timed. In Timed it starts the exercise clock, and
 * a finished exercise leads into Rest. skipAction ends a running exercise clock and
 * skipActionInPause ends a rest. The value left in the picker when a rest ends is added to that
 * slot's running total, and those totals build up across cycles. makeRoutine builds routines from
 * code strings, while runRestOut, finishExercise and runCycleSkippingRests play through rests and
 * exercises. Tests that play create their Sandbox before the player.
 */
#include "Sandbox.h"
#include "WorkoutFollower.h"
#include "WorkoutPlayer.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Slot ids start at 100; titles and image names use 1-based indexes. By default there are 3
// cycles, a 30 s exercise rest and a 60 s cycle rest.
PlayerRoutine makeRoutine(const QStringList &codes, int cycles = 3, int restExercises = 30,
                          int restCycles = 60)
{
    PlayerRoutine routine;
    routine.titleName = QStringLiteral("Morning Burn");
    routine.cyclesNumber = cycles;
    routine.rest_Exercises_Number = restExercises;
    routine.rest_Cycles_Number = restCycles;
    for (int i = 0; i < codes.size(); ++i) {
        PlayerSlot slot;
        slot.exerciseId = 100 + i;
        slot.titleText = QStringLiteral("Exercise %1").arg(i + 1);
        slot.imagePng = QStringLiteral("exercise%1").arg(i + 1);
        slot.code = codes.at(i);
        routine.positions.append(slot);
    }
    return routine;
}

// Lets the current rest run out in steps of one tick; returns the ticks it took.
int runRestOut(Sandbox &sandbox, WorkoutPlayer &player)
{
    // One tick is 0.1 s; the cap keeps a rest that never ends from hanging the test.
    int ticks = 0;
    while (player.isResting() && ticks < 100000) {
        sandbox.advance(0.1);
        ++ticks;
    }
    return ticks;
}

// Ends the current exercise as a person would: "Done", or "Start Timer" and either the
// clock's own end or SKIP after the given seconds.
void finishExercise(Sandbox &sandbox, WorkoutPlayer &player, int skipAfterSeconds = -1)
{
    // A repetition exercise ends with a single press ("Done").
    if (player.stateOfExercise() == WorkoutPlayer::Repetition) {
        player.nextButtonPressed();
        return;
    }
    // Anything other than a repetition must be timed, otherwise the calling test fails.
    QCOMPARE(player.stateOfExercise(), WorkoutPlayer::Timed);
    // This press starts the exercise clock.
    player.nextButtonPressed();
    // A value of 0 or more means SKIP after that many seconds; otherwise time runs one second at a
    // time until the clock stops itself.
    if (skipAfterSeconds >= 0) {
        sandbox.advance(skipAfterSeconds);
        player.skipAction();
        return;
    }
    int seconds = 0;
    while (player.isExerciseClockRunning() && seconds < 100000) {
        sandbox.advance(1);
        ++seconds;
    }
}

// One whole cycle, each rest skipped at once and taking the preset value.
void runCycleSkippingRests(Sandbox &sandbox, WorkoutPlayer &player)
{
    // Each slot is ended by SKIP after 0 s, or by Done, and each rest is skipped, so one call ends
    // exactly one cycle.
    const int count = player.numberOfExercisesVAR();
    for (int i = 0; i < count; ++i) {
        finishExercise(sandbox, player, 0);
        player.skipActionInPause();
    }
}

// Pseudo-translation brackets every translated text, which shows which parts of a label pass
// through translation.
Sandbox::Options pseudoTranslated()
{
    Sandbox::Options options;
    options.pseudoTranslate = true;
    return options;
}

} // namespace

class TestPlayer : public QObject
{
    Q_OBJECT

private slots:
    // States and the main button
    void startEntersTheStateOfTheFirstCode_data();
    void startEntersTheStateOfTheFirstCode();
    void mainButtonDoesNothingDuringRestOrRunningClock();
    void routineWithoutSlotsStaysReady();
    void missingCodePlaysAsRepetitionWithTargetZero();
    void backButtonAsksOnceTheFirstRestHasEnded_data();
    void backButtonAsksOnceTheFirstRestHasEnded();

    // Clocks
    void workoutClockText_data();
    void workoutClockText();
    void exerciseClockEndsAtItsTarget_data();
    void exerciseClockEndsAtItsTarget();
    void exerciseClockWithoutTargetEndsOnlyBySkip();
    void skipKeepsTheSecondsHeld();
    void stopEndsEveryClockAndDropsTheRest();

    // Rests, cycles and amounts
    void restFollowingTheLastExercise_data();
    void restFollowingTheLastExercise();
    void restAddsItsTicksToThePause_data();
    void restAddsItsTicksToThePause();
    void restCountsDownAgainstItsEndTime();
    void cyclesCongratulateFromTheTargetOn_data();
    void cyclesCongratulateFromTheTargetOn();
    void pickedValuesAddUpPerSlotOverCycles();
    void nextSlotWrapsAroundAfterTheLast();
    void wholeThirtyMinuteWorkoutAddsUpAsAPersonExpects();

    // What the screen shows
    void textsOfTheScreen();
    void caloriesAreTheWholePartOfSeventeenHundredths_data();
    void caloriesAreTheWholePartOfSeventeenHundredths();
};

void TestPlayer::startEntersTheStateOfTheFirstCode_data()
{
    // Each row gives the first slot's code, the state entered after START, and the main button's
    // title in that state.
    QTest::addColumn<QString>("code");
    QTest::addColumn<WorkoutPlayer::State>("state");
    QTest::addColumn<QString>("button");

    QTest::newRow("repetitions") << "12" << WorkoutPlayer::Repetition << "Done";
    QTest::newRow("timed") << "30SEC" << WorkoutPlayer::Timed << "Start Timer";
    // A timed code without a time still enters Timed.
    QTest::newRow("timed without target") << "HOLD MAX" << WorkoutPlayer::Timed << "Start Timer";
    // An empty code plays as a repetition.
    QTest::newRow("no code row") << "" << WorkoutPlayer::Repetition << "Done";
}

void TestPlayer::startEntersTheStateOfTheFirstCode()
{
    QFETCH(QString, code);
    QFETCH(WorkoutPlayer::State, state);
    QFETCH(QString, button);
    Sandbox sandbox;
    WorkoutPlayer player;
    player.load(makeRoutine({code, "10"}));
    QCOMPARE(player.stateOfExercise(), WorkoutPlayer::Ready);
    QCOMPARE(player.mainButtonTitle(), "START");
    QVERIFY(!player.isWorkoutClockRunning());

    // START runs the workout clock but not the exercise clock.
    player.nextButtonPressed();
    QCOMPARE(player.stateOfExercise(), state);
    QCOMPARE(player.mainButtonTitle(), button);
    QVERIFY(player.isWorkoutClockRunning());
    QVERIFY(!player.isExerciseClockRunning());

    // For a timed slot the second press starts the exercise clock and hides the button; for a
    // repetition it goes straight to Rest.
    if (state == WorkoutPlayer::Timed) {
        QSignalSpy started(&player, &WorkoutPlayer::exerciseClockStarted);
        player.nextButtonPressed();
        QCOMPARE(started.size(), 1);
        QVERIFY(player.isExerciseClockRunning());
        QVERIFY(player.isMainButtonHidden());
        QCOMPARE(player.exerciseClockText(), "00:00");
        QCOMPARE(player.stateOfExercise(), WorkoutPlayer::Timed);
    } else {
        player.nextButtonPressed();
        QCOMPARE(player.stateOfExercise(), WorkoutPlayer::Rest);
        QVERIFY(player.isResting());
    }
}

void TestPlayer::mainButtonDoesNothingDuringRestOrRunningClock()
{
    Sandbox sandbox;
    WorkoutPlayer player;
    player.load(makeRoutine({"30SEC", "12"}));
    // START, then "Start Timer" on the 30SEC slot; 5 s then pass on its clock.
    player.nextButtonPressed();
    player.nextButtonPressed();
    sandbox.advance(5);
    // The hidden button cannot restart the clock.
    player.nextButtonPressed();
    QCOMPARE(player.secondsDuringTimedExercises(), 5);
    QVERIFY(player.isExerciseClockRunning());

    // SKIP goes to Rest, and the button's title is already "Done" for the next slot.
    player.skipAction();
    QCOMPARE(player.stateOfExercise(), WorkoutPlayer::Rest);
    QCOMPARE(player.mainButtonTitle(), "Done");
    sandbox.advance(1);
    const int ticks = player.timeDuringEveryPause();
    // During the rest a press changes nothing: the tick count stays and the slot index stays 0.
    player.nextButtonPressed();
    QCOMPARE(player.stateOfExercise(), WorkoutPlayer::Rest);
    QVERIFY(player.isResting());
    QCOMPARE(player.timeDuringEveryPause(), ticks);
    QCOMPARE(player.currentNumberOfExercise(), 0);
}

void TestPlayer::routineWithoutSlotsStaysReady()
{
    Sandbox sandbox;
    WorkoutPlayer player;
    // A routine with no slots: START, both skips and time passing all leave the player in Ready
    // with no clock running.
    player.load(makeRoutine({}));
    player.nextButtonPressed();
    player.skipAction();
    player.skipActionInPause();
    sandbox.advance(10);
    QCOMPARE(player.stateOfExercise(), WorkoutPlayer::Ready);
    QVERIFY(!player.isWorkoutClockRunning());
    QCOMPARE(player.totalSecondsOfWorkout(), 0);
    // With nothing played, the back button leaves at once.
    QVERIFY(player.answerToBackButton());
    QCOMPARE(player.currentSlot(), nullptr);
    QCOMPARE(player.bigTitleText(), "");
    QCOMPARE(player.numberOfExerciseText(), "0/0 EXERCISE");
    const WorkoutResult result = player.result();
    QVERIFY(result.repsPerExercise.isEmpty());
    QCOMPARE(result.cyclesFinished, 0);

    // A player that was never given a routine behaves the same.
    WorkoutPlayer empty;
    empty.nextButtonPressed();
    QCOMPARE(empty.stateOfExercise(), WorkoutPlayer::Ready);
}

void TestPlayer::missingCodePlaysAsRepetitionWithTargetZero()
{
    Sandbox sandbox;
    WorkoutPlayer player;
    // The first slot has no code, so the big title is only the exercise's name.
    player.load(makeRoutine({"", "12"}));
    QCOMPARE(player.bigTitleText(), "Exercise 1");
    player.nextButtonPressed();
    QCOMPARE(player.stateOfExercise(), WorkoutPlayer::Repetition);
    player.nextButtonPressed();
    // A missing code means a target of 0, so 0 is what the rest adds for that slot.
    QCOMPARE(player.pickerPresetValue(), 0);
    QCOMPARE(player.restQuestionText(), "HOW MANY REPS HAVE YOU DONE?");
    runRestOut(sandbox, player);
    // The second slot has not been played yet, so it stays 0 too.
    QCOMPARE(player.repsPerExercise(), QList<int>({0, 0}));
    QCOMPARE(player.currentNumberOfExercise(), 1);
}

void TestPlayer::backButtonAsksOnceTheFirstRestHasEnded_data()
{
    // S presses the main button, K skips the rest.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("leaves");

    // The back button leaves without asking until the first rest has ended; skipping that rest
    // ("SSK") is the first point where it asks.
    QTest::newRow("before START") << "" << true;
    QTest::newRow("first exercise") << "S" << true;
    QTest::newRow("first rest") << "SS" << true;
    QTest::newRow("second exercise") << "SSK" << false;
    QTest::newRow("second rest") << "SSKS" << false;
    QTest::newRow("first exercise of the second cycle") << "SSKSK" << false;
}

void TestPlayer::backButtonAsksOnceTheFirstRestHasEnded()
{
    QFETCH(QString, steps);
    QFETCH(bool, leaves);
    Sandbox sandbox;
    WorkoutPlayer player;
    player.load(makeRoutine({"12", "10"}));
    // Each step is followed by 2 s, which is shorter than the 30 s rest, so a rest is still
    // running unless K skipped it.
    for (QChar step : steps) {
        if (step == QLatin1Char('S'))
            player.nextButtonPressed();
        else
            player.skipActionInPause();
        sandbox.advance(2);
    }
    QCOMPARE(player.answerToBackButton(), leaves);
}

void TestPlayer::workoutClockText_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");

    // The clock first fires one second after START.
    QTest::newRow("first firing") << 1 << "00:01";
    QTest::newRow("59") << 59 << "00:59";
    QTest::newRow("65") << 65 << "01:05";
    QTest::newRow("3599") << 3599 << "59:59";
    // There is no hour field: 3600 s shows as 60 minutes, and 6000 s as 100 minutes.
    QTest::newRow("an hour stays in minutes") << 3600 << "60:00";
    QTest::newRow("6000") << 6000 << "100:00";
}

void TestPlayer::workoutClockText()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    Sandbox sandbox;
    WorkoutPlayer player;
    player.load(makeRoutine({"12"}));
    QSignalSpy ticked(&player, &WorkoutPlayer::workoutClockTicked);
    player.nextButtonPressed();
    sandbox.advance(seconds);
    QCOMPARE(player.totalSecondsOfWorkout(), seconds);
    QCOMPARE(player.totalTimerText(), text);
    // workoutClockTicked fires once per second and carries the text; the static clockText gives
    // the same format.
    QCOMPARE(ticked.size(), seconds);
    QCOMPARE(ticked.last().first().toString(), text);
    QCOMPARE(WorkoutPlayer::clockText(seconds), text);
}

void TestPlayer::exerciseClockEndsAtItsTarget_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("lastText");

    // Each row gives a code, the clock's target in seconds and its last text.
    QTest::newRow("30SEC") << "30SEC" << 30 << "00:30";
    QTest::newRow("1MIN30SEC") << "1MIN30SEC" << 90 << "01:30";
    QTest::newRow("unlisted seconds") << "40SEC" << 40 << "00:40";
    // MAX stands for a 1000 s target: 16 min 40 s.
    QTest::newRow("MAX") << "MAX" << 1000 << "16:40";
}

void TestPlayer::exerciseClockEndsAtItsTarget()
{
    QFETCH(QString, code);
    QFETCH(int, target);
    QFETCH(QString, lastText);
    Sandbox sandbox;
    WorkoutPlayer player;
    // A 20 s exercise rest, so the rest that follows the timed slot is expected to last 20 s.
    player.load(makeRoutine({code, "12"}, 3, 20, 60));
    QSignalSpy ticked(&player, &WorkoutPlayer::exerciseClockTicked);
    QSignalSpy stopped(&player, &WorkoutPlayer::exerciseClockStopped);
    QSignalSpy rest(&player, &WorkoutPlayer::restStarted);
    player.nextButtonPressed();
    player.nextButtonPressed();

    // The exercise clock shows 00:01 after its first second.
    sandbox.advance(1);
    QCOMPARE(player.exerciseClockText(), "00:01");
    QCOMPARE(ticked.last().first().toString(), "00:01");

    // At target − 1 seconds (29 for 30SEC) the clock still runs and no rest has begun.
    sandbox.advance(target - 2);
    QVERIFY(player.isExerciseClockRunning());
    QCOMPARE(player.stateOfExercise(), WorkoutPlayer::Timed);
    QVERIFY(rest.isEmpty());

    // The last second stops the clock and starts the rest. restStarted carries the rest length
    // (20) and the picker's preset, which is the target.
    sandbox.advance(1);
    QVERIFY(!player.isExerciseClockRunning());
    QVERIFY(!player.isMainButtonHidden());
    QCOMPARE(stopped.size(), 1);
    QCOMPARE(player.stateOfExercise(), WorkoutPlayer::Rest);
    QCOMPARE(player.secondsDuringTimedExercises(), target);
    QCOMPARE(ticked.size(), target);
    QCOMPARE(ticked.last().first().toString(), lastText);
    QCOMPARE(rest.size(), 1);
    QCOMPARE(rest.first().at(0).toInt(), 20);
    QCOMPARE(rest.first().at(1).toInt(), target);
    QCOMPARE(player.restQuestionText(), "HOW MANY SECS HAVE YOU DONE?");
}

void TestPlayer::exerciseClockWithoutTargetEndsOnlyBySkip()
{
    Sandbox sandbox;
    WorkoutPlayer player;
    // "HOLD MAX" has no target, so its clock runs on until SKIP.
    player.load(makeRoutine({"HOLD MAX", "12"}));
    player.nextButtonPressed();
    player.nextButtonPressed();
    sandbox.advance(3000);
    QVERIFY(player.isExerciseClockRunning());
    QCOMPARE(player.exerciseClockText(), "50:00");
    player.skipAction();
    QCOMPARE(player.stateOfExercise(), WorkoutPlayer::Rest);
    // The picker offers the 3000 seconds held.
    QCOMPARE(player.pickerPresetValue(), 3000);
}

void TestPlayer::skipKeepsTheSecondsHeld()
{
    Sandbox sandbox;
    WorkoutPlayer player;
    player.load(makeRoutine({"30SEC", "12"}));
    player.nextButtonPressed();
    player.nextButtonPressed();
    // SKIP after 12 of 30 s: the rest starts, offering 12.
    sandbox.advance(12);
    player.skipAction();
    QCOMPARE(player.secondsDuringTimedExercises(), 12);
    QCOMPARE(player.stateOfExercise(), WorkoutPlayer::Rest);
    QCOMPARE(player.pickerPresetValue(), 12);
    // The seconds stay while the rest runs; untouched, the rest adds them.
    sandbox.advance(10);
    QCOMPARE(player.secondsDuringTimedExercises(), 12);
    runRestOut(sandbox, player);
    // Nothing was picked, so the preset 12 goes to slot 0.
    QCOMPARE(player.repsPerExercise().first(), 12);
    // A SKIP with no clock running does nothing.
    player.skipAction();
    QCOMPARE(player.stateOfExercise(), WorkoutPlayer::Repetition);
}

void TestPlayer::stopEndsEveryClockAndDropsTheRest()
{
    Sandbox sandbox;
    WorkoutPlayer player;
    player.load(makeRoutine({"12", "30SEC"}));
    // START, 20 s, Done: the rest begins at 20 s of workout time. Five seconds (50 ticks) into it,
    // 15 is picked and stop is called.
    player.nextButtonPressed();
    sandbox.advance(20);
    player.nextButtonPressed();
    sandbox.advance(5);
    player.setPickedValue(15);
    player.stop();
    sandbox.advance(100);
    QVERIFY(!player.isWorkoutClockRunning());
    QVERIFY(!player.isResting());
    // After stop, time no longer counts: 20 + 5 = 25 s, 50 rest ticks.
    QCOMPARE(player.totalSecondsOfWorkout(), 25);
    QCOMPARE(player.timeDuringEveryPause(), 50);
    const WorkoutResult result = player.result();
    // The interrupted rest adds neither its pause nor the picked 15.
    QCOMPARE(result.totalPause, 0);
    QCOMPARE(result.repsPerExercise, QList<int>({0, 0}));
}

void TestPlayer::restFollowingTheLastExercise_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("restLength");

    // Exercise rest 20, cycle rest 60.
    QTest::newRow("repetition in the middle") << QStringList{"10", "12", "8"} << 1 << 20;
    QTest::newRow("timed in the middle") << QStringList{"10", "30SEC", "8"} << 1 << 20;
    QTest::newRow("repetition last") << QStringList{"10", "12"} << 1 << 60;
    QTest::newRow("timed last") << QStringList{"10", "30SEC"} << 1 << 20;
    QTest::newRow("single repetition slot") << QStringList{"12"} << 0 << 60;
    QTest::newRow("single timed slot") << QStringList{"MAX"} << 0 << 20;
}

void TestPlayer::restFollowingTheLastExercise()
{
    QFETCH(QStringList, codes);
    QFETCH(int, slot);
    QFETCH(int, restLength);
    Sandbox sandbox;
    WorkoutPlayer player;
    player.load(makeRoutine(codes, 3, 20, 60));
    player.nextButtonPressed();
    // Ends every slot before the one under test, skipping each rest.
    for (int i = 0; i < slot; ++i) {
        finishExercise(sandbox, player, 0);
        player.skipActionInPause();
    }
    QCOMPARE(player.currentNumberOfExercise(), slot);
    QSignalSpy rest(&player, &WorkoutPlayer::restStarted);
    // A timed slot ends by SKIP after 5 s; a repetition ends with Done.
    finishExercise(sandbox, player, 5);
    QCOMPARE(player.stateOfExercise(), WorkoutPlayer::Rest);
    QCOMPARE(rest.size(), 1);
    QCOMPARE(player.restLength(), restLength);
    // The first argument of restStarted is the same length that restLength reports.
    QCOMPARE(rest.first().first().toInt(), restLength);
}

void TestPlayer::restAddsItsTicksToThePause_data()
{
    QTest::addColumn<int>("length");
    // ticks is the tick count the rest has when it ends; pause is the whole seconds it adds to
    // totalPause.
    QTest::addColumn<int>("skipAfterTicks"); // -1: left to run out
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("pause");

    // Left to run out, an n-second rest with n ≥ 2 ends after 10n − 9 ticks (30 s: 291) and adds n
    // seconds.
    QTest::newRow("30 s run out") << 30 << -1 << 291 << 30;
    // A skipped rest adds its ticks divided by ten, rounded up: 32 ticks give 4, 30 ticks give 3.
    QTest::newRow("30 s skipped after 32 ticks") << 30 << 32 << 32 << 4;
    QTest::newRow("30 s skipped after 30 ticks") << 30 << 30 << 30 << 3;
    QTest::newRow("30 s skipped before any tick") << 30 << 0 << 0 << 0;
    // 0 s and 1 s rests both end after one tick and add 1 s; the rest's maximum is never below 1.
    QTest::newRow("0 s") << 0 << -1 << 1 << 1;
    QTest::newRow("1 s") << 1 << -1 << 1 << 1;
    QTest::newRow("2 s") << 2 << -1 << 11 << 2;
    QTest::newRow("90 s") << 90 << -1 << 891 << 90;
}

void TestPlayer::restAddsItsTicksToThePause()
{
    QFETCH(int, length);
    QFETCH(int, skipAfterTicks);
    QFETCH(int, ticks);
    QFETCH(int, pause);
    Sandbox sandbox;
    WorkoutPlayer player;
    // The exercise rest is the row's length; the second press ends slot 0 and starts that rest.
    player.load(makeRoutine({"12", "10"}, 3, length, 60));
    player.nextButtonPressed();
    player.nextButtonPressed();
    QCOMPARE(player.restMaximum(), std::max(length, 1));
    if (skipAfterTicks >= 0) {
        for (int i = 0; i < skipAfterTicks; ++i)
            sandbox.advance(0.1);
        QVERIFY(player.isResting());
        player.skipActionInPause();
    } else {
        QCOMPARE(runRestOut(sandbox, player), ticks);
    }
    QVERIFY(!player.isResting());
    // timeDuringEveryPause counts the rest's ticks, not its seconds.
    QCOMPARE(player.timeDuringEveryPause(), ticks);
    QCOMPARE(player.totalPause(), pause);
    QCOMPARE(player.stateOfExercise(), WorkoutPlayer::Repetition);
    // A skip after the rest has ended counts nothing more.
    player.skipActionInPause();
    QCOMPARE(player.totalPause(), pause);
}

void TestPlayer::restCountsDownAgainstItsEndTime()
{
    Sandbox sandbox;
    WorkoutPlayer player;
    // A 30 s exercise rest, started by the second press.
    player.load(makeRoutine({"12", "10"}, 3, 30, 60));
    QSignalSpy ticked(&player, &WorkoutPlayer::restTicked);
    QSignalSpy ended(&player, &WorkoutPlayer::restEnded);
    player.nextButtonPressed();
    player.nextButtonPressed();
    QCOMPARE(player.restSecondsLeft(), 30);
    QVERIFY(player.isRestPanelUp());
    sandbox.advance(0.1);
    // The first tick, 0.1 s in, already shows 29 s left; another 10 s later it shows 19.
    QCOMPARE(player.restSecondsLeft(), 29);
    QCOMPARE(ticked.last().first().toInt(), 29);
    sandbox.advance(10.0);
    QCOMPARE(player.restSecondsLeft(), 19);

    runRestOut(sandbox, player);
    QCOMPARE(player.restSecondsLeft(), 0);
    // The rest ends once, with 0 left, and the panel goes down.
    QCOMPARE(ended.size(), 1);
    QVERIFY(!player.isRestPanelUp());
}

void TestPlayer::cyclesCongratulateFromTheTargetOn_data()
{
    QTest::addColumn<int>("cycles");
    QTest::addColumn<int>("cyclesRun");
    QTest::addColumn<QList<int>>("congratulatedAfter");
    QTest::addColumn<QString>("counter");

    // From the target cycle on, every cycle's end congratulates; the counter runs past the target
    // (cyclesRun + 1 over target).
    QTest::newRow("three cycles") << 3 << 5 << QList<int>{3, 4, 5} << "6/3 CYCLE";
    QTest::newRow("three cycles, stopped at the target") << 3 << 3 << QList<int>{3} << "4/3 CYCLE";
    QTest::newRow("one cycle") << 1 << 2 << QList<int>{1, 2} << "3/1 CYCLE";
    // With 0 cycles set, congratulations come from the first cycle on.
    QTest::newRow("no cycles") << 0 << 2 << QList<int>{1, 2} << "3/0 CYCLE";
}

void TestPlayer::cyclesCongratulateFromTheTargetOn()
{
    QFETCH(int, cycles);
    QFETCH(int, cyclesRun);
    QFETCH(QList<int>, congratulatedAfter);
    QFETCH(QString, counter);
    Sandbox sandbox;
    WorkoutPlayer player;
    player.load(makeRoutine({"12", "30SEC", "8"}, cycles));
    QCOMPARE(player.numberOfCyclesText(), QStringLiteral("1/%1 CYCLE").arg(cycles));
    QList<int> congratulated;
    connect(&player, &WorkoutPlayer::congratulationsDue, this,
            [&] { congratulated.append(player.currentNumberOfCycles() - 1); });
    player.nextButtonPressed();
    for (int c = 0; c < cyclesRun; ++c)
        runCycleSkippingRests(sandbox, player);
    QCOMPARE(congratulated, congratulatedAfter);
    QCOMPARE(player.currentNumberOfCycles(), cyclesRun + 1);
    QCOMPARE(player.numberOfCyclesText(), counter);
    // The workout goes on with the first exercise of the next cycle.
    QCOMPARE(player.currentNumberOfExercise(), 0);
    QCOMPARE(player.stateOfExercise(), WorkoutPlayer::Repetition);
    // Cycles past the target still count as finished.
    QCOMPARE(player.result().cyclesFinished, cyclesRun);
}

void TestPlayer::pickedValuesAddUpPerSlotOverCycles()
{
    Sandbox sandbox;
    WorkoutPlayer player;
    player.load(makeRoutine({"12", "30SEC", "10"}, 3, 30, 60));
    player.nextButtonPressed();
    // -1 lets the clock end itself at 30 s; the third cycle skips at 28.
    const QList<int> heldSeconds = {-1, -1, 28}; // the clock's own end twice, then SKIP at 28
    const QList<int> picked = {15, 9, 0};
    for (int cycle = 0; cycle < 3; ++cycle) {
        // Slot 0 untouched: its target.
        finishExercise(sandbox, player);
        QCOMPARE(player.pickerPresetValue(), 12);
        runRestOut(sandbox, player);
        // Slot 1 timed, untouched: the seconds held.
        finishExercise(sandbox, player, heldSeconds.at(cycle));
        runRestOut(sandbox, player);
        // Slot 2: the user picks another number.
        finishExercise(sandbox, player);
        QCOMPARE(player.pickerPresetValue(), 10);
        player.setPickedValue(picked.at(cycle));
        runRestOut(sandbox, player);
    }
    // 12 × 3 = 36 for slot 0; 30 + 30 + 28 = 88 for slot 1; 15 + 9 + 0 = 24 for slot 2.
    QCOMPARE(player.repsPerExercise(), QList<int>({36, 88, 24}));
    QCOMPARE(player.result().repsPerExercise, QList<int>({36, 88, 24}));
    QCOMPARE(player.result().cyclesFinished, 3);
}

void TestPlayer::nextSlotWrapsAroundAfterTheLast()
{
    Sandbox sandbox;
    WorkoutPlayer player;
    player.load(makeRoutine({"12", "10", "8"}));
    QSignalSpy changed(&player, &WorkoutPlayer::currentExerciseChanged);
    player.nextButtonPressed();
    // Seven exercises of a three-slot routine: two full cycles and one slot into the third.
    for (int i = 0; i < 7; ++i) {
        finishExercise(sandbox, player, 0);
        player.skipActionInPause();
    }
    QList<int> order;
    for (const QList<QVariant> &args : std::as_const(changed))
        order.append(args.first().toInt());
    // After the last slot the index returns to 0 and the cycle count goes up.
    QCOMPARE(order, QList<int>({1, 2, 0, 1, 2, 0, 1}));
    QCOMPARE(player.currentNumberOfCycles(), 3);
}

void TestPlayer::wholeThirtyMinuteWorkoutAddsUpAsAPersonExpects()
{
    Sandbox sandbox;
    WorkoutPlayer player;
    player.load(catalogueShapedRoutine());
    // In the last cycle the person manages only 11 of the 15 at the third exercise.
    followUntilCongratulated(sandbox, player, [](int cycle, int slot, int preset) {
        // Slot 2's code is "15": 15 + 15 + 11 = 41 over the three cycles.
        return cycle == 3 && slot == 2 ? 11 : preset;
    });

    // Per cycle: four sets of repetitions of 50 s, four timed exercises of 4 s to get
    // ready plus 30, 45, 60 and 30 s on their clocks, seven exercise rests that end
    // after 19.1 s and one cycle rest that ends after 59.1 s: 573.8 s.
    QCOMPARE(player.totalSecondsOfWorkout(), 1721);
    // 3 × 573.8 = 1721.4 s, counted as 1721 s, which is 28 min 41 s.
    QCOMPARE(player.totalTimerText(), "28:41");
    // Each rest counts its full length: 3 x (7 x 20 + 60).
    QCOMPARE(player.totalPause(), 600);
    // Three cycles finished, so the counter reads 4/3.
    QCOMPARE(player.numberOfCyclesText(), "4/3 CYCLE");
    const WorkoutResult result = player.result();
    QCOMPARE(result.workoutLength, 1721);
    QCOMPARE(result.totalPause, 600);
    QCOMPARE(result.cyclesFinished, 3);
    // 1721 × 0.17 = 292.57, whose whole part is 292.
    QCOMPARE(result.calories, 292);
    // Each slot's code times three cycles: repetition counts, or seconds for timed slots.
    QCOMPARE(result.repsPerExercise, QList<int>({36, 90, 41, 135, 30, 180, 90, 60}));
}

void TestPlayer::textsOfTheScreen()
{
    Sandbox sandbox(pseudoTranslated());
    WorkoutPlayer player;
    // A 120 s cycle rest, shown in minutes below.
    PlayerRoutine routine = makeRoutine({"30SEC", "12"}, 3, 30, 120);
    routine.positions[0].titleText = QStringLiteral("Jumping Jacks");
    routine.positions[1].titleText = QStringLiteral("Push Up");
    player.load(routine);

    // Codes, counts and rest lengths stay outside the brackets; only the words are translated.
    QCOMPARE(player.screenTitle(), "[Morning Burn]");
    QCOMPARE(player.bigTitleText(), "30SEC [Jumping Jacks]");
    QCOMPARE(player.numberOfCyclesText(), "1/3 [CYCLE]");
    QCOMPARE(player.numberOfExerciseText(), "1/2 [EXERCISE]");
    QCOMPARE(player.restBetweenExBottomTitleText(), "30 SEC [REST BETWEEN EACH EXERCISE]");
    // 120 s is shown as "2 MIN".
    QCOMPARE(player.restBetweenCyclesBottomTitleText(), "2 MIN [REST BETWEEN EACH CYCLE]");
    QCOMPARE(player.do4CyclesLabelText(), "[DO] 3 [CYCLES]");
    QCOMPARE(player.mainButtonTitle(), "[START]");
    QCOMPARE(player.skipButtonTitle(), "[SKIP]");

    player.nextButtonPressed();
    QCOMPARE(player.mainButtonTitle(), "[Start Timer]");
    // Start Timer, 20 s, SKIP: the rest offers the 20 seconds held.
    player.nextButtonPressed();
    sandbox.advance(20);
    player.skipAction();
    QCOMPARE(player.mainButtonTitle(), "[Done]");
    QCOMPARE(player.bigTitleText(), "[REST]");
    QCOMPARE(player.restQuestionText(), "[HOW MANY SECS HAVE YOU DONE?]");
    QCOMPARE(player.pickerPresetValue(), 20);

    QString titleWhenShown;
    // Records the big title at the moment the exercise changes as the rest runs out.
    connect(&player, &WorkoutPlayer::currentExerciseChanged, this,
            [&] { titleWhenShown = player.bigTitleText(); });
    runRestOut(sandbox, player);
    QCOMPARE(titleWhenShown, "12 [Push Up]");
    QCOMPARE(player.numberOfExerciseText(), "2/2 [EXERCISE]");
    QCOMPARE(player.mainButtonTitle(), "[Done]");

    // Done on the last slot, a repetition, so the cycle rest of 120 s follows.
    player.nextButtonPressed();
    QCOMPARE(player.restQuestionText(), "[HOW MANY REPS HAVE YOU DONE?]");
    QCOMPARE(player.pickerPresetValue(), 12);
    QCOMPARE(player.restLength(), 120);
}

void TestPlayer::caloriesAreTheWholePartOfSeventeenHundredths_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("calories");

    // Calories are the whole part of seconds × 0.17: 100 s gives 17, 59 s gives 10.03 → 10, and 5
    // s gives 0.85 → 0.
    QTest::newRow("100 s") << 100 << 17;
    QTest::newRow("59 s") << 59 << 10;
    QTest::newRow("5 s") << 5 << 0;
    QTest::newRow("0 s") << 0 << 0;
    QTest::newRow("30 min") << 1800 << 306;
}

void TestPlayer::caloriesAreTheWholePartOfSeventeenHundredths()
{
    QFETCH(int, seconds);
    QFETCH(int, calories);
    // The static formula and the result after playing the same number of seconds must agree.
    QCOMPARE(WorkoutPlayer::calories(seconds), calories);
    Sandbox sandbox;
    WorkoutPlayer player;
    player.load(makeRoutine({"12"}));
    player.nextButtonPressed();
    sandbox.advance(seconds);
    QCOMPARE(player.result().calories, calories);
    QCOMPARE(player.result().workoutLength, seconds);
}

// Runs the tests without a GUI; the moc include below provides the Q_OBJECT code for this .cpp.
QTEST_GUILESS_MAIN(TestPlayer)
#include "tst_player.moc"
