/*
 * Runs a loaded routine as a state machine. A press in Ready starts the workout clock and enters
 * Repetition or Timed, depending on the current slot's code. Pressing Done in Repetition, or
 * stopping a timed hold, opens a Rest whose countdown runs against a wall-clock end time. Ending a
 * rest, by countdown or skip, adds the picked value to the slot, advances the index modulo the
 * position count and counts a cycle on each wrap to zero. Three timers share the object (workout
 * clock, exercise clock and rest ticker), and stop halts all three.
 */
#include "WorkoutPlayer.h"

#include "Clock.h"
#include "RepetitionCode.h"
#include "StringTable.h"

#include <cmath>

namespace {
constexpr double workoutClockInterval = 1.0;
constexpr double exerciseClockInterval = 1.0;
// Ten rest ticks a second; pauseIsOver divides the tick count by 10 to get seconds.
constexpr double restTickInterval = 0.1;
// For example, 600 workout seconds give 102 calories.
constexpr double caloriesPerSecond = 0.17;

// Sums wrap as 32-bit numbers do, instead of overflowing (a code may hold any number).
int add32(int a, int b)
{
    // Unsigned addition wraps modulo 2^32, so 2147483647 + 1 comes back as -2147483648.
    return int(quint32(a) + quint32(b));
}
} // namespace

WorkoutPlayer::WorkoutPlayer(QObject *parent)
    : QObject(parent)
{
}

WorkoutPlayer::~WorkoutPlayer() = default;

void WorkoutPlayer::load(const PlayerRoutine &routine)
{
    // Timers of a previous routine must not fire into the state reset below.
    stop();
    m_routine = routine;
    // One zeroed total per position, index-aligned with positions, which pauseIsOver relies on.
    m_repsPerExercise = QList<int>(routine.positions.size(), 0);
    m_state = Ready;
    m_currentNumberOfExercise = 0;
    // Cycles count from 1; result() reports the finished ones as this minus one.
    m_currentNumberOfCycles = 1;
    m_totalSecondsOfWorkout = 0;
    m_secondsDuringTimedExercises = 0;
    m_totalPause = 0;
    m_timeDuringEveryPause = 0;
    m_restLength = 0;
    m_restSecondsLeft = 0;
    m_pickerPresetValue = 0;
    m_pickedValue = 0;
    m_restPanelUp = false;
}

const PlayerSlot *WorkoutPlayer::currentSlot() const
{
    // Also covers a routine without positions, where index 0 is already out of range.
    if (m_currentNumberOfExercise < 0 || m_currentNumberOfExercise >= m_routine.positions.size())
        return nullptr;
    return &m_routine.positions.at(m_currentNumberOfExercise);
}

QString WorkoutPlayer::currentCode() const
{
    const PlayerSlot *slot = currentSlot();
    return slot ? slot->code : QString();
}

bool WorkoutPlayer::isCurrentExerciseTimed() const
{
    return RepetitionCode::isTheCurrentExerciseWithTimer(currentCode());
}

void WorkoutPlayer::nextButtonPressed()
{
    switch (m_state) {
    case Ready:
        // Without a slot there is nothing to start.
        if (m_routine.positions.isEmpty())
            return;
        startTotalTimer();
        enterStateForCurrentCode();
        return;
    case Repetition:
        // After the last position, the cycle rest is used instead of the exercise rest.
        if (isPauseBetweenExercises())
            showPauseBetweenExercises();
        else
            showPauseBetweenCycles();
        return;
    case Timed:
        // The button is hidden while the clock runs.
        if (!isExerciseClockRunning())
            startTimer();
        return;
    case Rest:
        return;
    }
}

void WorkoutPlayer::skipAction()
{
    // Acts only while the exercise clock runs; stopping it opens the exercise rest.
    if (isExerciseClockRunning())
        stopTimer();
}

void WorkoutPlayer::skipActionInPause()
{
    // Acts only while the rest ticker runs, so a late skip after the rest has ended does nothing.
    if (isResting())
        pauseIsOver();
}

bool WorkoutPlayer::answerToBackButton() const
{
    // True only before the first rest ends, because a full cycle brings the index back to 0 but
    // the cycle count to 2.
    return m_currentNumberOfExercise == 0 && m_currentNumberOfCycles == 1;
}

void WorkoutPlayer::stop()
{
    // The rest ticker is stopped without pauseIsOver, so a rest under way adds neither its pause
    // nor its picked value.
    m_totalTimer.stop();
    m_frameTimer.stop();
    m_pauseTimer.stop();
}

void WorkoutPlayer::setPickedValue(int value)
{
    m_pickedValue = value;
}

void WorkoutPlayer::setState(State state)
{
    m_state = state;
    // Emits on every call, even when the state is unchanged.
    emit stateChanged(state);
}

