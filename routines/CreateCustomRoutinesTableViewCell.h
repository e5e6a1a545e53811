#pragma once

#include "TableViewCell.h"

class ImageView;
class Label;

// A row of the routine editor's exercise table: the exercise's picture in the standard
// image view, its title and its repetition or time code.
class CreateCustomRoutinesTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 40;

    explicit CreateCustomRoutinesTableViewCell(QWidget *parent = nullptr);

    ImageView *myImageView() const { return m_myImageView; }
    Label *exName() const { return m_exName; }
    Label *numberOfReps() const { return m_numberOfReps; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ImageView *m_myImageView;
    Label *m_exName;
    Label *m_numberOfReps;
};
