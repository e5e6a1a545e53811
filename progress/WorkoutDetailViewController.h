/*
 * Declares the routine detail screen controller, which also serves as its own line graph data
 * source and delegate. Callers set the Total_Time_Routines record before the view loads;
 * everything shown comes from that record and its routine. The accessors expose the widgets and
 * derived lists for reading, while the build and page-switching steps stay callable members.
 */
#pragma once

#include "Button.h"
#include "Label.h"
#include "LineGraphDataSource.h"
#include "LineGraphDelegate.h"
#include "LineGraphView.h"
#include "ScrollView.h"
#include "SegmentedControl.h"
#include "View.h"
#include "ViewController.h"

#include <QList>
#include <QPointer>

class Date_Workouts;
class Routine;
class Total_Time_Routines;

// One routine's statistics: its all-time totals on the General page, a button per
// slot with that exercise's summed repetitions on the Exercises page, and a graph of
// the chosen exercise's recorded repetitions, a point per day the routine was saved.
class WorkoutDetailViewController : public ViewController, public LineGraphDataSource, public LineGraphDelegate
{
    Q_OBJECT

public:
    explicit WorkoutDetailViewController(QObject *parent = nullptr);
    ~WorkoutDetailViewController() override;

    Total_Time_Routines *totalTimesRoutine() const { return m_totalTimesRoutine; }
    // Not owned. It is read from viewDidLoad on, so it must be set before the view loads, as
    // WorkoutsProgress does; a later change shows only after showDetails runs again.
    void setTotalTimesRoutine(Total_Time_Routines *totals) { m_totalTimesRoutine = totals; }

    // The graph's x-axis days, filled by creatButtons.
    const QList<Date_Workouts *> &orderSetOfDates() const { return m_orderSetOfDates; }
    // The graph's y values: the repetitions of the selected slot.
    const QList<qint64> &arrayWithValues() const { return m_arrayWithValues; }
    // Computed in viewDidLoad and again in creatButtons.
    quint64 nrOfTimesIDidRutina() const { return m_nrOfTimesIDidRutina; }
    // Null until viewDidAppear creates the control.
    SegmentedControl *mysegmentedCOntrol() const { return m_mysegmentedCOntrol; }

    View *myView() const { return m_myView; }
    ScrollView *myScrollview() const { return m_myScrollview; }
    // The General page.
    View *secondView() const { return m_secondView; }
    Label *nameOfTheRoutine() const { return m_nameOfTheRoutine; }
    Label *performingTime() const { return m_performingTime; }
    Label *totalTimeROutine() const { return m_totalTimeROutine; }
    Label *caloriesBurned() const { return m_caloriesBurned; }
    Label *cyclesDone() const { return m_cyclesDone; }
    Label *lastDateDone() const { return m_lastDateDone; }
    Label *howManyWorkouts() const { return m_howManyWorkouts; }
    LineGraphView *lineGraphView() const { return m_lineGraphView; }
    Label *graphTitle() const { return m_graphTitle; }
    Label *labelValues() const { return m_labelValues; }
    Button *backButton() const { return m_backButton; }
    // The constants of the two layout constraints that the tablet changes.
    double verticalSpaceToSuperViewForMyView() const { return m_verticalSpaceToSuperViewForMyView; }
    double heightOfGraphic() const { return m_heightOfGraphic; }

    // Static; needs no instance.
    static QString getMonthFrom(qint64 month);
    QString labelForDateAtIndex(int index) const;
    void showDetails();
    void creatButtons();
    void createmysegmentedCOntrol();
    void buttonPressed(Button *sender);
    void changeValueOf(int index);
    void backButtonPressed();

    // The graph argument is ignored by all three callbacks.
    int numberOfPointsInLineGraph(LineGraphView *graph) override;
    double valueForPointAtIndex(LineGraphView *graph, int index) override;
    QString labelOnXAxisForIndex(LineGraphView *graph, int index) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void configureLineGraph();
    void layoutView();
    Routine *routine() const;
    QList<qint64> repsOfSlot(int slot) const;
    quint64 workoutsCount() const;

    // Borrowed from the caller; this controller never deletes it.
    Total_Time_Routines *m_totalTimesRoutine = nullptr;
    QList<Date_Workouts *> m_orderSetOfDates;
    QList<qint64> m_arrayWithValues;
    quint64 m_nrOfTimesIDidRutina = 0;
    QPointer<SegmentedControl> m_mysegmentedCOntrol;
    // Set by the first viewDidAppear so buttons and control are built once.
    bool m_buttonsBuilt = false;

    // Widgets owned through their Qt parents; each QPointer turns null once its widget is
    // destroyed.
    QPointer<View> m_myView;
    QPointer<ScrollView> m_myScrollview;
    QPointer<View> m_secondView;
    QPointer<Label> m_nameOfTheRoutine;
    QPointer<Label> m_performingTime;
    QPointer<Label> m_totalTimeROutine;
    QPointer<Label> m_caloriesBurned;
    QPointer<Label> m_cyclesDone;
    QPointer<Label> m_lastDateDone;
    QPointer<Label> m_howManyWorkouts;
    QPointer<LineGraphView> m_lineGraphView;
    QPointer<Label> m_graphTitle;
    QPointer<Label> m_labelValues;
    QPointer<Button> m_backButton;
    // Phone values until viewDidLoad replaces them on a tablet.
    double m_verticalSpaceToSuperViewForMyView;
    double m_heightOfGraphic;
};
