/*
 * Counts how often each named point is reached and raises SIGKILL or SIGSTOP where the environment
 * names it.
 */
#include "StopPoint.h"

#include <QByteArray>
#include <QHash>

#include <csignal>

void StopPoint::reached(const char *name)
{
    static const QByteArray stopAt = qgetenv("TRELVO_STOP_AT");
    static const QByteArray pauseAt = qgetenv("TRELVO_PAUSE_AT");
    if (stopAt.isEmpty() && pauseAt.isEmpty())
        return;
    static QHash<QByteArray, int> counts;
    const QByteArray point(name);
    const int count = ++counts[point];
    const auto here = [&](const QByteArray &wanted) {
        // At the third "save", both "save" and "save:3" match.
        return wanted == point || wanted == point + ':' + QByteArray::number(count);
    };
    if (here(stopAt))
        std::raise(SIGKILL);
    if (here(pauseAt))
        std::raise(SIGSTOP);
}
