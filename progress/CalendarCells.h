#pragma once

#include "CollectionViewCell.h"
#include "SeparatorLines.h"

class ImageView;
class Label;

// One exercise of a routine on the calendar's chosen day: its picture, its title and
// the repetitions (or seconds) recorded at its slot that day.
class CalendarCells : public CollectionViewCell
{
    Q_OBJECT

public:
    static QString reuseIdentifier() { return QStringLiteral("CalendarCells"); }

    // From "CalendarCells" or, on a tablet, "CalendarCells~iPad".
    explicit CalendarCells(const QString &nibName, QWidget *parent = nullptr);

    QString nibName() const { return m_nibName; }
    ImageView *imageView() const { return m_imageView; }
    Label *nrRepetitions() const { return m_nrRepetitions; }
    Label *titleLabel() const { return m_titleLabel; }
    const SeparatorLines &separatorLines() const { return m_lines; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_nibName;
    ImageView *m_imageView;
    Label *m_nrRepetitions;
    Label *m_titleLabel;
    SeparatorLines m_lines;
};
