#pragma once

#include <QColor>
#include <QWidget>

// A shadow laid inside a view: along each chosen side a gradient from the colour at
// the edge to clear at the given depth. It follows the view's size and lets touches
// through.
class InnerShadow : public QWidget
{
    Q_OBJECT

public:
    enum Side { Top = 1, Bottom = 2, Left = 4, Right = 8, AllSides = Top | Bottom | Left | Right };
    Q_DECLARE_FLAGS(Sides, Side)

    // Lays a new shadow on top of the view's subviews.
    static InnerShadow *addTo(QWidget *view, Sides sides, double depth, const QColor &color);

    Sides sides() const { return m_sides; }
    double depth() const { return m_depth; }
    QColor color() const { return m_color; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    InnerShadow(QWidget *view, Sides sides, double depth, const QColor &color);

    Sides m_sides;
    double m_depth;
    QColor m_color;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(InnerShadow::Sides)
