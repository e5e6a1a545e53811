/*
 * Tests moving a store written with model "Test 1" to later model versions: by an inferred
 * mapping, by mapping files found in the bundle with a custom entity policy, and by opening the
 * store with options. Before each test function and data row, init builds a fresh sandbox and a
 * bundle holding only "Test 1". writeSource fills old.sqlite with three plans, reordered slots, a
 * day, a group, a total, a card and a vault. Later versions are derived from testModelJson by
 * editing its entity list, and most tests reopen new.sqlite afterwards and compare records and
 * relationship order.
 */
#include "EntityMigrationPolicy.h"
#include "MappingModel.h"
#include "MigrationManager.h"
#include "Sandbox.h"
#include "StoreFixture.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {
// SHA-256 of the whole file, or an empty array when it cannot be opened; tests compare it before
// and after to show a file kept every byte.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The test model with its JSON changed by a function over the entity list.
QByteArray editedModel(const std::function<void(QJsonArray &)> &edit)
{
    // Only the entities array goes to the edit; every other top-level key of the model passes
    // through unchanged.
    QJsonObject root = QJsonDocument::fromJson(testModelJson).object();
    QJsonArray entities = root.value(QLatin1String("entities")).toArray();
    edit(entities);
    // The array was taken by value, so it must be inserted back or the edit is lost.
    root.insert(QStringLiteral("entities"), entities);
    return QJsonDocument(root).toJson();
}

// Runs a change over one entity's attribute or relationship list.
void editProperties(QJsonArray &entities, const QString &entity, const QString &list,
                    const std::function<void(QJsonArray &)> &edit)
{
    // Every entity with that name is edited, and an unknown name edits nothing. A missing list
    // reads as an empty array and is inserted as such after the edit.
    for (int i = 0; i < entities.size(); ++i) {
        QJsonObject e = entities[i].toObject();
        if (e.value(QLatin1String("name")).toString() != entity)
            continue;
        QJsonArray properties = e.value(list).toArray();
        edit(properties);
        e.insert(list, properties);
        // toObject() returned a copy, so the edited entity is written back by index.
        entities[i] = e;
    }
}

// Sets any key, not only "type", on every property with that name. The data rows use it for "kind"
// and "destination", and version 3 uses it for "name".
void setType(QJsonArray &properties, const QString &name, const QString &key, const QString &value)
{
    for (int i = 0; i < properties.size(); ++i) {
        QJsonObject p = properties[i].toObject();
        if (p.value(QLatin1String("name")).toString() == name) {
            p.insert(key, value);
            properties[i] = p;
        }
    }
}

// Version 2: Plan loses "photo" and gains "note", the vault is gone, "Extra" is new.
QByteArray secondVersion()
{
    return editedModel([](QJsonArray &entities) {
        editProperties(entities, QStringLiteral("Plan"), QStringLiteral("attributes"), [](QJsonArray &a) {
            // removeAt(i--) steps back so the element that moves into slot i is checked too.
            for (int i = 0; i < a.size(); ++i) {
                if (a[i].toObject().value(QLatin1String("name")).toString() == QLatin1String("photo"))
                    a.removeAt(i--);
            }
            // Appended after the removal, so the migrated plans get a "note" that no source row
            // ever had.
            a.append(QJsonObject{{"name", "note"}, {"type", "text"}});
        });
        for (int i = 0; i < entities.size(); ++i) {
            if (entities[i].toObject().value(QLatin1String("name")).toString() == QLatin1String("Vault"))
                entities.removeAt(i--);
        }
        // A new entity with one integer attribute; the inferred migration must create no rows for
        // it.
        entities.append(QJsonObject{{"name", "Extra"}, {"attributes", QJsonArray{QJsonObject{{"name", "x"}, {"type", "integer"}}}}});
    });
}

