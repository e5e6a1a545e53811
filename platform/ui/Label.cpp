#include "Label.h"

#include <QChildEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

Label::Label(QWidget *parent)
    : Label(QString(), parent)
{
}

Label::Label(const QString &text, QWidget *parent)
    : QLabel(text, parent)
    , m_layer(this)
{
    setTextColor(Qt::black);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_layer.setPaintsOneThing([this] { return drawsOneLine(); });
}

QColor Label::textColor() const
{
    return palette().color(QPalette::WindowText);
}

void Label::setTextColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

void Label::setNumberOfLines(int lines)
{
    m_numberOfLines = lines;
    setWordWrap(lines != 1);
}

void Label::sizeToFit()
{
    if (m_numberOfLines == 1) {
        resize(sizeHint());
        return;
    }
    const int width = qMax(1, this->width());
    int height = heightForWidth(width);
    if (m_numberOfLines > 1)
        height = qMin(height, fontMetrics().lineSpacing() * m_numberOfLines);
    resize(width, height);
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    m_adjustsFontSizeToFitWidth = adjusts;
    update();
}

void Label::setMinimumScaleFactor(double factor)
{
    m_minimumScaleFactor = std::clamp(factor, 0.0, 1.0);
    update();
}

bool Label::drawsOneLine() const
{
    return m_numberOfLines == 1 && !text().contains(QLatin1Char('\n'));
}

QFont Label::shownFont() const
{
    QFont shown = font();
    if (!m_adjustsFontSizeToFitWidth || !drawsOneLine())
        return shown;
    const int room = contentsRect().width();
    const bool pixels = shown.pixelSize() > 0;
    const double largest = pixels ? shown.pixelSize() : shown.pointSizeF();
    const double smallest = qMax(1.0, largest * m_minimumScaleFactor);
    // The sizes tried run down from the largest a step of 1 at a time; the largest that
    // fits is shown, else the last. Each size measured costs a font engine the first
    // time, so the search starts near the answer: a text's width grows about in
    // proportion to its size.
    const auto setSize = [&](int step) {
        if (pixels)
            shown.setPixelSize(int(largest - step));
        else
            shown.setPointSizeF(largest - step);
    };
    // Measured as the elision measures, in fractions of a pixel.
    const auto width = [&](int step) {
        setSize(step);
        return QFontMetricsF(shown).horizontalAdvance(text());
    };
    const double full = width(0);
    const int last = int(largest - smallest);
    if (full <= room || last < 1)
        return shown;
    int step = std::clamp(int(std::ceil(largest - largest * room / full)), 1, last);
    if (width(step) <= room) {
        while (step > 1 && width(step - 1) <= room)
            --step;
    } else {
        while (step < last && width(++step) > room) {
        }
    }
    setSize(step);
    return shown;
}

QString Label::shownText() const
{
    if (!drawsOneLine())
        return text();
    return shownText(shownFont());
}

QString Label::shownText(const QFont &shown) const
{
    return QFontMetrics(shown).elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void Label::paintEvent(QPaintEvent *event)
{
    if (m_layer.paintOpacity() < 1 && !drawsOneLine()) {
        // It drew its alpha itself while on one line; lines are drawn by the base
        // class, faded by an effect from the next paint on.
        QMetaObject::invokeMethod(this, [this] { m_layer.setOpacity(m_layer.opacity()); }, Qt::QueuedConnection);
    }
    if (drawsOneLine()) {
        // One painter for the whole label.
        QPainter painter(this);
        m_layer.paintBackground(painter);
        if (!text().isEmpty()) {
            painter.save();
            painter.setOpacity(m_layer.paintOpacity());
            const QFont font = shownFont();
            painter.setFont(font);
            style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(),
                                  shownText(font), foregroundRole());
            painter.restore();
        }
        m_layer.paintBorder(painter);
        return;
    }
    if (m_layer.hasBackground()) {
        QPainter painter(this);
        m_layer.paintBackground(painter);
    }
    QLabel::paintEvent(event);
    if (m_layer.hasBorder()) {
        QPainter painter(this);
        m_layer.paintBorder(painter);
    }
}

void Label::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    m_layer.updateMask();
}

void Label::childEvent(QChildEvent *event)
{
    QLabel::childEvent(event);
    // A subview is faded with its label only by an opacity effect.
    if (event->added() && event->child()->isWidgetType() && m_layer.opacity() < 1)
        m_layer.setOpacity(m_layer.opacity());
}
