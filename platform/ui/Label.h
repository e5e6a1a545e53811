#pragma once

#include "Layer.h"

#include <QLabel>

// A text label over a layer: text colour, a line limit (0 = no limit, wrapping by
// words) and sizing to its text. A one-line text that does not fit ends in an
// ellipsis; when the font may adjust, it first shrinks down to the minimum scale, never
// below 10 px, then wraps by words to a second line when the label is tall enough for two.
class Label : public QLabel
{
    Q_OBJECT

public:
    // A text shrunk to fit stays readable: no smaller than this, or than its own size.
    static constexpr double smallestShrunkSize = 10;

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
    // What a one-line label draws: the font after any shrinking, the text after any
    // elision, and that text's lines (one, or two when wrapped) as drawn.
    QFont shownFont() const;
    QString shownText() const;
    QStringList shownLines() const;
    // The height that lines of the font take as drawn.
    static int heightOfLines(const QFont &font, int lines);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    // The font shown and the shown text cut into its lines, each keeping the spaces it
    // ends in.
    struct Fit
    {
        QFont font;
        QStringList pieces;
    };

    // A one-line label fits its text itself; lines of others are laid out by the base class.
    bool fitsItsOwnText() const;
    Fit fit() const;

    Layer m_layer;
    int m_numberOfLines = 1;
    bool m_adjustsFontSizeToFitWidth = false;
    double m_minimumScaleFactor = 0;
};