// A policy that leaves plan 2 empty and counts what it saw in the manager's user info.
class KeepingPolicy : public EntityMigrationPolicy
{
public:
    // Runs once per source instance of the mapping that names this policy. It counts calls under
    // "seen" and copies the mapping's "modelVersion" into the manager's user info, so the test can
    // read both. Plans other than planId 2 take the base class path. Plan 2 gets a new destination
    // object with no values set, and associate links it to its source.
    bool createDestinationInstancesForSourceInstance(ManagedObject *source, const EntityMapping &mapping,
                                                     MigrationManager &manager, StoreError *error) override
    {
        // A missing "seen" reads as 0 through toInt(), so the first call stores 1.
        manager.userInfo()[QStringLiteral("seen")] = manager.userInfo().value(QStringLiteral("seen")).toInt() + 1;
        manager.userInfo()[QStringLiteral("modelVersion")] = mapping.userInfo.value(QStringLiteral("modelVersion"));
        if (source->integerValue(QStringLiteral("planId")) != 2)
            return EntityMigrationPolicy::createDestinationInstancesForSourceInstance(source, mapping, manager, error);
        ManagedObject *empty = manager.destinationContext()->insertNewObject(mapping.destinationEntityName);
        manager.associate(source, empty, mapping);
        return true;
    }
};
} // namespace

class TestStoreMigration : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void inferredMigrationCarriesRecordsAndOrder();
    void kindChangesCannotBeInferred_data();
    void kindChangesCannotBeInferred();
    void givenMappingRenamesAndRunsItsPolicy();
    void failedMigrationLeavesNoFile_data();
    void failedMigrationLeavesNoFile();
    void openingMigratesAnOlderStoreWhenAsked();

private:
    // Both are recreated by init for every test function and data row, so no test sees another's
    // files or bundle versions.
    std::unique_ptr<Sandbox> m_sandbox;
    std::unique_ptr<TestBundle> m_bundle;
    // The "Test 1" model that writeSource writes with and every migration starts from.
    ManagedObjectModel m_first;
    QString m_source;
    QString m_destination;
    void writeSource();
};

void TestStoreMigration::init()
{
    m_sandbox = std::make_unique<Sandbox>();
    m_bundle = std::make_unique<TestBundle>();
    m_first = m_bundle->addVersion(QStringLiteral("Test 1"), testModelJson);
    // Both paths lie inside the sandbox's data root; the destination does not exist until a
    // migration or a test writes it.
    m_source = m_sandbox->dataRoot() + QStringLiteral("/old.sqlite");
    m_destination = m_sandbox->dataRoot() + QStringLiteral("/new.sqlite");
}

void TestStoreMigration::cleanup()
{
    // Torn down in the reverse order of init.
    m_bundle.reset();
    m_sandbox.reset();
}

void TestStoreMigration::writeSource()
{
    // Every plan gets a "photo", which version 2 drops and the given mapping of version 3 does not
    // list.
    OpenStore store(m_first, m_source);
    auto &ctx = store.ctx();
    QList<ManagedObject *> plans;
    for (int i = 1; i <= 3; ++i) {
        ManagedObject *p = ctx.insertNewObject(QStringLiteral("Plan"));
        p->setIntegerValue(QStringLiteral("planId"), i);
        p->setTextValue(QStringLiteral("title"), QStringLiteral("Plan %1").arg(i));
        p->setDataValue(QStringLiteral("photo"), QByteArray("jpeg"));
        plans << p;
    }
    // Slots of plan 1 in an order that is not their creation order.
    QList<ManagedObject *> slotList;
    for (int i = 0; i < 3; ++i) {
        slotList << ctx.insertNewObject(QStringLiteral("Slot"));
        slotList.last()->setIntegerValue(QStringLiteral("position"), i);
    }
    // Order 2, 0, 1 by position, so a migration that kept creation order would be caught.
    plans[0]->setObjects(QStringLiteral("slots"), {slotList[2], slotList[0], slotList[1]});
    ManagedObject *day = ctx.insertNewObject(QStringLiteral("Day"));
    day->setIntegerValue(QStringLiteral("day"), 9);
    // Plans 3 and 1, and group below takes plans 2 and 1: neither matches insertion order.
    day->setObjects(QStringLiteral("plans"), {plans[2], plans[0]});
    ManagedObject *group = ctx.insertNewObject(QStringLiteral("Group"));
    group->setObjects(QStringLiteral("plans"), {plans[1], plans[0]});
    ManagedObject *total = ctx.insertNewObject(QStringLiteral("Total"));
    total->setObject(QStringLiteral("plan"), plans[1]);
    ManagedObject *card = ctx.insertNewObject(QStringLiteral("Card"));
    card->setObject(QStringLiteral("plan"), plans[2]);
    // A vault with no values; its entity is absent from version 2.
    ctx.insertNewObject(QStringLiteral("Vault"));
    // A failing QVERIFY here returns only from writeSource; the calling test has then already
    // failed.
    QVERIFY(ctx.save());
}

