/*
 * Tests the routine migration policy. It checks which routines reach the two user-defaults lists,
 * what each migrated Routine record keeps, and what the policy logs. Every test seeds a legacy
 * store at the shared controller's source path with writeRoutines, runs the migration, and reads
 * results back through defaultsArray and normalized. init and cleanup give each test, and each
 * data row, a new Sandbox. Other cases cover userInfo without modelVersion 6, appending to lists
 * already present, migrations that pass several policy steps, and a rerun from the old store after
 * the defaults were written.
 */
#include "../store/StoreFixture.h"
#include "LegacyStore.h"
#include "PexoRoutineToRoutinePolicy.h"
#include "Sandbox.h"
#include "UserDefaults.h"
#include "ZPCoreDataController.h"
#include "ZPMigrationManager.h"

#include <QTest>

// The routine policy of the older models' mappings: empty routine records in the new
// store, custom routines and favourites carried over in the standard user defaults.
class tst_RoutinePolicy : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void carriesOverCustomRoutinesAndFavourites_data();
    void carriesOverCustomRoutinesAndFavourites();
    void logsEveryValueOfACustomRoutine();
    void otherModelVersionsCopyRoutines_data();
    void otherModelVersionsCopyRoutines();
    void carryOverGrowsAndKeepsTheMigrationsOrder();
    void exportsOnceAcrossSeveralPolicySteps();
    void updateRunAgainFromTheOldStoreAddsNothingTwice();

private:
    // Seeding, migrating and reopening must all touch one file, so every step takes the path from
    // the shared controller rather than building its own.
    QString storePath() const { return ZPCoreDataController::sharedInstance().sourceStoreURL(); }
    static ManagedObjectModel model(const QString &version)
    {
        return ManagedObjectModel::fromPath(LegacyStore::modelPath(version));
    }
    // Adds one legacy record per map, then saves. It returns false when the store is invalid or
    // the save fails, so callers can wrap it in QVERIFY.
    bool writeRoutines(const QString &version, const QList<QVariantMap> &routines)
    {
        LegacyStore store(version, storePath());
        for (const QVariantMap &routine : routines)
            store.routine(routine);
        return store.isValid() && store.save();
    }
    // A key that is not set reads as an empty list, so "nothing carried" and "empty list written"
    // compare alike.
    static QVariantList defaultsArray(const char *key)
    {
        return UserDefaults::standard().value(QLatin1String(key)).toList();
    }

    std::unique_ptr<Sandbox> m_sandbox;
};

