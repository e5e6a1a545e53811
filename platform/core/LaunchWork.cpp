/*
 * Runs each piece of launch work on its own thread, kept in one static list; a Qt post routine,
 * registered on the first start, joins them all as the application object goes.
 */
#include "LaunchWork.h"

#include <QCoreApplication>

#include <thread>
#include <vector>

namespace {
struct Workers
{
    bool joinedWithApplication = false;
    std::vector<std::thread> threads;

    ~Workers() { joinAll(); }

    void joinAll()
    {
        for (std::thread &thread : threads) {
            if (thread.joinable())
                thread.join();
        }
    }
};

Workers &workers()
{
    static Workers all;
    return all;
}
} // namespace

void LaunchWork::start(std::function<void()> work)
{
    Workers &all = workers();
    // Registered once, however many starts follow.
    if (!all.joinedWithApplication) {
        all.joinedWithApplication = true;
        qAddPostRoutine([] { workers().joinAll(); });
    }
    all.threads.emplace_back(std::move(work));
}
