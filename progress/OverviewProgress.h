#pragma once

#include "ViewController.h"

#include <QPointer>

#include "Label.h"

// Sums the all-time totals of every routine ever saved into six lines. The texts are
// worked out once, when the view loads.
class OverviewProgress : public ViewController
{
    Q_OBJECT

public:
    explicit OverviewProgress(QObject *parent = nullptr);

    // The outlets' names do not match what they show: differentExercises holds the
    // calories and pushUps the average calories.
    Label *howManyWorkouts() const { return m_howManyWorkouts; }
    Label *totalTimeOfWorkouts() const { return m_totalTimeOfWorkouts; }
    Label *differentExercises() const { return m_differentExercises; }
    Label *pushUps() const { return m_pushUps; }
    Label *averageTimeOfWorkouts() const { return m_averageTimeOfWorkouts; }
    Label *cyclesFinished() const { return m_cyclesFinished; }

    void openRightMenu();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void layoutView();

    QPointer<Label> m_howManyWorkouts;
    QPointer<Label> m_totalTimeOfWorkouts;
    QPointer<Label> m_differentExercises;
    QPointer<Label> m_pushUps;
    QPointer<Label> m_averageTimeOfWorkouts;
    QPointer<Label> m_cyclesFinished;
};
