#include "View.h"

#include <QPainter>

View::View(QWidget *parent)
    : QWidget(parent)
    , m_layer(this)
{
}

void View::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_layer.paintBackground(painter);
    m_layer.paintBorder(painter);
}

void View::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_layer.updateMask();
}
