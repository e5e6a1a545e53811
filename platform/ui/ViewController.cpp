/*
 * Gives a screen a lazily made view and follows its appearance through paired begin and end
 * transitions, which pass to the children a container reports as visible. Containment links a
 * child through m_parent and QObject ownership. Presentation links the outermost visible screen
 * with the presented one through m_presented and m_presenting, lays the new view over the window
 * below it and slides it up. Dismissal slides it down, ends the appearance transitions once the
 * slide finishes, then deletes the presented controller.
 */
#include "ViewController.h"

#include "Device.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "Overlay.h"
#include "SidePanelController.h"
#include "View.h"
#include "ViewAnimation.h"
#include "Window.h"

#include <QEvent>

#include <utility>

namespace {
// Seconds of the slide of a presented screen.
constexpr double presentationSeconds = 0.4;

// Keeps a presented view as large as the window it covers.
class FillHost : public QObject
{
public:
    // Parented to the view, so the filter goes with it.
    FillHost(QWidget *view, QWidget *host)
        : QObject(view)
        , m_view(view)
    {
        host->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The view is resized only while its parent is the host and no slide runs; false lets the
        // host handle its resize as well.
        if (event->type() == QEvent::Resize && watched == m_view->parentWidget()
            && !ViewAnimation::isAnimating(m_view))
            m_view->setGeometry(m_view->parentWidget()->rect());
        return false;
    }

private:
    QWidget *m_view;
};
} // namespace

ViewController::ViewController(QObject *parent)
    : QObject(parent)
{
}

ViewController::~ViewController()
{
    withdrawOverlays();
    // Child controllers' views lie inside this view and go with it.
    delete m_view.data();
}

QWidget *ViewController::view()
{
    // The flag is set before loadView, so view() called from loadView or viewDidLoad returns the
    // current view instead of loading again.
    if (!m_viewLoaded) {
        m_viewLoaded = true;
        loadView();
        // When loadView set no view, a white one the size of the screen is made.
        if (!m_view) {
            auto *view = new View;
            view->setBackgroundColor(Qt::white);
            view->resize(Device::screenSize());
            setView(view);
        }
        viewDidLoad();
    }
    return m_view;
}

void ViewController::loadView()
{
}

void ViewController::setView(QWidget *view)
{
    if (m_view == view)
        return;
    // The previous view is deleted; setting nullptr leaves view() returning nullptr, since the
    // view counts as loaded.
    delete m_view.data();
    m_view = view;
    m_viewLoaded = true;
}

QString ViewController::title() const
{
    return m_title;
}

void ViewController::setTitle(const QString &title)
{
    m_title = title;
    navigationItem()->setTitle(title);
}

NavigationItem *ViewController::navigationItem()
{
    // Made on first use, owned by this controller.
    if (!m_navigationItem)
        m_navigationItem = new NavigationItem(this);
    return m_navigationItem;
}

NavigationController *ViewController::navigationController() const
{
    // Walks the containment links, not QObject parents, starting from the parent, so a navigation
    // controller does not find itself.
    for (ViewController *c = m_parent; c; c = c->m_parent) {
        if (auto *navigation = qobject_cast<NavigationController *>(c))
            return navigation;
    }
    return nullptr;
}

SidePanelController *ViewController::sidePanelController() const
{
    for (ViewController *c = m_parent; c; c = c->m_parent) {
        if (auto *container = qobject_cast<SidePanelController *>(c))
            return container;
    }
    return nullptr;
}

ViewController *ViewController::presentingViewController() const
{
    // Starts at this screen, so a child of a presented container answers with the container's
    // presenter.
    for (const ViewController *c = this; c; c = c->m_parent) {
        if (c->m_presenting)
            return c->m_presenting;
    }
    return nullptr;
}

bool ViewController::navigationShouldPopOnBackButton()
{
    return true;
}

bool ViewController::isVisible() const
{
    return m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    // A repeat in the same direction does nothing; a disappearing screen may still be turned back
    // to appearing.
    if (appearing == isVisible())
        return;
    // The view is loaded before viewWillAppear runs.
    if (appearing)
        view();
    m_appearance = appearing ? Appearance::Appearing : Appearance::Disappearing;
    m_animatedTransition = animated;
    if (appearing)
        viewWillAppear(animated);
    else
        viewWillDisappear(animated);
    // Children start after this screen, and end after it too.
    const auto children = visibleChildViewControllers();
    for (ViewController *child : children)
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_animatedTransition);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_animatedTransition);
    } else {
        // With no transition pending there are no callbacks and no status bar update.
        return;
    }
    const auto children = visibleChildViewControllers();
    for (ViewController *child : children)
        child->endAppearanceTransition();
    setNeedsStatusBarAppearanceUpdate();
}

void ViewController::setNeedsStatusBarAppearanceUpdate(StatusBar::Transition transition)
{
    // Nothing happens without a view or when the view's window is not a Window.
    if (!m_view)
        return;
    if (auto *window = qobject_cast<Window *>(m_view->window()))
        window->updateStatusBar(transition);
}

