#pragma once

#include "AlertView.h"
#include "FaultVfs.h"
#include "StoreNotices.h"
#include "StoreOnDisk.h"
#include "ViewController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include <sqlite3.h>

#include <cstdio>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// A save the user is told of, failing at each of its file operations in turn: the
// _data table says which operation fails and what it answers, after the columns of
// the test's own cases.
inline void addSaveFaultColumns()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("code");
}

// The operations of rows whose commit's sync fails in a child process, which then ends
// without closing the store (_exit); the parent reads the files as the next start
// would, and goes on with the retry. In the second, the journal cannot be truncated
// either, so the failed commit's frames cannot simply be cut off.
enum KilledAfterFailedCommit { killedAfterFailedCommit = -1, killedWithTheJournalUncut = -2 };

// Every fault, for one case of the test whose values the given function streams.
inline void addSaveFaultRows(const QString &caseName = {}, const std::function<void(QTestData &)> &caseValues = {})
{
    const struct
    {
        const char *name;
        int operation;
        int code;
    } faults[] = {
        {"write, disk full", FaultVfs::Write, SQLITE_FULL},
        {"write, I/O error", FaultVfs::Write, SQLITE_IOERR_WRITE},
        {"write, read-only", FaultVfs::Write, SQLITE_READONLY},
        {"sync, I/O error", FaultVfs::Sync, SQLITE_IOERR_FSYNC},
        {"read, I/O error", FaultVfs::Read, SQLITE_IOERR_READ},
        {"shared memory map, I/O error", FaultVfs::ShmMap, SQLITE_IOERR_SHMMAP},
        {"truncate, I/O error", FaultVfs::Truncate, SQLITE_IOERR_TRUNCATE},
        {"open, cannot open", FaultVfs::Open, SQLITE_CANTOPEN},
        {"sync of the commit, then killed", killedAfterFailedCommit, SQLITE_IOERR_FSYNC},
        {"sync of the commit, the journal not truncated, then killed", killedWithTheJournalUncut, SQLITE_IOERR_FSYNC},
    };
    for (const auto &fault : faults) {
        const QString name = caseName.isEmpty() ? QString::fromLatin1(fault.name)
                                                : caseName + QStringLiteral(", ") + QString::fromLatin1(fault.name);
        QTestData &row = QTest::newRow(qPrintable(name));
        if (caseValues)
            caseValues(row);
        row << fault.operation << fault.code;
    }
}

// One run: the world is made anew, then the user's action meets the failure.
class SaveFaultRun
{
public:
    SaveFaultRun(FaultVfs &vfs, int operation, int position, int code)
        : m_vfs(vfs), m_operation(operation), m_position(position), m_code(code)
    {
    }

    // Makes the action with the run's operation failing; false when the action never
    // came to it, which ends the runs. The store's pages are read from the file again,
    // as in a store larger than its cache.
    bool fails(const std::function<void()> &action)
    {
        m_before = StoreOnDisk().contents();
        if (SQLiteStore *store = CoreDataHelper::PersistentStoreCoordinator()->store())
            store->exec(QStringLiteral("PRAGMA shrink_memory"));
        if (m_operation < 0)
            return failsInAChild(action);
        m_vfs.failAt(FaultVfs::Operation(m_operation), m_position, m_code);
        action();
        m_vfs.disarm();
        m_failed = m_vfs.failures() > 0;
        return m_failed;
    }
    bool failed() const { return m_failed; }

    // After the failure: either the screen says so in the "Not saved" alert, which it
    // answers, and the file is sound and holds what it held before the action; or the
    // save landed before the failure, the screen says nothing and the file holds it,
    // which ends the run (false). After a kill the files hold what they held before, as
    // the next start finds them. False, with the test failed, when the screen's answer
    // and the file disagree.
    bool saidAndKeptNothing(ViewController *screen)
    {
        const QByteArray where = QByteArrayLiteral("at operation ") + QByteArray::number(m_position);
        if (m_operation < 0)
            return keptNothingAfterTheKill(where);
        AlertView *alert = AlertView::shownOver(screen);
        if (!alert) {
            QTest::qVerify(StoreOnDisk().contents() != m_before, "saved", where.constData(), __FILE__, __LINE__);
            return false;
        }
        if (!QTest::qCompare(alert->title(), StoreNotices::saveFailed().title, "title", "saveFailed", __FILE__, __LINE__)
            || !QTest::qCompare(alert->message(), StoreNotices::saveFailed().message, "message", "saveFailed",
                                __FILE__, __LINE__))
            return false;
        StoreOnDisk disk;
        if (!QTest::qCompare(disk.integrityCheck(), QStringLiteral("ok"), "integrity", where.constData(), __FILE__,
                             __LINE__)
            || !QTest::qVerify(disk.contents() == m_before, "contents", where.constData(), __FILE__, __LINE__))
            return false;
        QTest::mouseClick(alert->button(alert->buttonTitles().constLast()), Qt::LeftButton);
        return true;
    }

private:
    enum ChildExit { SaidNotSaved = 0, SaidNothing = 1, NoSuchOperation = 3 };

