/*
 * Declares the first step of the custom-routine editor as one view controller that is also the
 * data source and delegate of its own exercise table and code picker, and the exercise chooser's
 * listener. Chosen exercises arrive through showSelectedExercise, the table and picker callbacks
 * work on the lists held here, and saveRoutine or backButtonAction end the step. An existing
 * routine is given with setMyRoutine before viewDidLoad runs.
 */
#pragma once

#include "CustomExerciseDelegate.h"
#include "Exercitiu.h"
#include "PickerViewDataSource.h"
#include "PickerViewDelegate.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"
#include "ViewController.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class Button;
class ReorderTableView;
#include "TooltipSequence.h"
class PickerSheet;
class TableView;
#include "PickerView.h"
class QLineEdit;
class Routine;

// The first step of the custom-routine editor: a title, five to eight exercises from the
// chooser, their order and one repetition or time code per exercise. "Next" checks the
// entries and hands them to the second step.
class CreateCustomRoutinesVC : public ViewController,
                               public TableViewDataSource,
                               public TableViewDelegate,
                               public CustomExerciseDelegate,
                               public PickerViewDataSource,
                               public PickerViewDelegate
{
    Q_OBJECT
public:
    // Eight, the top of the five-to-eight range of exercises a routine takes in this editor.
    static constexpr int slotCount = 8;

    CreateCustomRoutinesVC();

    // Opens the editor for an existing routine; call before the screen loads.
    void setMyRoutine(Routine *routine);
    // Null unless setMyRoutine gave a routine.
    Routine *myRoutine() const;

    // Each list getter returns a const reference to the member, so a caller holding it sees every
    // later change the editor makes to that list.
    const ExercitiuList &exerciseObjects() const { return m_exerciseObjects; }
    QString titleRoutineName() const { return m_titleRoutineName; }
    const QList<int> &repsSelectedArray() const { return m_repsSelectedArray; }
    const QStringList &repsArrayWithElements() const { return m_repsArrayWithElements; }
    const QStringList &repsArray() const { return m_repsArray; }
    const QStringList &timesArray() const { return m_timesArray; }
    const QStringList &arrayWithTimes() const { return m_arrayWithTimes; }
    const QStringList &pickerSecondArray() const { return m_pickerSecondArray; }
    QLineEdit *titleTextField() const { return m_titleTextField; }
    Button *addExercises() const { return m_addExercises; }
    ReorderTableView *myTableView() const { return m_myTableView; }
    PickerView *myPickerView() const { return m_myPickerView; }
    Button *helpButton() const { return m_helpButton; }
    Button *helpButton2() const { return m_helpButton2; }
    Button *cancelButton() const;
    Button *nextButton() const;

    void addExercisesAction();
    // Called by the exercise chooser with its whole selection at once, as the
    // CustomExerciseDelegate contract requires.
    void showSelectedExercise(const ExercitiuList &exercises) override;
    void showAlertAboutHowToEdit();
    void showWithBackdropButtonPressed();
    void showWithBackdropButtonPressed2();
    void saveRoutine();
    void backButtonAction();

    TooltipSequence *tooltipManager() const { return m_tooltipManager; }

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void moveRowAtIndexPath(TableView *tableView, const IndexPath &from, const IndexPath &to) override;
    void commitEditingStyle(TableView *tableView, TableViewCell::EditingStyle style,
                            const IndexPath &indexPath) override;
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    // The picker callbacks serve the code picker; the component count sets how many columns
    // titleForRow and didSelectRow are asked about.
    int numberOfComponentsInPickerView(PickerView *pickerView) override;
    int numberOfRowsInComponent(PickerView *pickerView, int component) override;
    QString titleForRow(PickerView *pickerView, int row, int component) override;
    void didSelectRow(PickerView *pickerView, int row, int component) override;

protected:
    void viewDidLoad() override;

private:
    void layoutScreen();
    void textFieldShouldReturn();
    void textFieldDidEndEditing();
    void takeTitle();
    void selectCode(PickerSheet *sheet);
    void sizeTableToRows();
    void fillRowsFromRoutine();
    void showTooltips(TooltipSequence *tooltips);
    void showCantGoOn(const QString &title, const QString &message);

    // A plain pointer: the implicit destructor leaves the routine alone.
    Routine *m_myRoutine = nullptr;
    // Shared pointers, so two rows of an exercise chosen twice can hold the same object.
    ExercitiuList m_exerciseObjects;
    QString m_titleRoutineName;
    QList<int> m_repsSelectedArray;
    QStringList m_repsArrayWithElements;
    QStringList m_repsArray;
    QStringList m_timesArray;
    QStringList m_arrayWithTimes;
    QStringList m_pickerSecondArray;
    IndexPath m_indexPathSelected;
    QLineEdit *m_titleTextField = nullptr;
    Button *m_addExercises = nullptr;
    ReorderTableView *m_myTableView = nullptr;
    // A QPointer, so it reads as null once the picker is destroyed instead of dangling; the raw
    // widget pointers above have no such guard.
    QPointer<PickerView> m_myPickerView;
    Button *m_helpButton = nullptr;
    Button *m_helpButton2 = nullptr;
    // Guarded the same way, so tooltipManager returns null after the sequence is destroyed.
    QPointer<TooltipSequence> m_tooltipManager;
};
