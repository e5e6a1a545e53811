/*
 * Keeps the process-wide state behind the URL opener, the idle flag and the background-task count
 * in file-level statics.
 */
#include "Services.h"

#include <QSet>

namespace {
UrlOpener::Handler &handlerSlot()
{
    static UrlOpener::Handler handler;
    return handler;
}

bool idleTimerDisabled = false;
QSet<int> runningTasks;
int nextTask = 1;
} // namespace

bool UrlOpener::canOpen(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool UrlOpener::openURL(const QUrl &url)
{
    if (!canOpen(url) || !handlerSlot())
        return false;
    return handlerSlot()(url);
}

void UrlOpener::setHandler(Handler handler)
{
    handlerSlot() = std::move(handler);
}

bool IdleTimer::isDisabled()
{
    return idleTimerDisabled;
}

void IdleTimer::setDisabled(bool disabled)
{
    idleTimerDisabled = disabled;
}

int BackgroundTask::begin(const QString &)
{
    // Ids count up from 1; the name is not kept, and ending an unknown id changes nothing.
    const int id = nextTask++;
    runningTasks.insert(id);
    return id;
}

void BackgroundTask::end(int identifier)
{
    runningTasks.remove(identifier);
}

int BackgroundTask::runningCount()
{
    return int(runningTasks.size());
}