void TestStoreMigration::inferredMigrationCarriesRecordsAndOrder()
{
    writeSource();
    const QByteArray before = fileHash(m_source);
    const ManagedObjectModel second = ManagedObjectModel::fromJson(secondVersion(), QStringLiteral("Test 2"));
    StoreError error;
    // Version 2 only adds and removes attributes and entities, so an inferred mapping must exist.
    const MappingModel mapping = MappingModel::inferredMappingModel(m_first, second, &error);
    QVERIFY2(!mapping.isNull(), qPrintable(error.description()));
    MigrationManager manager(m_first, second);
    QList<float> progress;
    manager.setProgressHandler([&](float p) { progress << p; });
    QVERIFY2(manager.migrateStore(m_source, m_destination, mapping, &error), qPrintable(error.description()));
    QCOMPARE(fileHash(m_source), before);
    // Progress starts at exactly 0, ends at exactly 1, and never goes down between reports.
    QCOMPARE(progress.first(), 0.0f);
    QCOMPARE(progress.last(), 1.0f);
    QCOMPARE(manager.migrationProgress(), 1.0f);
    QVERIFY(std::is_sorted(progress.begin(), progress.end()));
    // After a successful run, no file named like the destination plus ".migrating" is left beside
    // it.
    QVERIFY(!QFileInfo::exists(m_destination + QStringLiteral(".migrating")));

    OpenStore store(second, m_destination);
    QVERIFY(store.isOpen());
    auto &ctx = store.ctx();
    // Sorted by planId, so plans[0] is the one with planId 1, which holds the reordered slots.
    const auto plans = ctx.executeFetchRequest(FetchRequest(QStringLiteral("Plan")).sortBy(QStringLiteral("planId")));
    QCOMPARE(plans.size(), 3);
    QCOMPARE(plans[0]->textValue(QStringLiteral("title")), QStringLiteral("Plan 1"));
    // The new attribute is null in migrated rows rather than some default.
    QVERIFY(plans[0]->textValue(QStringLiteral("note")).isNull());
    QList<qint64> positions;
    for (ManagedObject *slot : plans[0]->objects(QStringLiteral("slots")))
        positions << *slot->integerValue(QStringLiteral("position"));
    // The order set in writeSource survives, and the inverse "plan" points back to the migrated
    // plan.
    QCOMPARE(positions, QList<qint64>({2, 0, 1}));
    QCOMPARE(plans[0]->objects(QStringLiteral("slots")).first()->object(QStringLiteral("plan")), plans[0]);
    ManagedObject *day = ctx.fetchFirst(FetchRequest(QStringLiteral("Day")));
    QCOMPARE(day->objects(QStringLiteral("plans")), QList<ManagedObject *>({plans[2], plans[0]}));
    // The inverse side of the day's to-many relationship is carried as well.
    QCOMPARE(plans[0]->objects(QStringLiteral("days")), QList<ManagedObject *>({day}));
    ManagedObject *group = ctx.fetchFirst(FetchRequest(QStringLiteral("Group")));
    QCOMPARE(group->objects(QStringLiteral("plans")), QList<ManagedObject *>({plans[1], plans[0]}));
    QCOMPARE(ctx.fetchFirst(FetchRequest(QStringLiteral("Total")))->object(QStringLiteral("plan")), plans[1]);
    QCOMPARE(plans[2]->object(QStringLiteral("card")), ctx.fetchFirst(FetchRequest(QStringLiteral("Card"))));
    // "Extra" is new and gets no rows, while all 3 slots arrive.
    QCOMPARE(ctx.countForFetchRequest(FetchRequest(QStringLiteral("Extra"))), 0);
    QCOMPARE(ctx.countForFetchRequest(FetchRequest(QStringLiteral("Slot"))), 3);
}

