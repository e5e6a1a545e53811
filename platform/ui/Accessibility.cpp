#include "Accessibility.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <thread>

namespace {
struct Connecting
{
    bool started = false;
    std::thread worker;

    ~Connecting() { finish(); }

    void finish()
    {
        if (worker.joinable())
            worker.join();
    }
};

Connecting &connecting()
{
    static Connecting state;
    return state;
}
} // namespace

void Accessibility::connectAhead()
{
    Connecting &state = connecting();
    if (state.started)
        return;
    state.started = true;
    // The connection is kept by the bus library for the whole process; the bridge asks
    // for the same one.
    state.worker = std::thread([] { QDBusConnection::sessionBus(); });
    qAddPostRoutine([] { connecting().finish(); });
}
