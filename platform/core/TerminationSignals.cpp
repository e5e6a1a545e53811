/*
 * Signal handlers write each signal's number into a non-blocking pipe; a socket notifier on the
 * pipe's read end drains it on the event loop and quits the application.
 */
#include "TerminationSignals.h"

#include "Log.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {
// The handler only writes the signal's number here; the loop reads it.
int signalPipe[2] = {-1, -1};

void onSignal(int signal)
{
    // The write may change errno under the code the signal interrupted, so it is put back.
    const int savedErrno = errno;
    const char number = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
    errno = savedErrno;
}
} // namespace

void TerminationSignals::install()
{
    if (signalPipe[0] >= 0)
        return;
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        Log::write(QStringLiteral("[ERROR] Signals cannot end the app through its loop: %1").arg(qt_error_string(errno)));
        return;
    }
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND restores the default action once the handler has run, so the same signal again
    // ends the process; SA_RESTART resumes interrupted system calls.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

void TerminationSignals::quitEventLoopOnSignal()
{
    static QSocketNotifier *notifier = nullptr;
    install();
    if (signalPipe[0] < 0 || notifier)
        return;
    notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char number = 0;
        // The pipe is non-blocking, so this stops once it is empty, after logging every signal
        // that came.
        while (::read(signalPipe[0], &number, 1) == 1)
            Log::write(QStringLiteral("Ending on signal %1").arg(int(number)));
        QCoreApplication::quit();
    });
}
