/*
 * Checks that every older data model version used by earlier releases loads, differs from the
 * others, and keeps the routine attributes the carry-over reads. It also checks that a store
 * written under each version reads back its routine and history. The first test loads each model
 * by path and collects version hashes. The second runs one data row per version: it writes a store
 * in a sandbox, closes it, then reopens it under the same version. Expected counts depend on each
 * version's position in the list.
 */
#include "LegacyStore.h"
#include "Sandbox.h"

#include <QSet>
#include <QTest>

// The older model versions that stores of earlier releases were written with.
class tst_ModelVersions : public QObject
{
    Q_OBJECT

private slots:
    void everyOlderVersionLoadsAndIsDistinct();
    void legacyStoreKeepsRoutinesAndHistory_data();
    void legacyStoreKeepsRoutinesAndHistory();
};

namespace {
// The order matters: the data function gates expected days and repetition rows on each entry's
// index.
const QStringList olderVersions = {QStringLiteral("Model"),   QStringLiteral("Model 2"),
                                   QStringLiteral("Model 3"), QStringLiteral("Model 4"),
                                   QStringLiteral("Model 5"), QStringLiteral("Model 6")};
} // namespace

void tst_ModelVersions::everyOlderVersionLoadsAndIsDistinct()
{
    QSet<QByteArray> hashes;
    for (const QString &version : olderVersions) {
        StoreError error;
        const ManagedObjectModel model = ManagedObjectModel::fromPath(LegacyStore::modelPath(version), &error);
        QVERIFY2(!model.isNull(), qPrintable(version + QStringLiteral(": ") + error.description()));
        QCOMPARE(model.versionName(), version);
        // Hashes go into a set, so two versions with the same hash would collapse into one entry.
        hashes.insert(model.versionHash());
        // The routine the carry-over reads is the same in every older version.
        const EntityDescription *routine = model.entity(QStringLiteral("Routine"));
        QVERIFY(routine);
        for (const char *name : {"myWorkout", "cycles", "entity_id", "difficulty", "favorite",
                                 "rest_Cycles", "rest_Exercises", "titleName"})
            QVERIFY2(routine->attribute(QLatin1String(name)), name);
        // exerciseArray is checked separately because it must be an archived array rather than a
        // plain attribute, matching the list the second test stores in it.
        QCOMPARE(routine->attribute(QStringLiteral("exerciseArray"))->type,
                 AttributeDescription::Type::ArchivedArray);
        QCOMPARE(routine->attribute(QStringLiteral("rest_Cycles"))->type,
                 AttributeDescription::Type::Text);
    }
    // Equal sizes prove no two versions share a hash; with six versions, a duplicate leaves five.
    QCOMPARE(hashes.size(), olderVersions.size());
}

void tst_ModelVersions::legacyStoreKeepsRoutinesAndHistory_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("repetitionRows");
    // Days of workouts came with the second version, repetitions rows with the third.
    for (int i = 0; i < olderVersions.size(); ++i)
        QTest::newRow(qPrintable(olderVersions[i])) << olderVersions[i] << (i >= 1 ? 5 : 0) << (i >= 2 ? 30 : 0);
}

void tst_ModelVersions::legacyStoreKeepsRoutinesAndHistory()
{
    QFETCH(QString, version);
    QFETCH(int, days);
    QFETCH(int, repetitionRows);
    Sandbox sandbox;
    const QString path = sandbox.dataRoot() + QStringLiteral("/old.sqlite");
    {
        LegacyStore store(version, path);
        QVERIFY2(store.isValid(), qPrintable(store.error().description()));
        ManagedObject *routine = store.routine({{QStringLiteral("entity_id"), 10001},
                                                {QStringLiteral("titleName"), QStringLiteral("Mine")},
                                                {QStringLiteral("rest_Cycles"), QStringLiteral("1 Min")},
                                                {QStringLiteral("exerciseArray"), QVariantList{3, 4}}});
        ManagedObject *exercise = store.insert(QStringLiteral("Exercise"), {{QStringLiteral("entity_id"), 3}});
        // For the first version, days is 0, so no history is written.
        if (days)
            store.addHistory({routine}, {exercise}, QDate(2016, 1, 1), days);
        QVERIFY(store.save());
    }
    LegacyStore reopened(version, path);
    QVERIFY(reopened.isValid());
    ManagedObject *routine = reopened.context().fetchFirst(FetchRequest(QStringLiteral("Routine")));
    QVERIFY(routine);
    QCOMPARE(routine->value(QStringLiteral("rest_Cycles")).toString(), QStringLiteral("1 Min"));
    // Wrapping the expected list in an optional makes an unarchive failure a mismatch instead of a
    // crash.
    QCOMPARE(ArchivedArray::unarchive(routine->dataValue(QStringLiteral("exerciseArray"))),
             std::optional<QVariantList>(QVariantList{3, 4}));
    if (days) {
        QCOMPARE(routine->objects(QStringLiteral("day_Of_Workout")).size(), days);
    }
    // The repetition count is only compared when the reopened store has that entity.
    if (reopened.has(QStringLiteral("History_Repetitions"))) {
        QCOMPARE(reopened.context().countForFetchRequest(FetchRequest(QStringLiteral("History_Repetitions"))),
                 repetitionRows);
    }
}

QTEST_GUILESS_MAIN(tst_ModelVersions)
#include "tst_modelversions.moc"