    // The child makes the action, tells by its exit code whether its operation failed and
    // the screen said so, and ends without closing anything. This process never made
    // the action: its screen is as before it, for the retry.
    bool failsInAChild(const std::function<void()> &action)
    {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            m_vfs.failAt(FaultVfs::Sync, m_position, m_code);
            if (m_operation == killedWithTheJournalUncut)
                m_vfs.alsoFailEvery(FaultVfs::Truncate, SQLITE_IOERR_TRUNCATE);
            action();
            m_vfs.disarm();
            bool said = false;
            for (QWidget *window : QApplication::topLevelWidgets()) {
                const AlertView *alert = AlertView::shownOverView(window);
                said = said || (alert && alert->title() == StoreNotices::saveFailed().title);
            }
            ::_exit(m_vfs.failures() == 0 ? NoSuchOperation : said ? SaidNotSaved : SaidNothing);
        }
        int status = 0;
        QElapsedTimer waited;
        waited.start();
        while (child > 0 && ::waitpid(child, &status, WNOHANG) == 0) {
            if (waited.elapsed() > 60000) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                break;
            }
            QTest::qSleep(5);
        }
        const int code = child > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        QTest::qVerify(code == SaidNotSaved || code == SaidNothing || code == NoSuchOperation, "child",
                       "ended as planned", __FILE__, __LINE__);
        m_failed = code == SaidNotSaved || code == SaidNothing;
        m_childSaid = code == SaidNotSaved;
        return m_failed;
    }

    bool keptNothingAfterTheKill(const QByteArray &where)
    {
        if (!QTest::qVerify(m_childSaid, "said", where.constData(), __FILE__, __LINE__))
            return false;
        // The store's file and journal as the kill left them; the next start finds no
        // shared memory of a running connection and recovers what the journal holds.
        QTemporaryDir copy;
        const QString store = CoreDataHelper::newStoreURL();
        const QString path = copy.filePath(QStringLiteral("Model.sqlite"));
        for (const QString &suffix : {QString(), QStringLiteral("-wal")}) {
            if (QFile::exists(store + suffix) && !QFile::copy(store + suffix, path + suffix))
                return QTest::qVerify(false, "copy", where.constData(), __FILE__, __LINE__);
        }
        StoreOnDisk next(path, false);
        return QTest::qCompare(next.integrityCheck(), QStringLiteral("ok"), "integrity", where.constData(), __FILE__,
                               __LINE__)
            && QTest::qVerify(next.contents() == m_before, "contents", where.constData(), __FILE__, __LINE__);
    }

    FaultVfs &m_vfs;
    int m_operation;
    int m_position;
    int m_code;
    QMap<QString, QStringList> m_before;
    bool m_failed = false;
    bool m_childSaid = false;
};

// Runs the attempt with the operation failing at its first position, then its second,
// and so on, until its action makes no more such operations. Each attempt builds its
// world, calls fails() with the action and checks what follows. A save that never
// reads, maps, truncates or opens a file passes those rows at once; every save writes
// and syncs.
inline void failAtEachPosition(int operation, int code, const std::function<void(SaveFaultRun &)> &attempt)
{
    FaultVfs vfs; // before any store opens
    int position = 1;
    for (;; ++position) {
        SaveFaultRun run(vfs, operation, position, code);
        attempt(run);
        if (!run.failed() || QTest::currentTestFailed())
            break;
    }
    const bool mustMake = operation == FaultVfs::Write || operation == FaultVfs::Sync || operation < 0;
    QVERIFY2(position > 1 || !mustMake || QTest::currentTestFailed(), "the action made no such operation");
}
