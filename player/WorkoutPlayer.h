#pragma once

#include "PlayerRoutine.h"
#include "Timer.h"

#include <QObject>

// The workout player's logic without its screen: it walks a routine's positions cycle after
// cycle, keeps the workout clock, runs the clock of timed exercises, drives the rests
// and adds up what was done. The screen owns one, forwards its buttons and shows what
// the notifications and accessors tell it. All timing goes through the platform clock.
class WorkoutPlayer : public QObject
{
    Q_OBJECT

public:
    enum State {
        Ready = 1,      // "START"; nothing runs yet
        Repetition = 2, // "Done"
        Timed = 3,      // "Start Timer", hidden while the exercise clock runs
        Rest = 4,       // the main button does nothing
    };
    Q_ENUM(State)

    explicit WorkoutPlayer(QObject *parent = nullptr);
    ~WorkoutPlayer() override;

    // Shows the routine at its first exercise in the ready state, with nothing counted.
    void load(const PlayerRoutine &routine);
    const PlayerRoutine &routine() const { return m_routine; }

    // Buttons
    void nextButtonPressed();
    void skipAction();         // SKIP of a timed exercise
    void skipActionInPause();  // the rest's skip
    // The back button may leave at once before the first rest has ended; otherwise the
    // screen asks whether to save (and stays while it asks).
    bool answerToBackButton() const;
    // The screen has gone: every clock stops; a rest under way counts for nothing.
    void stop();

    // The value the user picked during a rest; the rest adds it to its slot when it ends.
    // Each rest starts with the preset value.
    void setPickedValue(int value);
    int pickedValue() const { return m_pickedValue; }

    // State
    State stateOfExercise() const { return m_state; }
    int currentNumberOfExercise() const { return m_currentNumberOfExercise; }
    int currentNumberOfCycles() const { return m_currentNumberOfCycles; }
    int numberOfCyclesVAR() const { return m_routine.cyclesNumber; }
    int numberOfExercisesVAR() const { return int(m_routine.positions.size()); }
    int totalSecondsOfWorkout() const { return m_totalSecondsOfWorkout; }
    int secondsDuringTimedExercises() const { return m_secondsDuringTimedExercises; }
    int totalPause() const { return m_totalPause; }
    int timeDuringEveryPause() const { return m_timeDuringEveryPause; }
    const QList<int> &repsPerExercise() const { return m_repsPerExercise; }
    bool isWorkoutClockRunning() const { return m_totalTimer.isRunning(); }
    bool isExerciseClockRunning() const { return m_frameTimer.isRunning(); }
    bool isResting() const { return m_pauseTimer.isRunning(); }
    // From a rest's start until its end moves on: the panel is up, the picture hidden and
    // the big title reads "REST".
    bool isRestPanelUp() const { return m_restPanelUp; }
    // The current slot, or nullptr for a routine without positions.
    const PlayerSlot *currentSlot() const;
    QString currentCode() const;
    bool isCurrentExerciseTimed() const;

    // The current rest: its length, the ring's maximum, the whole seconds left and the
    // value the picker starts at (the seconds held, or the repetition target).
    int restLength() const { return m_restLength; }
    int restMaximum() const { return m_restLength < 1 ? 1 : m_restLength; }
    int restSecondsLeft() const { return m_restSecondsLeft; }
    int pickerPresetValue() const { return m_pickerPresetValue; }

    // Texts of the screen
    QString screenTitle() const;
    QString mainButtonTitle() const;
    bool isMainButtonHidden() const { return isExerciseClockRunning(); }
    QString bigTitleText() const;
    QString numberOfCyclesText() const;
    QString numberOfExerciseText() const;
    QString restBetweenExBottomTitleText() const;
    QString restBetweenCyclesBottomTitleText() const;
    QString do4CyclesLabelText() const;
    QString totalTimerText() const { return clockText(m_totalSecondsOfWorkout); }
    QString exerciseClockText() const { return clockText(m_secondsDuringTimedExercises); }
    QString skipButtonTitle() const;
    QString restQuestionText() const;

    // What a save would write now.
    WorkoutResult result() const;

    // "%02d:%02d" of whole minutes and the remaining seconds; minutes never carry into hours.
    static QString clockText(int seconds);
    // Whole part of 0.17 calories per second of workout.
    static int calories(int workoutSeconds);

signals:
    void stateChanged(WorkoutPlayer::State state);
    void workoutClockTicked(const QString &text);
    // The main button hides; the skip button and the clock label ("00:00") show.
    void exerciseClockStarted();
    void exerciseClockTicked(const QString &text);
    // The clock label and the skip button hide; the main button shows again ("Done").
    void exerciseClockStopped();
    void restStarted(int length, int pickerPresetValue);
    void restTicked(int secondsLeft);
    void restEnded();
    // A new slot became current after a rest (grid, counters, big title and picture).
    void currentExerciseChanged(int index);
    // The cycle just completed reaches the routine's number of cycles (or goes past it).
    void congratulationsDue();

private:
    void setState(State state);
    void startTotalTimer();
    void totalTimerFireMethod();
    void duringExercise_WITH_Timer();
    void duringExercise_WITHOUT_Timer();
    void enterStateForCurrentCode();
    void startTimer();
    void timerFireMethod();
    void stopTimer();
    bool isPauseBetweenExercises() const;
    void showPauseBetweenExercises();
    void showPauseBetweenCycles();
    void drawTimerOnScreenWithTime(int seconds);
    void changeTimer();
    void pauseIsOver();
    void moveCurrentShape();

    PlayerRoutine m_routine;
    QList<int> m_repsPerExercise;
    State m_state = Ready;
    int m_currentNumberOfExercise = 0;
    int m_currentNumberOfCycles = 1;
    int m_totalSecondsOfWorkout = 0;
    int m_secondsDuringTimedExercises = 0;
    int m_totalPause = 0;
    int m_timeDuringEveryPause = 0;
    qint64 m_endDateMSecs = 0;
    int m_restLength = 0;
    int m_restSecondsLeft = 0;
    int m_pickerPresetValue = 0;
    int m_pickedValue = 0;
    bool m_restPanelUp = false;
    Timer m_totalTimer;
    Timer m_frameTimer;
    Timer m_pauseTimer;
};