void WorkoutPlayer::startTotalTimer()
{
    // It counts its own firings, so time the app spends suspended is not counted.
    m_totalTimer.start(workoutClockInterval, true, [this] { totalTimerFireMethod(); });
}

void WorkoutPlayer::totalTimerFireMethod()
{
    // One firing per second, so the count is whole seconds.
    ++m_totalSecondsOfWorkout;
    emit workoutClockTicked(totalTimerText());
}

void WorkoutPlayer::duringExercise_WITH_Timer()
{
    setState(Timed);
}

void WorkoutPlayer::duringExercise_WITHOUT_Timer()
{
    setState(Repetition);
}

void WorkoutPlayer::enterStateForCurrentCode()
{
    if (isCurrentExerciseTimed())
        duringExercise_WITH_Timer();
    else
        duringExercise_WITHOUT_Timer();
}

void WorkoutPlayer::startTimer()
{
    // Restarting from zero makes the label read 00:00 and the rest preset reflect only this hold.
    m_secondsDuringTimedExercises = 0;
    m_frameTimer.start(exerciseClockInterval, true, [this] { timerFireMethod(); });
    emit exerciseClockStarted();
}

void WorkoutPlayer::timerFireMethod()
{
    ++m_secondsDuringTimedExercises;
    // Worked out on every firing from the current code; a target of 0 is never reached.
    if (m_secondsDuringTimedExercises == RepetitionCode::targetSeconds(currentCode()))
        stopTimer();
    // On a "30SEC" code, the 30th firing stops the clock and opens the rest before "00:30" is
    // emitted.
    emit exerciseClockTicked(exerciseClockText());
}

void WorkoutPlayer::stopTimer()
{
    // The clock must stop before the rest opens, so no further ticks count toward the hold.
    m_frameTimer.stop();
    emit exerciseClockStopped();
    // A timed exercise is always followed by the exercise rest, also at the end of a cycle.
    showPauseBetweenExercises();
}

bool WorkoutPlayer::isPauseBetweenExercises() const
{
    // True for every slot but the last.
    return m_currentNumberOfExercise != m_routine.positions.size() - 1;
}

void WorkoutPlayer::showPauseBetweenExercises()
{
    setState(Rest);
    drawTimerOnScreenWithTime(m_routine.rest_Exercises_Number);
}

void WorkoutPlayer::showPauseBetweenCycles()
{
    setState(Rest);
    drawTimerOnScreenWithTime(m_routine.rest_Cycles_Number);
}

void WorkoutPlayer::drawTimerOnScreenWithTime(int seconds)
{
    // A timed slot presets the seconds held (12 if skipped after 12 s of "30SEC"); a repetition
    // slot presets its leading number ("12 Reps" gives 12).
    m_pickerPresetValue = isCurrentExerciseTimed()
        ? m_secondsDuringTimedExercises
        : RepetitionCode::repetitionTarget(currentCode());
    // A rest that ends without a pick adds the preset.
    m_pickedValue = m_pickerPresetValue;
    m_restLength = seconds;
    // A rest of 0 seconds gets a ring maximum of 1 and starts at 0 left.
    m_restSecondsLeft = std::clamp(seconds, 0, restMaximum());
    // The countdown runs against the end time, so it follows the wall clock.
    m_endDateMSecs = Clock::nowMSecs() + qint64(seconds) * 1000;
    // The tick count restarts so pauseIsOver measures only this rest.
    m_timeDuringEveryPause = 0;
    m_restPanelUp = true;
    // With a 0-second rest the first tick finds nothing left and ends the rest.
    m_pauseTimer.start(restTickInterval, true, [this] { changeTimer(); });
    emit restStarted(m_restLength, m_pickerPresetValue);
}

void WorkoutPlayer::changeTimer()
{
    // Counts ticks for the pause total, separately from the wall-clock countdown.
    ++m_timeDuringEveryPause;
    // Whole seconds left, truncated toward zero, held inside the ring's range.
    const qint64 left = (m_endDateMSecs - Clock::nowMSecs()) / 1000;
    // 2500 ms left shows 2; 999 ms left shows 0, so the rest ends once less than a whole second
    // remains.
    m_restSecondsLeft = int(std::clamp<qint64>(left, 0, restMaximum()));
    emit restTicked(m_restSecondsLeft);
    if (m_restSecondsLeft == 0)
        pauseIsOver();
}

// Rounds the ticks up to whole seconds (25 ticks, 2.5, gives 3) into the pause total.
void WorkoutPlayer::pauseIsOver()
{
    // Ticks, not wall time: a suspended app does not add to the pause.
    m_totalPause += int(std::ceil(float(m_timeDuringEveryPause) / 10.0f));
    // The value goes to the slot just done, before the index moves.
    if (currentSlot())
        m_repsPerExercise[m_currentNumberOfExercise] =
            add32(m_repsPerExercise[m_currentNumberOfExercise], m_pickedValue);
    m_restPanelUp = false;
    // Guards the modulo against a routine without positions; with 4 positions, index 3 wraps to 0.
    if (!m_routine.positions.isEmpty())
        m_currentNumberOfExercise = (m_currentNumberOfExercise + 1) % int(m_routine.positions.size());
    // Runs after the advance because it detects a finished cycle by index 0.
    moveCurrentShape();
    m_pauseTimer.stop();
    emit restEnded();
    // The next state follows the new slot's code.
    enterStateForCurrentCode();
}

