#pragma once

#include "StatusBar.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class NavigationController;
class NavigationItem;
class Overlay;
class SidePanelController;

// A screen: it owns a view, made on first access (loadView, then viewDidLoad, once),
// and learns from its container when the view is about to appear, has appeared, is
// about to disappear and has disappeared. A screen builds its view by overriding
// loadView (calling setView) or by adding subviews to the default view in viewDidLoad.
class ViewController : public QObject
{
    Q_OBJECT

public:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    explicit ViewController(QObject *parent = nullptr);
    ~ViewController() override;

    QWidget *view();
    bool isViewLoaded() const { return m_viewLoaded; }

    QString title() const;
    // Also the navigation item's title.
    void setTitle(const QString &title);
    NavigationItem *navigationItem();

    ViewController *parentViewController() const { return m_parent; }
    // The nearest navigation controller or side-panel container holding this screen,
    // at any depth.
    NavigationController *navigationController() const;
    SidePanelController *sidePanelController() const;

    // Lays the controller's view over the whole window from below; the screens it
    // covers disappear. The presented controller belongs to the presenter until it is
    // dismissed, then it goes.
    void presentViewController(ViewController *controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this screen (or the nearest container holding it) presented or,
    // when it presents nothing, the presentation that it is part of.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    ViewController *presentedViewController() const { return m_presented; }
    ViewController *presentingViewController() const;

    // Asked by the navigation bar's back button while this screen is on top; the
    // screen is popped only when it answers true.
    virtual bool navigationShouldPopOnBackButton();

    // What the screen asks of the window's status bar while it decides it.
    virtual bool prefersStatusBarHidden() const { return false; }
    virtual StatusBar::Style preferredStatusBarStyle() const { return StatusBar::Style::Default; }
    // The screen a container lets decide instead of itself; nullptr when it decides.
    virtual ViewController *childViewControllerForStatusBarHidden() const { return nullptr; }
    virtual ViewController *childViewControllerForStatusBarStyle() const { return nullptr; }
    // Has the window show its status bar as its screens prefer now. Screens appearing
    // and disappearing do this by themselves, without a transition.
    void setNeedsStatusBarAppearanceUpdate(StatusBar::Transition transition = StatusBar::Transition::None);

    // Whether a drag may slide the side panels while this screen shows in the centre.
    virtual bool allowsPanelGestures() const { return true; }

    Appearance appearance() const { return m_appearance; }
    bool isVisible() const;

    // Used by containers and the window; a screen does not call these on itself.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    // The screen leaves the window (popped, dismissed, replaced, destroyed): the
    // overlays it and every screen it holds or presents show are withdrawn at once.
    void withdrawOverlays();

    // What this screen shows over itself (alerts, cards, sheets, pickers, tooltips).
    QList<Overlay *> overlays() const;

protected:
    virtual void loadView();
    void setView(QWidget *view);
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated) }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated) }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated) }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated) }

    // Containment: the child belongs to this controller (and goes with it).
    void addChildViewController(ViewController *child);
    void removeChildViewController(ViewController *child);
    // The children whose views show while this controller's view shows; they follow
    // its appearance.
    virtual QList<ViewController *> visibleChildViewControllers() const { return {}; }

private:
    friend class Overlay;

    void dismissPresented(bool animated, std::function<void()> completion);

    QPointer<QWidget> m_view;
    QPointer<ViewController> m_parent;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
    QList<QPointer<Overlay>> m_overlays;
    NavigationItem *m_navigationItem = nullptr;
    QString m_title;
    Appearance m_appearance = Appearance::Disappeared;
    bool m_animatedTransition = false;
    bool m_viewLoaded = false;
    bool m_dismissing = false;
};