namespace {
// Id 10002 with myWorkout and favorite both 1, so by default the routine is custom and a
// favourite; the data rows change single keys through with().
QVariantMap customRoutine()
{
    return {{QStringLiteral("entity_id"), 10002},
            {QStringLiteral("titleName"), QStringLiteral("Evening")},
            {QStringLiteral("cycles"), 4},
            {QStringLiteral("difficulty"), QStringLiteral("hard")},
            {QStringLiteral("rest_Cycles"), QStringLiteral("2 Min")},
            {QStringLiteral("rest_Exercises"), QStringLiteral("0 Sec")},
            {QStringLiteral("favorite"), 1},
            {QStringLiteral("myWorkout"), 1},
            {QStringLiteral("eachRepetitionForExercise"), QVariantList{QStringLiteral("12"), QStringLiteral("1MIN"), QStringLiteral("MAX")}},
            {QStringLiteral("exerciseArray"), QVariantList{5, 9, 11}}};
}

// An invalid QVariant removes the key rather than storing a null, so a data row holding QVariant()
// means "this key is absent from the record".
QVariantMap with(QVariantMap values, const QString &key, const QVariant &value)
{
    if (value.isValid())
        values.insert(key, value);
    else
        values.remove(key);
    return values;
}

// The carried-over dictionary of customRoutine(), whole.
QVariantMap legacyDictionary()
{
    return {{QStringLiteral("cycles"), 4},
            {QStringLiteral("entity_id"), 10002},
            {QStringLiteral("difficulty"), QStringLiteral("hard")},
            {QStringLiteral("eachRepetitionForExercise"), QVariantList{QStringLiteral("12"), QStringLiteral("1MIN"), QStringLiteral("MAX")}},
            {QStringLiteral("exerciseArray"), QVariantList{5, 9, 11}},
            {QStringLiteral("favorite"), 1},
            {QStringLiteral("myWorkout"), 1},
            {QStringLiteral("rest_Cycles"), QStringLiteral("2 Min")},
            {QStringLiteral("rest_Exercise"), QStringLiteral("0 Sec")},
            {QStringLiteral("titleName"), QStringLiteral("Evening")}};
}

// Copies only the listed keys, in map order; an empty list yields an empty map, and a key the
// dictionary lacks comes out as an invalid value.
QVariantMap firstKeys(const QVariantMap &dictionary, const QStringList &keys)
{
    QVariantMap cut;
    for (const QString &key : keys)
        cut.insert(key, dictionary.value(key));
    return cut;
}

// Numbers come back from the defaults file as whatever JSON reads them as.
QVariant normalized(const QVariant &value)
{
    // Int, LongLong and Double all become qint64, inside lists and maps too, so an expected
    // 10002LL matches however the defaults file typed the number. Other types pass through
    // unchanged.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QVariant(value.toLongLong());
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant &v : value.toList())
            list << normalized(v);
        return list;
    }
    case QMetaType::QVariantMap: {
        QVariantMap map;
        const QVariantMap in = value.toMap();
        for (auto it = in.begin(); it != in.end(); ++it)
            map.insert(it.key(), normalized(it.value()));
        return map;
    }
    default:
        return value;
    }
}

// Hands the manager a fixed list of mapping models, so a test can migrate with entity mappings it
// has edited instead of those from the bundle.
class MappingDelegate : public QKMigrationManagerDelegate
{
public:
    QList<MappingModel> mappings;
    // Both arguments are ignored; whatever is in mappings is returned.
    QList<MappingModel> migrationManager(ZPMigrationManager &, const ManagedObjectModel &) override { return mappings; }
};
} // namespace

void tst_RoutinePolicy::init()
{
    // A new Sandbox per test gives every row its own store and defaults.
    m_sandbox = std::make_unique<Sandbox>();
}

void tst_RoutinePolicy::cleanup()
{
    m_sandbox.reset();
}

void tst_RoutinePolicy::carriesOverCustomRoutinesAndFavourites_data()
{
    QTest::addColumn<QVariant>("myWorkout");
    QTest::addColumn<QVariant>("favorite");
    // favourite says whether id 10002 must appear in favoriteObjects.
    QTest::addColumn<QStringList>("carriedKeys"); // empty: not carried as a custom routine
    QTest::addColumn<bool>("favourite");

    // Every key of the carried dictionary, including "rest_Exercise", which the seeded record
    // names "rest_Exercises".
    const QStringList all = legacyDictionary().keys();
    QStringList allButFavourite = all;
    allButFavourite.removeOne(QStringLiteral("favorite"));
    QTest::newRow("custom and favourite") << QVariant(1) << QVariant(1) << all << true;
    QTest::newRow("custom, not favourite") << QVariant(1) << QVariant(0) << all << false;
    // A missing value leaves only its own key out.
    QTest::newRow("custom, favourite missing") << QVariant(1) << QVariant() << allButFavourite << false;
    // A routine that is not custom carries nothing, yet its favourite mark still reaches
    // favoriteObjects.
    QTest::newRow("preset favourite") << QVariant(0) << QVariant(1) << QStringList() << true;
    // A record without myWorkout is treated like myWorkout 0.
    QTest::newRow("preset, no mark at all") << QVariant() << QVariant(1) << QStringList() << true;
    QTest::newRow("neither") << QVariant(0) << QVariant(0) << QStringList() << false;
}