void WorkoutPlayer::moveCurrentShape()
{
    if (m_currentNumberOfExercise == 0) {
        // Compares the cycle count from before the increment. With cyclesNumber 3, the third wrap
        // emits and every later wrap emits again.
        const int completed = m_currentNumberOfCycles;
        ++m_currentNumberOfCycles;
        if (completed >= m_routine.cyclesNumber)
            emit congratulationsDue();
    }
    emit currentExerciseChanged(m_currentNumberOfExercise);
}

QString WorkoutPlayer::screenTitle() const
{
    return localized(m_routine.titleName);
}

QString WorkoutPlayer::mainButtonTitle() const
{
    switch (m_state) {
    case Ready:
        return localized(QStringLiteral("START"));
    case Timed:
        return localized(QStringLiteral("Start Timer"));
    case Repetition:
    case Rest:
        // Repetition and Rest both fall through to "Done".
        break;
    }
    return localized(QStringLiteral("Done"));
}

QString WorkoutPlayer::bigTitleText() const
{
    // While the panel is up, the rest title replaces the exercise.
    if (m_restPanelUp)
        return localized(QStringLiteral("REST"));
    const PlayerSlot *slot = currentSlot();
    if (!slot)
        return {};
    // An exercise without a code row shows its title alone.
    if (slot->code.isEmpty())
        return localized(slot->titleText);
    // The code comes first, then the localized title, separated by a space.
    return QStringLiteral("%1 %2").arg(slot->code, localized(slot->titleText));
}

QString WorkoutPlayer::numberOfCyclesText() const
{
    return QStringLiteral("%1/%2 %3")
        .arg(m_currentNumberOfCycles)
        .arg(m_routine.cyclesNumber)
        .arg(localized(QStringLiteral("CYCLE")));
}

QString WorkoutPlayer::numberOfExerciseText() const
{
    const int count = numberOfExercisesVAR();
    return QStringLiteral("%1/%2 %3")
        .arg(count == 0 ? 0 : m_currentNumberOfExercise + 1)
        .arg(count)
        .arg(localized(QStringLiteral("EXERCISE")));
}

QString WorkoutPlayer::restBetweenExBottomTitleText() const
{
    // 45 gives "45 SEC" and 90 gives "1 MIN", as only whole minutes are shown.
    return QStringLiteral("%1 %2").arg(
        RepetitionCode::transformSecondsInString(m_routine.rest_Exercises_Number),
        localized(QStringLiteral("REST BETWEEN EACH EXERCISE")));
}

QString WorkoutPlayer::restBetweenCyclesBottomTitleText() const
{
    return QStringLiteral("%1 %2").arg(
        RepetitionCode::transformSecondsInString(m_routine.rest_Cycles_Number),
        localized(QStringLiteral("REST BETWEEN EACH CYCLE")));
}

QString WorkoutPlayer::do4CyclesLabelText() const
{
    return QStringLiteral("%1 %2 %3")
        .arg(localized(QStringLiteral("DO")))
        .arg(m_routine.cyclesNumber)
        .arg(localized(QStringLiteral("CYCLES")));
}

QString WorkoutPlayer::skipButtonTitle() const
{
    return localized(QStringLiteral("SKIP"));
}

QString WorkoutPlayer::restQuestionText() const
{
    // During a rest the current slot is still the one just done, since the index advances only
    // when the rest ends.
    return isCurrentExerciseTimed() ? localized(QStringLiteral("HOW MANY SECS HAVE YOU DONE?"))
                                    : localized(QStringLiteral("HOW MANY REPS HAVE YOU DONE?"));
}

WorkoutResult WorkoutPlayer::result() const
{
    WorkoutResult result;
    result.workoutLength = m_totalSecondsOfWorkout;
    result.totalPause = m_totalPause;
    // Includes cycles counted past the routine's cycle number.
    result.cyclesFinished = m_currentNumberOfCycles - 1;
    // Based on the workout clock, which keeps running through rests.
    result.calories = calories(m_totalSecondsOfWorkout);
    result.repsPerExercise = m_repsPerExercise;
    return result;
}

QString WorkoutPlayer::clockText(int seconds)
{
    // 3725 seconds give "62:05".
    return QString::asprintf("%02d:%02d", seconds / 60, seconds % 60);
}

int WorkoutPlayer::calories(int workoutSeconds)
{
    // 10 seconds give 1.7, truncated to 1.
    return int(double(workoutSeconds) * caloriesPerSecond);
}
