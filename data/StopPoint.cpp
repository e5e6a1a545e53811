#include "StopPoint.h"

#include <QByteArray>
#include <QHash>

#include <csignal>

void StopPoint::reached(const char *name)
{
    static const QByteArray stopAt = qgetenv("TRELVO_STOP_AT");
    if (stopAt.isEmpty())
        return;
    static QHash<QByteArray, int> counts;
    const QByteArray point(name);
    const int count = ++counts[point];
    if (stopAt == point || stopAt == point + ':' + QByteArray::number(count))
        std::raise(SIGKILL);
}
