/*
 * Declares a collection cell that shows one routine's title and statistic labels, with separator
 * lines. It is built from the layout name given to the constructor and hands out each label
 * through a read-only accessor. Resizes go through its resizeEvent override.
 */
#pragma once

#include "CollectionViewCell.h"
#include "SeparatorLines.h"

class Label;

// The statistics of one routine on the calendar's chosen day: its title, workout,
// performing and rest time, cycles and calories.
class TitleAndStatsCell : public CollectionViewCell
{
    Q_OBJECT

public:
    static QString reuseIdentifier() { return QStringLiteral("TitleAndStatsCell"); }

    // From "TitleAndStatsCell" or, on a tablet, "TitleAndStatsCell~iPad".
    explicit TitleAndStatsCell(const QString &nibName, QWidget *parent = nullptr);

    QString nibName() const { return m_nibName; }
    Label *titleLabel() const { return m_titleLabel; }
    Label *workoutTime() const { return m_workoutTime; }
    Label *workoutTimeReal() const { return m_workoutTimeReal; }
    Label *performingTime() const { return m_performingTime; }
    Label *performingTimeReal() const { return m_performingTimeReal; }
    Label *restTime() const { return m_restTime; }
    Label *restTimeReal() const { return m_restTimeReal; }
    Label *howManyCyclesFinished() const { return m_howManyCyclesFinished; }
    Label *caloriesBurnt() const { return m_caloriesBurnt; }
    // Returned by const reference, so callers read the cell's own separator lines, not a copy.
    const SeparatorLines &separatorLines() const { return m_lines; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The layout name passed to the constructor, kept for nibName().
    QString m_nibName;
    Label *m_titleLabel;
    Label *m_workoutTime;
    Label *m_workoutTimeReal;
    Label *m_performingTime;
    Label *m_performingTimeReal;
    Label *m_restTime;
    Label *m_restTimeReal;
    Label *m_howManyCyclesFinished;
    Label *m_caloriesBurnt;
    SeparatorLines m_lines;
};
