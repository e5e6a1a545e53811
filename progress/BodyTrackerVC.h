#pragma once

#include "LineGraphDataSource.h"
#include "LineGraphDelegate.h"
#include "ViewController.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantList>

class Button;
class Label;
class LineGraphView;
class ScrollView;
class SegmentedControl;
class TextField;

// The body tracker: ten body measurements typed in centimetres or inches and saved
// into the measurement history, and a graph panel below them showing the history of
// one measurement. "Update" and "Progress" scroll between the two panels.
class BodyTrackerVC : public ViewController, public LineGraphDataSource, public LineGraphDelegate
{
    Q_OBJECT

public:
    // One of the ten measurements, in the order every operation walks them.
    struct Measurement
    {
        int tag;
        QString placeholder;  // also the button title
        QString name;         // in alerts and as graph title
        QString historyKey;   // the user record's history
        QString BodyTrackerVC::*text;
        QStringList BodyTrackerVC::*graphArray;
    };
    static const QList<Measurement> &measurements();

    explicit BodyTrackerVC(QObject *parent = nullptr);

    void openLeftMenu();
    void openRightMenu();
    void changeValueOf(int index);
    bool textField(TextField *field, int start, int length, const QString &replacement);
    void centimeterAction();
    bool checkIfEverythingIsOk();
    void saveActivity();

    // Graph panel
    void afterSave();
    void showMeasurement(int index); // the ten measurement actions
    QString labelForDateAtIndex(int index) const;
    static QDateTime dateForGraphAfterDate(const QDateTime &date);

    int numberOfPointsInLineGraph(LineGraphView *graph) override;
    double valueForPointAtIndex(LineGraphView *graph, int index) override;
    QString labelOnXAxisForIndex(LineGraphView *graph, int index) override;
    void didTouchGraphWithClosestIndex(LineGraphView *graph, int index) override;
    void didReleaseTouchFromGraphWithClosestIndex(LineGraphView *graph, int index) override;
    void lineGraphDidFinishLoading(LineGraphView *graph) override;

    // Outlets
    ScrollView *myView() const { return m_myView; }
    SegmentedControl *mysegmentedCOntrol() const { return m_mysegmentedCOntrol; }
    TextField *field(int index) const { return m_fields.value(index); }
    Button *measurementButton(int index) const { return m_buttons.value(index); }
    Button *saveUser() const { return m_saveUser; }
    Button *cmButton() const { return m_cmButton; }
    LineGraphView *lineGraphView() const { return m_lineGraphView; }
    Label *graphTitle() const { return m_graphTitle; }
    Label *labelValues() const { return m_labelValues; }
    Label *labelDates() const { return m_labelDates; }
    // The measurement buttons, the graph, its title and its two labels: shown only
    // while "Progress" is chosen.
    QList<QWidget *> graphPanelViews() const;

    bool centimeters = true;
    QString shoulderText;
    QString upperArmText;
    QString lowArmText;
    QString calfText;
    QString ankleText;
    QString neckText;
    QString chestText;
    QString waistText;
    QString hipText;
    QString thighText;

    QStringList shoulderArray;
    QStringList upperArmArray;
    QStringList lowerArmArray;
    QStringList calfArray;
    QStringList ankleArray;
    QStringList neckArray;
    QStringList chestArray;
    QStringList waistArray;
    QStringList hipArray;
    QStringList thighArray;
    QVariantList datesArray;
    QStringList finalKgArray;

protected:
    void viewDidLoad() override;

private:
    void buildInterface();
    void showGraphPanel(bool shown);
    QString withUnit(const QString &value) const;
    QString rangeText() const;

    ScrollView *m_myView = nullptr;
    SegmentedControl *m_mysegmentedCOntrol = nullptr;
    QList<TextField *> m_fields;
    QList<Button *> m_buttons;
    Button *m_saveUser = nullptr;
    Button *m_cmButton = nullptr;
    LineGraphView *m_lineGraphView = nullptr;
    Label *m_graphTitle = nullptr;
    Label *m_labelValues = nullptr;
    Label *m_labelDates = nullptr;
    // The stored histories of the last load that no measurement has shown yet, by
    // measurement, and the unit of that load.
    QHash<int, QByteArray> m_unshownHistories;
    QHash<QString, double> m_readValues; // what the graph showed for each text so far
    bool m_loadedInCentimeters = true;
};
