#pragma once

#include "CollectionViewCell.h"

class ImageView;
class Label;

// One slot of the player's exercise grid: the exercise's picture, its name and its code.
class NewRoutineCollectionViewCell : public CollectionViewCell
{
    Q_OBJECT

public:
    static QString reuseIdentifier() { return QStringLiteral("NewRoutineCollectionViewCell"); }

    explicit NewRoutineCollectionViewCell(QWidget *parent = nullptr);

    ImageView *exerciseShape() const { return m_exerciseShape; }
    Label *exerciseName() const { return m_exerciseName; }
    Label *numberOfRepetitions() const { return m_numberOfRepetitions; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ImageView *m_exerciseShape;
    Label *m_exerciseName;
    Label *m_numberOfRepetitions;
};
