#include "Label.h"

#include <QPainter>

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

void Label::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        m_layer.paintBackground(painter);
    }
    QLabel::paintEvent(event);
    QPainter painter(this);
    m_layer.paintBorder(painter);
}

void Label::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    m_layer.updateMask();
}
