#pragma once

#include "Layer.h"

#include <QLabel>

// A text label over a layer: text colour, a line limit (0 = no limit, wrapping by
// words) and sizing to its text. A one-line text that does not fit ends in an
// ellipsis; when the font may adjust, it first shrinks down to the minimum scale.
class Label : public QLabel
{
    Q_OBJECT

public:
    explicit Label(QWidget *parent = nullptr);
    explicit Label(const QString &text, QWidget *parent = nullptr);

    Layer *layer() { return &m_layer; }
    void setBackgroundColor(const QColor &color) { m_layer.setBackgroundColor(color); }

    QColor textColor() const;
    void setTextColor(const QColor &color);
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines);
    // Fits the height to the text at the current width (the width too when on one line).
    void sizeToFit();

    bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSizeToFitWidth; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumScaleFactor() const { return m_minimumScaleFactor; }
    void setMinimumScaleFactor(double factor);
    // What a one-line label draws: the font after any shrinking, and the text after
    // any elision.
    QFont shownFont() const;
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    bool drawsOneLine() const;
    // The one line as it fits with the font shown.
    QString shownText(const QFont &shown) const;

    Layer m_layer;
    int m_numberOfLines = 1;
    bool m_adjustsFontSizeToFitWidth = false;
    double m_minimumScaleFactor = 0;
};
