#pragma once

#include <QColor>
#include <QWidget>

// A circular countdown: a ring whose lit arc shows the value's share of the maximum,
// with the value and a caption in its middle. The value is held inside 0 to the
// maximum. With touches switched on, dragging around the ring sets the value.
class CountdownRing : public QWidget
{
    Q_OBJECT

public:
    enum class Style { Solid };

    explicit CountdownRing(Style style = Style::Solid, QWidget *parent = nullptr);

    Style style() const { return m_style; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor highlightColor() const { return m_highlightColor; }
    void setHighlightColor(const QColor &color);
    int maxValue() const { return m_maxValue; }
    void setMaxValue(int maxValue);
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setTouchEnabled(bool enabled);

    int value() const { return m_value; }
    void setValue(int value);

signals:
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void setValueFromPoint(const QPointF &point);

    Style m_style;
    QColor m_color = Qt::white;
    QColor m_highlightColor = Qt::white;
    QString m_caption;
    int m_maxValue = 60;
    int m_value = 0;
    bool m_touchEnabled = true;
};
