#include "Accessibility.h"

#include "LaunchWork.h"

#include <QDBusConnection>

void Accessibility::connectAhead()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // The connection is kept by the bus library for the whole process; the bridge asks
    // for the same one.
    LaunchWork::start([] { QDBusConnection::sessionBus(); });
}
