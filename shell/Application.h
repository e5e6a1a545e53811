#pragma once

#include "MySidePanelController.h"

#include <QObject>
#include <QPointer>

#include <memory>

class AppDelegate;
class Window;

// The app as the phone starts it: the side-panel root and its panels are made, the
// delegate's launch runs, then the window shows the root and its screens load. From
// then on the app's comings and goings (focus, a hidden or minimised window) reach the
// delegate as the phone's life-cycle events.
class Application : public QObject
{
    Q_OBJECT

public:
    explicit Application(QObject *parent = nullptr);
    ~Application() override;

    // The app's run once the application object exists, to its exit code: one running
    // app per data folder (SingleInstance decides; the holder brings its window to the
    // front when a later start asks), the launch and the event loop, which SIGTERM,
    // SIGINT and SIGHUP end as a closed window does; then what was saved is committed
    // and the store closed.
    static int run();
    static QString lockFilePath();

    // Returns the launch method's answer.
    bool launch();

    AppDelegate *delegate() const { return m_delegate; }
    Window *window() const { return m_window.get(); }
    MySidePanelController *root() const { return m_root; }

    void applicationStateChanged(Qt::ApplicationState state);
    // A later start asked for the window: it comes back from the task bar, on top.
    void bringToFront();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setActive(bool active);
    void setInBackground(bool inBackground);

    std::unique_ptr<Window> m_window;
    AppDelegate *m_delegate;
    QPointer<MySidePanelController> m_root;
    bool m_active = false;
    bool m_inBackground = false;
};
