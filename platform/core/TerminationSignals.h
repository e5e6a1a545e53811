#pragma once

// SIGTERM, SIGINT and SIGHUP (a session that logs out, Ctrl-C, a closed terminal) end
// the app through its event loop, as a closed window does, so that what follows the
// loop (the store's last commit and its close) still runs. The same signal again, while
// the first is handled, ends the process at once.
class TerminationSignals
{
public:
    // First thing in main, before the application object exists: a signal from then on
    // waits for the loop instead of ending the process.
    static void install();
    // Needs the application object; the loop quits on its next turn after a signal,
    // also one that came before. Installs the handlers when main did not.
    static void quitEventLoopOnSignal();
};
