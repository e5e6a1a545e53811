#include "ArchivedArray.h"
#include "Sandbox.h"
#include "StoreFixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <cstdio>


namespace {
const char *const childSwitch = "--save-until-killed";

qint64 slotsOfPlan(qint64 n)
{
    return n % 5 + 1;
}

// The child: saves plan after plan, each with its slots, its place in one day's
// ordered list and a running total, and reports each save that succeeded.
int saveUntilKilled(const QString &path)
{
    const ManagedObjectModel model = ManagedObjectModel::fromJson(testModelJson, QStringLiteral("Test 1"));
    OpenStore store(model, path);
    if (!store.isOpen())
        return 2;
    auto &ctx = store.ctx();
    ManagedObject *day = ctx.fetchFirst(FetchRequest(QStringLiteral("Day")));
    ManagedObject *total = ctx.fetchFirst(FetchRequest(QStringLiteral("Total")));
    if (!day) {
        day = ctx.insertNewObject(QStringLiteral("Day"));
        total = ctx.insertNewObject(QStringLiteral("Total"));
        total->setIntegerValue(QStringLiteral("seconds"), 0);
        if (!ctx.save())
            return 3;
    }
    qint64 n = ctx.countForFetchRequest(FetchRequest(QStringLiteral("Plan")));
    for (;;) {
        ++n;
        ManagedObject *plan = ctx.insertNewObject(QStringLiteral("Plan"));
        plan->setIntegerValue(QStringLiteral("planId"), n);
        plan->setTextValue(QStringLiteral("title"), QStringLiteral("Plan %1").arg(n));
        plan->setDataValue(QStringLiteral("tags"), ArchivedArray::archive({n, QStringLiteral("tag")}));
        for (qint64 i = 0; i < slotsOfPlan(n); ++i) {
            ManagedObject *slot = ctx.insertNewObject(QStringLiteral("Slot"));
            slot->setIntegerValue(QStringLiteral("position"), i);
            slot->setObject(QStringLiteral("plan"), plan);
        }
        day->addObject(QStringLiteral("plans"), plan);
        total->setIntegerValue(QStringLiteral("seconds"), *total->integerValue(QStringLiteral("seconds")) + n);
        if (!ctx.save())
            return 4;
        std::printf("%lld\n", static_cast<long long>(n));
        std::fflush(stdout);
    }
}
} // namespace

class TestCrash : public QObject
{
    Q_OBJECT

private slots:
    void killedWhileSavingKeepsEverySuccessfulSave();
};

void TestCrash::killedWhileSavingKeepsEverySuccessfulSave()
{
    Sandbox sandbox;
    const QString path = sandbox.dataRoot() + QStringLiteral("/crash.sqlite");
    const ManagedObjectModel model = ManagedObjectModel::fromJson(testModelJson, QStringLiteral("Test 1"));
    const quint32 seed = QRandomGenerator::securelySeeded().generate();
    QRandomGenerator random(seed);
    const QString context = QStringLiteral("seed %1").arg(seed);
    qint64 reported = 0;
    qint64 checked = 0; // plans whose slots and archive were looked at already
    int killsWhileSaving = 0;
    for (int run = 0; run < 60; ++run) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QLatin1String(childSwitch), path});
        QVERIFY2(child.waitForStarted(), qPrintable(context));
        // Under load a child can take longer to start than the longest wait: every
        // other kill first waits for its first reported save, so it surely meets the loop.
        if (run % 2 == 1)
            child.waitForReadyRead(30000);
        // Anywhere from start-up (the store being made) to deep in the saving loop.
        QTest::qSleep(int(random.bounded(5, 250)));
        child.kill();
        QVERIFY2(child.waitForFinished(), qPrintable(context));
        const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
        for (const QByteArray &line : lines) {
            if (!line.isEmpty())
                reported = qMax(reported, line.toLongLong());
        }
        if (lines.size() > 1)
            ++killsWhileSaving;

        if (!QFileInfo::exists(path)) {
            QCOMPARE(reported, 0); // killed before the store was first made
            continue;
        }
        QCOMPARE(integrityCheck(path), QStringLiteral("ok"));
        OpenStore store(model, path);
        QVERIFY2(store.isOpen(), qPrintable(store.error.description() + QLatin1Char(' ') + context));
        auto &ctx = store.ctx();
        const qint64 plans = ctx.countForFetchRequest(FetchRequest(QStringLiteral("Plan")));
        QVERIFY2(plans >= reported, qPrintable(context));
        // Every save is whole: no plan missing in between, every plan with all its
        // slots, in the day's list in order, and counted in the total.
        ManagedObject *day = ctx.fetchFirst(FetchRequest(QStringLiteral("Day")));
        if (!day) {
            QCOMPARE(plans, 0);
            continue;
        }
        const QList<ManagedObject *> list = day->objects(QStringLiteral("plans"));
        QCOMPARE(list.size(), plans);
        qint64 sum = 0;
        for (qint64 n = 1; n <= plans; ++n) {
            ManagedObject *plan = list[n - 1];
            QCOMPARE(plan->integerValue(QStringLiteral("planId")), std::optional<qint64>(n));
            if (n > checked) {
                QCOMPARE(plan->objects(QStringLiteral("slots")).size(), slotsOfPlan(n));
                QCOMPARE(ArchivedArray::unarchive(plan->dataValue(QStringLiteral("tags")))->first().toLongLong(), n);
            }
            sum += n;
        }
        checked = plans;
        QCOMPARE(ctx.fetchFirst(FetchRequest(QStringLiteral("Total")))->integerValue(QStringLiteral("seconds")),
                 std::optional<qint64>(sum));
    }
    // The kills must have met the loop, not only start-up.
    QVERIFY2(killsWhileSaving > 10, qPrintable(context));
    qInfo("%lld saves reported over 60 kills, %d of them while saving", reported, killsWhileSaving);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], childSwitch) == 0)
        return saveUntilKilled(QString::fromLocal8Bit(argv[2]));
    TestCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crash.moc"
