#pragma once

#include "Layer.h"

#include <QAbstractButton>
#include <QPixmap>

// A button drawn on its layer (colour or gradient, corners, clipping) with a title
// and an image for the normal state. clicked() is the touch-up-inside.
class Button : public QAbstractButton
{
    Q_OBJECT

public:
    explicit Button(QWidget *parent = nullptr);
    explicit Button(const QString &title, QWidget *parent = nullptr);

    Layer *layer() { return &m_layer; }
    void setBackgroundColor(const QColor &color) { m_layer.setBackgroundColor(color); }

    QString title() const { return text(); }
    void setTitle(const QString &title) { setText(title); }
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor &color);
    QPixmap image() const { return m_image; }
    void setImage(const QPixmap &image);
    Qt::Alignment contentHorizontalAlignment() const { return m_alignment; }
    void setContentHorizontalAlignment(Qt::Alignment alignment);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Layer m_layer;
    QPixmap m_image;
    QColor m_titleColor = QColor(0, 122, 255);
    Qt::Alignment m_alignment = Qt::AlignHCenter;
};
