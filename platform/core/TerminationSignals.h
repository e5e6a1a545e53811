#pragma once

// SIGTERM, SIGINT and SIGHUP (a session that logs out, Ctrl-C, a closed terminal) end
// the app through its event loop, as a closed window does, so that what follows the
// loop (the store's last commit and its close) still runs. The same signal again, while
// the first is handled, ends the process at once.
class TerminationSignals
{
public:
    // Needs the application object; the loop quits on its next turn after a signal.
    static void quitEventLoopOnSignal();
};
