#pragma once

#include "StatusBar.h"
#include "ViewController.h"

#include <QPointer>
#include <QWidget>

#include <functional>

// The one window of the app, the size of the device's screen in points. Its root
// screen fills it; presented screens and overlays are laid over it.
class Window : public QWidget
{
    Q_OBJECT

public:
    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    ViewController *rootViewController() const { return m_root; }
    // The window owns its root screen; a replaced root goes.
    void setRootViewController(ViewController *controller);
    // Shows the window; the root screen appears.
    void makeKeyAndVisible();

    // Drawn over the top of every screen, overlays included.
    StatusBar *statusBar() const { return m_statusBar; }
    // Shows the status bar as preferred by the screen presented last (else the root) or
    // the screen its containers name, unless an overlay shown keeps it in its own style.
    void updateStatusBar(StatusBar::Transition transition = StatusBar::Transition::None);

    // Runs the work once a window has drawn its first frame, or at once when no window
    // is waiting to draw one: work the first sight of the app need not wait for. A
    // window that goes first, drawn or not, runs the work as it goes.
    static void afterFirstFrame(std::function<void()> work);

protected:
    void childEvent(QChildEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void firstFrameDrawn();

    QPointer<ViewController> m_root;
    StatusBar *m_statusBar = nullptr;
    bool m_key = false;
    bool m_drawn = false;
    bool m_firstFrameWorkQueued = false;
};
