#include "Window.h"

#include "Bundle.h"
#include "Device.h"
#include "ViewController.h"

Window::Window(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(Device::screenSize());
    setWindowTitle(Bundle::displayName());
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
}

Window::~Window()
{
    if (m_root) {
        // The root's view lies in this window and goes with it.
        delete m_root.data();
    }
}

void Window::setRootViewController(ViewController *controller)
{
    ViewController *old = m_root;
    if (old == controller)
        return;
    if (old) {
        old->withdrawOverlays();
        if (m_key)
            old->beginAppearanceTransition(false, false);
        if (old->isViewLoaded())
            old->view()->hide();
        if (m_key)
            old->endAppearanceTransition();
        old->deleteLater();
    }
    m_root = controller;
    if (!controller)
        return;
    controller->setParent(this);
    QWidget *view = controller->view();
    view->setParent(this);
    view->setGeometry(rect());
    view->show();
    if (m_key) {
        controller->beginAppearanceTransition(true, false);
        controller->endAppearanceTransition();
    }
}

void Window::makeKeyAndVisible()
{
    show();
    if (m_key)
        return;
    m_key = true;
    if (m_root) {
        m_root->beginAppearanceTransition(true, false);
        m_root->endAppearanceTransition();
    }
}

void Window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_root && m_root->isViewLoaded())
        m_root->view()->setGeometry(rect());
}
