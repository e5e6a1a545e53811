#pragma once

#include <QColor>
#include <QPainterPath>

#include <functional>

class QBrush;
class QPainter;
class QRectF;
class QWidget;

// The drawing of a view behind and around its content: background colour or a
// top-to-bottom gradient, rounded corners, clipping to them, a border and an alpha.
class Layer
{
public:
    explicit Layer(QWidget *owner);

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    // A vertical gradient beneath the content; it replaces the background colour.
    void setGradient(const QColor &top, const QColor &bottom);
    void clearGradient();
    bool hasGradient() const { return m_gradientTop.isValid(); }
    QColor gradientTop() const { return m_gradientTop; }
    QColor gradientBottom() const { return m_gradientBottom; }

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    // Clips the view's content and its subviews to its (rounded) bounds.
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool masks);

    double borderWidth() const { return m_borderWidth; }
    QColor borderColor() const { return m_borderColor; }
    void setBorderWidth(double width);
    void setBorderColor(const QColor &color);

    // The alpha of the view with its subviews. A view that paints one thing, with no
    // subviews, no background and no border, paints it with the alpha; any other is
    // composed through an opacity effect, which costs a copy of the view on each paint.
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);
    // Set by a view that can paint its content with the alpha: whether it paints one
    // thing now.
    void setPaintsOneThing(std::function<bool()> paintsOneThing) { m_paintsOneThing = std::move(paintsOneThing); }
    // The alpha for the owner to paint with: 1 while an effect applies it.
    double paintOpacity() const;

    QPainterPath shape() const;
    // Whether paintBackground or paintBorder draw anything.
    bool hasBackground() const;
    bool hasBorder() const { return m_borderWidth > 0; }
    void paintBackground(QPainter &painter) const;
    void paintBorder(QPainter &painter) const;
    // Fills the rectangle as QPainter::fillRect does. On whole rows of device pixels
    // it fills a band of rows at a time: Qt's raster engine hands a fill of 96 rows or
    // more to its thread pool and waits for it, which costs far more than the fill at
    // a view's size (about 5 ms in the main screen's first frame).
    static void fillInBands(QPainter &painter, const QRectF &rect, const QBrush &brush);
    // Called by the owner when it changes size.
    void updateMask();

private:
    void changed();

    QWidget *m_owner;
    QColor m_backgroundColor;
    QColor m_gradientTop;
    QColor m_gradientBottom;
    QColor m_borderColor = Qt::black;
    double m_cornerRadius = 0;
    double m_borderWidth = 0;
    double m_opacity = 1.0;
    bool m_masksToBounds = false;
    std::function<bool()> m_paintsOneThing;
};
