/*
 * Runs the stored layout function after each resize of the view.
 */
#include "ContainerView.h"

ContainerView::ContainerView(std::function<void()> layout, QWidget *parent)
    : View(parent)
    , m_layout(std::move(layout))
{
}

void ContainerView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    // An empty function is skipped, so no layout is run.
    if (m_layout)
        m_layout();
}
