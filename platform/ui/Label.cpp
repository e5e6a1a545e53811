#include "Label.h"

#include <QChildEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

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
    m_layer.setPaintsOneThing([this] { return fitsItsOwnText(); });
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

bool Label::fitsItsOwnText() const
{
    return m_numberOfLines == 1 && !text().contains(QLatin1Char('\n'));
}

namespace {

// The text broken by words into the line that fits the width and what is left (nothing
// when it all fits); none when its first word alone is wider.
std::optional<QStringList> firstLineAndRest(const QString &text, const QFont &font, double width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(width);
    layout.endLayout();
    if (line.naturalTextWidth() > width)
        return std::nullopt;
    if (line.textLength() >= text.size())
        return QStringList{text};
    return QStringList{text.left(line.textLength()), text.mid(line.textLength())};
}

// Lines as drawn: without the spaces where they were broken.
QStringList drawnLines(QStringList pieces)
{
    for (QString &line : pieces) {
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
    }
    return pieces;
}

} // namespace

int Label::heightOfLines(const QFont &font, int lines)
{
    // Measured as the painter lays lines out.
    const QString sample = QStringList(lines, QStringLiteral("X")).join(QLatin1Char('\n'));
    return QFontMetrics(font).boundingRect(QRect(), 0, sample).height();
}

Label::Fit Label::fit() const
{
    const QString text = this->text();
    const QRect room = contentsRect();
    QFont shown = font();
    const auto elided = [&] {
        return Fit{shown, {QFontMetrics(shown).elidedText(text, Qt::ElideRight, room.width())}};
    };
    if (!m_adjustsFontSizeToFitWidth)
        return elided();
    const bool pixels = shown.pixelSize() > 0;
    const double largest = pixels ? shown.pixelSize() : shown.pointSizeF();
    const double smallest = std::min(largest, std::max(smallestShrunkSize, largest * m_minimumScaleFactor));
    // The sizes tried run down from the largest a step of 1 at a time. Each size
    // measured costs a font engine the first time, so the search for one line starts
    // near the answer: a text's width grows about in proportion to its size.
    const auto setSize = [&](int step) {
        if (pixels)
            shown.setPixelSize(int(largest - step));
        else
            shown.setPointSizeF(largest - step);
    };
    // Measured as the elision measures, in fractions of a pixel.
    const auto width = [&](int step) {
        setSize(step);
        return QFontMetricsF(shown).horizontalAdvance(text);
    };
    const double full = width(0);
    const int last = std::max(0, int(largest - smallest));
    if (full <= room.width())
        return {shown, {text}};
    int step = std::clamp(int(std::ceil(largest - largest * room.width() / full)), 0, last);
    if (width(step) <= room.width()) {
        while (step > 0 && width(step - 1) <= room.width())
            --step;
        setSize(step);
        return {shown, {text}};
    }
    while (step < last) {
        if (width(++step) <= room.width())
            return {shown, {text}};
    }
    // Too long for one line at the smallest size: two lines, at the largest size that
    // holds the text whole, else at the smallest with the second line cut.
    if (heightOfLines(shown, 2) > room.height())
        return elided();
    for (step = 0; step <= last; ++step) {
        setSize(step);
        if (heightOfLines(shown, 2) > room.height())
            continue;
        const std::optional<QStringList> lines = firstLineAndRest(text, shown, room.width());
        if (lines && QFontMetricsF(shown).horizontalAdvance(lines->last()) <= room.width())
            return {shown, *lines};
    }
    setSize(last);
    std::optional<QStringList> lines = firstLineAndRest(text, shown, room.width());
    if (!lines)
        return elided();
    lines->last() = QFontMetrics(shown).elidedText(lines->last(), Qt::ElideRight, room.width());
    return {shown, *lines};
}

QFont Label::shownFont() const
{
    return fitsItsOwnText() ? fit().font : font();
}

QString Label::shownText() const
{
    if (!fitsItsOwnText())
        return text();
    return fit().pieces.join(QString());
}

QStringList Label::shownLines() const
{
    if (!fitsItsOwnText())
        return text().split(QLatin1Char('\n'));
    return drawnLines(fit().pieces);
}

void Label::paintEvent(QPaintEvent *event)
{
    if (m_layer.paintOpacity() < 1 && !fitsItsOwnText()) {
        // It drew its alpha itself while on one line; lines are drawn by the base
        // class, faded by an effect from the next paint on.
        QMetaObject::invokeMethod(this, [this] { m_layer.setOpacity(m_layer.opacity()); }, Qt::QueuedConnection);
    }
    if (fitsItsOwnText()) {
        // One painter for the whole label.
        QPainter painter(this);
        m_layer.paintBackground(painter);
        if (!text().isEmpty()) {
            painter.save();
            painter.setOpacity(m_layer.paintOpacity());
            const Fit shown = fit();
            painter.setFont(shown.font);
            style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(),
                                  drawnLines(shown.pieces).join(QLatin1Char('\n')), foregroundRole());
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
