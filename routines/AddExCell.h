#pragma once

#include "CollectionViewCell.h"
#include "IndexPath.h"

class AddExerciseDelegate;
class Button;
class ImageView;
class Label;

// A cell of the exercise chooser's grid: picture, title, the count badge and the plus
// and minus buttons, which report to the delegate with the cell's position.
class AddExCell : public CollectionViewCell
{
    Q_OBJECT
public:
    explicit AddExCell(QWidget *parent = nullptr);

    ImageView *pozaShape() const { return m_pozaShape; }
    Label *numeShape() const { return m_numeShape; }
    Label *multiplicatorEx() const { return m_multiplicatorEx; }
    Button *plusButton() const { return m_plusButton; }
    Button *minusButton() const { return m_minusButton; }

    AddExerciseDelegate *delegate = nullptr;
    IndexPath indexPathOfCell;
    int selectedTimes = 0;

    void plusExercise();
    void minusAction();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ImageView *m_pozaShape;
    Label *m_numeShape;
    Label *m_multiplicatorEx;
    Button *m_plusButton;
    Button *m_minusButton;
};
