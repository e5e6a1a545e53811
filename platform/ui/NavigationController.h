#pragma once

#include "ViewController.h"

#include <QList>
#include <QPointer>

class NavigationBar;

// A stack of screens under a navigation bar. Pushing slides the new screen in from
// the right; popping slides the top one out and releases it. The bar's back button
// asks the top screen first (navigationShouldPopOnBackButton) and pops only on yes.
class NavigationController : public ViewController
{
    Q_OBJECT

public:
    explicit NavigationController(ViewController *rootViewController, QObject *parent = nullptr);

    void pushViewController(ViewController *controller, bool animated);
    // Returns the popped screen, which goes once its slide is over; nothing when only
    // the root is left.
    ViewController *popViewController(bool animated);

    QList<ViewController *> viewControllers() const;
    ViewController *topViewController() const;
    NavigationBar *navigationBar();

    // What the back button does.
    void backButtonPressed();

    // The top screen hides the status bar or not; its content stands out from the bar.
    ViewController *childViewControllerForStatusBarHidden() const override { return topViewController(); }
    StatusBar::Style preferredStatusBarStyle() const override;
    bool allowsPanelGestures() const override;

protected:
    void loadView() override;
    QList<ViewController *> visibleChildViewControllers() const override;

private:
    QRect contentFrame() const;
    void layoutContent();
    void updateBar();
    void finishTransitions();
    QWidget *placeView(ViewController *controller);

    QList<QPointer<ViewController>> m_stack;
    QList<QPointer<QWidget>> m_moving;
    NavigationBar *m_bar = nullptr;
    QWidget *m_content = nullptr;
};