void ViewController::withdrawOverlays()
{
    // findChildren is recursive over QObject children, which takes in child screens and presented
    // screens, both owned by this controller.
    QList<ViewController *> screens = findChildren<ViewController *>();
    screens.prepend(this);
    for (ViewController *screen : std::as_const(screens)) {
        // Each list is emptied before its overlays are withdrawn, so a repeated call withdraws
        // nothing twice.
        const auto overlays = std::exchange(screen->m_overlays, {});
        for (const QPointer<Overlay> &overlay : overlays) {
            if (overlay)
                overlay->withdraw();
        }
    }
}

QList<Overlay *> ViewController::overlays() const
{
    QList<Overlay *> shown;
    for (const QPointer<Overlay> &overlay : m_overlays) {
        // Destroyed and withdrawn overlays stay in the list but are not returned.
        if (overlay && !overlay->isWithdrawn())
            shown << overlay;
    }
    return shown;
}

void ViewController::addChildViewController(ViewController *child)
{
    // Null and repeats are ignored; a child held elsewhere is first removed from its old parent.
    if (!child || child->m_parent == this)
        return;
    if (child->m_parent)
        child->m_parent->removeChildViewController(child);
    child->m_parent = this;
    child->setParent(this);
}

void ViewController::removeChildViewController(ViewController *child)
{
    if (!child || child->m_parent != this)
        return;
    child->m_parent = nullptr;
    // With no QObject parent the caller owns the removed child.
    child->setParent(nullptr);
}

void ViewController::presentViewController(ViewController *controller, bool animated,
                                           std::function<void()> completion)
{
    if (!controller || controller == this)
        return;
    // The presentation covers the whole window, so the screen it covers is the
    // outermost one showing: the root of this screen's containers, or what that
    // root already presents.
    ViewController *presenter = this;
    // Example: a screen inside a navigation controller that already presents A presents through A,
    // which becomes presenter.
    while (presenter->m_parent)
        presenter = presenter->m_parent;
    while (presenter->m_presented)
        presenter = presenter->m_presented;

    presenter->m_presented = controller;
    controller->m_presenting = presenter;
    // Only QObject ownership moves; m_parent stays unset, so the presented screen is no child in
    // containment.
    controller->setParent(presenter);

    QWidget *host = presenter->view()->window();
    QWidget *view = controller->view();
    view->setParent(host);
    new FillHost(view, host);
    const QRect full = host->rect();
    // The view starts one window-height below its full frame and slides up.
    view->setGeometry(full.translated(0, full.height()));
    view->show();
    view->raise();

    // A presenter that is not visible gets no appearance calls, nor does the presented screen.
    const bool covers = presenter->isVisible();
    if (covers) {
        presenter->beginAppearanceTransition(false, animated);
        controller->beginAppearanceTransition(true, animated);
    }
    // Either controller may be destroyed before the slide ends.
    QPointer<ViewController> guardPresenter(presenter);
    QPointer<ViewController> guardPresented(controller);
    ViewAnimation::moveTo(view, full, animated ? presentationSeconds : 0,
                          [guardPresenter, guardPresented, covers, completion] {
                              // The presented screen finishes appearing before the presenter
                              // finishes disappearing.
                              if (covers && guardPresented)
                                  guardPresented->endAppearanceTransition();
                              if (covers && guardPresenter)
                                  guardPresenter->endAppearanceTransition();
                              if (completion)
                                  completion();
                          });
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion)
{
    // The first screen up the container chain that presents or is presented decides; when none
    // does, the completion never runs.
    for (ViewController *c = this; c; c = c->m_parent) {
        if (c->m_presented) {
            c->dismissPresented(animated, std::move(completion));
            return;
        }
        if (c->m_presenting) {
            c->m_presenting->dismissPresented(animated, std::move(completion));
            return;
        }
    }
}

void ViewController::dismissPresented(bool animated, std::function<void()> completion)
{
    ViewController *presented = m_presented;
    // A dismissal already sliding ignores a repeat, and the repeat's completion is dropped.
    if (!presented || presented->m_dismissing)
        return;
    presented->withdrawOverlays();
    // Whatever the dismissed screen presents goes with it, at once.
    if (presented->m_presented)
        presented->dismissPresented(false, {});
    presented->m_dismissing = true;

    const bool shown = presented->isVisible();
    if (shown) {
        presented->beginAppearanceTransition(false, animated);
        beginAppearanceTransition(true, animated);
    }
    QWidget *view = presented->view();
    // Without a parent widget the view stays in place, so the slide ends at once.
    QRect gone = view->geometry();
    if (QWidget *host = view->parentWidget())
        gone = host->rect().translated(0, host->height());
    QPointer<ViewController> self(this);
    QPointer<ViewController> guardPresented(presented);
    ViewAnimation::moveTo(view, gone, animated ? presentationSeconds : 0,
                          [self, guardPresented, shown, completion] {
                              if (guardPresented) {
                                  if (QWidget *v = guardPresented->view())
                                      v->hide();
                                  if (shown)
                                      guardPresented->endAppearanceTransition();
                                  guardPresented->m_presenting = nullptr;
                                  // The view goes in the controller's destructor.
                                  guardPresented->deleteLater();
                              }
                              if (self) {
                                  // m_presented stays set for the whole slide, so new
                                  // presentations meanwhile go through the screen being dismissed.
                                  self->m_presented = nullptr;
                                  if (shown)
                                      self->endAppearanceTransition();
                              }
                              if (completion)
                                  completion();
                          });
}
