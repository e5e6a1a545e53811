/*
 * Tests the object store from end to end: model files and version hashes, the SQLite file's layout
 * and what opening refuses, values and records in the context, saves and the ways they fail,
 * relationships, delete rules, fetches and sums, and the archived-array format. init gives each
 * test a fresh sandbox, a temporary bundle holding the test model as version Test 1, and a store
 * path inside the sandbox; cleanup drops the bundle before the sandbox. Most tests open an
 * OpenStore on m_path, change records through its context, save, and then check the result through
 * the context, through a second OpenStore on the same file, or through rawColumn and
 * integrityCheck on a connection of their own. FaultVfs makes a chosen kind of file operation fail
 * at its n-th call with a given SQLite code, which drives the failed-save tests, and
 * Sandbox::advance is used to let the idle checkpoint's seconds pass.
 */
#include "ArchivedArray.h"
#include "FaultVfs.h"
#include "ManagedObjectContext.h"
#include "ManagedObjectModel.h"
#include "PersistentStoreCoordinator.h"
#include "SQLiteStore.h"
#include "Sandbox.h"
#include "StoreFixture.h"

#include <QCryptographicHash>
#include <QtTest>

#include <limits>

#include <sqlite3.h>
#include <sys/fsuid.h>
#include <unistd.h>

namespace {
// Empty when the file cannot be opened, as for the folder row of openingRefusesWhatIsNotThisStore,
// where the before and after hashes are then both empty and still equal.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Each record gives its planId, or -1 when it reads none, so a plan without one still holds its
// place and order in the compared list.
QList<qint64> planIds(const QList<ManagedObject *> &records)
{
    QList<qint64> ids;
    for (ManagedObject *r : records)
        ids << r->integerValue(QStringLiteral("planId")).value_or(-1);
    return ids;
}
} // namespace

// Each slot runs in its own sandbox and bundle made by init; plan and buildFetchFixture only
// insert and link records and leave every save to the test.
class TestStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Model versions
    void hashFollowsStructureOnly();
    void badModelFilesAreRefused_data();
    void badModelFilesAreRefused();
    void versionedFolderNamesItsCurrentVersion();

    // The SQLite store
    void newStoreIsLaidOutWithMetadataAndIndexes();
    void openingRefusesWhatIsNotThisStore_data();
    void openingRefusesWhatIsNotThisStore();
    void metadataIsReadWithoutChangingTheFile();

    // Records and the context
    void everyKindOfValueSurvivesReopening();
    void emptyIsNotZeroOrEmptyText();
    void valuesOfTheWrongKindAreRefused();
    void oneRecordObjectPerRow();
    void fetchesSeeUnsavedChangesAndResetDropsThem();
    void saveWithNothingChangedSucceeds();
    void savedChangesSurviveAndUnsavedDoNot();
    void aChangeThatCannotBeWrittenFailsTheWholeSave();
    void aSaveFailingAtAnyFileOperationKeepsNothing_data();
    void aSaveFailingAtAnyFileOperationKeepsNothing();
    void savesOfAGroupStandOrFallTogether_data();
    void savesOfAGroupStandOrFallTogether();
    void aTransactionSQLiteEndedByItselfSavesNothing_data();
    void aTransactionSQLiteEndedByItselfSavesNothing();
    void aFailedCommitLeavesNothingToRecover_data();
    void aFailedCommitLeavesNothingToRecover();
    void aSaveWaitsForItsFolderToBeSynced();
    void aChangeAfterTheLastSaveOfAGroupIsDropped();
    void anIdleCheckpointTakesOnlyASmallJournal_data();
    void anIdleCheckpointTakesOnlyASmallJournal();

    // Relationships
    void inversePairsAreKeptOnBothEnds();
    void orderedToManyKeepsAdditionOrderAndHoldsOnce();
    void settingAnOrderedToManyReorders();
    void oneToOneTakesTheTargetFromItsFormerOwner();
    void recordsOfAnotherEntityAreRefused();

    // Deleting
    void cascadeDeletesAndNullifyEmptiesEveryReference();
    void denyRuleKeepsTheRecord();
    void deletedRecordReadsEmptyAndIgnoresChanges();

    // Fetches
    void fetchMatchesKeyPaths_data();
    void fetchMatchesKeyPaths();
    void fetchSortsAndLimits();
    void fetchesOfOneShapeKeepTheirOwnValues();
    void badKeyPathFailsAsEmpty();
    void sumsCountAndGroupTheFetchedRecords_data();
    void sumsCountAndGroupTheFetchedRecords();
    void sumsOfOneShapeKeepTheirOwnValues();
    void sumsWrapAsSixtyFourBitIntegers_data();
    void sumsWrapAsSixtyFourBitIntegers();
    void valuesAreBoundNeverSpliced();

    // Archived arrays
    void archivedArraysKeepOrderAndKinds();
    void damagedArchivesReadAsNoArray_data();
    void damagedArchivesReadAsNoArray();
    void appendingGivesTheArchiveOfTheLongerArray_data();
    void appendingGivesTheArchiveOfTheLongerArray();
    void appendingReadsAnArchiveExactlyAsUnarchiving();
    void aGrowingArrayWritesOnlyWhatItGains_data();
    void aGrowingArrayWritesOnlyWhatItGains();

private:
    // Made in init and dropped in cleanup, so every test starts with an empty data root.
    std::unique_ptr<Sandbox> m_sandbox;
    // Dropped in cleanup before the sandbox, which clears the bundle's resource root while the
    // sandbox is still there.
    std::unique_ptr<TestBundle> m_bundle;
    // Version Test 1, read back from the bundle's file; every OpenStore here is made with it
    // unless a test needs another model.
    ManagedObjectModel m_model;
    // Inside the sandbox's data root; no file is there until a store is opened on it.
    QString m_path;

    ManagedObject *plan(ManagedObjectContext &ctx, qint64 id, const QString &title = {});
    // Plans 1..4 with slots, days, groups and totals for the fetch table.
    void buildFetchFixture(ManagedObjectContext &ctx);
};

// A model that fails to load stops the test here, before its body runs.
void TestStore::init()
{
    m_sandbox = std::make_unique<Sandbox>();
    m_bundle = std::make_unique<TestBundle>();
    m_model = m_bundle->addVersion(QStringLiteral("Test 1"), testModelJson);
    QVERIFY(!m_model.isNull());
    m_path = m_sandbox->dataRoot() + QStringLiteral("/Test.sqlite");
}

// The bundle goes first, so its destructor clears the resource root before the sandbox is dropped.
void TestStore::cleanup()
{
    m_bundle.reset();
    m_sandbox.reset();
}

// Inserts a Plan without saving. A null title leaves title empty, while an empty but non-null
// title is set; emptyIsNotZeroOrEmptyText relies on this to tell "" apart from no value.
ManagedObject *TestStore::plan(ManagedObjectContext &ctx, qint64 id, const QString &title)
{
    ManagedObject *p = ctx.insertNewObject(QStringLiteral("Plan"));
    p->setIntegerValue(QStringLiteral("planId"), id);
    if (!title.isNull())
        p->setTextValue(QStringLiteral("title"), title);
    return p;
}

void TestStore::hashFollowsStructureOnly()
{
    // The same structure written in another order and with other indexes is the same version.
    const QByteArray reordered = R"({"entities": [
        {"name": "B", "attributes": [{"name": "y", "type": "text"}, {"name": "x", "type": "integer", "indexed": true}]},
        {"name": "A", "relationships": [{"name": "b", "destination": "B", "kind": "toOne"}]}]})";
    const QByteArray original = R"({"entities": [
        {"name": "A", "relationships": [{"name": "b", "destination": "B", "kind": "toOne"}]},
        {"name": "B", "attributes": [{"name": "x", "type": "integer"}, {"name": "y", "type": "text"}]}]})";
    // Both replacements work on the JSON named original, whose spelling of x's attribute and of
    // the relationship kind matches the searched text exactly; had nothing matched, the copy would
    // equal it and the two != checks below would fail.
    QByteArray kindChanged = original;
    kindChanged.replace(R"("name": "x", "type": "integer")", R"("name": "x", "type": "text")");
    QByteArray toMany = original;
    toMany.replace(R"("kind": "toOne")", R"("kind": "toMany")");

    const auto a = ManagedObjectModel::fromJson(original, QStringLiteral("A"));
    const auto b = ManagedObjectModel::fromJson(reordered, QStringLiteral("B"));
    QVERIFY(!a.isNull() && !b.isNull());
    QCOMPARE(a.versionHash(), b.versionHash());
    QCOMPARE(a.versionHash().size(), 64);
    // b's metadata is taken as compatible with a because their hashes agree; empty metadata, which
    // carries no hash, is not.
    QVERIFY(a.isConfigurationCompatibleWithStoreMetadata(b.storeMetadata()));
    QVERIFY(ManagedObjectModel::fromJson(kindChanged, QStringLiteral("C")).versionHash() != a.versionHash());
    QVERIFY(ManagedObjectModel::fromJson(toMany, QStringLiteral("D")).versionHash() != a.versionHash());
    QVERIFY(!a.isConfigurationCompatibleWithStoreMetadata({}));
}

// Each row breaks one rule of the model file. Z_PK counts as a name the store keeps: it is the
// first column of every Plan row, as newStoreIsLaidOutWithMetadataAndIndexes shows.
void TestStore::badModelFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("not json") << QByteArray("{entities");
    QTest::newRow("unknown attribute type")
        << QByteArray(R"({"entities": [{"name": "A", "attributes": [{"name": "x", "type": "float"}]}]})");
    QTest::newRow("name with a blank")
        << QByteArray(R"({"entities": [{"name": "A B"}]})");
    QTest::newRow("name that begins with a digit") << QByteArray(R"({"entities": [{"name": "1A"}]})");
    QTest::newRow("name with a dash")
        << QByteArray(R"({"entities": [{"name": "A", "attributes": [{"name": "a-b", "type": "integer"}]}]})");
    QTest::newRow("empty name") << QByteArray(R"({"entities": [{"name": ""}]})");
    QTest::newRow("name the store keeps")
        << QByteArray(R"({"entities": [{"name": "A", "attributes": [{"name": "Z_PK", "type": "integer"}]}]})");
    QTest::newRow("repeated property")
        << QByteArray(R"({"entities": [{"name": "A", "attributes": [{"name": "x", "type": "integer"}],
                          "relationships": [{"name": "x", "destination": "A", "kind": "toOne"}]}]})");
    QTest::newRow("repeated entity") << QByteArray(R"({"entities": [{"name": "A"}, {"name": "A"}]})");
    QTest::newRow("unknown destination")
        << QByteArray(R"({"entities": [{"name": "A", "relationships": [{"name": "b", "destination": "B", "kind": "toOne"}]}]})");
    // A.b names a as its inverse, but B.a names other, so the two ends do not point back at each
    // other.
    QTest::newRow("inverse that does not pair back")
        << QByteArray(R"({"entities": [
              {"name": "A", "relationships": [{"name": "b", "destination": "B", "kind": "toOne", "inverse": "a"}]},
              {"name": "B", "relationships": [{"name": "a", "destination": "A", "kind": "toMany", "inverse": "other"}]}]})");
    QTest::newRow("unknown delete rule")
        << QByteArray(R"({"entities": [{"name": "A", "relationships": [{"name": "a", "destination": "A", "kind": "toOne", "deleteRule": "explode"}]}]})");
    QTest::newRow("index of no attribute")
        << QByteArray(R"({"entities": [{"name": "A", "indexes": [["x"]]}]})");
    // A to-many has no column on its entity's table but a table of its own, as Plan.slots does, so
    // there is nothing there to index; to-ones such as Total.plan may be indexed.
    QTest::newRow("index of a to-many")
        << QByteArray(R"({"entities": [{"name": "A", "relationships": [{"name": "b", "destination": "A", "kind": "toMany"}],
                          "indexes": [["b"]]}]})");
}

// Every refusal gives a null model, the InvalidModel code and a description that is not empty.
void TestStore::badModelFilesAreRefused()
{
    QFETCH(QByteArray, json);
    StoreError error;
    QVERIFY(ManagedObjectModel::fromJson(json, QStringLiteral("Bad"), &error).isNull());
    QCOMPARE(error.code(), int(StoreError::InvalidModel));
    QVERIFY(!error.description().isEmpty());
}

