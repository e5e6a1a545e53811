#pragma once

#include <QPointer>
#include <QWidget>

class ViewController;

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

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<ViewController> m_root;
    bool m_key = false;
};
