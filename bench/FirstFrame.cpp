/*
 * Measures time from a clock started with the application. report queues its printing on qApp, so
 * the line is written only after the current paint event has returned.
 */
#include "FirstFrame.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {
QElapsedTimer &sinceApplication()
{
    static QElapsedTimer timer;
    return timer;
}
} // namespace

namespace FirstFrame {
void startClock()
{
    sinceApplication().start();
}

void report(const char *what, bool thenQuit)
{
    // what is captured as a pointer, so the string must outlive the queued call, as a literal
    // does.
    QMetaObject::invokeMethod(
        qApp,
        [what, thenQuit] {
            std::printf("%s %.3f\n", what, double(sinceApplication().nsecsElapsed()) / 1e6);
            std::fflush(stdout);
            if (thenQuit)
                QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
}
} // namespace FirstFrame
