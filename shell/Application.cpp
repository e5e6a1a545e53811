#include "Application.h"

#include "AppDelegate.h"
#include "CoreDataHelper.h"
#include "FileLocations.h"
#include "Font.h"
#include "InstanceLock.h"
#include "Log.h"
#include "MySidePanelController.h"
#include "SingleInstance.h"
#include "StopPoint.h"
#include "TerminationSignals.h"
#include "Window.h"
#include "ZPCoreDataController.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QEvent>

Application::Application(QObject *parent)
    : QObject(parent)
    , m_window(std::make_unique<Window>())
    , m_delegate(new AppDelegate(this))
{
    m_delegate->setWindow(m_window.get());
}

Application::~Application() = default;

QString Application::lockFilePath()
{
    return FileLocations::dataRoot() + QStringLiteral("/Trelvo.lock");
}

int Application::run()
{
    TerminationSignals::quitEventLoopOnSignal();
    // Decided before anything reads or moves a store file.
    InstanceLock lock(lockFilePath());
    const SingleInstance::Decision decision = SingleInstance(lock).decide();
    if (decision == SingleInstance::Decision::Leave)
        return 0;
    if (decision == SingleInstance::Decision::RunReadOnly)
        FileLocations::setReadOnly(QStringLiteral("no lock can be taken on its folder with %1: %2")
                                       .arg(QDir::toNativeSeparators(lock.lockFilePath()), lock.failure()));
    int code = 0;
    {
        Application application;
        if (decision == SingleInstance::Decision::Run) {
            // Tests hold a start here, between its lock and its listening, as a busy
            // machine may.
            StopPoint::reached("locked");
            lock.listen([&application] { application.bringToFront(); });
        }
        application.launch();
        code = QCoreApplication::exec();
    }
    // The screens have let go of their records; nothing is left for static destruction.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CoreDataHelper::closeStore();
    return code;
}

void Application::bringToFront()
{
    Log::write(QStringLiteral("A later start asked for the window; it comes to the front"));
    m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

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
