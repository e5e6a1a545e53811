#include "Application.h"

#include "AppDelegate.h"
#include "Font.h"
#include "MySidePanelController.h"
#include "Window.h"
#include "ZPCoreDataController.h"

#include <QAccessible>
#include <QEvent>
#include <QGuiApplication>

Application::Application(QObject *parent)
    : QObject(parent)
    , m_window(std::make_unique<Window>())
    , m_delegate(new AppDelegate(this))
{
    m_delegate->setWindow(m_window.get());
}

Application::~Application() = default;

bool Application::launch()
{
    // The root and its panels exist before the launch; their views load only once the
    // window shows the root, so the store is touched after any migration and every
    // bar already has the edition's look. The font system sets itself up meanwhile, on
    // a worker, and so is the current model read.
    Font::setUpAhead();
    ZPCoreDataController::readModelAhead();
    // Accessibility sets itself up on its first use, waiting for the session bus (where
    // none runs, for the bus library's try at starting one). Asked first, it waits while
    // the font system works, instead of after it.
    QAccessible::isActive();
    auto *root = new MySidePanelController;
    m_root = root;
    const bool launched = m_delegate->didFinishLaunchingWithOptions({});
    m_window->setRootViewController(root);
    m_window->makeKeyAndVisible();
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &Application::applicationStateChanged);
    m_window->installEventFilter(this);
    return launched;
}

void Application::applicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended) {
        setActive(false);
        setInBackground(true);
        return;
    }
    setInBackground(false);
    setActive(state == Qt::ApplicationActive);
}

bool Application::eventFilter(QObject *watched, QEvent *event)
{
    // A desktop does not hide an app; a minimised window is its background.
    if (watched == m_window.get() && event->type() == QEvent::WindowStateChange) {
        if (m_window->isMinimized()) {
            setActive(false);
            setInBackground(true);
        } else {
            setInBackground(false);
        }
    }
    return QObject::eventFilter(watched, event);
}

void Application::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    if (active)
        m_delegate->applicationDidBecomeActive();
    else
        m_delegate->applicationWillResignActive();
}

void Application::setInBackground(bool inBackground)
{
    if (m_inBackground == inBackground)
        return;
    m_inBackground = inBackground;
    if (inBackground)
        m_delegate->applicationDidEnterBackground();
    else
        m_delegate->applicationWillEnterForeground();
}
