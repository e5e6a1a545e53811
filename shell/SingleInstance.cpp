#include "SingleInstance.h"

#include "AlertView.h"
#include "FileLocations.h"
#include "Log.h"
#include "StringTable.h"
#include "Window.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

namespace {
// How long a later start keeps asking the app that holds the folder before it says so
// itself: the holder may be busy a while with a migration, or not yet listening.
constexpr int handOverMilliseconds = 10000;
// Between two tries to reach a holder that does not listen yet.
constexpr int askAgainMilliseconds = 50;
} // namespace

SingleInstance::SingleInstance(InstanceLock &lock)
    : m_lock(lock)
{
    connect(&m_lock, &InstanceLock::holderAnswered, this, &SingleInstance::answered);
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Decision SingleInstance::decide()
{
    m_deadline.setRemainingTime(handOverMilliseconds);
    if (!settle(m_lock.take()))
        QCoreApplication::exec();
    m_window.reset();
    return m_decision;
}

bool SingleInstance::settle(InstanceLock::State state)
{
    switch (state) {
    case InstanceLock::State::Taken:
        return finish(Decision::Run);
    case InstanceLock::State::Unavailable:
        return finish(Decision::RunReadOnly);
    case InstanceLock::State::Held:
        m_lock.askHolderToShow(int(qMax<qint64>(m_deadline.remainingTime(), 0)));
        return false;
    case InstanceLock::State::Unproven:
    case InstanceLock::State::Unlocked:
        showInUse(false);
        return false;
    }
    return false;
}

void SingleInstance::answered(bool shown)
{
    const QString folder = FileLocations::dataRoot();
    if (shown) {
        Log::write(QStringLiteral("The app already runs on %1; its window comes to the front").arg(folder));
        finish(Decision::Leave);
    } else if (m_deadline.hasExpired()) {
        Log::write(QStringLiteral("The app that holds %1 did not answer").arg(folder));
        showInUse(true);
    } else {
        // Not listening yet, or just gone: the lock says which.
        QTimer::singleShot(askAgainMilliseconds, this, [this] { settle(m_lock.take()); });
    }
}

void SingleInstance::showInUse(bool unanswered)
{
    const InstanceLock::Holder &holder = m_lock.holder();
    QString message = holder.pid > 0
        ? localized(QStringLiteral("Process %1 on the computer \"%2\" holds this data, as its lock file below says."))
              .arg(holder.pid)
              .arg(holder.host)
        : localized(QStringLiteral("Another copy of the app may hold this data: its lock file below does not say which."));
    if (unanswered)
        message += QLatin1Char(' ') + localized(QStringLiteral("It does not answer."));
    message += QLatin1Char(' ')
        + localized(QStringLiteral("Open the data anyway only when no copy of the app runs there: two at once can "
                                   "damage it."));
    auto window = std::make_unique<Window>();
    window->setRootViewController(new ViewController);
    window->makeKeyAndVisible();
    auto *alert = new AlertView;
    alert->setSelectableText(QDir::toNativeSeparators(m_lock.lockFilePath()));
    alert->addButton(localized(QStringLiteral("Open Anyway")), [this] {
        QTimer::singleShot(0, this, [this] {
            m_deadline.setRemainingTime(handOverMilliseconds);
            settle(m_lock.takeOver());
        });
    });
    alert->addButton(localized(QStringLiteral("Quit")), [this] { finish(Decision::Leave); });
    alert->showOver(window->rootViewController(), localized(QStringLiteral("The data is in use")), message, {});
    // One alert at a time; the last one goes once its button's tap has been handled.
    if (m_window)
        m_window.release()->deleteLater();
    m_window = std::move(window);
}

bool SingleInstance::finish(Decision decision)
{
    m_decision = decision;
    // Outside the loop, nothing to end.
    QCoreApplication::quit();
    return true;
}
