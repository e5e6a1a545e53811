#pragma once

#include "AlertView.h"
#include "FaultVfs.h"
#include "StoreNotices.h"
#include "StoreOnDisk.h"
#include "ViewController.h"

#include <QtTest>

#include <functional>

#include <sqlite3.h>

// A save the user is told of, failing at each of its file operations in turn: the
// _data table says which operation fails and what it answers, after the columns of
// the test's own cases.
inline void addSaveFaultColumns()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("code");
}

// Every fault, for one case of the test whose values the given function streams.
inline void addSaveFaultRows(const QString &caseName = {}, const std::function<void(QTestData &)> &caseValues = {})
{
    const struct
    {
        const char *name;
        FaultVfs::Operation operation;
        int code;
    } faults[] = {
        {"write, disk full", FaultVfs::Write, SQLITE_FULL},
        {"write, I/O error", FaultVfs::Write, SQLITE_IOERR_WRITE},
        {"write, read-only", FaultVfs::Write, SQLITE_READONLY},
        {"sync, I/O error", FaultVfs::Sync, SQLITE_IOERR_FSYNC},
    };
    for (const auto &fault : faults) {
        const QString name = caseName.isEmpty() ? QString::fromLatin1(fault.name)
                                                : caseName + QStringLiteral(", ") + QString::fromLatin1(fault.name);
        QTestData &row = QTest::newRow(qPrintable(name));
        if (caseValues)
            caseValues(row);
        row << int(fault.operation) << fault.code;
    }
}

// One run: the world is made anew, then the user's action meets the failure.
class SaveFaultRun
{
public:
    SaveFaultRun(FaultVfs &vfs, FaultVfs::Operation operation, int position, int code)
        : m_vfs(vfs), m_operation(operation), m_position(position), m_code(code)
    {
    }

    // Makes the action with the run's operation failing; false when the action never
    // came to it, which ends the runs.
    bool fails(const std::function<void()> &action)
    {
        m_before = StoreOnDisk().rowCounts();
        m_vfs.failAt(m_operation, m_position, m_code);
        action();
        m_vfs.disarm();
        m_failed = m_vfs.failures() > 0;
        return m_failed;
    }
    bool failed() const { return m_failed; }

    // After the failure: the screen says so in the "Not saved" alert, which it answers,
    // and the file is sound and holds what it held before the action. False (the test
    // failed) otherwise.
    bool saidAndKeptNothing(ViewController *screen)
    {
        const QByteArray where = QByteArrayLiteral("at operation ") + QByteArray::number(m_position);
        AlertView *alert = AlertView::shownOver(screen);
        if (!QTest::qVerify(alert != nullptr, "alert", where.constData(), __FILE__, __LINE__))
            return false;
        if (!QTest::qCompare(alert->title(), StoreNotices::saveFailed().title, "title", "saveFailed", __FILE__, __LINE__)
            || !QTest::qCompare(alert->message(), StoreNotices::saveFailed().message, "message", "saveFailed",
                                __FILE__, __LINE__))
            return false;
        StoreOnDisk disk;
        if (!QTest::qCompare(disk.integrityCheck(), QStringLiteral("ok"), "integrity", where.constData(), __FILE__,
                             __LINE__)
            || !QTest::qCompare(disk.rowCounts(), m_before, "rows", "before", __FILE__, __LINE__))
            return false;
        QTest::mouseClick(alert->button(alert->buttonTitles().constLast()), Qt::LeftButton);
        return true;
    }

private:
    FaultVfs &m_vfs;
    FaultVfs::Operation m_operation;
    int m_position;
    int m_code;
    QMap<QString, qint64> m_before;
    bool m_failed = false;
};

// Runs the attempt with the operation failing at its first position, then its second,
// and so on, until its action makes no more such operations. Each attempt builds its
// world, calls fails() with the action and checks what follows.
inline void failAtEachPosition(int operation, int code, const std::function<void(SaveFaultRun &)> &attempt)
{
    FaultVfs vfs; // before any store opens
    int position = 1;
    for (;; ++position) {
        SaveFaultRun run(vfs, FaultVfs::Operation(operation), position, code);
        attempt(run);
        if (!run.failed() || QTest::currentTestFailed())
            break;
    }
    QVERIFY2(position > 1 || QTest::currentTestFailed(), "the action made no such operation");
}
