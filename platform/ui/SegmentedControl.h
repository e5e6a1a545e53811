#pragma once

#include "View.h"

#include <QList>
#include <QStringList>

class Label;

// A row of equal segments with titles, one of them chosen and marked by an indicator
// that slides to the segment tapped. valueChanged is sent only when a tap changes the
// chosen segment, not when code sets it.
class SegmentedControl : public View
{
    Q_OBJECT

public:
    explicit SegmentedControl(const QStringList &items, QWidget *parent = nullptr);

    QStringList items() const { return m_items; }
    int numberOfSegments() const { return int(m_items.size()); }

    // -1 when none is chosen; an index outside the segments chooses none.
    int selectedSegmentIndex() const { return m_selected; }
    void setSelectedSegmentIndex(int index);

    QColor segmentIndicatorBackgroundColor() const;
    void setSegmentIndicatorBackgroundColor(const QColor &color);
    // Space between the indicator and the edges of its segment.
    double segmentIndicatorInset() const { return m_inset; }
    void setSegmentIndicatorInset(double inset);
    QColor titleTextColor() const { return m_titleColor; }
    void setTitleTextColor(const QColor &color);
    QColor selectedTitleTextColor() const { return m_selectedTitleColor; }
    void setSelectedTitleTextColor(const QColor &color);

    // Every segment as wide as the widest title needs.
    void sizeToFit();
    QSize sizeHint() const override;
    QRect segmentFrame(int index) const;
    QRect indicatorFrame() const;

    static constexpr double SlideSeconds = 0.2;

signals:
    void valueChanged(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSegments(bool animated);
    void colourTitles();
    int segmentAt(const QPoint &point) const;

    QStringList m_items;
    QList<Label *> m_titles;
    View *m_indicator;
    QColor m_titleColor = QColor(170, 170, 170);
    QColor m_selectedTitleColor = QColor(85, 85, 85);
    double m_inset = 2;
    int m_selected = -1;
    int m_pressed = -1;
};
