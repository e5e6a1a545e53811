#pragma once

#include "Rutina.h"
#include "ViewController.h"

#include <QStringList>

class Button;
class Label;
class Routine;
class SegmentedControl;
class View;

// The second step of the custom-routine editor: cycles and the two rests, then "Save"
// stores the composed routine as a new custom routine and closes the editor.
class NextStepVC : public ViewController
{
    Q_OBJECT
public:
    static constexpr qint64 firstCustomIdentifier = 10000;
    static const QString newRoutineNotification;

    void setRutina(const Rutina &rutina) { m_rutina = rutina; }
    const Rutina &rutina() const { return m_rutina; }
    void setRoutine(Routine *routine) { m_routine = routine; }
    Routine *routine() const { return m_routine; }

    const QStringList &numberOfCyclesArray() const { return m_numberOfCyclesArray; }
    const QStringList &pauseBetweenEx() const { return m_pauseBetweenEx; }
    const QStringList &pauseBetweenCycless() const { return m_pauseBetweenCycless; }
    SegmentedControl *numberOfCyclesSegmentControl() const { return m_numberOfCyclesSegmentControl; }
    SegmentedControl *pauseBetweenExercises() const { return m_pauseBetweenExercises; }
    SegmentedControl *pauseBetweenCycles() const { return m_pauseBetweenCycles; }
    Button *saveButton() const;

    void saveRoutine();

    // 10000 plus the number of custom routines, or the next identifier above it that no
    // stored routine holds.
    static qint64 newRoutineIdentifier();

protected:
    void viewDidLoad() override;

private:
    // Brings every chosen exercise that the store does not hold into it; false when one
    // could not be stored.
    bool storeChosenExercises() const;
    SegmentedControl *addChoice(View *container, int top, const QString &question, const QStringList &items,
                                int selected, int *bottom);

    Rutina m_rutina;
    Routine *m_routine = nullptr;
    QStringList m_numberOfCyclesArray{"2", "3", "4", "5"};
    QStringList m_pauseBetweenEx{"0 Sec", "30 Sec", "1 Min"};
    QStringList m_pauseBetweenCycless{"0 Sec", "1 Min", "2 Min", "3 Min"};
    SegmentedControl *m_numberOfCyclesSegmentControl = nullptr;
    SegmentedControl *m_pauseBetweenExercises = nullptr;
    SegmentedControl *m_pauseBetweenCycles = nullptr;
};
