/*
 * Paints a button on its layer: the background first, then the image and title side by side, a
 * pale wash while it is pressed, and the border last so nothing covers it. The horizontal
 * alignment decides where the image-and-title run starts: centred in the bounds, or 8 points in
 * from the left or right edge. The title always starts after the image's own width, and sizeHint
 * reports that same run plus insets.
 */
#include "Button.h"

#include <QPainter>

namespace {
// Space between the bounds and right- or left-aligned content.
constexpr int contentInset = 8;
}

Button::Button(QWidget *parent)
    : Button(QString(), parent)
{
}

Button::Button(const QString &title, QWidget *parent)
    : QAbstractButton(parent)
    , m_layer(this)
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
}

void Button::setTitleColor(const QColor &color)
{
    m_titleColor = color;
    update();
}

void Button::setImage(const QPixmap &image)
{
    m_image = image;
    update();
}

// Vertical flags are dropped; only AlignLeft and AlignRight are read when painting, and any other
// value centres the content.
void Button::setContentHorizontalAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

// The run's width plus an inset on each side, and the taller part plus one inset: a 60x17 title
// with a 20x20 image gives 96x28.
QSize Button::sizeHint() const
{
    const QSize text = fontMetrics().size(Qt::TextSingleLine, this->text());
    const QSize image = m_image.deviceIndependentSize().toSize();
    return QSize(text.width() + image.width() + 2 * contentInset,
                 qMax(text.height(), image.height()) + contentInset);
}

void Button::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_layer.masksToBounds())
        painter.setClipPath(m_layer.shape());
    m_layer.paintBackground(painter);

    // Right or left alignment keeps the content 8 points off that edge; centring uses the whole
    // width.
    QRect content = rect();
    if (m_alignment & Qt::AlignRight)
        content.adjust(0, 0, -contentInset, 0);
    else if (m_alignment & Qt::AlignLeft)
        content.adjust(contentInset, 0, 0, 0);
    const QSize imageSize = m_image.deviceIndependentSize().toSize();
    const int textWidth = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(text());
    const int total = imageSize.width() + textWidth;
    // Example: width 100, image 20 and title 40 give a run of 60, so a centred run starts at 20,
    // and a right-aligned one at 92 - 60 = 32.
    int x = content.left() + (content.width() - total) / 2;
    if (m_alignment & Qt::AlignRight)
        x = content.right() + 1 - total;
    else if (m_alignment & Qt::AlignLeft)
        x = content.left();

    if (!m_image.isNull()) {
        // An image larger than the button is scaled down into it, as the phone does.
        QSize size = imageSize;
        // Only an oversized image is scaled; a smaller one keeps its own size.
        if (size.width() > width() || size.height() > height())
            size.scale(this->size(), Qt::KeepAspectRatio);
        // An image without a title is centred in the whole button and ignores the alignment.
        const QRect target(text().isEmpty() ? (width() - size.width()) / 2 : x,
                           (height() - size.height()) / 2, size.width(), size.height());
        painter.drawPixmap(target, m_image);
    }
    if (!text().isEmpty()) {
        painter.setPen(m_titleColor);
        painter.setFont(font());
        painter.drawText(QRect(x + imageSize.width(), 0, textWidth + 1, height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text());
    }
    // The wash follows the layer's shape, so rounded corners stay rounded while pressed.
    if (isDown()) {
        // Pressed feedback: the content pales while the finger is down.
        painter.fillPath(m_layer.shape(), QColor(255, 255, 255, 90));
    }
    m_layer.paintBorder(painter);
}

void Button::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    // The base class handles the resize before the layer updates its mask for the new size.
    m_layer.updateMask();
}
