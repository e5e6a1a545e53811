#include "Application.h"

#include "AlertView.h"
#include "AppDelegate.h"
#include "CoreDataHelper.h"
#include "FileLocations.h"
#include "Font.h"
#include "InstanceLock.h"
#include "Log.h"
#include "MySidePanelController.h"
#include "StringTable.h"
#include "TerminationSignals.h"
#include "Window.h"
#include "ZPCoreDataController.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QEvent>

namespace {
// How long a later start waits for the first to answer before it says so itself: the
// first may be busy a while with a migration.
constexpr int handOverMilliseconds = 10000;

// A later start on a folder whose app does not answer: a window that says the app is
// already open, and closes with its alert.
std::unique_ptr<Window> showAlreadyOpen()
{
    auto window = std::make_unique<Window>();
    window->setRootViewController(new ViewController);
    window->makeKeyAndVisible();
    auto *alert = new AlertView;
    alert->setSelectableText(QDir::toNativeSeparators(FileLocations::dataRoot()));
    QObject::connect(alert, &AlertView::closed, qApp, &QCoreApplication::quit);
    alert->showOver(window->rootViewController(), localized(QStringLiteral("The app is already open")),
                    localized(QStringLiteral("Another window of the app uses the data in this folder. Use that "
                                             "window, or close it before you start the app again.")),
                    localized(QStringLiteral("OK")));
    return window;
}

// A later start touches no data: it asks the first to show itself and quits.
int handOver(InstanceLock &lock)
{
    std::unique_ptr<Window> window;
    QObject::connect(&lock, &InstanceLock::holderAnswered, &lock, [&window](bool willShow) {
        if (willShow) {
            Log::write(QStringLiteral("The app already runs on %1; its window comes to the front")
                           .arg(FileLocations::dataRoot()));
            QCoreApplication::quit();
        } else {
            window = showAlreadyOpen();
        }
    });
    lock.askHolderToShow(handOverMilliseconds);
    return QCoreApplication::exec();
}
} // namespace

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
    // Taken before anything reads or moves a store file.
    InstanceLock lock(lockFilePath());
    if (!lock.tryLock())
        return handOver(lock);
    int code = 0;
    {
        Application application;
        connect(&lock, &InstanceLock::showRequested, &application, &Application::bringToFront);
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