void tst_RoutinePolicy::carriesOverCustomRoutinesAndFavourites()
{
    QFETCH(QVariant, myWorkout);
    QFETCH(QVariant, favorite);
    QFETCH(QStringList, carriedKeys);
    QFETCH(bool, favourite);
    // Applies the row's marks; an invalid value removes the key from the record.
    QVariantMap routine = with(customRoutine(), QStringLiteral("myWorkout"), myWorkout);
    routine = with(routine, QStringLiteral("favorite"), favorite);
    QVERIFY(writeRoutines(QStringLiteral("Model 6"), {routine}));

    StoreError error;
    QVERIFY2(ZPCoreDataController::sharedInstance().migrate(&error), qPrintable(error.description()));

    // Expected entry: the carried keys only, with favorite set to the row's own value, so the
    // "custom, not favourite" row expects favorite 0.
    QVariantMap expected = firstKeys(legacyDictionary(), carriedKeys);
    if (expected.contains(QStringLiteral("favorite")))
        expected.insert(QStringLiteral("favorite"), favorite.toInt());
    // An empty carriedKeys means an empty list; otherwise exactly one dictionary.
    QCOMPARE(normalized(defaultsArray("arrayWithCustomObjects")),
             carriedKeys.isEmpty() ? QVariant(QVariantList()) : QVariant(QVariantList{expected}));
    QCOMPARE(normalized(defaultsArray("favoriteObjects")),
             QVariant(favourite ? QVariantList{10002LL} : QVariantList()));

    // Whatever it was, the routine is one record holding only its identifier and title,
    // by which the import finds it again.
    OpenStore migrated(model(QStringLiteral("Model 7")), storePath());
    // The migrated store is opened with the Model 7 schema and must still hold the one routine.
    const QList<ManagedObject *> routines = migrated.ctx().executeFetchRequest(FetchRequest(QStringLiteral("Routine")));
    QCOMPARE(routines.size(), 1);
    QCOMPARE(routines.first()->integerValue(QStringLiteral("entity_id")), std::optional<qint64>(10002));
    QCOMPARE(routines.first()->textValue(QStringLiteral("titleName")), QStringLiteral("Evening"));
    // Every attribute except the two lookup keys must be unset, whichever marks the routine had.
    for (const AttributeDescription &attribute : routines.first()->entity().attributes) {
        if (attribute.name != QLatin1String("entity_id") && attribute.name != QLatin1String("titleName"))
            QVERIFY2(!routines.first()->value(attribute.name).isValid(), qPrintable(attribute.name));
    }
}

void tst_RoutinePolicy::logsEveryValueOfACustomRoutine()
{
    // A damaged archive reads as no array, which leaves that key out.
    {
        LegacyStore store(QStringLiteral("Model 6"), storePath());
        ManagedObject *routine = store.routine(customRoutine());
        // Replaces the archived exercise list with plain bytes, which the policy cannot read as an
        // array.
        routine->setValue(QStringLiteral("exerciseArray"), QByteArray("not an archive"));
        QVERIFY(store.save());
    }

    QVERIFY(ZPCoreDataController::sharedInstance().migrate());
    QStringList lines = m_sandbox->logLines();
    // Progress lines are dropped, so only the per-value lines and the final one are compared.
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const QString &line) { return line.contains(QLatin1String("progress: ")); }),
                lines.end());
    // One line per value in the dictionary's order. The unreadable exerciseArray logs as "(null)",
    // and two "1 favorite " lines are expected.
    QCOMPARE(lines, (QStringList{QStringLiteral("4 items i Create"),
                                 QStringLiteral("10002 items i Create"),
                                 QStringLiteral("hard items i Create"),
                                 QStringLiteral("(12, 1MIN, MAX) reps for ex "),
                                 QStringLiteral("(null) reps for ex "),
                                 QStringLiteral("1 favorite "),
                                 QStringLiteral("1 favorite "),
                                 QStringLiteral("2 Min rest_Cycles"),
                                 QStringLiteral("0 Sec rest_Exercises"),
                                 QStringLiteral("Evening titleName"),
                                 QStringLiteral("migration complete")}));
    QVariantMap expected = legacyDictionary();
    // Only the unreadable key is missing from the carried entry; every other value still arrives.
    expected.remove(QStringLiteral("exerciseArray"));
    QCOMPARE(normalized(defaultsArray("arrayWithCustomObjects")), QVariant(QVariantList{expected}));
}

