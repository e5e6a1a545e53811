#include "View.h"

#include <QChildEvent>
#include <QPainter>

View::View(QWidget *parent)
    : QWidget(parent)
    , m_layer(this)
{
}

void View::paintEvent(QPaintEvent *)
{
    // Most views only hold others: a painter is not worth opening for nothing.
    if (!m_layer.hasBackground() && !m_layer.hasBorder())
        return;
    QPainter painter(this);
    m_layer.paintBackground(painter);
    m_layer.paintBorder(painter);
}

void View::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_layer.updateMask();
}

void View::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    // A subview is faded with its view only by an opacity effect.
    if (event->added() && event->child()->isWidgetType() && m_layer.opacity() < 1)
        m_layer.setOpacity(m_layer.opacity());
}
