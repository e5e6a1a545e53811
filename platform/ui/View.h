#pragma once

#include "Layer.h"

#include <QWidget>

// A plain view: a widget drawn by its layer (background, corners, border, alpha).
class View : public QWidget
{
    Q_OBJECT

public:
    explicit View(QWidget *parent = nullptr);

    Layer *layer() { return &m_layer; }
    void setBackgroundColor(const QColor &color) { m_layer.setBackgroundColor(color); }
    QColor backgroundColor() const { return m_layer.backgroundColor(); }

    // Whether a sideways drag from the touch that pressed on this view last is the
    // view's own (it scrolls, swipes or reads a point there): a container then leaves
    // the drag to it.
    virtual bool takesSidewaysDrag() const { return false; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    Layer m_layer;
};