void tst_RoutinePolicy::otherModelVersionsCopyRoutines_data()
{
    QTest::addColumn<QVariantMap>("userInfo");
    // Only modelVersion 6 runs the export; these rows expect the policy to fall back to a plain
    // copy.
    QTest::newRow("modelVersion 3") << QVariantMap{{QStringLiteral("modelVersion"), 3}};
    QTest::newRow("modelVersion 7") << QVariantMap{{QStringLiteral("modelVersion"), 7}};
    QTest::newRow("no modelVersion") << QVariantMap{};
}

void tst_RoutinePolicy::otherModelVersionsCopyRoutines()
{
    QFETCH(QVariantMap, userInfo);
    QVERIFY(writeRoutines(QStringLiteral("Model 6"), {customRoutine()}));
    const ManagedObjectModel source = model(QStringLiteral("Model 6"));
    const ManagedObjectModel destination = model(QStringLiteral("Model 7"));
    ZPMigrationManager manager; // knows the policy by name from here on
    // The bundle's mapping from Model 6 to Model 7; its first entity mapping must name the routine
    // policy and carry modelVersion 6 before the test overwrites that userInfo.
    QList<EntityMapping> mappings = MappingModel::mappingModelFromBundle(source, destination).entityMappings();
    QCOMPARE(mappings.first().entityMigrationPolicyClassName, PexoRoutineToRoutinePolicy::className);
    QCOMPARE(mappings.first().userInfo.value(QStringLiteral("modelVersion")).toInt(), 6);
    mappings.first().userInfo = userInfo;
    MappingDelegate delegate;
    // The delegate now returns the edited mapping, so the migration runs with the row's userInfo.
    delegate.mappings << MappingModel::fromEntityMappings(mappings, source, destination);
    manager.setDelegate(&delegate);

    StoreError error;
    // Migrates straight to the Model 7 destination through the edited mapping.
    QVERIFY2(manager.progressivelyMigrateURL(storePath(), QStringLiteral("SQLite"), destination, &error),
             qPrintable(error.description()));
    // Without modelVersion 6, neither defaults key is written at all.
    QVERIFY(!UserDefaults::standard().contains(QStringLiteral("arrayWithCustomObjects")));
    QVERIFY(!UserDefaults::standard().contains(QStringLiteral("favoriteObjects")));
    // The default copy carries what both models name alike.
    OpenStore migrated(destination, storePath());
    // The default copy keeps entity_id and titleName, which both models name alike.
    ManagedObject *routine = migrated.ctx().fetchFirst(FetchRequest(QStringLiteral("Routine")));
    QVERIFY(routine);
    QCOMPARE(routine->integerValue(QStringLiteral("entity_id")), std::optional<qint64>(10002));
    QCOMPARE(routine->textValue(QStringLiteral("titleName")), QStringLiteral("Evening"));
}

