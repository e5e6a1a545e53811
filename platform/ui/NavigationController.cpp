/*
 * Keeps a stack of child screens under one navigation bar and slides screens in and out as they
 * are pushed and popped. The stack holds QPointers, so a destroyed screen leaves a null entry that
 * viewControllers and topViewController skip. loadView builds a container with the bar strip on
 * top and a content widget below, and layoutContent sizes both. Push and pop first finish any
 * slides still running, change the stack, refresh the bar through updateBar, then animate the
 * views. They pair begin and end appearance calls only when the controller itself is visible.
 */
#include "NavigationController.h"

#include "ContainerView.h"
#include "Device.h"
#include "NavigationBar.h"
#include "NavigationItem.h"
#include "ViewAnimation.h"

namespace {
// Length of a push or pop slide in seconds; a call with animated false uses 0 instead.
constexpr double slideSeconds = 0.35;
}

NavigationController::NavigationController(ViewController *rootViewController, QObject *parent)
    : ViewController(parent)
{
    // A null root leaves the stack empty, so no screen is shown and the bar gets no item.
    if (rootViewController) {
        addChildViewController(rootViewController);
        m_stack.append(rootViewController);
    }
}

// Entries for screens destroyed while stacked are null and are dropped here, so this count can be
// smaller than m_stack's.
QList<ViewController *> NavigationController::viewControllers() const
{
    QList<ViewController *> list;
    for (const auto &controller : m_stack) {
        if (controller)
            list << controller;
    }
    return list;
}

StatusBar::Style NavigationController::preferredStatusBarStyle() const
{
    // The style follows the shared bar tint, not the top screen.
    return StatusBar::styleOver(NavigationBar::appearance().barTintColor);
}

bool NavigationController::allowsPanelGestures() const
{
    // With no live screen, gestures are allowed; otherwise the top screen decides.
    ViewController *top = topViewController();
    return !top || top->allowsPanelGestures();
}

ViewController *NavigationController::topViewController() const
{
    // Walks from the end, so a destroyed top screen falls through to the nearest live one below
    // it.
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it) {
        if (*it)
            return *it;
    }
    return nullptr;
}

NavigationBar *NavigationController::navigationBar()
{
    QWidget *container = view();
    // Made once, as a child of the controller's view, with its back signal wired to
    // backButtonPressed; later calls return the same bar.
    if (!m_bar) {
        m_bar = new NavigationBar(container);
        connect(m_bar, &NavigationBar::backPressed, this, &NavigationController::backButtonPressed);
    }
    return m_bar;
}

void NavigationController::loadView()
{
    // The container is handed layoutContent as its callback.
    auto *container = new ContainerView([this] { layoutContent(); });
    container->resize(Device::screenSize());
    container->setBackgroundColor(Qt::white);
    // A non-null m_content marks the view as built; push, pop, contentFrame and layoutContent all
    // check it first.
    m_content = new QWidget(container);
    setView(container);
    // The top screen loads before the bar, unless it asks for the bar: its data is read
    // while the font system, which the bar's title needs first, finishes setting up.
    if (ViewController *top = topViewController())
        placeView(top);
    // The bar must exist before layoutContent runs, because that method sets the bar's geometry
    // without a null check.
    navigationBar();
    layoutContent();
    updateBar();
}

QList<ViewController *> NavigationController::visibleChildViewControllers() const
{
    if (ViewController *top = topViewController())
        return {top};
    return {};
}

QRect NavigationController::contentFrame() const
{
    if (!m_content)
        return {};
    return m_content->rect();
}

void NavigationController::layoutContent()
{
    QWidget *container = m_content ? m_content->parentWidget() : nullptr;
    if (!container)
        return;
    m_bar->setGeometry(0, 0, container->width(), NavigationBar::Height);
    // The content takes whatever the bar leaves: for a container of height 568 and a bar height H,
    // it is 568 − H high, or 0 when the container is shorter than H.
    m_content->setGeometry(0, NavigationBar::Height, container->width(),
                           qMax(0, container->height() - NavigationBar::Height));
    if (ViewController *top = topViewController()) {
        // A view that is mid-slide is not resized, so a layout pass does not snap it to its final
        // frame while ViewAnimation is moving it.
        if (top->isViewLoaded() && !ViewAnimation::isAnimating(top->view()))
            top->view()->setGeometry(contentFrame());
    }
}

QWidget *NavigationController::placeView(ViewController *controller)
{
    QWidget *view = controller->view();
    // Reparents only when needed; the view is shown whether or not it moved.
    if (view->parentWidget() != m_content)
        view->setParent(m_content);
    view->show();
    return view;
}

void NavigationController::updateBar()
{
    if (!m_bar)
        return;
    // Uses the filtered list, so the back title comes from the nearest live screen below the top.
    // The back button shows only when at least two live screens remain.
    const QList<ViewController *> stack = viewControllers();
    ViewController *top = stack.isEmpty() ? nullptr : stack.last();
    const bool showsBack = stack.size() > 1;
    const QString backTitle = showsBack ? stack.at(stack.size() - 2)->navigationItem()->title()
                                        : QString();
    m_bar->setItems(top ? top->navigationItem() : nullptr, showsBack, backTitle);
}