void TestStoreMigration::kindChangesCannotBeInferred_data()
{
    QTest::addColumn<QString>("entity");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Each row changes one property's kind: an integer attribute made text, a to-one made to-many,
    // or a relationship pointed at another entity.
    QTest::newRow("attribute type") << "Plan" << "attributes" << "planId" << "type" << "text";
    QTest::newRow("to-one to to-many") << "Slot" << "relationships" << "day" << "kind" << "toMany";
    QTest::newRow("another destination") << "Total" << "relationships" << "lastDay" << "destination" << "Group";
}

void TestStoreMigration::kindChangesCannotBeInferred()
{
    QFETCH(QString, entity);
    QFETCH(QString, list);
    QFETCH(QString, property);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QByteArray json = editedModel([&](QJsonArray &entities) {
        editProperties(entities, entity, list, [&](QJsonArray &p) { setType(p, property, key, value); });
    });
    const ManagedObjectModel changed = ManagedObjectModel::fromJson(json, QStringLiteral("Changed"));
    // The edited model still loads, so the failure below comes from inference alone.
    QVERIFY(!changed.isNull());
    StoreError error;
    QVERIFY(MappingModel::inferredMappingModel(m_first, changed, &error).isNull());
    QCOMPARE(error.code(), int(StoreError::NoInferredMapping));
}

void TestStoreMigration::givenMappingRenamesAndRunsItsPolicy()
{
    // Mapping files refer to the policy by this registered name.
    EntityMigrationPolicy::registerPolicy<KeepingPolicy>(QStringLiteral("KeepingPolicy"));
    writeSource();
    // Version 3 calls the plan's title "name".
    const QByteArray third = editedModel([](QJsonArray &entities) {
        editProperties(entities, QStringLiteral("Plan"), QStringLiteral("attributes"),
                       [](QJsonArray &a) { setType(a, QStringLiteral("title"), QStringLiteral("name"), QStringLiteral("name")); });
    });
    const ManagedObjectModel model3 = m_bundle->addVersion(QStringLiteral("Test 3"), third);
    // A decoy mapping from "Test 2" to "Test 3", in the bundle alongside the real one, that the
    // lookup must pass over.
    m_bundle->writeFile(QStringLiteral("Other.cdm"), R"({"sourceVersion": "Test 2", "destinationVersion": "Test 3", "entityMappings": []})");
    // Attribute keys are destination names and values are source names: the destination "name"
    // comes from the source "title". Only Plan and Slot are listed, and the user info travels with
    // PlanToPlan.
    m_bundle->writeFile(QStringLiteral("Test1ToTest3.cdm"), R"({
        "sourceVersion": "Test 1", "destinationVersion": "Test 3",
        "entityMappings": [
          {"name": "PlanToPlan", "source": "Plan", "destination": "Plan", "policy": "KeepingPolicy",
           "userInfo": {"modelVersion": 4},
           "attributes": {"planId": "planId", "name": "title"}},
          {"name": "SlotToSlot", "source": "Slot", "destination": "Slot"}]})");
    StoreError error;
    const MappingModel mapping = MappingModel::mappingModelFromBundle(m_first, model3, &error);
    QVERIFY2(!mapping.isNull(), qPrintable(error.description()));
    QCOMPARE(mapping.entityMapping(QStringLiteral("PlanToPlan"))->userInfo.value(QStringLiteral("modelVersion")).toInt(), 4);
    // No file maps "Test 3" back to "Test 1", so the reverse lookup gives a null mapping.
    QVERIFY(MappingModel::mappingModelFromBundle(model3, m_first).isNull());

    MigrationManager manager(m_first, model3);
    QVERIFY2(manager.migrateStore(m_source, m_destination, mapping, &error), qPrintable(error.description()));
    // One call per source plan, and the mapping's user info reached the policy.
    QCOMPARE(manager.userInfo().value(QStringLiteral("seen")).toInt(), 3);
    QCOMPARE(manager.userInfo().value(QStringLiteral("modelVersion")).toInt(), 4);

    OpenStore store(model3, m_destination);
    const auto plans = store.ctx().executeFetchRequest(FetchRequest(QStringLiteral("Plan")));
    QCOMPARE(plans.size(), 3);
    QCOMPARE(plans[0]->textValue(QStringLiteral("name")), QStringLiteral("Plan 1"));
    QVERIFY(!plans[1]->integerValue(QStringLiteral("planId"))); // the policy made it empty
    // "photo" still exists in version 3 but the mapping gives no source for it, so it stays null.
    QVERIFY(plans[0]->dataValue(QStringLiteral("photo")).isNull()); // not in the given mapping
    // Relationships come by name where the mapping lists none; only listed entities come.
    QCOMPARE(plans[0]->objects(QStringLiteral("slots")).size(), 3);
    // Day has no entity mapping, so none of its rows come over.
    QCOMPARE(store.ctx().countForFetchRequest(FetchRequest(QStringLiteral("Day"))), 0);
}

