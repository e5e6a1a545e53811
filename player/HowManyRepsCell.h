/*
 * Declares the rest picker's cell: one white, centred number label that shrinks to fit and is
 * inset from the cell's sides on every resize.
 */
#pragma once

#include "CollectionViewCell.h"

class Label;

// One number of the rest's repetition picker.
class HowManyRepsCell : public CollectionViewCell
{
    Q_OBJECT

public:
    static QString reuseIdentifier() { return QStringLiteral("HowManyRepsCell"); }

    explicit HowManyRepsCell(QWidget *parent = nullptr);

    Label *numberOfReps() const { return m_numberOfReps; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Label *m_numberOfReps;
};