// Adding Test 2 rewrites VersionInfo.json to name it, so the folder's current version moves on
// while both version files stay listed, Test 1 first.
void TestStore::versionedFolderNamesItsCurrentVersion()
{
    const ManagedObjectModel second = m_bundle->addVersion(
        QStringLiteral("Test 2"), R"({"entities": [{"name": "Other"}]})");
    QCOMPARE(ManagedObjectModel::modelNamed(QStringLiteral("Test")).versionName(), QStringLiteral("Test 2"));
    QCOMPARE(ManagedObjectModel::mergedModelFromBundle().versionHash(), second.versionHash());
    QCOMPARE(ManagedObjectModel::allModelPaths(),
             QStringList({m_bundle->root() + QStringLiteral("/Test.momd/Test 1.mom"),
                          m_bundle->root() + QStringLiteral("/Test.momd/Test 2.mom")}));
    // A store tells which version wrote it.
    QCOMPARE(ManagedObjectModel::modelForStoreMetadata(m_model.storeMetadata()).versionName(),
             QStringLiteral("Test 1"));
    // A hash that matches no version in the bundle gives a null model rather than the current one.
    QVERIFY(ManagedObjectModel::modelForStoreMetadata({{ManagedObjectModel::metadataModelHashKey, "00"}}).isNull());
    StoreError error;
    // A name with no folder in the bundle is an InvalidModel error, the same code as a bad file.
    QVERIFY(ManagedObjectModel::modelNamed(QStringLiteral("Missing"), &error).isNull());
    QCOMPARE(error.code(), int(StoreError::InvalidModel));
}

