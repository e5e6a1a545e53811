#pragma once

#include "CollectionViewCell.h"

class ImageView;
class Label;

// One exercise of the exercises progress list: its picture, its title and its total.
class ExerciseProgressCellsCollectionViewCell : public CollectionViewCell
{
    Q_OBJECT

public:
    static QString reuseIdentifier() { return QStringLiteral("ExerciseProgressCellsCollectionViewCell"); }

    explicit ExerciseProgressCellsCollectionViewCell(QWidget *parent = nullptr);

    ImageView *myImageView() const { return m_myImageView; }
    Label *titleName() const { return m_titleName; }
    Label *numberOfReps() const { return m_numberOfReps; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ImageView *m_myImageView;
    Label *m_titleName;
    Label *m_numberOfReps;
};
