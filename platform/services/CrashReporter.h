#pragma once

#include <QString>
#include <QStringList>

// Writes a report (the signal and a backtrace) into a crash folder under Application
// Support when the process dies on a fatal signal. The next start logs that a report
// is waiting.
class CrashReporter
{
public:
    static CrashReporter &shared();

    // Installs the signal handlers; reports of earlier runs are announced in the log.
    void start();
    bool isStarted() const { return m_started; }
    QString crashDirectory() const;
    QStringList pendingReports() const;

private:
    bool m_started = false;
};
