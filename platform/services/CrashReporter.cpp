/*
 * Installs handlers for fatal signals that write one report file, whose path is fixed when start
 * runs, and then let the signal end the process as usual. Reports from earlier runs are found in
 * the crash folder and logged at the next start.
 */
#include "CrashReporter.h"

#include "Clock.h"
#include "FileLocations.h"
#include "Log.h"

#include <QDir>

#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int fatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP};

// Everything the handler touches is prepared beforehand: it may only call
// async-signal-safe functions.
char reportPath[4096];

void writeText(int fd, const char *text)
{
    const ssize_t ignored = ::write(fd, text, std::strlen(text));
    (void)ignored;
}

void handleFatalSignal(int signal)
{
    // The same path serves every signal of this run; O_TRUNC keeps only the last report.
    const int fd = ::open(reportPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        writeText(fd, "Fatal signal: ");
        // sigabbrev_np gives the name without its "SIG" prefix, or null for an unknown number.
        const char *name = sigabbrev_np(signal);
        writeText(fd, name ? name : "unknown");
        writeText(fd, "\nBacktrace:\n");
        void *frames[64];
        const int count = backtrace(frames, 64);
        // Writes up to 64 frames straight to the descriptor, without allocating.
        backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    // Let the default action end the process, so the exit status stays truthful.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
} // namespace

CrashReporter &CrashReporter::shared()
{
    static CrashReporter reporter;
    return reporter;
}

QString CrashReporter::crashDirectory() const
{
    return FileLocations::applicationSupportDirectory() + QStringLiteral("/Crashes");
}

QStringList CrashReporter::pendingReports() const
{
    return FileLocations::entriesNamed(crashDirectory(), QStringLiteral("crash-"), QStringLiteral(".txt"));
}

void CrashReporter::start()
{
    QDir().mkpath(crashDirectory());
    for (const QString &report : pendingReports())
        Log::write(QStringLiteral("A crash report is waiting: %1").arg(report));

    // backtrace() loads its unwinder lazily; do it now rather than inside the handler.
    void *warmUp[1];
    backtrace(warmUp, 1);

    // The name carries the start time and the process id, so runs started in the same second still
    // get separate files.
    const QByteArray path = (crashDirectory() + QStringLiteral("/crash-")
                             + Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"))
                             + QStringLiteral("-%1.txt").arg(qint64(::getpid())))
                                .toLocal8Bit();
    // The static buffer's last byte is never written, so it stays a terminator even for a path
    // that is cut.
    std::strncpy(reportPath, path.constData(), sizeof reportPath - 1);
    for (int signal : fatalSignals)
        std::signal(signal, handleFatalSignal);
    m_started = true;
}
