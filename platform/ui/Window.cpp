/*
 * Builds a black top-level window of screen size with a status bar kept above every other child,
 * and sets the root screen, which appears only once the window is made key. The status bar's look
 * comes from the outermost presented screen, through the children it lets decide, unless a shown
 * overlay names its own style. Work for after the first frame waits on a process-wide count of
 * windows not yet drawn.
 */
#include "Window.h"

#include "Bundle.h"
#include "Device.h"
#include "Overlay.h"
#include "ViewController.h"

#include <QChildEvent>
#include <QEvent>
#include <QWindow>

#include <utility>

namespace {
// Shared by every window in the process.
struct FirstFrame
{
    int windowsWaiting = 0;
    QList<std::function<void()>> work;
};

FirstFrame &firstFrame()
{
    static FirstFrame state;
    return state;
}

void runFirstFrameWork()
{
    // The list is swapped out before running, so work queued while it runs is kept for a later
    // run.
    for (const auto &work : std::exchange(firstFrame().work, {}))
        work();
}
} // namespace

Window::Window(QWidget *parent)
    : QWidget(parent)
{
    // Each window counts as waiting until its first frame is drawn or it is destroyed.
    ++firstFrame().windowsWaiting;
    setFixedSize(Device::screenSize());
    setWindowTitle(Bundle::displayName());
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    m_statusBar = new StatusBar(this);
    m_statusBar->setGeometry(0, 0, width(), StatusBar::Height);
}

Window::~Window()
{
    // A window destroyed undrawn stops counting; the queued work runs only if it was the last one
    // waiting.
    if (!m_drawn) {
        m_drawn = true;
        if (--firstFrame().windowsWaiting == 0)
            runFirstFrameWork();
    } else if (m_firstFrameWorkQueued) {
        // Its frame was drawn, but the work queued for after it would go with the window.
        runFirstFrameWork();
    }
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
        // A window not yet key swaps its root without appearance calls.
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

void Window::updateStatusBar(StatusBar::Transition transition)
{
    bool hidden = false;
    StatusBar::Style style = StatusBar::Style::Default;
    if (ViewController *screen = m_root) {
        // The outermost presented screen decides for the whole window.
        while (screen->presentedViewController())
            screen = screen->presentedViewController();
        ViewController *decides = screen;
        // Hidden and style each follow their own chain of deciding children.
        while (ViewController *child = decides->childViewControllerForStatusBarHidden())
            decides = child;
        hidden = decides->prefersStatusBarHidden();
        decides = screen;
        while (ViewController *child = decides->childViewControllerForStatusBarStyle())
            decides = child;
        style = decides->preferredStatusBarStyle();
    }
    // Children are in stacking order, which raise moves to the end, so walking backwards finds the
    // topmost overlay first.
    const QList<Overlay *> overlays = findChildren<Overlay *>(Qt::FindDirectChildrenOnly);
    for (auto it = overlays.crbegin(); it != overlays.crend(); ++it) {
        const std::optional<StatusBar::Style> own = (*it)->statusBarStyleWhileShown();
        // The topmost shown overlay with a style of its own forces the bar shown in that style.
        if (!(*it)->isWithdrawn() && (*it)->isVisibleTo(this) && own) {
            hidden = false;
            style = *own;
            break;
        }
    }
    m_statusBar->setStyle(style);
    m_statusBar->setStatusBarHidden(hidden, transition);
}

void Window::makeKeyAndVisible()
{
    show();
    // Repeated calls only show the window; the root appears once.
    if (m_key)
        return;
    m_key = true;
    if (m_root) {
        m_root->beginAppearanceTransition(true, false);
        m_root->endAppearanceTransition();
    }
}

void Window::afterFirstFrame(std::function<void()> work)
{
    // With no window waiting, even before any window exists, the work runs at once.
    if (firstFrame().windowsWaiting == 0) {
        work();
        return;
    }
    firstFrame().work.append(std::move(work));
}

void Window::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The first frame is drawn while the window's first exposure is handled.
    if (!m_drawn && windowHandle())
        windowHandle()->installEventFilter(this);
}

bool Window::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is on every widget child; each raise or show of one puts the status bar back on
    // top.
    if ((event->type() == QEvent::ZOrderChange || event->type() == QEvent::Show)
        && watched->parent() == this && watched != m_statusBar)
        m_statusBar->raise();
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        // Only the first exposure counts.
        windowHandle()->removeEventFilter(this);
        firstFrameDrawn();
    }
    return QWidget::eventFilter(watched, event);
}

void Window::firstFrameDrawn()
{
    if (m_drawn)
        return;
    m_drawn = true;
    // The work runs after this window's frame even when other windows still wait.
    --firstFrame().windowsWaiting;
    // Queued before the exposure paints, then queued again: the work runs once the frame
    // is on the screen and after what the painting itself queued.
    m_firstFrameWorkQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_firstFrameWorkQueued = false;
                    runFirstFrameWork();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void Window::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    // What is laid over the window later (presented screens, overlays) is raised as it
    // shows: the status bar follows it up.
    if (event->added() && event->child()->isWidgetType() && event->child() != m_statusBar)
        event->child()->installEventFilter(this);
}

void Window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_statusBar->setGeometry(0, 0, width(), StatusBar::Height);
    // The root's view keeps the whole window.
    if (m_root && m_root->isViewLoaded())
        m_root->view()->setGeometry(rect());
}
