#pragma once

#include <functional>

// Set-up work run on a thread of its own while the launch goes on. Every such thread
// is joined before the application object goes, since the work uses what the
// application set up. Needs the application object.
namespace LaunchWork {
void start(std::function<void()> work);
}
