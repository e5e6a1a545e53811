/*
 * Declares the weight screen's controller, which feeds its own line graph and weight picker by
 * acting as data source and delegate for both, so each widget calls back into this object for
 * counts, values, labels and touches. The weight history and the current weight are kept in public
 * list and text members. Archived weights for each unit wait in m_unshownKilograms and
 * m_unshownPounds until that unit is first shown, and m_readValues keeps the values the graph has
 * read, by text.
 */
#pragma once

#include "LineGraphDataSource.h"
#include "LineGraphDelegate.h"
#include "PickerViewDataSource.h"
#include "PickerViewDelegate.h"
#include "ViewController.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <utility>

// Only pointers to these types appear below, so forward declarations are enough.
class Button;
class Label;
class LineGraphView;
class updateBMIAfterChangesinBodyResults;

// The weight screen: the stored weight history as a line graph in kilograms or
// pounds, the unit switch, and a new weight picked and saved as a history entry.
class BodyResults : public ViewController,
                    public LineGraphDataSource,
                    public LineGraphDelegate,
                    public PickerViewDataSource,
                    public PickerViewDelegate
{
    Q_OBJECT

public:
    static constexpr int WeightPicker = 1;

    // Takes only the parent; the delegate and every widget pointer stay null until they are set
    // later.
    explicit BodyResults(QObject *parent = nullptr);

    // Not owned: the right menu, which outlives the centre screen it made.
    void setDelegate(updateBMIAfterChangesinBodyResults *delegate) { m_delegate = delegate; }

    void kilogramAction();
    void weightButton();
    void saveAction();
    void openRightMenu();
    void pickerSelectedRows(const QList<int> &rows);

    QString transformKGInLbs(const QString &kilograms);
    QString transformLbsInKg(const QString &pounds);
    QString labelForDateAtIndex(int index) const;
    static QDateTime dateForGraphAfterDate(const QDateTime &date);

    // Graph callbacks. Each receives the graph that asks, and the class holds one graph,
    // m_lineGraphView.
    int numberOfPointsInLineGraph(LineGraphView *graph) override;
    double valueForPointAtIndex(LineGraphView *graph, int index) override;
    QString labelOnXAxisForIndex(LineGraphView *graph, int index) override;
    void didTouchGraphWithClosestIndex(LineGraphView *graph, int index) override;
    void didReleaseTouchFromGraphWithClosestIndex(LineGraphView *graph, int index) override;
    void lineGraphDidFinishLoading(LineGraphView *graph) override;

    int numberOfComponentsInPickerView(PickerView *pickerView) override;
    int numberOfRowsInComponent(PickerView *pickerView, int component) override;
    QString titleForRow(PickerView *pickerView, int row, int component) override;

    LineGraphView *lineGraphView() const { return m_lineGraphView; }
    Label *labelValues() const { return m_labelValues; }
    Label *labelDates() const { return m_labelDates; }
    Button *kilogramButton() const { return m_kilogramButton; }
    Button *weightButtonOutlet() const { return m_weightButtonOutlet; }
    Button *saveButton() const { return m_saveButton; }

    // Starts false, so a new screen does not count as showing kilograms until this is set.
    bool kilograms = false;
    QVariantList kilogramsArray;
    QVariantList gramsArray;
    QVariantList poundsArray;
    QVariantList pounds2Array;
    QVariantList dateArray;
    QStringList finalKgArray;
    QStringList kgArray;
    QStringList kgArray2;
    QStringList kgArray_LBS;
    QStringList kgArray2_LBS;
    QString weightInKG;
    QString weightInGrams;
    QString weightInPounds;
    QString weightInPoundsAfterComma;
    QString weightValue;

protected:
    void viewDidLoad() override;

private:
    void buildInterface();
    void copyHistories();
    void fillFinalKgArray();
    void showEntriesOrReload();
    void showChangedHistory();
    void showNoEntries();
    void showLastEntryAndRange();

    // Each unit's archived weights (whole and decimals) until that unit is first shown.
    std::optional<std::pair<QByteArray, QByteArray>> m_unshownKilograms;
    std::optional<std::pair<QByteArray, QByteArray>> m_unshownPounds;
    QHash<QString, double> m_readValues; // what the graph showed for each text so far
    updateBMIAfterChangesinBodyResults *m_delegate = nullptr;
    // Each widget pointer starts null, and the accessors return it as stored, null included.
    LineGraphView *m_lineGraphView = nullptr;
    Label *m_labelValues = nullptr;
    Label *m_labelDates = nullptr;
    Button *m_kilogramButton = nullptr;
    Button *m_weightButtonOutlet = nullptr;
    Button *m_saveButton = nullptr;
};