void TestStoreMigration::failedMigrationLeavesNoFile_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("code");
    // Each row provokes one failure and names the error code it must give.
    QTest::newRow("unknown policy") << "policy" << int(StoreError::MigrationFailed);
    QTest::newRow("destination exists") << "exists" << int(StoreError::DestinationExists);
    QTest::newRow("source of another model") << "model" << int(StoreError::IncompatibleModel);
    QTest::newRow("no source file") << "missing" << int(StoreError::CannotOpen);
}

void TestStoreMigration::failedMigrationLeavesNoFile()
{
    QFETCH(QString, failure);
    QFETCH(int, code);
    writeSource();
    const QByteArray before = fileHash(m_source);
    // Copies that only the "model" and "missing" rows replace.
    ManagedObjectModel source = m_first;
    QString sourcePath = m_source;
    const ManagedObjectModel second = ManagedObjectModel::fromJson(secondVersion(), QStringLiteral("Test 2"));
    QList<EntityMapping> mappings = MappingModel::inferredMappingModel(m_first, second).entityMappings();
    if (failure == QLatin1String("policy"))
        mappings.first().entityMigrationPolicyClassName = QStringLiteral("NobodyRegisteredThis");
    if (failure == QLatin1String("exists")) {
        // A destination that exists beforehand, holding four known bytes.
        QFile file(m_destination);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("mine");
    }
    if (failure == QLatin1String("model"))
        source = ManagedObjectModel::fromJson(secondVersion(), QStringLiteral("Test 2"));
    if (failure == QLatin1String("missing"))
        sourcePath += QStringLiteral(".none");
    // Rebuilt from the possibly edited list, still for "Test 1" to "Test 2", and it must not be
    // null even with an unknown policy name.
    const MappingModel mapping = MappingModel::fromEntityMappings(mappings, m_first, second);
    QVERIFY(!mapping.isNull());
    MigrationManager manager(source, second);
    StoreError error;
    QVERIFY(!manager.migrateStore(sourcePath, m_destination, mapping, &error));
    QCOMPARE(error.code(), code);
    // Whatever failed, the source file is unchanged, and the destination exists only in the row
    // that made it, still holding "mine".
    QCOMPARE(fileHash(m_source), before);
    QCOMPARE(QFileInfo::exists(m_destination), failure == QLatin1String("exists"));
    if (failure == QLatin1String("exists"))
        QCOMPARE(fileHash(m_destination), QCryptographicHash::hash("mine", QCryptographicHash::Sha256));
    // Nor is any file named like the destination plus ".migrating" left behind.
    QVERIFY(!QFileInfo::exists(m_destination + QStringLiteral(".migrating")));
}

void TestStoreMigration::openingMigratesAnOlderStoreWhenAsked()
{
    writeSource();
    const QByteArray before = fileHash(m_source);
    const ManagedObjectModel second = m_bundle->addVersion(QStringLiteral("Test 2"), secondVersion());
    {
        // With default options, a "Test 1" store opened with the "Test 2" model is refused and its
        // file left as it was.
        OpenStore refused(second, m_source);
        QCOMPARE(refused.error.code(), int(StoreError::IncompatibleModel));
        QCOMPARE(fileHash(m_source), before);
    }
    // With these options the same open succeeds on the same path, so the store is migrated in
    // place.
    OpenStore store(second, m_source, {true, true, false, false});
    QVERIFY2(store.isOpen(), qPrintable(store.error.description()));
    QCOMPARE(store.ctx().countForFetchRequest(FetchRequest(QStringLiteral("Plan"))), 3);
    // The metadata now on disk matches the second model's configuration.
    QVERIFY(second.isConfigurationCompatibleWithStoreMetadata(
        PersistentStoreCoordinator::metadataForPersistentStore(m_source)));
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestStoreMigration)
#include "tst_storemigration.moc"