// The first open makes the file; its layout is then read over a raw connection once the store is
// closed.
void TestStore::newStoreIsLaidOutWithMetadataAndIndexes()
{
    {
        OpenStore store(m_model, m_path);
        QVERIFY2(store.isOpen(), qPrintable(store.error.description()));
        QCOMPARE(store.coordinator->storePath(), m_path);
    }
    const QStringList tables = rawColumn(m_path, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    // One table per entity and one per to-many end, named Entity.relationship, so Plan.days and
    // Day.plans each have their own; the to-one card is a column of Plan beside its attributes and
    // the Z_PK key, as the next check shows.
    QCOMPARE(tables, QStringList({"Card", "Day", "Day.plans", "Group", "Group.plans", "Plan", "Plan.days",
                                  "Plan.groups", "Plan.slots", "Slot", "Total", "Vault", "Vault.slots",
                                  "Z_ADDEDENTRIES", "Z_METADATA"}));
    QCOMPARE(rawColumn(m_path, QStringLiteral("SELECT name FROM pragma_table_info('Plan')")),
             QStringList({"Z_PK", "planId", "title", "photo", "created", "tags", "card"}));
    const QStringList indexes = rawColumn(m_path, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
    // Indexes are named after their entity and columns, with + between the columns of a compound
    // one; Slot.plan is expected though the model marks no index on it, and Plan.slots gets an
    // order and a member index.
    for (const char *name : {"Plan.planId", "Group.title", "Day.year+month+day", "Total.plan+lastDay", "Slot.plan",
                             "Plan.slots.order", "Plan.slots.member"})
        QVERIFY2(indexes.contains(QLatin1String(name)), name);
    // The compound index that leads with a column serves that column's lookups.
    QVERIFY(!indexes.contains(QLatin1String("Total.plan")));
    // The store keeps its journal in WAL mode, which the -wal file checks in the save tests build
    // on.
    QCOMPARE(rawColumn(m_path, QStringLiteral("PRAGMA journal_mode")), QStringList({"wal"}));
    // Read through the static call with no store open, the metadata holds the model's hash and its
    // version name.
    const QVariantMap metadata = PersistentStoreCoordinator::metadataForPersistentStore(m_path);
    QCOMPARE(metadata.value(ManagedObjectModel::metadataModelHashKey).toByteArray(), m_model.versionHash());
    QCOMPARE(metadata.value(ManagedObjectModel::metadataModelVersionKey).toString(), QStringLiteral("Test 1"));
    // Opening again opens the same store, without an index that the model lost.
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(m_path.toUtf8().constData(), &db), SQLITE_OK);
    // An index the model does not describe is made behind the store's back; reopening must drop it
    // and leave exactly the set from the first open.
    QCOMPARE(sqlite3_exec(db, "CREATE INDEX \"Plan.title+planId\" ON Plan (title, planId)", nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(db);
    OpenStore again(m_model, m_path);
    QVERIFY(again.isOpen());
    const QStringList kept = rawColumn(m_path, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
    QVERIFY(!kept.contains(QLatin1String("Plan.title+planId")));
    // Compared as sets, since the index query has no ORDER BY.
    QCOMPARE(QSet<QString>(kept.begin(), kept.end()), QSet<QString>(indexes.begin(), indexes.end()));
}

void TestStore::openingRefusesWhatIsNotThisStore_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("code");
    QTest::newRow("text file") << "text" << int(StoreError::FileIsNotAStore);
    QTest::newRow("damaged store") << "damaged" << int(StoreError::FileIsNotAStore);
    QTest::newRow("database of something else") << "foreign" << int(StoreError::FileIsNotAStore);
    QTest::newRow("store of another model") << "otherModel" << int(StoreError::IncompatibleModel);
    QTest::newRow("a folder in its place") << "folder" << int(StoreError::CannotOpen);
    // A zero-length file is taken as a new store, so this is the one row where opening succeeds
    // and the file is allowed to change.
    QTest::newRow("empty file") << "empty" << int(StoreError::NoError);
}

void TestStore::openingRefusesWhatIsNotThisStore()
{
    QFETCH(QString, kind);
    QFETCH(int, code);
    auto write = [&](const QByteArray &bytes) {
        QFile f(m_path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    if (kind == QLatin1String("text")) {
        // 36 characters repeated 200 times give 7200 bytes of text and no database.
        write(QByteArray("this is not a database, only words; ").repeated(200));
    } else if (kind == QLatin1String("damaged")) {
        {
            OpenStore store(m_model, m_path);
            plan(store.ctx(), 1);
            QVERIFY(store.ctx().save());
        }
        QFile f(m_path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(0);
        // The first 100 bytes of an SQLite file are its header; filling them with x leaves the
        // saved pages after it as they were.
        f.write(QByteArray(100, 'x')); // the header
    } else if (kind == QLatin1String("foreign")) {
        sqlite3 *db = nullptr;
        sqlite3_open(m_path.toUtf8().constData(), &db);
        // A sound SQLite database, but one the store did not make: it holds none of the store's
        // tables.
        sqlite3_exec(db, "CREATE TABLE notes (body TEXT)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    } else if (kind == QLatin1String("otherModel")) {
        const auto other = ManagedObjectModel::fromJson(R"({"entities": [{"name": "Other"}]})", QStringLiteral("O"));
        // A store made by a model whose only entity is Other; its metadata carries that model's
        // hash, so opening it with m_model gives IncompatibleModel rather than FileIsNotAStore.
        OpenStore store(other, m_path);
        QVERIFY(store.isOpen());
    } else if (kind == QLatin1String("folder")) {
        // A folder where the file should be cannot be opened at all.
        QVERIFY(QDir().mkpath(m_path));
    } else {
        write({});
    }
    // Hashed before the open so the refused rows can show that its bytes were left alone.
    const QByteArray before = fileHash(m_path);
    OpenStore store(m_model, m_path);
    QCOMPARE(store.error.code(), code);
    // isOpen must hold exactly for NoError, that is, only for the empty file.
    QCOMPARE(store.isOpen(), code == StoreError::NoError);
    if (code != StoreError::NoError) {
        QCOMPARE(fileHash(m_path), before); // refused files are left as they were
        // Without a store, fetches come back empty and saving fails.
        StoreError error;
        QVERIFY(store.ctx().executeFetchRequest(FetchRequest(QStringLiteral("Plan")), &error).isEmpty());
        QCOMPARE(error.code(), int(StoreError::NoStore));
        // The insert still hands back an object, but one already deleted and holding no values, so
        // nothing can be saved through it.
        ManagedObject *p = plan(store.ctx(), 3);
        QVERIFY(p->isDeleted());
        QVERIFY(!p->integerValue(QStringLiteral("planId")));
        QVERIFY(!store.ctx().save(&error));
        QCOMPARE(error.code(), int(StoreError::NoStore));
    }
}

// The store is closed before the read, so the file is at rest and its bytes and modification time
// can be compared.
void TestStore::metadataIsReadWithoutChangingTheFile()
{
    {
        OpenStore store(m_model, m_path);
        plan(store.ctx(), 1);
        QVERIFY(store.ctx().save());
    }
    const QByteArray before = fileHash(m_path);
    const QDateTime modified = QFileInfo(m_path).lastModified();
    StoreError error;
    QVERIFY(!PersistentStoreCoordinator::metadataForPersistentStore(m_path, &error).isEmpty());
    QVERIFY(error.isNull());
    QCOMPARE(fileHash(m_path), before);
    QCOMPARE(QFileInfo(m_path).lastModified(), modified);
    // The store closed above left no -wal file; its absence afterwards shows the metadata read did
    // not leave one either.
    QVERIFY(!QFileInfo::exists(m_path + QStringLiteral("-wal")));

    // A path with no file gives empty metadata and CannotOpen.
    QVERIFY(PersistentStoreCoordinator::metadataForPersistentStore(m_path + QStringLiteral(".none"), &error).isEmpty());
    QCOMPARE(error.code(), int(StoreError::CannotOpen));
}

void TestStore::everyKindOfValueSurvivesReopening()
{
    // A leap day with milliseconds, in UTC, so a date that lost its day or its fraction would not
    // compare equal.
    const QDateTime created(QDate(2016, 2, 29), QTime(23, 59, 58, 123), Qt::UTC);
    // Split, or the last escape would take the "b" of "bytes" in.
    const QByteArray photo("\xff\xd8\x00jpeg\x00" "bytes", 13);
    const QByteArray tags = ArchivedArray::archive({QStringLiteral("legs"), 3, created});
    {
        OpenStore store(m_model, m_path);
        // Accented letters, a check mark and single quotes in one title, all to come back
        // unchanged.
        ManagedObject *p = plan(store.ctx(), 7, QStringLiteral("Ünïcode ✓ 'quoted'"));
        p->setDataValue(QStringLiteral("photo"), photo);
        p->setDateValue(QStringLiteral("created"), created);
        p->setDataValue(QStringLiteral("tags"), tags);
        // Replaces the 7 set by plan() with the smallest qint64, so the extreme value must come
        // back unchanged after reopening.
        p->setIntegerValue(QStringLiteral("planId"), std::numeric_limits<qint64>::min());
        QVERIFY(store.ctx().save());
    }
    OpenStore store(m_model, m_path);
    ManagedObject *p = store.ctx().fetchFirst(FetchRequest(QStringLiteral("Plan")));
    QVERIFY(p);
    QCOMPARE(p->textValue(QStringLiteral("title")), QStringLiteral("Ünïcode ✓ 'quoted'"));
    QCOMPARE(p->dataValue(QStringLiteral("photo")), photo);
    QCOMPARE(p->dateValue(QStringLiteral("created")), created);
    // The 3 comes back as a qint64, the kind the archive reads whole numbers as, and the date as
    // it was written.
    QCOMPARE(ArchivedArray::unarchive(p->dataValue(QStringLiteral("tags"))),
             std::optional<QVariantList>(QVariantList({QStringLiteral("legs"), qint64(3), created})));
    QCOMPARE(p->integerValue(QStringLiteral("planId")), std::optional<qint64>(std::numeric_limits<qint64>::min()));
}

void TestStore::emptyIsNotZeroOrEmptyText()
{
    {
        OpenStore store(m_model, m_path);
        // Record a holds 0, "" and empty but non-null bytes; record b, inserted just after it,
        // holds nothing at all. After reopening each must read back as it was put in.
        ManagedObject *a = plan(store.ctx(), 0, QStringLiteral(""));
        a->setDataValue(QStringLiteral("photo"), QByteArray(""));
        ManagedObject *b = store.ctx().insertNewObject(QStringLiteral("Plan"));
        QCOMPARE(b->integerValue(QStringLiteral("planId")), std::nullopt);
        QVERIFY(b->textValue(QStringLiteral("title")).isNull());
        QVERIFY(store.ctx().save());
    }
    OpenStore store(m_model, m_path);
    // The checks take store order to be insertion order: plans[0] is a and plans[1] is b.
    const auto plans = store.ctx().executeFetchRequest(FetchRequest(QStringLiteral("Plan")));
    QCOMPARE(plans.size(), 2);
    QCOMPARE(plans[0]->integerValue(QStringLiteral("planId")), std::optional<qint64>(0));
    QVERIFY(!plans[0]->textValue(QStringLiteral("title")).isNull());
    QVERIFY(plans[0]->textValue(QStringLiteral("title")).isEmpty());
    QVERIFY(!plans[0]->dataValue(QStringLiteral("photo")).isNull());
    QCOMPARE(plans[1]->integerValue(QStringLiteral("planId")), std::nullopt);
    QVERIFY(plans[1]->textValue(QStringLiteral("title")).isNull());
    QVERIFY(plans[1]->dataValue(QStringLiteral("photo")).isNull());
    QVERIFY(!plans[1]->dateValue(QStringLiteral("created")).isValid());
    // Empty and 0 are told apart by fetches too.
    QCOMPARE(store.ctx().countForFetchRequest(FetchRequest(QStringLiteral("Plan")).where(QStringLiteral("planId"), 0)), 1);
    // With a holding 0 and b holding nothing, planId == 0 counts only a and planId == empty counts
    // only b; title == "" likewise counts only a.
    QCOMPARE(store.ctx().countForFetchRequest(FetchRequest(QStringLiteral("Plan")).where(QStringLiteral("planId"), QVariant())), 1);
    QCOMPARE(store.ctx().countForFetchRequest(FetchRequest(QStringLiteral("Plan")).where(QStringLiteral("title"), QStringLiteral(""))), 1);
}

void TestStore::valuesOfTheWrongKindAreRefused()
{
    // Each refused set below answers false and leaves the attribute as it was.
    OpenStore store(m_model, m_path);
    ManagedObject *p = plan(store.ctx(), 5, QStringLiteral("kept"));
    QVERIFY(!p->setValue(QStringLiteral("planId"), QStringLiteral("six")));
    QVERIFY(!p->setValue(QStringLiteral("title"), 12));
    QVERIFY(!p->setValue(QStringLiteral("created"), QStringLiteral("yesterday")));
    QVERIFY(!p->setValue(QStringLiteral("noSuchProperty"), 1));
    // true is taken as the number 1, so planId becomes 1.
    QVERIFY(p->setValue(QStringLiteral("planId"), true)); // a yes/no number is a number
    QCOMPARE(p->integerValue(QStringLiteral("planId")), std::optional<qint64>(1));
    // The int refused for title left the earlier kept in place.
    QCOMPARE(p->textValue(QStringLiteral("title")), QStringLiteral("kept"));
    QVERIFY(!p->value(QStringLiteral("noSuchProperty")).isValid());
    // Inserted with its values in one step, the same rules hold.
    ManagedObject *q = store.ctx().insertNewObject(
        QStringLiteral("Plan"), {{"planId", 6}, {"title", QStringLiteral("six")}, {"created", QStringLiteral("today")},
                                 {"noSuchProperty", 1}});
    // A refused entry does not stop the others: planId and title are set, created stays empty, and
    // the unknown name is dropped.
    QCOMPARE(q->integerValue(QStringLiteral("planId")), std::optional<qint64>(6));
    QCOMPARE(q->textValue(QStringLiteral("title")), QStringLiteral("six"));
    QVERIFY(!q->dateValue(QStringLiteral("created")).isValid());
    QVERIFY(store.ctx().save());
    // The record inserted with a refused value still saves, and its title matches one row.
    QCOMPARE(store.ctx().countForFetchRequest(FetchRequest(QStringLiteral("Plan")).where(QStringLiteral("title"), QStringLiteral("six"))), 1);
}

void TestStore::oneRecordObjectPerRow()
{
    // The context hands out one object per stored row: the fetch, the relationship and
    // existingObject all return p itself.
    OpenStore store(m_model, m_path);
    ManagedObject *p = plan(store.ctx(), 1);
    ManagedObject *slot = store.ctx().insertNewObject(QStringLiteral("Slot"));
    QVERIFY(slot->setObject(QStringLiteral("plan"), p));
    QVERIFY(store.ctx().save());
    QCOMPARE(store.ctx().fetchFirst(FetchRequest(QStringLiteral("Plan"))), p);
    QCOMPARE(slot->object(QStringLiteral("plan")), p);
    QCOMPARE(store.ctx().existingObject(QStringLiteral("Plan"), p->objectID()), p);
    // An id with no row gives null rather than a new empty object.
    QCOMPARE(store.ctx().existingObject(QStringLiteral("Plan"), p->objectID() + 100), nullptr);
    // A change through one reference shows through every other.
    store.ctx().fetchFirst(FetchRequest(QStringLiteral("Plan")))->setTextValue(QStringLiteral("title"), QStringLiteral("Arms"));
    // Since all references are the same object, a change through the fetched pointer is seen
    // through p.
    QCOMPARE(p->textValue(QStringLiteral("title")), QStringLiteral("Arms"));
}

void TestStore::fetchesSeeUnsavedChangesAndResetDropsThem()
{
    // Fetches and counts run over the saved rows and the context's unsaved changes together.
    OpenStore store(m_model, m_path);
    ManagedObject *kept = plan(store.ctx(), 1, QStringLiteral("saved"));
    QVERIFY(store.ctx().save());
    QVERIFY(!store.ctx().hasChanges());

    ManagedObject *fresh = plan(store.ctx(), 2);
    kept->setTextValue(QStringLiteral("title"), QStringLiteral("changed"));
    QVERIFY(store.ctx().hasChanges());
    // Plan 2 is found before any save, and the changed title matches while the file still says
    // saved.
    QCOMPARE(store.ctx().countForFetchRequest(FetchRequest(QStringLiteral("Plan")).where(QStringLiteral("planId"), 2)), 1);
    QCOMPARE(store.ctx().countForFetchRequest(FetchRequest(QStringLiteral("Plan")).where(QStringLiteral("title"), QStringLiteral("changed"))), 1);

    // reset drops every unsaved change: the inserted plan becomes deleted and loses its values,
    // the changed plan reads its saved title again, and one plan is counted.
    store.ctx().reset();
    QVERIFY(!store.ctx().hasChanges());
    QVERIFY(fresh->isDeleted());
    QCOMPARE(fresh->integerValue(QStringLiteral("planId")), std::nullopt);
    QCOMPARE(kept->textValue(QStringLiteral("title")), QStringLiteral("saved"));
    QCOMPARE(store.ctx().countForFetchRequest(FetchRequest(QStringLiteral("Plan"))), 1);
    // A row made after the reset is a new record, never the dropped one.
    ManagedObject *again = plan(store.ctx(), 3);
    // The new plan's object is not the one reset turned deleted, and that one stays deleted.
    QVERIFY(again != fresh);
    QVERIFY(fresh->isDeleted());
}

void TestStore::saveWithNothingChangedSucceeds()
{
    OpenStore store(m_model, m_path);
    StoreError error;
    // A save with nothing to write succeeds and sets no error.
    QVERIFY(store.ctx().save(&error));
    QVERIFY(error.isNull());
    ManagedObject *p = plan(store.ctx(), 1, QStringLiteral("same"));
    QVERIFY(store.ctx().save());
    // Setting a value equal to the stored one counts as no change, so hasChanges stays false and
    // the save has nothing to write.
    p->setTextValue(QStringLiteral("title"), QStringLiteral("same")); // no change at all
    QVERIFY(!store.ctx().hasChanges());
    QVERIFY(store.ctx().save());
}

void TestStore::savedChangesSurviveAndUnsavedDoNot()
{
    {
        OpenStore store(m_model, m_path);
        // Plan 1 is saved; plan 2 stays in the context only and goes with it when the block ends.
        plan(store.ctx(), 1);
        QVERIFY(store.ctx().save());
        plan(store.ctx(), 2); // never saved: dropped with the context
        // Delivers any events already posted, so work the store may have queued for later has run
        // before the raw read, which must still show plan 1 alone.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(rawColumn(m_path, QStringLiteral("SELECT planId FROM Plan")), QStringList{QStringLiteral("1")});
    }
    OpenStore store(m_model, m_path);
    // The second open reads only plan 1 from the file.
    QCOMPARE(planIds(store.ctx().executeFetchRequest(FetchRequest(QStringLiteral("Plan")))), QList<qint64>({1}));
}

void TestStore::aChangeThatCannotBeWrittenFailsTheWholeSave()
{
    OpenStore store(m_model, m_path);
    auto &ctx = store.ctx();
    ManagedObject *kept = plan(ctx, 1, QStringLiteral("kept"));
    QVERIFY(ctx.save());
    // Another connection holds the write lock: nothing of this change set can be written.
    sqlite3 *other = nullptr;
    // BEGIN IMMEDIATE on a second connection takes SQLite's write lock and holds it until the
    // ROLLBACK below.
    QCOMPARE(sqlite3_open(m_path.toUtf8().constData(), &other), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    kept->setTextValue(QStringLiteral("title"), QStringLiteral("lost"));
    ManagedObject *fresh = plan(ctx, 2);
    // Under the foreign lock even the insert fails: the object comes back already deleted.
    QVERIFY(fresh->isDeleted());
    StoreError error;
    // The save fails as an SQLite failure whose description says the database is locked.
    QVERIFY(!ctx.save(&error));
    QCOMPARE(error.code(), int(StoreError::SqliteFailure));
    QVERIFY(error.description().contains(QStringLiteral("locked")));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The failed set is gone as a whole; the next one is saved.
    QCOMPARE(kept->textValue(QStringLiteral("title")), QStringLiteral("kept"));
    // Once the lock is gone a fresh change set saves; plan 2 never reached the file, so the plans
    // are 1 and 3.
    plan(ctx, 3);
    QVERIFY(ctx.save());
    QCOMPARE(planIds(ctx.executeFetchRequest(FetchRequest(QStringLiteral("Plan")))), QList<qint64>({1, 3}));
}

void TestStore::aSaveFailingAtAnyFileOperationKeepsNothing_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("code");
    // Each row names a kind of file operation and the SQLite code it is made to fail with.
    QTest::newRow("write, disk full") << int(FaultVfs::Write) << SQLITE_FULL;
    QTest::newRow("write, I/O error") << int(FaultVfs::Write) << SQLITE_IOERR_WRITE;
    QTest::newRow("write, read-only") << int(FaultVfs::Write) << SQLITE_READONLY;
    QTest::newRow("sync, I/O error") << int(FaultVfs::Sync) << SQLITE_IOERR_FSYNC;
    QTest::newRow("lock, I/O error") << int(FaultVfs::Lock) << SQLITE_IOERR_LOCK;
}

// The n-th file operation of a change and its save fails, for every n they have: the save says so,
// the file holds all of the earlier save and nothing of this one, and the same save
// made again is kept once. The change adds an entry to an array too.
void TestStore::aSaveFailingAtAnyFileOperationKeepsNothing()
{
    QFETCH(int, operation);
    QFETCH(int, code);
    const auto op = FaultVfs::Operation(operation);
    FaultVfs vfs;
    // 20000 bytes take several database pages, so the save writes more pages and gives each kind
    // of fault more places to land.
    const QByteArray photo(20000, 'p'); // pages of its own
    const QString tags = QStringLiteral("tags");
    // Reads plan 1's tags through a second OpenStore, so the answer comes from the file and not
    // from ctx's objects; nullopt when the plan is not there or its archive does not read.
    const auto storedTags = [&] {
        OpenStore disk(m_model, m_path, {false, false, true, false});
        ManagedObject *p = disk.ctx().fetchFirst(FetchRequest(QStringLiteral("Plan")).where(QStringLiteral("planId"), 1));
        return p ? ArchivedArray::unarchive(p->dataValue(tags)) : std::nullopt;
    };
    // One change set touching a title, an archive entry appended, a new plan with a large photo
    // and a new Day listing it, so one save writes Plan, its tags, Day and Day.plans; it returns
    // whether the Day took the plan.
    const auto change = [&](ManagedObjectContext &ctx, ManagedObject *kept) {
        kept->setTextValue(QStringLiteral("title"), QStringLiteral("changed"));
        kept->setDataValue(tags, ArchivedArray::append(kept->dataValue(tags), QStringLiteral("b")).value_or(QByteArray()));
        ManagedObject *fresh = plan(ctx, 2, QStringLiteral("fresh"));
        fresh->setDataValue(QStringLiteral("photo"), photo);
        return ctx.insertNewObject(QStringLiteral("Day"))->addObject(QStringLiteral("plans"), fresh);
    };
    int failed = 0;
    for (int n = 1;; ++n) {
        // Each round starts with no files, so operation n is counted from the same state every
        // time.
        PersistentStoreCoordinator::removeStoreFiles(m_path);
        OpenStore store(m_model, m_path);
        auto &ctx = store.ctx();
        ManagedObject *kept = plan(ctx, 1, QStringLiteral("kept"));
        kept->setDataValue(tags, ArchivedArray::archive({QStringLiteral("a")}));
        QVERIFY(ctx.save());
        // Armed only after the first save, so n counts operations of the change and its save
        // alone.
        vfs.failAt(op, n, code);
        const bool changed = change(ctx, kept);
        StoreError error;
        const bool saved = ctx.save(&error);
        vfs.disarm();
        // No fault fired: the save needed fewer than n operations of this kind, every smaller n
        // has been tried, and the loop ends.
        if (vfs.failures() == 0) {
            QVERIFY(changed && saved); // the save has fewer than n such operations
            break;
        }
        ++failed;
        QVERIFY2(!saved, qPrintable(QStringLiteral("operation %1").arg(n)));
        QVERIFY(!error.isNull());
        // The context also rolled its objects back: kept reads its saved title again.
        QCOMPARE(kept->textValue(QStringLiteral("title")), QStringLiteral("kept"));
        QCOMPARE(integrityCheck(m_path), QStringLiteral("ok"));
        // The file holds plan 1 as first saved, no Day and the one-entry tags array, checked raw
        // and through a new connection.
        QCOMPARE(rawColumn(m_path, QStringLiteral("SELECT title FROM Plan ORDER BY planId")),
                 QStringList{QStringLiteral("kept")});
        QCOMPARE(rawColumn(m_path, QStringLiteral("SELECT count(*) FROM Day")), QStringList{QStringLiteral("0")});
        QCOMPARE(storedTags(), std::optional(QVariantList{QStringLiteral("a")}));

        // The same change made again is saved once: both titles, a single Day.plans row, and tags
        // a then b.
        QVERIFY(change(ctx, kept));
        QVERIFY(ctx.save());
        QCOMPARE(rawColumn(m_path, QStringLiteral("SELECT title FROM Plan ORDER BY planId")),
                 (QStringList{QStringLiteral("changed"), QStringLiteral("fresh")}));
        QCOMPARE(rawColumn(m_path, QStringLiteral("SELECT count(*) FROM \"Day.plans\"")), QStringList{QStringLiteral("1")});
        QCOMPARE(storedTags(), std::optional(QVariantList{QStringLiteral("a"), QStringLiteral("b")}));
    }
    // At least one n must have failed, or the fault never met the save at all.
    QVERIFY(failed > 0);
}

void TestStore::savesOfAGroupStandOrFallTogether_data()
{
    // Four ways a group ends: committed, a save inside it refused, the commit itself failing, and
    // given up.
    QTest::addColumn<QString>("ending");
    QTest::newRow("committed") << QStringLiteral("commit");
    QTest::newRow("a save fails") << QStringLiteral("refused");
    QTest::newRow("the commit fails") << QStringLiteral("full");
    QTest::newRow("given up") << QStringLiteral("give up");
}

void TestStore::savesOfAGroupStandOrFallTogether()
{
    QFETCH(QString, ending);
    FaultVfs vfs;
    OpenStore store(m_model, m_path);
    auto &ctx = store.ctx();
    ManagedObject *kept = plan(ctx, 1, QStringLiteral("kept"));
    QVERIFY(ctx.save());
    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open(m_path.toUtf8().constData(), &other), SQLITE_OK);
    // A trigger added over a raw connection makes any insert with planId 666 abort, so the refused
    // row can make one save in the group fail on demand.
    QCOMPARE(sqlite3_exec(other, "CREATE TRIGGER refuse BEFORE INSERT ON Plan WHEN NEW.planId = 666 "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(other);

    // Inside the group each save answers yes but nothing reaches the file until endGroup: after
    // two saves the file still has one plan.
    ctx.beginGroup();
    kept->setTextValue(QStringLiteral("title"), QStringLiteral("changed"));
    QVERIFY(ctx.save());
    plan(ctx, 2);
    QVERIFY(ctx.save());
    QCOMPARE(rawColumn(m_path, QStringLiteral("SELECT count(*) FROM Plan")), QStringList{QStringLiteral("1")});
    plan(ctx, ending == QLatin1String("refused") ? 666 : 3);
    // Only the refused row has a failing save here, the one inserting plan 666.
    QCOMPARE(ctx.save(), ending != QLatin1String("refused"));
    // After a failed save of the group, every later one fails.
    plan(ctx, 4);
    // After the refused save, plan 4's save fails too; in the other rows it succeeds.
    QCOMPARE(ctx.save(), ending != QLatin1String("refused"));
    // For the full row the first write after arming fails with SQLITE_FULL, and endGroup's commit
    // is what meets it.
    if (ending == QLatin1String("full"))
        vfs.failAt(FaultVfs::Write, 1, SQLITE_FULL, true);
    StoreError error;
    const bool committed = ctx.endGroup(ending != QLatin1String("give up"), &error);
    vfs.disarm();
    // Giving up passes false to endGroup; its answer is checked only against the error below.
    if (ending != QLatin1String("give up"))
        QCOMPARE(committed, ending == QLatin1String("commit"));
    // An error is set exactly when the group did not commit.
    QCOMPARE(error.isNull(), committed);

    const bool committedAll = ending == QLatin1String("commit");
    // Plans 2 to 4 have no title, so coalesce shows their planId: a commit gives changed, 2, 3, 4;
    // every other ending leaves only kept.
    QCOMPARE(rawColumn(m_path, QStringLiteral("SELECT coalesce(title, planId) FROM Plan ORDER BY planId")),
             committedAll ? QStringList({"changed", "2", "3", "4"}) : QStringList{QStringLiteral("kept")});
    // The in-memory title follows the file: changed only after a commit.
    QCOMPARE(kept->textValue(QStringLiteral("title")), committedAll ? QStringLiteral("changed") : QStringLiteral("kept"));
    QCOMPARE(integrityCheck(m_path), QStringLiteral("ok"));
    // The store takes the next save as usual.
    plan(ctx, 5);
    // Whatever the ending, the next save after the group works.
    QVERIFY(ctx.save());
}

void TestStore::aTransactionSQLiteEndedByItselfSavesNothing_data()
{
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<int>("code");
    // The rows run each of two read failures once with plain saves and once inside a group.
    QTest::newRow("save, read I/O error") << false << SQLITE_IOERR_READ;
    QTest::newRow("save, read out of memory") << false << SQLITE_NOMEM;
    QTest::newRow("group, read I/O error") << true << SQLITE_IOERR_READ;
    QTest::newRow("group, read out of memory") << true << SQLITE_NOMEM;
}

// A page read failing in a fetch between a change and its save makes SQLite roll the
// whole transaction back by itself: the save (and the group's end) answers no, the
// file holds nothing of the set (the change after the fetch is not saved on its own),
// and the same changes made again are saved once.
void TestStore::aTransactionSQLiteEndedByItselfSavesNothing()
{
    QFETCH(bool, grouped);
    QFETCH(int, code);
    FaultVfs vfs;
    OpenStore store(m_model, m_path);
    auto &ctx = store.ctx();
    // 40 titles of 3000 characters give Plan enough pages that, with the cache emptied, the fetch
    // must read some of them from the file.
    const QString bulk(3000, QLatin1Char('x'));
    for (int id = 1; id <= 40; ++id)
        plan(ctx, id, bulk);
    QVERIFY(ctx.save());
    const auto day = [&ctx](qint64 n) {
        ctx.insertNewObject(QStringLiteral("Day"))->setIntegerValue(QStringLiteral("day"), n);
    };
    // group_concat over an empty Day table is NULL, so an empty table reads as one null string.
    const auto days = [this] { return rawColumn(m_path, QStringLiteral("SELECT group_concat(day) FROM Day")); };

    // The failing round runs first; the clean round after it on the same store shows the failure
    // left nothing behind in the file or the context.
    for (bool failing : {true, false}) {
        if (grouped)
            ctx.beginGroup();
        day(1);
        // Grouped, day 1 is saved into the group; ungrouped it stays unsaved and the count only
        // checks that a fetch sees it.
        QVERIFY(grouped ? ctx.save() : ctx.countForFetchRequest(FetchRequest(QStringLiteral("Day"))) == 1);
        // The plans' pages are read from the file again, as in a store larger than its cache.
        QVERIFY(store.coordinator->store()->exec(QStringLiteral("PRAGMA shrink_memory")));
        // The first page read of the coming fetch fails with the row's code.
        if (failing)
            vfs.failAt(FaultVfs::Read, 1, code);
        const int plans = ctx.executeFetchRequest(FetchRequest(QStringLiteral("Plan"))).size();
        vfs.disarm();
        // The failed fetch gives no plans at all, not some of them.
        QCOMPARE(plans, failing ? 0 : 40);
        day(2);
        StoreError error;
        QCOMPARE(ctx.save(&error), !failing);
        QCOMPARE(error.isNull(), !failing);
        if (grouped)
            QCOMPARE(ctx.endGroup(true), !failing);
        // The failing round leaves the table empty; the clean round gives exactly 1,2, so neither
        // day of the failed round was kept in the context for a later save, which would have given
        // four days.
        QCOMPARE(days(), failing ? QStringList{QString()} : QStringList{QStringLiteral("1,2")});
        QCOMPARE(integrityCheck(m_path), QStringLiteral("ok"));
    }
}

void TestStore::aFailedCommitLeavesNothingToRecover_data()
{
    QTest::addColumn<bool>("uncut"); // the journal cannot be truncated either
    QTest::newRow("sync fails") << false;
    QTest::newRow("sync fails, journal not truncated") << true;
}

// The commit's sync fails after its frames are in the journal: the save answers no, and
// the files as a kill right then leaves them, opened anew, hold none of it; the retry
// is kept once.
void TestStore::aFailedCommitLeavesNothingToRecover()
{
    QFETCH(bool, uncut);
    FaultVfs vfs;
    OpenStore store(m_model, m_path);
    auto &ctx = store.ctx();
    plan(ctx, 1);
    QVERIFY(ctx.save());
    // Only the first sync from here on fails, the one the commit of plan 2 makes once its frames
    // are written.
    vfs.failAt(FaultVfs::Sync, 1, SQLITE_IOERR_FSYNC);
    // In the uncut row every truncate fails as well, so the journal cannot be emptied after the
    // failed commit either.
    if (uncut)
        vfs.alsoFailEvery(FaultVfs::Truncate, SQLITE_IOERR_TRUNCATE);
    plan(ctx, 2);
    QVERIFY(!ctx.save());
    vfs.disarm();
    QTemporaryDir killed;
    const QString copy = killed.filePath(QStringLiteral("store.sqlite"));
    // The main file and its journal, but not the shared-memory file, are copied, as a kill at this
    // moment would leave them; a file that does not exist is skipped.
    for (const QString &suffix : {QString(), QStringLiteral("-wal")})
        QVERIFY(!QFile::exists(m_path + suffix) || QFile::copy(m_path + suffix, copy + suffix));
    // A new connection on the copy must find plan 1 only.
    QCOMPARE(rawColumn(copy, QStringLiteral("SELECT group_concat(planId) FROM Plan")), QStringList{QStringLiteral("1")});

    // The retry of plan 2 is kept once, after plan 1.
    plan(ctx, 2);
    QVERIFY(ctx.save());
    QCOMPARE(rawColumn(m_path, QStringLiteral("SELECT group_concat(planId) FROM Plan")), QStringList{QStringLiteral("1,2")});
}

// A store whose folder cannot be synced once its journal is there (here: the folder
// cannot be read) answers no to its saves, since a power cut could take the journal's
// name away; once the folder can be synced, the save goes.
void TestStore::aSaveWaitsForItsFolderToBeSynced()
{
    const QString folder = m_sandbox->dataRoot() + QStringLiteral("/unreadable");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Test.sqlite");
    // Modes bind root only through an unprivileged user's file access.
    const uid_t unprivileged = 65534;
    // Only as root does the test change owner and file identity; for any other user the mode alone
    // keeps the folder unreadable to the test's own user.
    const bool root = geteuid() == 0;
    const QFile::Permissions rootMode = QFileInfo(m_sandbox->dataRoot()).permissions();
    if (root) {
        // The folder is given to the unprivileged user, so its owner bits bind once file access
        // runs as that user.
        QCOMPARE(chown(QFile::encodeName(folder).constData(), unprivileged, unprivileged), 0);
        // Others may pass through the data root, or the unprivileged user could not reach the
        // folder at all.
        QVERIFY(QFile::setPermissions(m_sandbox->dataRoot(), rootMode | QFile::ExeOther));
    }
    // Writable and searchable but not readable, so files can be made in it while the folder itself
    // cannot be opened for reading.
    QVERIFY(QFile::setPermissions(folder, QFile::WriteOwner | QFile::ExeOwner));
    if (root) {
        // Only the file-system identity changes, so the process keeps root for everything else and
        // can switch back in restore.
        setfsgid(unprivileged);
        setfsuid(unprivileged);
    }
    // Runs on every way out, also when a QVERIFY returns early, so identity and modes are back
    // before cleanup drops the sandbox.
    const auto restore = qScopeGuard([&] {
        if (root) {
            setfsuid(0);
            setfsgid(0);
            QFile::setPermissions(m_sandbox->dataRoot(), rootMode);
        }
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    // Opening works in the unreadable folder; only the save needs the folder synced.
    OpenStore store(m_model, path);
    QVERIFY2(store.isOpen(), qPrintable(store.error.description()));
    plan(store.ctx(), 1);
    StoreError error;
    // The save fails and its description says it cannot sync the folder.
    QVERIFY(!store.ctx().save(&error));
    QVERIFY2(error.description().contains(QStringLiteral("Cannot sync the folder")), qPrintable(error.description()));

    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The failed save kept nothing, so plan 1 is inserted again; the file then holds it once.
    plan(store.ctx(), 1);
    QVERIFY(store.ctx().save());
    QCOMPARE(rawColumn(path, QStringLiteral("SELECT group_concat(planId) FROM Plan")), QStringList{QStringLiteral("1")});
}

void TestStore::aChangeAfterTheLastSaveOfAGroupIsDropped()
{
    OpenStore store(m_model, m_path);
    auto &ctx = store.ctx();
    // endGroup(true) commits what the group's saves wrote and drops every change made after the
    // last of them.
    ctx.beginGroup();
    ManagedObject *saved = plan(ctx, 1, QStringLiteral("saved"));
    QVERIFY(ctx.save());
    saved->setTextValue(QStringLiteral("title"), QStringLiteral("unsaved"));
    ManagedObject *unsaved = plan(ctx, 2);
    QVERIFY(ctx.endGroup(true));
    // The file, the title in memory and the second plan all show only the saved state: title
    // saved, plan 2 deleted, no changes left.
    QCOMPARE(rawColumn(m_path, QStringLiteral("SELECT title FROM Plan")), QStringList{QStringLiteral("saved")});
    QCOMPARE(saved->textValue(QStringLiteral("title")), QStringLiteral("saved"));
    QVERIFY(unsaved->isDeleted());
    QVERIFY(!ctx.hasChanges());
}

void TestStore::anIdleCheckpointTakesOnlyASmallJournal_data()
{
    QTest::addColumn<int>("photoBytes");
    QTest::addColumn<bool>("atIdle");
    // 3000 bytes are copied at idle; a megabyte is left for the close.
    QTest::newRow("a small save") << 3000 << true;
    QTest::newRow("a save of a megabyte") << 1024 * 1024 << false;
}

// Two seconds after a commit the journal is copied into the file, unless it is too large
// to copy in a few milliseconds (the user may tap at any time): then the store's close
// copies it. Either way the file holds the save once the store is closed.
void TestStore::anIdleCheckpointTakesOnlyASmallJournal()
{
    QFETCH(int, photoBytes);
    QFETCH(bool, atIdle);
    const QString journal = m_path + QStringLiteral("-wal");
    {
        OpenStore store(m_model, m_path);
        plan(store.ctx(), 1)->setDataValue(QStringLiteral("photo"), QByteArray(photoBytes, 'p'));
        QVERIFY(store.ctx().save());
        // Before two seconds have passed the journal still holds the save.
        m_sandbox->advance(1.5);
        QVERIFY(QFileInfo(journal).size() > 0);
        // At 2.5 seconds the small journal has been copied in and emptied to size 0, while the
        // megabyte one still holds its frames.
        m_sandbox->advance(1);
        QCOMPARE(QFileInfo(journal).size() == 0, atIdle);
    }
    // Either way, closing copies what is left and removes the -wal file, and the main file holds
    // the whole photo.
    QVERIFY(!QFileInfo::exists(journal));
    QCOMPARE(rawColumn(m_path, QStringLiteral("SELECT length(photo) FROM Plan")), QStringList{QString::number(photoBytes)});
}

void TestStore::inversePairsAreKeptOnBothEnds()
{
    OpenStore store(m_model, m_path);
    auto &ctx = store.ctx();
    ManagedObject *a = plan(ctx, 1);
    ManagedObject *b = plan(ctx, 2);
    ManagedObject *slot = ctx.insertNewObject(QStringLiteral("Slot"));

    // To-one set from the member's end shows in the owner's to-many, and moves.
    QVERIFY(slot->setObject(QStringLiteral("plan"), a));
    // Setting slot.plan from the slot's end puts the slot into a's slots; setting it to b then
    // takes it out of a.
    QCOMPARE(a->objects(QStringLiteral("slots")), QList<ManagedObject *>({slot}));
    QVERIFY(slot->setObject(QStringLiteral("plan"), b));
    QVERIFY(a->objects(QStringLiteral("slots")).isEmpty());
    QCOMPARE(b->objects(QStringLiteral("slots")), QList<ManagedObject *>({slot}));
    // Added from the owner's end, it leaves its former owner.
    QVERIFY(a->addObject(QStringLiteral("slots"), slot));
    // Adding from the owner's end sets the slot's plan to a and takes the slot from b.
    QCOMPARE(slot->object(QStringLiteral("plan")), a);
    QVERIFY(b->objects(QStringLiteral("slots")).isEmpty());
    // Null empties both ends.
    QVERIFY(slot->setObject(QStringLiteral("plan"), nullptr));
    QVERIFY(a->objects(QStringLiteral("slots")).isEmpty());

    // Many to many: adding on one end adds on the other.
    ManagedObject *group = ctx.insertNewObject(QStringLiteral("Group"));
    // Both ends of a many-to-many show the member, whichever end it was added from.
    QVERIFY(a->addObject(QStringLiteral("groups"), group));
    QCOMPARE(group->objects(QStringLiteral("plans")), QList<ManagedObject *>({a}));
    QVERIFY(group->addObject(QStringLiteral("plans"), b));
    QCOMPARE(b->objects(QStringLiteral("groups")), QList<ManagedObject *>({group}));
    QVERIFY(group->removeObject(QStringLiteral("plans"), a));
    QVERIFY(a->objects(QStringLiteral("groups")).isEmpty());
    // Removing a member that is not there answers false.
    QVERIFY(!group->removeObject(QStringLiteral("plans"), a));

    // Both ends survive the save.
    QVERIFY(ctx.save());
    OpenStore reopened(m_model, m_path);
    ManagedObject *g = reopened.ctx().fetchFirst(FetchRequest(QStringLiteral("Group")));
    // After the save, the reopened group lists plan 2 only, since a was removed before.
    QCOMPARE(planIds(g->objects(QStringLiteral("plans"))), QList<qint64>({2}));
}

void TestStore::orderedToManyKeepsAdditionOrderAndHoldsOnce()
{
    OpenStore store(m_model, m_path);
    auto &ctx = store.ctx();
    ManagedObject *day = ctx.insertNewObject(QStringLiteral("Day"));
    ManagedObject *p3 = plan(ctx, 3);
    ManagedObject *p1 = plan(ctx, 1);
    ManagedObject *p2 = plan(ctx, 2);
    // Day.plans is ordered: plan 3 then plan 1, in the order added, not by planId.
    QVERIFY(day->addObject(QStringLiteral("plans"), p3));
    QVERIFY(day->addObject(QStringLiteral("plans"), p1));
    // A second add of plan 3 answers false and leaves it first.
    QVERIFY(!day->addObject(QStringLiteral("plans"), p3)); // already there: stays where it is
    // The app's way: copy the list, append, set it back.
    QList<ManagedObject *> copy = day->objects(QStringLiteral("plans"));
    // copy is 3, 1, 2, 1; setObjects keeps the first place of a repeated member, giving 3, 1, 2.
    copy << p2 << p1;
    QVERIFY(day->setObjects(QStringLiteral("plans"), copy));
    QCOMPARE(planIds(day->objects(QStringLiteral("plans"))), QList<qint64>({3, 1, 2}));
    // The inverse follows: plan 2 now lists the day.
    QCOMPARE(p2->objects(QStringLiteral("days")), QList<ManagedObject *>({day}));
    QVERIFY(ctx.save());
    OpenStore reopened(m_model, m_path);
    ManagedObject *d = reopened.ctx().fetchFirst(FetchRequest(QStringLiteral("Day")));
    // The order survives reopening.
    QCOMPARE(planIds(d->objects(QStringLiteral("plans"))), QList<qint64>({3, 1, 2}));
}

void TestStore::settingAnOrderedToManyReorders()
{
    OpenStore store(m_model, m_path);
    auto &ctx = store.ctx();
    ManagedObject *day = ctx.insertNewObject(QStringLiteral("Day"));
    QList<ManagedObject *> plans{plan(ctx, 1), plan(ctx, 2), plan(ctx, 3)};
    QVERIFY(day->setObjects(QStringLiteral("plans"), plans));
    // Setting 3 then 1 drops plan 2 from the day and takes the day out of plan 2's list.
    QVERIFY(day->setObjects(QStringLiteral("plans"), {plans[2], plans[0]}));
    QCOMPARE(planIds(day->objects(QStringLiteral("plans"))), QList<qint64>({3, 1}));
    QVERIFY(plans[1]->objects(QStringLiteral("days")).isEmpty());
    // A member added after a set goes to the end: 3, 1, 2.
    QVERIFY(day->addObject(QStringLiteral("plans"), plans[1]));
    QCOMPARE(planIds(day->objects(QStringLiteral("plans"))), QList<qint64>({3, 1, 2}));
    // An empty set clears the list and every inverse.
    QVERIFY(day->setObjects(QStringLiteral("plans"), {}));
    QVERIFY(plans[0]->objects(QStringLiteral("days")).isEmpty());
}

void TestStore::oneToOneTakesTheTargetFromItsFormerOwner()
{
    OpenStore store(m_model, m_path);
    auto &ctx = store.ctx();
    ManagedObject *a = plan(ctx, 1);
    ManagedObject *b = plan(ctx, 2);
    ManagedObject *card = ctx.insertNewObject(QStringLiteral("Card"));
    // The card and a point at each other.
    QVERIFY(a->setObject(QStringLiteral("card"), card));
    QCOMPARE(card->object(QStringLiteral("plan")), a);
    // Giving the card to b takes it away from a, whose card becomes null.
    QVERIFY(b->setObject(QStringLiteral("card"), card));
    QCOMPARE(card->object(QStringLiteral("plan")), b);
    QCOMPARE(a->object(QStringLiteral("card")), nullptr);
}

void TestStore::recordsOfAnotherEntityAreRefused()
{
    OpenStore store(m_model, m_path);
    auto &ctx = store.ctx();
    ManagedObject *p = plan(ctx, 1);
    ManagedObject *group = ctx.insertNewObject(QStringLiteral("Group"));
    // A Group in a Slot or Card relationship is refused whichever call puts it there, and the
    // relationship stays as it was.
    QVERIFY(!p->addObject(QStringLiteral("slots"), group));
    QVERIFY(!p->setObject(QStringLiteral("card"), group));
    QVERIFY(!p->setObjects(QStringLiteral("slots"), {group}));
    QVERIFY(!p->addObject(QStringLiteral("card"), group)); // a to-one is no list
    QVERIFY(p->objects(QStringLiteral("slots")).isEmpty());
    // An unknown entity gives null, while a context without a store hands back a deleted object.
    QCOMPARE(ctx.insertNewObject(QStringLiteral("NoSuchEntity")), nullptr);
}

void TestStore::cascadeDeletesAndNullifyEmptiesEveryReference()
{
    OpenStore store(m_model, m_path);
    auto &ctx = store.ctx();
    ManagedObject *p = plan(ctx, 1);
    ManagedObject *other = plan(ctx, 2);
    ManagedObject *day = ctx.insertNewObject(QStringLiteral("Day"));
    ManagedObject *total = ctx.insertNewObject(QStringLiteral("Total"));
    ManagedObject *group = ctx.insertNewObject(QStringLiteral("Group"));
    // Plan 1 holds three slots, sits in a day beside plan 2, is in a group and is the plan of a
    // total; all of it is saved before the delete.
    QList<ManagedObject *> slotList;
    for (int i = 0; i < 3; ++i) {
        slotList << ctx.insertNewObject(QStringLiteral("Slot"));
        QVERIFY(p->addObject(QStringLiteral("slots"), slotList.last()));
    }
    QVERIFY(day->setObjects(QStringLiteral("plans"), {p, other}));
    QVERIFY(total->setObject(QStringLiteral("plan"), p)); // no inverse: set from one end
    QVERIFY(total->setObject(QStringLiteral("lastDay"), day));
    QVERIFY(group->addObject(QStringLiteral("plans"), p));
    QVERIFY(ctx.save());

    // Deleting plan 1 cascades to its slots; its day, its group and the total lose it while
    // keeping everything else.
    QVERIFY(ctx.deleteObject(p));
    QVERIFY(p->isDeleted());
    for (ManagedObject *slot : std::as_const(slotList))
        QVERIFY(slot->isDeleted());
    // The slots are gone from fetches before any save.
    QCOMPARE(ctx.countForFetchRequest(FetchRequest(QStringLiteral("Slot"))), 0);
    QCOMPARE(day->objects(QStringLiteral("plans")), QList<ManagedObject *>({other}));
    QVERIFY(group->objects(QStringLiteral("plans")).isEmpty());
    QCOMPARE(total->object(QStringLiteral("plan")), nullptr);
    // Only the reference to the deleted plan is emptied: the total keeps its day and is not
    // deleted itself.
    QCOMPARE(total->object(QStringLiteral("lastDay")), day);
    QVERIFY(!total->isDeleted());
    QVERIFY(ctx.save());
    // After the save the file holds no Plan.slots rows and the total's plan column is NULL.
    QCOMPARE(rawColumn(m_path, QStringLiteral("SELECT count(*) FROM \"Plan.slots\"")), QStringList({"0"}));
    QCOMPARE(rawColumn(m_path, QStringLiteral("SELECT count(*) FROM Total WHERE plan IS NULL")), QStringList({"1"}));
}

void TestStore::denyRuleKeepsTheRecord()
{
    OpenStore store(m_model, m_path);
    auto &ctx = store.ctx();
    ManagedObject *vault = ctx.insertNewObject(QStringLiteral("Vault"));
    ManagedObject *slot = ctx.insertNewObject(QStringLiteral("Slot"));
    QVERIFY(vault->addObject(QStringLiteral("slots"), slot));
    StoreError error;
    // Vault.slots has a deny rule: a vault that still holds a slot is not deleted, and the error
    // says so.
    QVERIFY(!ctx.deleteObject(vault, &error));
    QCOMPARE(error.code(), int(StoreError::DeleteDenied));
    QVERIFY(!vault->isDeleted());
    QVERIFY(vault->removeObject(QStringLiteral("slots"), slot));
    // Once the slot is out of the list the vault goes.
    QVERIFY(ctx.deleteObject(vault));
    // The held record itself may go: its holder loses it.
    ManagedObject *vault2 = ctx.insertNewObject(QStringLiteral("Vault"));
    QVERIFY(vault2->addObject(QStringLiteral("slots"), slot));
    QVERIFY(ctx.deleteObject(slot));
    // The deny rule binds only the holder: deleting the held slot just takes it out of vault2's
    // list.
    QVERIFY(vault2->objects(QStringLiteral("slots")).isEmpty());
}

void TestStore::deletedRecordReadsEmptyAndIgnoresChanges()
{
    OpenStore store(m_model, m_path);
    auto &ctx = store.ctx();
    ManagedObject *p = plan(ctx, 1, QStringLiteral("gone"));
    ManagedObject *group = ctx.insertNewObject(QStringLiteral("Group"));
    QVERIFY(ctx.save());
    QVERIFY(ctx.deleteObject(p));
    // A second delete of the same record answers true as well.
    QVERIFY(ctx.deleteObject(p)); // twice is fine
    // The deleted record's id reads 0 and its values read empty.
    QCOMPARE(p->objectID(), 0);
    QVERIFY(p->textValue(QStringLiteral("title")).isNull());
    // Changes to it are refused, and so is linking it from either end.
    QVERIFY(!p->setValue(QStringLiteral("title"), QStringLiteral("back")));
    QVERIFY(p->textValue(QStringLiteral("title")).isNull());
    QVERIFY(!p->addObject(QStringLiteral("groups"), group));
    QVERIFY(!group->addObject(QStringLiteral("plans"), p));
    QVERIFY(p->objects(QStringLiteral("slots")).isEmpty());
    QVERIFY(ctx.save());
    // The save removes the row, so no plans are counted.
    QCOMPARE(ctx.countForFetchRequest(FetchRequest(QStringLiteral("Plan"))), 0);
    // A deleted record in a fetch term matches nothing.
    QCOMPARE(ctx.countForFetchRequest(FetchRequest(QStringLiteral("Total")).whereRecord(QStringLiteral("plan"), p)), 0);
}

// Everything is inserted without a save, so the fetch tests also run over unsaved changes.
void TestStore::buildFetchFixture(ManagedObjectContext &ctx)
{
    // Plans 1..4; plan 4 has no title. Days 1/3/2016 and 2/3/2016.
    QList<ManagedObject *> plans{plan(ctx, 1, QStringLiteral("Legs")), plan(ctx, 2, QStringLiteral("Arms")),
                                 plan(ctx, 3, QStringLiteral("Core")), plan(ctx, 4)};
    // day1 is 1/3/2016 and lists plans 1 and 2; day2 is 2/3/2016 and lists plans 2 and 3; plan 4
    // has no day.
    ManagedObject *day1 = ctx.insertNewObject(QStringLiteral("Day"));
    ManagedObject *day2 = ctx.insertNewObject(QStringLiteral("Day"));
    for (auto [d, n] : {std::pair{day1, 1}, std::pair{day2, 2}}) {
        d->setIntegerValue(QStringLiteral("day"), n);
        d->setIntegerValue(QStringLiteral("month"), 3);
        d->setIntegerValue(QStringLiteral("year"), 2016);
    }
    day1->setObjects(QStringLiteral("plans"), {plans[0], plans[1]});
    day2->setObjects(QStringLiteral("plans"), {plans[1], plans[2]});
    // Totals 1..4 point at plans 1..3 and, for the fourth, at nothing.
    for (int i = 0; i < 4; ++i) {
        // Total i has (i+1)*100 seconds: 100, 200 and 300 point at plans 1 to 3, 400 at none; i %
        // 2 picks the day, so 100 and 300 end on day1, 200 and 400 on day2.
        ManagedObject *total = ctx.insertNewObject(QStringLiteral("Total"));
        total->setIntegerValue(QStringLiteral("seconds"), (i + 1) * 100);
        if (i < 3)
            total->setObject(QStringLiteral("plan"), plans[i]);
        total->setObject(QStringLiteral("lastDay"), i % 2 ? day2 : day1);
    }
}

void TestStore::fetchMatchesKeyPaths_data()
{
    QTest::addColumn<QString>("entity");
    QTest::addColumn<QString>("keyPath");
    QTest::addColumn<bool>("equal");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QList<qint64>>("expected"); // planIds, or seconds / 100 for totals

    QTest::newRow("attribute ==") << "Plan" << "title" << true << QVariant("Arms") << QList<qint64>{2};
    QTest::newRow("attribute == is exact") << "Plan" << "title" << true << QVariant("arms") << QList<qint64>{};
    // != keeps plan 4, whose title is empty, which a plain SQL comparison with NULL would leave
    // out.
    QTest::newRow("attribute != keeps empty values") << "Plan" << "title" << false << QVariant("Arms") << QList<qint64>{1, 3, 4};
    QTest::newRow("attribute == empty") << "Plan" << "title" << true << QVariant() << QList<qint64>{4};
    QTest::newRow("attribute != empty") << "Plan" << "title" << false << QVariant() << QList<qint64>{1, 2, 3};
    QTest::newRow("number as yes") << "Plan" << "planId" << true << QVariant(true) << QList<qint64>{1};
    QTest::newRow("to-one path") << "Total" << "plan.planId" << true << QVariant(2) << QList<qint64>{2};
    // The fixture has no slots, so the two-step path is accepted as valid and matches nothing.
    QTest::newRow("to-one path, two steps") << "Slot" << "plan.card.number" << true << QVariant("x") << QList<qint64>{};
    // Total 400 has no plan, and != counts it among those not equal to 2.
    QTest::newRow("to-one path != keeps empty paths") << "Total" << "plan.planId" << false << QVariant(2) << QList<qint64>{1, 3, 4};
    QTest::newRow("to-one path == empty") << "Total" << "plan.planId" << true << QVariant() << QList<qint64>{4};
    // Totals 200 and 400 end on day2.
    QTest::newRow("to-one path to a day") << "Total" << "lastDay.day" << true << QVariant(2) << QList<qint64>{2, 4};
    QTest::newRow("any member of a to-many") << "Day" << "plans.planId" << true << QVariant(3) << QList<qint64>{2};
    // Plan 2 is in both days.
    QTest::newRow("any member, shared") << "Day" << "plans.planId" << true << QVariant(2) << QList<qint64>{1, 2};
    QTest::newRow("any member, none") << "Day" << "plans.planId" << true << QVariant(4) << QList<qint64>{};
    // Day2 lists Core, so its plans 2 and 3 match; day1 lists no Core.
    QTest::newRow("to-many then to-one") << "Plan" << "days.plans.title" << true << QVariant("Core") << QList<qint64>{2, 3};
}

void TestStore::fetchMatchesKeyPaths()
{
    QFETCH(QString, entity);
    QFETCH(QString, keyPath);
    QFETCH(bool, equal);
    QFETCH(QVariant, value);
    QFETCH(QList<qint64>, expected);
    OpenStore store(m_model, m_path);
    buildFetchFixture(store.ctx());
    FetchRequest request(entity);
    // equal picks where, otherwise whereNot, with the same path and value.
    if (equal)
        request.where(keyPath, value);
    else
        request.whereNot(keyPath, value);
    StoreError error;
    const QList<ManagedObject *> records = store.ctx().executeFetchRequest(request, &error);
    QVERIFY2(error.isNull(), qPrintable(error.description()));
    QList<qint64> got;
    // Results are read as planIds for Plan, seconds / 100 for Total and the day number for Day, to
    // match the expected column.
    for (ManagedObject *r : records) {
        if (entity == QLatin1String("Plan"))
            got << r->integerValue(QStringLiteral("planId")).value_or(-1);
        else if (entity == QLatin1String("Total"))
            got << r->integerValue(QStringLiteral("seconds")).value_or(0) / 100;
        else
            got << r->integerValue(QStringLiteral("day")).value_or(-1);
    }
    QCOMPARE(got, expected);
    // The count of the same request must agree with the number fetched.
    QCOMPARE(store.ctx().countForFetchRequest(request), expected.size());
}

// Fetches that differ only in their values share a compiled statement: each still
// gets its own records, whatever ran before it.
void TestStore::fetchesOfOneShapeKeepTheirOwnValues()
{
    OpenStore store(m_model, m_path);
    auto &ctx = store.ctx();
    buildFetchFixture(ctx);
    const QString plan = QStringLiteral("Plan");
    const QString title = QStringLiteral("title");
    struct Case
    {
        FetchRequest request;
        QList<qint64> planIds;
    };
    // Cases of one shape differ only in their bound values, so a reused statement still holding
    // earlier values would show as a wrong answer.
    const QList<Case> cases = {
        {FetchRequest(plan).where(title, QStringLiteral("Arms")), {2}},
        {FetchRequest(plan).where(title, QStringLiteral("Core")), {3}},
        {FetchRequest(plan).where(title, QVariant()), {4}},
        {FetchRequest(plan).whereNot(title, QStringLiteral("Arms")), {1, 3, 4}},
        {FetchRequest(plan).whereNot(title, QVariant()), {1, 2, 3}},
        {FetchRequest(plan).setFetchLimit(2), {1, 2}},
        {FetchRequest(plan).setFetchLimit(3), {1, 2, 3}},
        {FetchRequest(plan).where(title, QStringLiteral("Legs")).setFetchLimit(1), {1}},
        {FetchRequest(plan).where(QStringLiteral("days.day"), 2), {2, 3}},
        {FetchRequest(plan).where(QStringLiteral("days.day"), 1), {1, 2}},
        {FetchRequest(plan).where(title, QStringLiteral("Core")).where(QStringLiteral("planId"), 3), {3}},
        {FetchRequest(plan).where(title, QStringLiteral("Core")).where(QStringLiteral("planId"), 2), {}},
    };
    // Three passes, the last backwards, so each statement is reused after a different one than the
    // first time.
    for (int pass = 0; pass < 3; ++pass) {
        for (qsizetype i = 0; i < cases.size(); ++i) {
            // The last pass runs them backwards.
            const Case &c = cases.at(pass == 2 ? cases.size() - 1 - i : i);
            QCOMPARE(planIds(ctx.executeFetchRequest(c.request)), c.planIds);
            QCOMPARE(ctx.countForFetchRequest(c.request), c.planIds.size());
        }
    }
}

void TestStore::fetchSortsAndLimits()
{
    OpenStore store(m_model, m_path);
    auto &ctx = store.ctx();
    buildFetchFixture(ctx);
    // Ascending gives plan 4 without a title, then Arms 2, Core 3 and Legs 1; descending turns it
    // round with the empty title last.
    QCOMPARE(planIds(ctx.executeFetchRequest(FetchRequest(QStringLiteral("Plan")).sortBy(QStringLiteral("title")))),
             QList<qint64>({4, 2, 3, 1})); // empty first, then by code point
    QCOMPARE(planIds(ctx.executeFetchRequest(FetchRequest(QStringLiteral("Plan")).sortBy(QStringLiteral("title"), false))),
             QList<qint64>({1, 3, 2, 4}));
    // Several terms are one conjunction; a sort may follow a to-one path.
    const auto totals = ctx.executeFetchRequest(FetchRequest(QStringLiteral("Total"))
                                                    .where(QStringLiteral("lastDay.month"), 3)
                                                    .whereNot(QStringLiteral("plan.title"), QStringLiteral("Legs"))
                                                    .sortBy(QStringLiteral("plan.title")));
    QList<qint64> seconds;
    for (ManagedObject *t : totals)
        seconds << *t->integerValue(QStringLiteral("seconds"));
    // All four totals are in month 3; total 100 is dropped since its plan is Legs, and total 400,
    // with no plan, passes !=; sorted by plan title with the empty one first: 400, 200, 300.
    QCOMPARE(seconds, QList<qint64>({400, 200, 300}));
    // First match is the first of the store order.
    ManagedObject *first = ctx.fetchFirst(FetchRequest(QStringLiteral("Total")).where(QStringLiteral("lastDay.day"), 2));
    // Totals 200 and 400 end on day 2; 200 was inserted first.
    QCOMPARE(first->integerValue(QStringLiteral("seconds")), std::optional<qint64>(200));
    QCOMPARE(ctx.executeFetchRequest(FetchRequest(QStringLiteral("Plan")).setFetchLimit(2)).size(), 2);
    QCOMPARE(ctx.fetchFirst(FetchRequest(QStringLiteral("Plan")).where(QStringLiteral("planId"), 99)), nullptr);
    // A record as the value of a relationship term.
    ManagedObject *plan2 = ctx.fetchFirst(FetchRequest(QStringLiteral("Plan")).where(QStringLiteral("planId"), 2));
    // Plan 2 is the plan of total 200 only; null matches total 400, which has no plan; plan 2 sits
    // in both days.
    QCOMPARE(ctx.countForFetchRequest(FetchRequest(QStringLiteral("Total")).whereRecord(QStringLiteral("plan"), plan2)), 1);
    QCOMPARE(ctx.countForFetchRequest(FetchRequest(QStringLiteral("Total")).whereRecord(QStringLiteral("plan"), nullptr)), 1);
    QCOMPARE(ctx.countForFetchRequest(FetchRequest(QStringLiteral("Day")).whereRecord(QStringLiteral("plans"), plan2)), 2);
    // Faults load their values when first read.
    const auto faults = ctx.executeFetchRequest(FetchRequest(QStringLiteral("Plan")).setIncludesPropertyValues(false));
    // Fetched without values, the plans still give their planIds when read.
    QCOMPARE(planIds(faults), QList<qint64>({1, 2, 3, 4}));
}

void TestStore::badKeyPathFailsAsEmpty()
{
    OpenStore store(m_model, m_path);
    plan(store.ctx(), 1);
    // An unknown attribute, a to-many compared with a value, a path stepping past an attribute, a
    // sort through a to-many and an unknown entity; plan 1 exists, so the empty results are not
    // for want of records.
    for (const FetchRequest &request :
         {FetchRequest(QStringLiteral("Plan")).where(QStringLiteral("nothing"), 1),
          FetchRequest(QStringLiteral("Plan")).where(QStringLiteral("slots"), 1),
          FetchRequest(QStringLiteral("Plan")).where(QStringLiteral("title.length"), 1),
          FetchRequest(QStringLiteral("Plan")).sortBy(QStringLiteral("slots.position")),
          FetchRequest(QStringLiteral("Nothing"))}) {
        StoreError error;
        QVERIFY(store.ctx().executeFetchRequest(request, &error).isEmpty());
        QCOMPARE(error.code(), int(StoreError::InvalidFetch));
        // -1 marks a failed count, apart from a real count of 0.
        QCOMPARE(store.ctx().countForFetchRequest(request), -1);
    }
}

void TestStore::sumsCountAndGroupTheFetchedRecords_data()
{
    QTest::addColumn<QString>("termKeyPath"); // empty: every total
    QTest::addColumn<QVariant>("termValue");
    QTest::addColumn<QStringList>("groupKeyPaths");
    QTest::addColumn<QStringList>("expected"); // "keys: count sum" per group, sorted

    // Totals of 100, 200, 300, 400 seconds; plans 1, 2, 3 and none; days 1, 2, 1, 2.
    QTest::newRow("all in one") << QString() << QVariant() << QStringList() << QStringList{": 4 1000"};
    // Totals 200 and 400: two records, 600 seconds.
    QTest::newRow("matched by a to-one path") << "lastDay.day" << QVariant(2) << QStringList() << QStringList{": 2 600"};
    // With nothing matched and no grouping there is still one group, of count 0 and sum 0.
    QTest::newRow("nothing matched") << "lastDay.day" << QVariant(9) << QStringList() << QStringList{": 0 0"};
    QTest::newRow("grouped by a to-one path")
        << QString() << QVariant() << QStringList{"lastDay.day"} << QStringList{"1: 2 400", "2: 2 600"};
    QTest::newRow("a path to nothing is a group of its own")
        << QString() << QVariant() << QStringList{"plan.planId"}
        << QStringList{"(none): 1 400", "1: 1 100", "2: 1 200", "3: 1 300"};
    // Day 1 holds totals 100 and 300, both in month 3, of plans Legs and Core, so one group each.
    QTest::newRow("grouped twice, matched")
        << "lastDay.day" << QVariant(1) << QStringList{"lastDay.month", "plan.title"}
        << QStringList{"3 Core: 1 300", "3 Legs: 1 100"};
    // Grouped, an empty match gives no groups at all, unlike the ungrouped row above.
    QTest::newRow("grouped, nothing matched") << "lastDay.day" << QVariant(9) << QStringList{"plan.planId"}
                                              << QStringList();
    QTest::newRow("matched by an indexed key") << "plan.planId" << QVariant(2) << QStringList() << QStringList{": 1 200"};
    // No total points at plan 4.
    QTest::newRow("an indexed key of a record with none") << "plan.planId" << QVariant(4) << QStringList()
                                                          << QStringList{": 0 0"};
    // Only total 300 has plan 3, and it ends on day 1.
    QTest::newRow("an indexed key, grouped") << "plan.planId" << QVariant(3) << QStringList{"lastDay.day"}
                                             << QStringList{"1: 1 300"};
}

void TestStore::sumsCountAndGroupTheFetchedRecords()
{
    QFETCH(QString, termKeyPath);
    QFETCH(QVariant, termValue);
    QFETCH(QStringList, groupKeyPaths);
    QFETCH(QStringList, expected);
    OpenStore store(m_model, m_path);
    buildFetchFixture(store.ctx());
    FetchRequest request(QStringLiteral("Total"));
    if (!termKeyPath.isEmpty())
        request.where(termKeyPath, termValue);
    StoreError error;
    QStringList groups;
    for (const ManagedObjectContext::SumGroup &group :
         store.ctx().sumsForFetchRequest(request, {QStringLiteral("seconds")}, groupKeyPaths, &error)) {
        // Keys are joined by spaces with a null key written (none), then the count and first sum
        // follow; grouping by lastDay.day gives "1: 2 400" and "2: 2 600".
        QStringList keys;
        for (const QVariant &key : group.keys)
            keys << (key.isNull() ? QStringLiteral("(none)") : key.toString());
        groups << QStringLiteral("%1: %2 %3").arg(keys.join(QLatin1Char(' '))).arg(group.count).arg(group.sums.value(0));
    }
    // Sorted so group order does not matter; (none) sorts before the digits.
    groups.sort();
    QVERIFY2(error.isNull(), qPrintable(error.description()));
    QCOMPARE(groups, expected);

    // What cannot be summed or grouped fails as no groups.
    for (const auto &[sums, groupBy] : {std::pair{QStringList{"plan"}, QStringList()},
                                        std::pair{QStringList{"seconds"}, QStringList{"plan.slots.position"}},
                                        std::pair{QStringList{"seconds"}, QStringList{"nothing"}}}) {
        // Summing a relationship, grouping through a to-many and an unknown group path each give
        // no groups and InvalidFetch.
        QVERIFY(store.ctx().sumsForFetchRequest(request, sums, groupBy, &error).isEmpty());
        QCOMPARE(error.code(), int(StoreError::InvalidFetch));
    }
    // A text attribute cannot be summed either.
    QVERIFY(store.ctx().sumsForFetchRequest(FetchRequest(QStringLiteral("Plan")), {QStringLiteral("title")}, {}, &error)
                .isEmpty());
    QCOMPARE(error.code(), int(StoreError::InvalidFetch));
}

// Sums that differ only in their values share a compiled statement, as fetches do.
void TestStore::sumsOfOneShapeKeepTheirOwnValues()
{
    OpenStore store(m_model, m_path);
    buildFetchFixture(store.ctx());
    // Each case is value, count, sum; plan 9 matches nothing and gives a single group of 0 and 0.
    const QList<std::pair<QString, QList<qint64>>> cases = {
        {QStringLiteral("plan.planId"), {2, 1, 200}}, {QStringLiteral("plan.planId"), {9, 0, 0}},
        {QStringLiteral("plan.planId"), {3, 1, 300}}, {QStringLiteral("lastDay.day"), {2, 2, 600}},
        {QStringLiteral("lastDay.day"), {1, 2, 400}}};
    // Two passes, so each shape runs again after the other shape's cases.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto &[keyPath, valueCountSum] : cases) {
            const QList<ManagedObjectContext::SumGroup> groups = store.ctx().sumsForFetchRequest(
                FetchRequest(QStringLiteral("Total")).where(keyPath, valueCountSum[0]), {QStringLiteral("seconds")});
            QCOMPARE(groups.size(), 1);
            QCOMPARE(groups.first().count, valueCountSum[1]);
            QCOMPARE(groups.first().sums, QList<qint64>{valueCountSum[2]});
        }
    }
}

void TestStore::sumsWrapAsSixtyFourBitIntegers_data()
{
    QTest::addColumn<QVariantList>("values"); // invalid: empty
    QTest::addColumn<qint64>("sum");

    const qint64 max = std::numeric_limits<qint64>::max();
    const qint64 min = std::numeric_limits<qint64>::min();
    QTest::newRow("negative and positive") << QVariantList{-5, 3} << qint64(-2);
    QTest::newRow("empty values add nothing") << QVariantList{QVariant(), 7, QVariant()} << qint64(7);
    QTest::newRow("only empty values") << QVariantList{QVariant()} << qint64(0);
    // 0xFFFFFFFF twice is 0x1FFFFFFFE; adding 2 gives 0x200000000, so the carry out of the low 32
    // bits must not be lost.
    QTest::newRow("low halves carry over") << QVariantList{qint64(0xFFFFFFFF), qint64(0xFFFFFFFF), 2}
                                           << qint64(0x200000000);
    // max + 2 wraps to min + 1.
    QTest::newRow("past the largest") << QVariantList{max, 2} << min + 1;
    // min - 1 wraps to max.
    QTest::newRow("past the smallest") << QVariantList{min, -1} << max;
    // 4 × max is 2^65 - 4, which taken mod 2^64 is -4.
    QTest::newRow("largest many times") << QVariantList{max, max, max, max} << qint64(-4);
}

void TestStore::sumsWrapAsSixtyFourBitIntegers()
{
    QFETCH(QVariantList, values);
    QFETCH(qint64, sum);
    OpenStore store(m_model, m_path);
    for (const QVariant &value : values) {
        ManagedObject *total = store.ctx().insertNewObject(QStringLiteral("Total"));
        // An invalid QVariant stores no seconds at all.
        total->setIntegerValue(QStringLiteral("seconds"),
                               value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt);
    }
    const QList<ManagedObjectContext::SumGroup> groups =
        store.ctx().sumsForFetchRequest(FetchRequest(QStringLiteral("Total")), {QStringLiteral("seconds")});
    QCOMPARE(groups.size(), 1);
    // count is the number of records, empty values included: empty, 7, empty gives count 3 and sum
    // 7.
    QCOMPARE(groups.first().count, qint64(values.size()));
    QCOMPARE(groups.first().sums, QList<qint64>{sum});
}

void TestStore::valuesAreBoundNeverSpliced()
{
    OpenStore store(m_model, m_path);
    // A title holding a quote, a semicolon and a second statement.
    const QString hostile = QStringLiteral("x'); DROP TABLE \"Plan\"; --");
    plan(store.ctx(), 1, hostile);
    QVERIFY(store.ctx().save());
    // It is stored and matched as plain text, and the Plan table is still there with its one row.
    QCOMPARE(store.ctx().countForFetchRequest(FetchRequest(QStringLiteral("Plan")).where(QStringLiteral("title"), hostile)), 1);
    QCOMPARE(store.ctx().countForFetchRequest(FetchRequest(QStringLiteral("Plan"))), 1);
}

void TestStore::archivedArraysKeepOrderAndKinds()
{
    const QDateTime date(QDate(2020, 1, 2), QTime(3, 4, 5, 6), Qt::UTC);
    // Text, empty text, a negative integer, a real, a date, an empty value and a boolean, in that
    // order.
    const QVariantList array{QStringLiteral("b"), QStringLiteral(""), qint64(-7), 2.5, date, QVariant(), true};
    bool ok = false;
    const QByteArray data = ArchivedArray::archive(array, &ok);
    QVERIFY(ok);
    const auto back = ArchivedArray::unarchive(data);
    QVERIFY(back);
    QCOMPARE(back->size(), array.size());
    QCOMPARE(back->at(0).typeId(), int(QMetaType::QString));
    QCOMPARE(back->at(0), array.at(0));
    // Empty text stays empty text, not null.
    QVERIFY(!back->at(1).toString().isNull() && back->at(1).toString().isEmpty());
    QCOMPARE(back->at(2).typeId(), int(QMetaType::LongLong));
    QCOMPARE(back->at(2).toLongLong(), -7);
    QCOMPARE(back->at(3).typeId(), int(QMetaType::Double));
    QCOMPARE(back->at(4).toDateTime(), date);
    QVERIFY(!back->at(5).isValid());
    // The boolean reads back as the integer 1.
    QCOMPARE(back->at(6).toLongLong(), 1);
    // An empty array archives and reads back as an empty list, not as nothing.
    QCOMPARE(ArchivedArray::unarchive(ArchivedArray::archive({})), std::optional<QVariantList>(QVariantList()));
    // Kinds an array of the app never holds are refused rather than stored half.
    QVERIFY(ArchivedArray::archive({QVariantMap{{"a", 1}}}, &ok).isEmpty());
    // A map is refused: no bytes, and ok false.
    QVERIFY(!ok);
}

void TestStore::damagedArchivesReadAsNoArray_data()
{
    QTest::addColumn<QByteArray>("data");
    // Each row damages one good two-entry archive; the byte offsets changed follow the row names.
    const QByteArray good = ArchivedArray::archive({QStringLiteral("one"), qint64(2)});
    QTest::newRow("no data") << QByteArray();
    // The last 3 bytes cut off.
    QTest::newRow("cut short") << good.left(good.size() - 3);
    // An archive must end exactly with its last entry: extra bytes are refused.
    QTest::newRow("trailing bytes") << good + QByteArray("zz");
    QByteArray wrongMagic = good;
    wrongMagic[0] = 'X';
    QTest::newRow("not our archive") << wrongMagic;
    QByteArray laterVersion = good;
    laterVersion[5] = 9;
    QTest::newRow("unknown version") << laterVersion;
    QByteArray hugeCount = good;
    hugeCount[6] = char(0x7f);
    QTest::newRow("count beyond the data") << hugeCount;
    QByteArray badTag = good;
    badTag[10] = 42;
    QTest::newRow("unknown entry kind") << badTag;
    QTest::newRow("random bytes") << QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a", 10);
    QByteArray oddText = good;
    oddText[14] = 5; // "one" is six bytes of UTF-16
    QTest::newRow("text of an odd length") << oddText;
}

void TestStore::damagedArchivesReadAsNoArray()
{
    // Both reading and appending must give nullopt for every damaged row.
    QFETCH(QByteArray, data);
    QCOMPARE(ArchivedArray::unarchive(data), std::nullopt);
    QCOMPARE(ArchivedArray::append(data, QStringLiteral("more")), std::nullopt);
}

void TestStore::appendingGivesTheArchiveOfTheLongerArray_data()
{
    QTest::addColumn<QVariantList>("array");
    QTest::addColumn<QVariant>("value");
    const QDateTime date(QDate(2020, 1, 2), QTime(3, 4, 5, 6), Qt::UTC);
    // Holds a null QString beside an empty one, so appending must keep the two apart as archiving
    // does.
    const QVariantList every{QStringLiteral("b"), QStringLiteral(""), QString(), qint64(-7), 2.5, date, QVariant()};
    QTest::newRow("text to nothing") << QVariantList() << QVariant(QStringLiteral("81"));
    QTest::newRow("text to every kind") << every << QVariant(QStringLiteral("41.5"));
    QTest::newRow("date") << every << QVariant(date);
    QTest::newRow("empty value") << every << QVariant();
    QTest::newRow("empty text") << every << QVariant(QStringLiteral(""));
    QTest::newRow("number") << every << QVariant(qint64(12));
    QTest::newRow("kind an archive refuses") << every << QVariant(QVariantMap{{"a", 1}});
}

void TestStore::appendingGivesTheArchiveOfTheLongerArray()
{
    QFETCH(QVariantList, array);
    QFETCH(QVariant, value);
    bool ok = false;
    const QByteArray longer = ArchivedArray::archive(array + QVariantList{value}, &ok);
    // Appending to the archive of array must give exactly the bytes of archiving the longer array,
    // or nullopt where that archiving fails, as for the map.
    const std::optional<QByteArray> appended = ArchivedArray::append(ArchivedArray::archive(array), value);
    QCOMPARE(appended, ok ? std::optional<QByteArray>(longer) : std::nullopt);
}

// Every cut and every changed byte of an archive: appending accepts exactly what
// unarchiving reads.
void TestStore::appendingReadsAnArchiveExactlyAsUnarchiving()
{
    const QDateTime date(QDate(2020, 1, 2), QTime(3, 4, 5, 6), Qt::UTC);
    // Seven entries of every kind the archive keeps, null text beside empty text.
    const QByteArray good =
        ArchivedArray::archive({QStringLiteral("ab"), QString(), QStringLiteral(""), qint64(3), 1.5, date, QVariant()});
    QList<QByteArray> variants;
    // Every prefix from no bytes up to the whole archive.
    for (qsizetype n = 0; n <= good.size(); ++n)
        variants << good.left(n);
    for (qsizetype i = 0; i < good.size(); ++i) {
        // Each byte set to five values in turn, so every field meets small, large and high-bit
        // bytes.
        for (const char byte : {'\x00', '\x01', '\x05', '\x7f', '\xff'}) {
            QByteArray changed = good;
            changed[i] = byte;
            variants << changed;
        }
    }
    for (const QByteArray &data : std::as_const(variants)) {
        const std::optional<QVariantList> array = ArchivedArray::unarchive(data);
        const std::optional<QByteArray> appended = ArchivedArray::append(data, qint64(9));
        // Appending must accept exactly the variants unarchive accepts; the failing bytes are
        // shown in hex.
        QVERIFY2(array.has_value() == appended.has_value(), data.toHex().constData());
        // Compared as bytes: a changed byte can make a real that is not a number.
        if (array)
            QCOMPARE(*appended, ArchivedArray::archive(*array + QVariantList{qint64(9)}));
    }
}

void TestStore::aGrowingArrayWritesOnlyWhatItGains_data()
{
    QTest::addColumn<QString>("then"); // what the last save does to the grown array
    QTest::addColumn<bool>("keptBeside"); // whether entries stay kept beside the column
    QTest::newRow("it grows on") << QStringLiteral("grow") << true;
    QTest::newRow("many entries at once") << QStringLiteral("many") << false;
    QTest::newRow("an entry changed") << QStringLiteral("change") << false;
    QTest::newRow("shortened") << QStringLiteral("shorten") << false;
    QTest::newRow("emptied") << QStringLiteral("empty") << false;
    QTest::newRow("record deleted, its row id taken again") << QStringLiteral("delete") << false;
}

// An array that gains an entry a save (years of them fill several of the rows kept
// beside the column) leaves its column as first written. Whatever the next save does to
// it, a new connection reads the array last saved, through a fetch of values and
// through a fault, and a column written whole keeps nothing beside it.
void TestStore::aGrowingArrayWritesOnlyWhatItGains()
{
    QFETCH(QString, then);
    QFETCH(bool, keptBeside);
    const QString tags = QStringLiteral("tags");
    // A one-entry archive, written whole as the column's first value.
    const QByteArray first = ArchivedArray::archive({QStringLiteral("tag 0")});
    QVariantList array{QStringLiteral("tag 0")};
    // Counts the rows kept beside the column in Z_ADDEDENTRIES, read from the file.
    const auto added = [&] { return rawColumn(m_path, QStringLiteral("SELECT count(*) FROM Z_ADDEDENTRIES")).value(0).toInt(); };
    {
        OpenStore store(m_model, m_path);
        auto &ctx = store.ctx();
        ManagedObject *p = plan(ctx, 1);
        p->setDataValue(tags, first);
        QVERIFY(ctx.save());
        // 300 saves, each appending one entry: every third i is the number i and the rest text, so
        // i = 3 adds 3 and i = 4 adds tag 4.
        for (int i = 1; i <= 300; ++i) {
            array << (i % 3 ? QVariant(QStringLiteral("tag %1").arg(i)) : QVariant(qint64(i)));
            p->setDataValue(tags, ArchivedArray::append(p->dataValue(tags), array.last()).value_or(QByteArray()));
            QVERIFY(ctx.save());
        }
        // After all of them the Plan column still holds only the first archive's bytes; the
        // entries live beside it.
        QCOMPARE(rawColumn(m_path, QStringLiteral("SELECT length(tags) FROM Plan")), QStringList{QString::number(first.size())});
        // The 300 entries fill more than one of the rows beside the column.
        QVERIFY(added() > 1);
        // grow adds one more entry; many adds 300 at once, which the expected row says is written
        // whole.
        if (then == QLatin1String("grow") || then == QLatin1String("many")) {
            for (int i = 0; i < (then == QLatin1String("grow") ? 1 : 300); ++i)
                array << QStringLiteral("more %1").arg(i);
        } else if (then == QLatin1String("change")) {
            array[5] = QStringLiteral("changed");
        } else if (then == QLatin1String("shorten")) {
            array.removeLast();
        }
        if (then == QLatin1String("delete")) {
            QVERIFY(ctx.deleteObject(p));
            QVERIFY(ctx.save());
            array = {QStringLiteral("new")};
            p = plan(ctx, 2);
            // The new plan takes row id 1 again, so its array must read as only its own.
            QCOMPARE(p->objectID(), 1);
        }
        // empty writes no bytes, so the plan reads back with no array.
        p->setDataValue(tags, then == QLatin1String("empty") ? QByteArray() : ArchivedArray::archive(array));
        QVERIFY(ctx.save());
    }
    // Only growing by one entry keeps rows beside the column; every other ending writes the column
    // whole and leaves none.
    QCOMPARE(added() > 0, keptBeside);
    const std::optional<QVariantList> expected = then == QLatin1String("empty") ? std::nullopt : std::optional(array);
    // Read twice from new connections: once with values fetched and once as faults that load on
    // first read.
    for (bool values : {true, false}) {
        OpenStore store(m_model, m_path);
        const QList<ManagedObject *> plans =
            store.ctx().executeFetchRequest(FetchRequest(QStringLiteral("Plan")).setIncludesPropertyValues(values));
        QCOMPARE(plans.size(), 1);
        QCOMPARE(ArchivedArray::unarchive(plans.first()->dataValue(tags)), expected);
    }
}

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