void tst_RoutinePolicy::carryOverGrowsAndKeepsTheMigrationsOrder()
{
    // Entries already present in the defaults must stay first, ahead of the new ones.
    UserDefaults::standard().setValue(QStringLiteral("arrayWithCustomObjects"),
                                      QVariantList{QVariantMap{{QStringLiteral("titleName"), QStringLiteral("earlier")}}});
    UserDefaults::standard().setValue(QStringLiteral("favoriteObjects"), QVariantList{1});
    QList<QVariantMap> routines;
    // Ids 10001 to 10004; favorite is i % 2 (0, 1, 0, 1) and myWorkout is 1 for the first three,
    // so 10001 to 10003 are custom and 10002 and 10004 are favourites.
    for (int i = 0; i < 4; ++i) {
        QVariantMap routine = customRoutine();
        routine.insert(QStringLiteral("entity_id"), 10001 + i);
        routine.insert(QStringLiteral("favorite"), i % 2);
        routine.insert(QStringLiteral("myWorkout"), i < 3 ? 1 : 0);
        routines << routine;
    }
    QVERIFY(writeRoutines(QStringLiteral("Model 6"), routines));
    QVERIFY(ZPCoreDataController::sharedInstance().migrate());

    QStringList ids;
    for (const QVariant &entry : defaultsArray("arrayWithCustomObjects"))
        ids << entry.toMap().value(QStringLiteral("entity_id"), QStringLiteral("-")).toString();
    QCOMPARE(ids, (QStringList{QStringLiteral("-"), QStringLiteral("10001"), QStringLiteral("10002"), QStringLiteral("10003")}));
    // The earlier favourite id 1 stays first, followed by the new favourites in store order.
    QCOMPARE(normalized(defaultsArray("favoriteObjects")), QVariant(QVariantList{1LL, 10002LL, 10004LL}));
}

void tst_RoutinePolicy::exportsOnceAcrossSeveralPolicySteps()
{
    // Model 4 goes through three mappings that name the policy; only the first still
    // sees the routine's values.
    QVERIFY(writeRoutines(QStringLiteral("Model 4"), {customRoutine()}));
    QVERIFY(ZPCoreDataController::sharedInstance().migrate());
    // Exactly one routine and one favourite, although the policy runs in more than one step.
    QCOMPARE(defaultsArray("arrayWithCustomObjects").size(), 1);
    QCOMPARE(defaultsArray("favoriteObjects").size(), 1);
    // The title is logged once, so the steps after the first export nothing.
    QCOMPARE(m_sandbox->logLines().count(QStringLiteral("Evening titleName")), 1);
}

// An update cut after it wrote the defaults (the store still the old one) runs again
// from the old store: what the first run carried over is not added a second time.
void tst_RoutinePolicy::updateRunAgainFromTheOldStoreAddsNothingTwice()
{
    // A second routine, id 10003 and "Night", also custom and a favourite.
    QVariantMap second = customRoutine();
    second.insert(QStringLiteral("entity_id"), 10003);
    second.insert(QStringLiteral("titleName"), QStringLiteral("Night"));
    QVERIFY(writeRoutines(QStringLiteral("Model 4"), {customRoutine(), second}));
    // The old store's bytes are kept so the same old file can be restored after the first run.
    QFile old(storePath());
    QVERIFY(old.open(QIODevice::ReadOnly));
    const QByteArray oldStore = old.readAll();
    old.close();
    QVERIFY(ZPCoreDataController::sharedInstance().migrate());
    const QVariantList custom = defaultsArray("arrayWithCustomObjects");
    // The first run carries both routines and both favourites.
    QCOMPARE(custom.size(), 2);
    QCOMPARE(normalized(defaultsArray("favoriteObjects")), QVariant(QVariantList{10002LL, 10003LL}));

    // Removes every file in the store's folder, migrated store and any side files alike, before
    // the old bytes go back.
    QDir container = QFileInfo(storePath()).dir();
    for (const QString &file : container.entryList(QDir::Files))
        QVERIFY(container.remove(file));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(oldStore);
    old.close();
    UserDefaults::resetAll(); // read from the file, as the next start does
    QVERIFY(ZPCoreDataController::sharedInstance().migrate());
    // The second run leaves both lists exactly as the first run left them.
    QCOMPARE(normalized(defaultsArray("arrayWithCustomObjects")), normalized(custom));
    QCOMPARE(normalized(defaultsArray("favoriteObjects")), QVariant(QVariantList{10002LL, 10003LL}));
}

// Runs without a GUI; the moc include below provides the Q_OBJECT code for this .cpp.
QTEST_GUILESS_MAIN(tst_RoutinePolicy)
#include "tst_routinepolicy.moc"