void NavigationController::finishTransitions()
{
    // Jumps each view still sliding from an earlier push or pop to its end, so a new transition
    // starts from settled frames. The list is copied and cleared first, then iterated from the
    // copy.
    const auto moving = m_moving;
    m_moving.clear();
    for (const auto &view : moving)
        ViewAnimation::finish(view);
}

void NavigationController::pushViewController(ViewController *controller, bool animated)
{
    // Null screens and screens already on the stack are ignored.
    if (!controller || viewControllers().contains(controller))
        return;
    finishTransitions();
    ViewController *old = topViewController();
    addChildViewController(controller);
    m_stack.append(controller);
    // Before the view is built, the screen only joins the stack; the bar and view are set up later
    // by loadView.
    if (!m_content)
        return;

    const QRect frame = contentFrame();
    const double seconds = animated ? slideSeconds : 0;
    QWidget *view = placeView(controller);
    // The new view starts one content width to the right and slides to the frame while the old one
    // moves a third of a width left. For a width of 320, the new view goes from x 320 to 0 and the
    // old one from 0 to -106.
    view->setGeometry(frame.translated(frame.width(), 0));
    view->raise();
    updateBar();

    // Captured once, so the end calls in the completion match the begin calls even if visibility
    // changes during the slide.
    const bool visible = isVisible();
    if (visible) {
        if (old)
            old->beginAppearanceTransition(false, animated);
        controller->beginAppearanceTransition(true, animated);
    }
    // Either screen may be destroyed before the slide ends; the completion then skips that screen.
    QPointer<ViewController> guardOld(old);
    QPointer<ViewController> guardNew(controller);
    if (old) {
        m_moving << old->view();
        ViewAnimation::moveTo(old->view(), frame.translated(-frame.width() / 3, 0), seconds);
    }
    m_moving << view;
    ViewAnimation::moveTo(view, frame, seconds, [guardOld, guardNew, visible] {
        if (guardOld && guardOld->isViewLoaded())
            guardOld->view()->hide();
        if (visible) {
            if (guardOld)
                guardOld->endAppearanceTransition();
            if (guardNew)
                guardNew->endAppearanceTransition();
        }
    });
}

ViewController *NavigationController::popViewController(bool animated)
{
    // Fewer than two live screens means only the root remains, and the root is never popped.
    if (viewControllers().size() < 2)
        return nullptr;
    finishTransitions();
    // Nulls are removed first so that takeLast returns the live top screen.
    m_stack.removeAll(nullptr);
    ViewController *gone = m_stack.takeLast();
    // The popped screen's overlays go at once, before any slide starts.
    gone->withdrawOverlays();
    ViewController *below = topViewController();
    updateBar();
    QPointer<NavigationController> self(this);
    QPointer<ViewController> guardGone(gone);
    // Detaches the screen from this controller, if the controller still exists, and deletes it
    // later. The guards cover either object being gone by the time the slide ends.
    auto release = [self, guardGone] {
        if (!guardGone)
            return;
        if (self)
            self->removeChildViewController(guardGone);
        guardGone->deleteLater();
    };
    // With nothing to animate, the screen is released at once but still returned, so the caller
    // gets a screen that is already scheduled for deletion.
    if (!m_content || !gone->isViewLoaded()) {
        release();
        return gone;
    }

    const QRect frame = contentFrame();
    const double seconds = animated ? slideSeconds : 0;
    QWidget *belowView = placeView(below);
    // Mirrors push: the screen below starts a third of a width left and slides back, while the
    // popped view, raised above it, slides off to the right.
    belowView->setGeometry(frame.translated(-frame.width() / 3, 0));
    gone->view()->raise();

    const bool visible = isVisible();
    if (visible) {
        gone->beginAppearanceTransition(false, animated);
        below->beginAppearanceTransition(true, animated);
    }
    QPointer<ViewController> guardBelow(below);
    m_moving << belowView << gone->view();
    ViewAnimation::moveTo(belowView, frame, seconds);
    ViewAnimation::moveTo(gone->view(), frame.translated(frame.width(), 0), seconds,
                          [guardGone, guardBelow, visible, release] {
                              if (guardGone && guardGone->isViewLoaded())
                                  guardGone->view()->hide();
                              if (visible) {
                                  if (guardGone)
                                      guardGone->endAppearanceTransition();
                                  if (guardBelow)
                                      guardBelow->endAppearanceTransition();
                              }
                              // Runs after the end appearance calls, so the popped screen gets its
                              // end call before it is detached and deleted.
                              release();
                          });
    return gone;
}

void NavigationController::backButtonPressed()
{
    ViewController *top = topViewController();
    // With a single screen, back does nothing; otherwise the top screen can refuse the pop, and an
    // allowed pop is animated.
    if (!top || viewControllers().size() < 2)
        return;
    if (top->navigationShouldPopOnBackButton())
        popViewController(true);
}
