/*
 * Tests the launch-time migration of the store from older model versions to the current one,
 * through the shared controller and the migration manager. init gives each test a new Sandbox;
 * cleanup forgets the controller's and helper's stacks before dropping it, so the next test opens
 * its store anew. Stores are written with LegacyStore, migrated, and checked by opening them with
 * the current model, by hashing or dumping the raw file with sqlite, and through the log lines,
 * notices and user defaults a run leaves. Fault cases break a checkpoint, a file, a write through
 * FaultVfs or the defaults file, and check that the store stays as it was and a later run
 * succeeds.
 */
#include "../store/StoreFixture.h"
#include "CoreDataHelper.h"
#include "FaultVfs.h"
#include "FileLocations.h"
#include "LegacyStore.h"
#include "MigrationManager.h"
#include "Sandbox.h"
#include "Services.h"
#include "StoreNotices.h"
#include "UserDefaults.h"
#include "ZPCoreDataController.h"
#include "ZPMigrationManager.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

#include <chrono>
#include <thread>

#include <sqlite3.h>

// The launch-time migration: the controller's check and walk, and the manager's steps,
// on store files written with the older model versions.
class tst_Migration : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noStoreFileNeedsNoMigration();
    void storeThatFitsIsLeftAsItIs();
    void olderStoreMigratesStepByStep_data();
    void olderStoreMigratesStepByStep();
    void historySurvivesTheWalk();
    void historiesGrownEntryByEntrySurviveTheWalk_data();
    void historiesGrownEntryByEntrySurviveTheWalk();
    void orderedListsKeepTheirOrder_data();
    void orderedListsKeepTheirOrder();
    void blockedCheckpointStopsTheWalkOrWaitsForIt_data();
    void blockedCheckpointStopsTheWalkOrWaitsForIt();
    void bulkCopyWritesWhatTheRecordCopyWrites_data();
    void bulkCopyWritesWhatTheRecordCopyWrites();
    void storeTwoVersionsBehindLogsEveryStep();
    void leftoverIntermediateFileIsReplaced();
    void storeOfAModelNoVersionWroteIsKeptAsideAndItsFilesStay();
    void storeWithAnUnreadableTableIsKeptAside();
    void bundleWithoutModelsFails();
    void bundleModelWithoutMappingFails();
    void modelPathsListVersionedModelsFirst();
    void failedSwapRestoresTheStore();
    void stepWhoseDefaultsCannotBeWrittenIsNotSwappedIn();
    void upgradeThatCannotFinishLeavesEverythingAsItWas_data();
    void upgradeThatCannotFinishLeavesEverythingAsItWas();
    void swapWithoutStoreChangesNothing();
    void storeLeftBetweenTheMovesIsRecovered();
    void leftoverIntermediateGoesAtLaunch();
    void journalWithoutStoreIsKeptAside();
    void intermediateFileNameFollowsTheStoreName();
    void delegateMappingModelsReplaceTheBundles();
    void ownStackMigratesFirstThenOpens();
    void ownStackKeepsAnUnopenableStoreAside();
    void ownStackLeavesAStoreWhoseUpgradeStopped();
    void modelNamesAndSharedDictionaries();

private:
    QString storePath() const { return ZPCoreDataController::sharedInstance().sourceStoreURL(); }
    static ManagedObjectModel currentModel() { return ZPCoreDataController::sharedInstance().managedObjectModel(); }
    // Successful and failed migrations alike are expected to leave this folder empty.
    static QStringList temporaryFiles() { return QDir(FileLocations::temporaryDirectory()).entryList(QDir::Files); }
    static QStringList containerFiles(const QString &store)
    {
        // Files only, sorted by name, so comparisons against literal lists do not depend on
        // directory order.
        return QFileInfo(store).dir().entryList(QDir::Files, QDir::Name);
    }
    // The files of a folder by name, to put back as they were.
    static QMap<QString, QByteArray> filesIn(const QString &folder)
    {
        QMap<QString, QByteArray> files;
        for (const QString &name : QDir(folder).entryList(QDir::Files)) {
            QFile file(QDir(folder).filePath(name));
            // A file that cannot be opened is left out, so putBack would not recreate it.
            if (file.open(QIODevice::ReadOnly))
                files.insert(name, file.readAll());
        }
        return files;
    }
    static void putBack(const QString &folder, const QMap<QString, QByteArray> &files)
    {
        // Removing the whole folder also drops files made since the snapshot, such as backups or
        // journals of a failed run, before the saved ones are written back.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        for (auto it = files.begin(); it != files.end(); ++it) {
            QFile file(QDir(folder).filePath(it.key()));
            if (file.open(QIODevice::WriteOnly))
                file.write(it.value());
        }
    }
    static QByteArray fileHash(const QString &path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        // A SHA-1 of the whole file, so any changed byte gives a different hash.
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
    }
    // A custom routine that is a favourite, a preset one, an exercise, a user and,
    // where the version keeps them, days of history.
    static bool writeStore(const QString &version, const QString &path, int days = 12);
    static QStringList indexNames(const QString &path);
    // Every table of a store file, rows in order with each value's storage class, and
    // the schema; what a migration writes, compared without the file's page layout.
    static QStringList dump(const QString &path);
    // A store after its walk to the current model and the store before the last step,
    // with the dictionaries carried over.
    QStringList migratedDump(const QString &version, bool bulk);

    std::unique_ptr<Sandbox> m_sandbox;
};

bool tst_Migration::writeStore(const QString &version, const QString &path, int days)
{
    // Returns false when the version's model or the store at path cannot be set up.
    LegacyStore store(version, path);
    if (!store.isValid())
        return false;
    // The custom routine: myWorkout 1, a favourite, with two list attributes that insert archives.
    // The tests look for its 10001 among the favourites carried into the user defaults.
    ManagedObject *custom = store.routine({{QStringLiteral("entity_id"), 10001},
                                           {QStringLiteral("titleName"), QStringLiteral("Morning")},
                                           {QStringLiteral("cycles"), 3},
                                           {QStringLiteral("difficulty"), QStringLiteral("easy")},
                                           {QStringLiteral("rest_Cycles"), QStringLiteral("1 Min")},
                                           {QStringLiteral("rest_Exercises"), QStringLiteral("30 Sec")},
                                           {QStringLiteral("favorite"), 1},
                                           {QStringLiteral("myWorkout"), 1},
                                           {QStringLiteral("eachRepetitionForExercise"), QVariantList{QStringLiteral("10"), QStringLiteral("30SEC")}},
                                           {QStringLiteral("exerciseArray"), QVariantList{7, 8}}});
    // A preset routine: identifier, title and myWorkout 0, and not a favourite.
    ManagedObject *preset = store.routine({{QStringLiteral("entity_id"), 4},
                                           {QStringLiteral("titleName"), QStringLiteral("Core")},
                                           {QStringLiteral("myWorkout"), 0}});
    QList<ManagedObject *> exercises;
    for (int id : {7, 8})
        exercises << store.insert(QStringLiteral("Exercise"), {{QStringLiteral("entity_id"), id},
                                                               {QStringLiteral("titleText"), QStringLiteral("Push-up %1").arg(id)}});
    store.insert(QStringLiteral("User"), {{QStringLiteral("username"), QStringLiteral("Ana")}});
    // Only versions with Date_Workouts get history; days start at 1 June 2015, so day 3 is the
    // third day written.
    if (store.has(QStringLiteral("Date_Workouts")))
        store.addHistory({custom, preset}, exercises, QDate(2015, 6, 1), days);
    return store.save();
}

QStringList tst_Migration::indexNames(const QString &path)
{
    QStringList names;
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    // Entries whose sql is NULL are the indexes sqlite makes itself for keys and unique
    // constraints; leaving them out compares stores by the indexes the model asks for.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name",
                           -1, &statement, nullptr);
    // If the open or prepare failed, statement stays null and an empty list is returned; finalize
    // and close accept null.
    while (statement && sqlite3_step(statement) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return names;
}

QStringList tst_Migration::dump(const QString &path)
{
    QStringList lines;
    sqlite3 *db = nullptr;
    // sqlite3_open_v2 can hand back a handle even when it fails, so it is closed before the one
    // error line is returned.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("cannot open %1").arg(path)};
    }
    // Each value becomes its storage class code from sqlite3_column_type, a colon and its bytes in
    // hex, so an integer 8 and the text "8" dump differently.
    auto rows = [&](const QString &sql) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr);
        QList<QStringList> result;
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                const int type = sqlite3_column_type(statement, c);
                // For a NULL the byte count is 0, so the entry is just the code and a colon.
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_blob(statement, c));
                row << QString::number(type) + QLatin1Char(':')
                        + QString::fromLatin1(QByteArray(text, sqlite3_column_bytes(statement, c)).toHex());
            }
            result << row;
        }
        sqlite3_finalize(statement);
        return result;
    };
    // The schema comes first, sorted by type and name, so the lines do not depend on the order
    // tables were made.
    const QList<QStringList> schema =
        rows(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
    for (const QStringList &entry : schema) {
        lines << entry.join(QLatin1Char(' '));
        // The name column is held in the dump's hex form; it is decoded back to text to query the
        // table.
        const QString name = QString::fromUtf8(QByteArray::fromHex(entry[1].section(QLatin1Char(':'), 1).toLatin1()));
        // Only tables are followed by their rows; indexes and other entries give just their schema
        // line.
        if (entry[0] != QLatin1String("3:7461626c65")) // "table"
            continue;
        // Rows are sorted by their first three columns, so the same rows in another page order
        // dump alike.
        for (const QStringList &row : rows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1, 2, 3").arg(name)))
            lines << name + QStringLiteral(": ") + row.join(QLatin1Char(' '));
    }
    sqlite3_close(db);
    return lines;
}

QStringList tst_Migration::migratedDump(const QString &version, bool bulk)
{
    // Calls init here and cleanup at the end, so one test function can run two migrations, each in
    // its own sandbox.
    init();
    // 40 days: with two routines alternating, each has 20 days of history.
    if (!writeStore(version, storePath(), 40))
        return {QStringLiteral("cannot write")};
    {
        // What years of use leave: records deleted between others (gaps in Z_PK, links
        // emptied), a list in another order, values stored in another type than the
        // column's.
        const ManagedObjectModel model = ManagedObjectModel::fromPath(LegacyStore::modelPath(version));
        OpenStore old(model, storePath());
        ManagedObjectContext &context = old.ctx();
        context.setUsesRecordClasses(false);
        // Deletes the fourth day, leaving a gap in the day keys and emptying the links that
        // pointed at it; versions without Date_Workouts skip this.
        if (ManagedObject *day = !model.entity(QStringLiteral("Date_Workouts")) ? nullptr : context.fetchFirst(FetchRequest(QStringLiteral("Date_Workouts")).where(QStringLiteral("day"), 4)))
            context.deleteObject(day);
        const QList<ManagedObject *> exercises = context.executeFetchRequest(FetchRequest(QStringLiteral("Exercise")));
        if (!exercises.isEmpty()) {
            ManagedObject *exercise = exercises.first();
            // Reversing the list where the version has it makes the stored order differ from the
            // order the records were made in.
            if (exercise->entity().relationship(QStringLiteral("dateWhenTheExerciseWasDone"))) {
                QList<ManagedObject *> days = exercise->objects(QStringLiteral("dateWhenTheExerciseWasDone"));
                std::reverse(days.begin(), days.end());
                exercise->setObjects(QStringLiteral("dateWhenTheExerciseWasDone"), days);
            }
            // An empty string, which dumps differently from an absent value.
            exercise->setValue(QStringLiteral("titleText"), QStringLiteral(""));
        }
        if (!context.save())
            return {QStringLiteral("cannot change")};
    }
    {
        // Raw sqlite edits the model layer would not make, applied after the save above.
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(storePath()).constData(), &db);
        // Links a damaged file may hold: to a record that is gone, and not a key at all.
        for (const char *sql : {"UPDATE Exercise SET entity_id = '8x' WHERE entity_id = 8",
                                "UPDATE Exercise SET titleText = 12 WHERE entity_id = 7",
                                "UPDATE User SET username = x'416e61'",
                                "UPDATE History_Repetitions SET forExercise = 999 WHERE Z_PK = 1",
                                "UPDATE History_Repetitions SET forExercise = 'x1' WHERE Z_PK = 2",
                                "UPDATE History_Repetitions SET dateOfWorkouts = 2.5 WHERE Z_PK = 3",
                                "UPDATE \"Exercise.dateWhenTheExerciseWasDone\" SET Z_MEMBER = 9999 "
                                "WHERE Z_OWNER = 1 AND Z_ORDER = 1"})
            sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // Bulk copy is switched for the whole class, so it is turned back on right after the run,
    // before any check can return.
    MigrationManager::setBulkCopyEnabled(bulk);
    StoreError error;
    const bool migrated = ZPCoreDataController::sharedInstance().migrate(&error);
    MigrationManager::setBulkCopyEnabled(true);
    // When migrate fails, its error description takes the place of the store's dump, so both runs
    // still compare line by line.
    QStringList lines = migrated ? dump(storePath()) : QStringList{error.description()};
    // The backup's dump follows, so both copy modes must agree on it too.
    lines << dump(ZPMigrationManager::backupStoreURLWithSourceStoreURL(storePath()));
    // The two defaults keys the migration fills from routines are added as JSON, so both modes
    // must carry the same routines and favourites over.
    for (const char *key : {"arrayWithCustomObjects", "favoriteObjects"})
        lines << QString::fromUtf8(QJsonDocument::fromVariant(UserDefaults::standard().value(QLatin1String(key))).toJson());
    cleanup();
    return lines;
}

void tst_Migration::init()
{
    // A new sandbox for each test; queued notices are taken and dropped and the helper's stack
    // forgotten, so nothing of an earlier test shows.
    m_sandbox = std::make_unique<Sandbox>();
    StoreNotices::take();
    CoreDataHelper::forgetStackForTesting();
}

void tst_Migration::cleanup()
{
    // The stacks go before the sandbox does, the reverse of init's order.
    ZPCoreDataController::sharedInstance().forgetStackForTesting();
    CoreDataHelper::forgetStackForTesting();
    m_sandbox.reset();
}

void tst_Migration::noStoreFileNeedsNoMigration()
{
    // With no file at the store path there is nothing to migrate, and the check neither makes a
    // file nor logs.
    QVERIFY(!ZPCoreDataController::sharedInstance().isMigrationNeeded());
    QVERIFY(!QFileInfo::exists(storePath()));
    QVERIFY(m_sandbox->logLines().isEmpty());
}

void tst_Migration::storeThatFitsIsLeftAsItIs()
{
    // Written in the current model version with no days of history, so no step applies.
    QVERIFY(writeStore(QStringLiteral("Model 7"), storePath(), 0));
    const QByteArray before = fileHash(storePath());
    QVERIFY(!ZPCoreDataController::sharedInstance().isMigrationNeeded());

    // A preset error: a migration with nothing to do must clear it, not merely leave it as it was.
    StoreError error(QStringLiteral("stale"), 1, QStringLiteral("stale"));
    ZPMigrationManager manager;
    QVERIFY(manager.progressivelyMigrateURL(storePath(), QStringLiteral("SQLite"), currentModel(), &error));
    QVERIFY(error.isNull());
    QCOMPARE(fileHash(storePath()), before);
    QVERIFY(temporaryFiles().isEmpty());
    QVERIFY(m_sandbox->logLines().isEmpty());
}

void tst_Migration::olderStoreMigratesStepByStep_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("steps");
    const QStringList versions = {QStringLiteral("Model"),   QStringLiteral("Model 2"), QStringLiteral("Model 3"),
                                  QStringLiteral("Model 4"), QStringLiteral("Model 5"), QStringLiteral("Model 6")};
    // One row per older version; steps is the distance to the current one: "Model 4" is index 3 of
    // six, so 6 - 3 = 3 steps.
    for (int i = 0; i < versions.size(); ++i)
        QTest::newRow(qPrintable(versions[i])) << versions[i] << int(versions.size() - i);
}

void tst_Migration::olderStoreMigratesStepByStep()
{
    QFETCH(QString, version);
    QFETCH(int, steps);
    QVERIFY(writeStore(version, storePath()));
    {
        // What the app wrote into the store's metadata.
        LegacyStore store(version, storePath());
        // A metadata key the app set must come through every step.
        QVERIFY(store.context().setMetadataValue(QStringLiteral("TrelvoSeedImport"), QStringLiteral("Done")));
        QVERIFY(store.save());
    }
    // Hashed after the metadata save, so the backup must equal this exact file.
    const QByteArray original = fileHash(storePath());
    ZPCoreDataController &controller = ZPCoreDataController::sharedInstance();
    QVERIFY(controller.isMigrationNeeded());

    StoreError error;
    QVERIFY2(controller.migrate(&error), qPrintable(error.description()));
    QVERIFY(error.isNull());
    QVERIFY(!controller.isMigrationNeeded());
    QCOMPARE(m_sandbox->logLines().last(), QStringLiteral("migration complete"));
    // One "progress: 0.000000" line is expected per step.
    QCOMPARE(m_sandbox->logLines().count(QStringLiteral("progress: 0.000000")), steps);
    // No background task may still run once migrate has returned.
    QCOMPARE(BackgroundTask::runningCount(), 0);
    // One backup, the user's own file as it was, however many steps; no intermediate
    // file is left, nothing in the temporary folder.
    QVERIFY(temporaryFiles().isEmpty());
    QCOMPARE(containerFiles(storePath()),
             (QStringList{QStringLiteral("Model.sqlite"), QStringLiteral("Model.sqlite.before-migration")}));
    const QString backup = ZPMigrationManager::backupStoreURLWithSourceStoreURL(storePath());
    QCOMPARE(fileHash(backup), original);
    // The store has every index a new one has.
    const QString fresh = m_sandbox->dataRoot() + QStringLiteral("/fresh.sqlite");
    QVERIFY(OpenStore(currentModel(), fresh).isOpen());
    // The non-empty check keeps the comparison below from passing on two empty lists.
    QVERIFY(!indexNames(fresh).isEmpty());
    QCOMPARE(indexNames(storePath()), indexNames(fresh));
    QCOMPARE(PersistentStoreCoordinator::metadataForPersistentStore(storePath()).value(QStringLiteral("TrelvoSeedImport")),
             QVariant(QStringLiteral("Done")));

    // The routines are there as records holding only their identifier and title, for
    // the import to complete; everything else came along.
    OpenStore migrated(currentModel(), storePath());
    QVERIFY(migrated.isOpen());
    const QList<ManagedObject *> routines = migrated.ctx().executeFetchRequest(
        FetchRequest(QStringLiteral("Routine")).sortBy(QStringLiteral("entity_id")));
    QCOMPARE(routines.size(), 2);
    // Sorted by entity_id, the preset (4) comes before the custom routine (10001).
    QCOMPARE(routines[0]->integerValue(QStringLiteral("entity_id")), std::optional<qint64>(4));
    QCOMPARE(routines[1]->textValue(QStringLiteral("titleName")), QStringLiteral("Morning"));
    for (ManagedObject *routine : routines) {
        for (const AttributeDescription &attribute : routine->entity().attributes) {
            if (attribute.name != QLatin1String("entity_id") && attribute.name != QLatin1String("titleName"))
                QVERIFY2(!routine->value(attribute.name).isValid(), qPrintable(attribute.name));
        }
    }
    QCOMPARE(migrated.ctx().countForFetchRequest(FetchRequest(QStringLiteral("Exercise"))), 2);
    ManagedObject *exercise = migrated.ctx().fetchFirst(FetchRequest(QStringLiteral("Exercise")).where(QStringLiteral("entity_id"), 8));
    QVERIFY(exercise);
    QCOMPARE(exercise->textValue(QStringLiteral("titleText")), QStringLiteral("Push-up 8"));
    ManagedObject *user = migrated.ctx().fetchFirst(FetchRequest(QStringLiteral("User")));
    QVERIFY(user);
    QCOMPARE(user->textValue(QStringLiteral("username")), QStringLiteral("Ana"));
    // The custom routine and the two favourites were carried over exactly once.
    QCOMPARE(UserDefaults::standard().value(QStringLiteral("arrayWithCustomObjects")).toList().size(), 1);
    // Only the custom routine was a favourite, so its identifier is the one entry.
    QCOMPARE(UserDefaults::standard().value(QStringLiteral("favoriteObjects")).toList(), QVariantList{10001});
}

void tst_Migration::historySurvivesTheWalk()
{
    QVERIFY(writeStore(QStringLiteral("Model 4"), storePath(), 30));
    QVERIFY(ZPCoreDataController::sharedInstance().migrate());

    OpenStore migrated(currentModel(), storePath());
    ManagedObjectContext &context = migrated.ctx();
    // 30 days give 30 day records, 30 × 6 = 180 repetition rows and 30 daily totals.
    QCOMPARE(context.countForFetchRequest(FetchRequest(QStringLiteral("Date_Workouts"))), 30);
    QCOMPARE(context.countForFetchRequest(FetchRequest(QStringLiteral("History_Repetitions"))), 180);
    QCOMPARE(context.countForFetchRequest(FetchRequest(QStringLiteral("History_Routines_Var"))), 30);
    // 3 June 2015 is the third day written.
    ManagedObject *day = context.fetchFirst(FetchRequest(QStringLiteral("Date_Workouts"))
                                                .where(QStringLiteral("day"), 3)
                                                .where(QStringLiteral("month"), 6)
                                                .where(QStringLiteral("year"), 2015));
    QVERIFY(day);
    // The day still points at its (now empty) routine record, and the totals add up.
    QCOMPARE(day->objects(QStringLiteral("workoutsThisDay")).size(), 1);
    const QList<ManagedObject *> totals = context.executeFetchRequest(FetchRequest(QStringLiteral("Total_Time_Routines")));
    QCOMPARE(totals.size(), 2);
    for (ManagedObject *total : totals) {
        // Two routines alternating over 30 days get 15 days each, and each day adds 900 to
        // workoutLength.
        QCOMPARE(total->integerValue(QStringLiteral("workoutLength")), std::optional<qint64>(15 * 900));
        QVERIFY(total->object(QStringLiteral("forRutina")));
        QVERIFY(total->object(QStringLiteral("dateLast")));
    }
}

void tst_Migration::historiesGrownEntryByEntrySurviveTheWalk_data()
{
    QTest::addColumn<QString>("version");
    for (const char *version : {"Model 4", "Model 5", "Model 6"})
        QTest::newRow(version) << QString::fromLatin1(version);
}

// The user's weight histories grew by an entry a save, so most of each is kept beside
// its column; the walk carries every entry over.
void tst_Migration::historiesGrownEntryByEntrySurviveTheWalk()
{
    QFETCH(QString, version);
    QVERIFY(writeStore(version, storePath()));
    QMap<QString, QVariantList> histories{{QStringLiteral("userWeightKilograms"), {}},
                                          {QStringLiteral("userDateAddWeight"), {}}};
    {
        LegacyStore store(version, storePath());
        ManagedObject *user = store.context().fetchFirst(FetchRequest(QStringLiteral("User")));
        QVERIFY(user);
        // Each list starts as an archived empty array, so append has something to extend.
        for (const QString &key : histories.keys())
            user->setValue(key, ArchivedArray::archive({}));
        QVERIFY(store.save());
        // 200 saves, each adding one weight (70 to 78 in turn) and one date at 08:00 UTC.
        for (int day = 0; day < 200; ++day) {
            histories[QStringLiteral("userWeightKilograms")] << QString::number(70 + day % 9);
            histories[QStringLiteral("userDateAddWeight")] << QDateTime(QDate(2015, 1, 1).addDays(day), QTime(8, 0), Qt::UTC);
            for (auto it = histories.cbegin(); it != histories.cend(); ++it)
                user->setValue(it.key(), ArchivedArray::append(user->value(it.key()).toByteArray(), it->last()).value_or(QByteArray()));
            QVERIFY(store.save());
        }
    }
    // Shows the entries really went into Z_ADDEDENTRIES before the walk, so the test covers that
    // path.
    QVERIFY(rawColumn(storePath(), QStringLiteral("SELECT count(*) FROM Z_ADDEDENTRIES")).value(0).toInt() > 0);
    QVERIFY(ZPCoreDataController::sharedInstance().migrate());

    OpenStore migrated(currentModel(), storePath());
    ManagedObject *user = migrated.ctx().fetchFirst(FetchRequest(QStringLiteral("User")));
    QVERIFY(user);
    QCOMPARE(user->textValue(QStringLiteral("username")), QStringLiteral("Ana"));
    for (auto it = histories.cbegin(); it != histories.cend(); ++it)
        QCOMPARE(ArchivedArray::unarchive(user->dataValue(it.key())), std::optional(*it));
}

void tst_Migration::orderedListsKeepTheirOrder_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("bulk");
    for (const char *version : {"Model 2", "Model 3", "Model 4", "Model 5", "Model 6"}) {
        // Each version runs once with bulk copy on and once copying record by record.
        for (const bool bulk : {true, false})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(version), bulk ? QStringLiteral("bulk") : QStringLiteral("by record"))))
                << QString::fromLatin1(version) << bulk;
    }
}

// A day's routines and an exercise's days come out of every step in the order they
// went in, whichever record was made first.
void tst_Migration::orderedListsKeepTheirOrder()
{
    QFETCH(QString, version);
    QFETCH(bool, bulk);
    {
        LegacyStore store(version, storePath());
        QVERIFY(store.isValid());
        ManagedObject *custom = store.routine({{QStringLiteral("entity_id"), 10001}, {QStringLiteral("myWorkout"), 1}});
        ManagedObject *preset = store.routine({{QStringLiteral("entity_id"), 4}, {QStringLiteral("myWorkout"), 0}});
        ManagedObject *exercise = store.insert(QStringLiteral("Exercise"), {{QStringLiteral("entity_id"), 7}});
        QList<ManagedObject *> days;
        for (int d = 1; d <= 3; ++d)
            days << store.insert(QStringLiteral("Date_Workouts"), {{QStringLiteral("day"), d}, {QStringLiteral("month"), 6}, {QStringLiteral("year"), 2015}});
        // The first two days list the same routines in opposite orders, so neither creation order
        // nor keys can give both.
        days[0]->setObjects(QStringLiteral("workoutsThisDay"), {custom, preset});
        days[1]->setObjects(QStringLiteral("workoutsThisDay"), {preset, custom});
        days[2]->setObjects(QStringLiteral("workoutsThisDay"), {custom});
        if (exercise->entity().relationship(QStringLiteral("dateWhenTheExerciseWasDone")))
            exercise->setObjects(QStringLiteral("dateWhenTheExerciseWasDone"), {days[2], days[0], days[1]});
        QVERIFY(store.save());
    }
    MigrationManager::setBulkCopyEnabled(bulk);
    StoreError error;
    const bool migrated = ZPCoreDataController::sharedInstance().migrate(&error);
    // Turned back on before any check can return.
    MigrationManager::setBulkCopyEnabled(true);
    QVERIFY2(migrated, qPrintable(error.description()));

    OpenStore store(currentModel(), storePath());
    ManagedObjectContext &context = store.ctx();
    // Maps records to one attribute's value, -1 where it is missing, so a lost value shows in the
    // comparison.
    const auto identifiers = [](const QList<ManagedObject *> &records, const char *key) {
        QList<qint64> ids;
        for (ManagedObject *record : records)
            ids << record->integerValue(QLatin1String(key)).value_or(-1);
        return ids;
    };
    const QList<QList<qint64>> expected{{10001, 4}, {4, 10001}, {10001}};
    for (int d = 1; d <= 3; ++d) {
        ManagedObject *day = context.fetchFirst(FetchRequest(QStringLiteral("Date_Workouts")).where(QStringLiteral("day"), d));
        QVERIFY(day);
        QCOMPARE(identifiers(day->objects(QStringLiteral("workoutsThisDay")), "entity_id"), expected[d - 1]);
    }
    // Skipped for Model 2, whose store got no such list.
    if (version != QLatin1String("Model 2")) {
        ManagedObject *exercise = context.fetchFirst(FetchRequest(QStringLiteral("Exercise")));
        QCOMPARE(identifiers(exercise->objects(QStringLiteral("dateWhenTheExerciseWasDone")), "day"), (QList<qint64>{3, 1, 2}));
    }
}

void tst_Migration::blockedCheckpointStopsTheWalkOrWaitsForIt_data()
{
    QTest::addColumn<int>("readerLetsGoAfterMs"); // -1: not before the migration ends
    QTest::newRow("reader holds on") << -1;
    QTest::newRow("reader lets go") << 300;
}

// Another program reads the store while the migration would replace it: the
// checkpoint before the backup cannot empty the journal. The migration waits for a
// while; when the reader has not let go by then, the walk stops and leaves the store,
// its journal and the user defaults as they were, for the next start.
void tst_Migration::blockedCheckpointStopsTheWalkOrWaitsForIt()
{
    QFETCH(int, readerLetsGoAfterMs);
    QVERIFY(writeStore(QStringLiteral("Model 4"), storePath()));
    sqlite3 *reader = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(storePath()).constData(), &reader), SQLITE_OK);
    // A change the journal still holds, then a read of it that stays open.
    QCOMPARE(sqlite3_exec(reader, "PRAGMA wal_autocheckpoint=0; UPDATE User SET username = 'Ana B'; BEGIN; "
                                  "SELECT count(*) FROM User;",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    // Read through the journal, so this dump already shows the renamed user.
    const QStringList before = dump(storePath());
    std::thread letGo;
    if (readerLetsGoAfterMs >= 0)
        letGo = std::thread([reader, readerLetsGoAfterMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(readerLetsGoAfterMs));
            sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
        });
    StoreError error;
    const bool migrated = ZPCoreDataController::sharedInstance().migrate(&error);
    // Joined before the close, so the reader is not closed while the thread may still use it.
    if (letGo.joinable())
        letGo.join();
    sqlite3_close(reader);

    if (readerLetsGoAfterMs >= 0) {
        QVERIFY2(migrated, qPrintable(error.description()));
        OpenStore store(currentModel(), storePath());
        QCOMPARE(store.ctx().fetchFirst(FetchRequest(QStringLiteral("User")))->textValue(QStringLiteral("username")),
                 QStringLiteral("Ana B"));
        // The backup holds the journal's change, so the checkpoint ran before the copy.
        QCOMPARE(dump(ZPMigrationManager::backupStoreURLWithSourceStoreURL(storePath())), before);
        return;
    }
    QVERIFY(!migrated);
    QCOMPARE(error.code(), int(StoreError::Busy));
    QCOMPARE(dump(storePath()), before);
    // No backup, no intermediate file: the store and its journal only.
    for (const QString &file : containerFiles(storePath()))
        QVERIFY2(file.startsWith(QLatin1String("Model.sqlite")) && !file.startsWith(QLatin1String("Model.sqlite.")),
                 qPrintable(file));
    QVERIFY(!UserDefaults::standard().contains(QStringLiteral("arrayWithCustomObjects")));
    const QList<StoreNotices::Notice> notices = StoreNotices::take();
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().title, QStringLiteral("Your data could not be updated"));
    // The notice gives the reason without the store's folder, so the error text is matched with
    // that folder removed.
    QVERIFY2(notices.first().message.contains(error.description().remove(QFileInfo(storePath()).path() + QLatin1Char('/'))),
             qPrintable(notices.first().message));
    QCOMPARE(notices.first().path, storePath());
    // The data layer opens no store this time (an inferred mapping would drop the
    // user's routines) and says nothing more; the next start migrates.
    QVERIFY(!CoreDataHelper::PersistentStoreCoordinator()->hasStore());
    QVERIFY(StoreNotices::take().isEmpty());
    QCOMPARE(dump(storePath()), before);
    // With the stack forgotten and the reader closed, the next run migrates and carries the
    // favourite over.
    CoreDataHelper::forgetStackForTesting();
    QVERIFY2(ZPCoreDataController::sharedInstance().migrate(&error), qPrintable(error.description()));
    QCOMPARE(UserDefaults::standard().value(QStringLiteral("favoriteObjects")).toList(), QVariantList{10001});
}

void tst_Migration::bulkCopyWritesWhatTheRecordCopyWrites_data()
{
    // Same rows as the step-by-step test: one per older version.
    olderStoreMigratesStepByStep_data();
}

// The store copies the plain mappings itself; what it writes is what the record by
// record copy writes, at every step of the walk.
void tst_Migration::bulkCopyWritesWhatTheRecordCopyWrites()
{
    QFETCH(QString, version);
    // Each call runs in its own sandbox, so the by-record run leaves nothing for the bulk one.
    const QStringList byRecord = migratedDump(version, false);
    const QStringList inBulk = migratedDump(version, true);
    // More than 20 lines, so two single-line failures cannot make both sides agree.
    QVERIFY(byRecord.size() > 20);
    // Compared line by line before the sizes, so a failure names the first differing line.
    for (qsizetype i = 0; i < std::min(byRecord.size(), inBulk.size()); ++i)
        QCOMPARE(inBulk[i], byRecord[i]);
    QCOMPARE(inBulk.size(), byRecord.size());
}

void tst_Migration::storeTwoVersionsBehindLogsEveryStep()
{
    // Model 5 is two steps from the current version.
    QVERIFY(writeStore(QStringLiteral("Model 5"), storePath()));
    QVERIFY(ZPCoreDataController::sharedInstance().migrate());

    QStringList progress;
    QStringList controllerProgress;
    for (const QString &line : m_sandbox->logLines()) {
        // mid(10) drops the 10 characters of "progress: ", and mid(20) below the 20 of "migration
        // progress: ".
        if (line.startsWith(QLatin1String("progress: ")))
            progress << line.mid(10);
        else if (line.startsWith(QLatin1String("migration progress: ")))
            controllerProgress << line.mid(20);
    }
    // Each report reaches the controller too, right after the manager's own line.
    QCOMPARE(controllerProgress, progress);
    // Two steps: two starts at 0 and two ends at 1; more than four reports means some fall in
    // between.
    QCOMPARE(progress.count(QStringLiteral("0.000000")), 2);
    QCOMPARE(progress.count(QStringLiteral("1.000000")), 2);
    QVERIFY(progress.size() > 4);
    const QStringList lines = m_sandbox->logLines();
    QCOMPARE(lines.first(), QStringLiteral("progress: 0.000000"));
    QCOMPARE(lines.at(1), QStringLiteral("migration progress: 0.000000"));
    QCOMPARE(lines.count(QStringLiteral("migration complete")), 1);
    QVERIFY(temporaryFiles().isEmpty());
    // The store and its backup.
    QCOMPARE(containerFiles(storePath()).size(), 2);
}

void tst_Migration::leftoverIntermediateFileIsReplaced()
{
    QVERIFY(writeStore(QStringLiteral("Model 6"), storePath()));
    ZPMigrationManager manager;
    // The file the Model 6 to Model 7 step writes into; junk there must not stop the step.
    const QString leftover = manager.destinationStoreURLWithSourceStoreURL(storePath(), QStringLiteral("Model 7"));
    QFile file(leftover);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("half a store");
    file.close();

    QVERIFY(ZPCoreDataController::sharedInstance().migrate());
    QVERIFY(!QFileInfo::exists(leftover));
    QVERIFY(!ZPCoreDataController::sharedInstance().isMigrationNeeded());
}

void tst_Migration::storeOfAModelNoVersionWroteIsKeptAsideAndItsFilesStay()
{
    // A store of a model this bundle has never shipped.
    TestBundle foreign;
    const ManagedObjectModel stranger = foreign.addVersion(QStringLiteral("Stranger"), testModelJson);
    Bundle::setResourceRoot({});
    {
        OpenStore store(stranger, storePath());
        QVERIFY(store.isOpen());
        store.ctx().insertNewObject(QStringLiteral("Plan"))->setValue(QStringLiteral("title"), QStringLiteral("kept"));
        QVERIFY(store.ctx().save());
    }
    const QByteArray before = fileHash(storePath());
    const QString files = ZPCoreDataController::FilesStoreDirectory();
    // The files folder sits under the application support directory.
    QCOMPARE(files, FileLocations::applicationSupportDirectory() + QStringLiteral("/Trelvo/files"));
    QFile note(files + QStringLiteral("/upload.bin"));
    QVERIFY(note.open(QIODevice::WriteOnly));
    note.close();

    ZPCoreDataController &controller = ZPCoreDataController::sharedInstance();
    QVERIFY(controller.isMigrationNeeded());
    StoreError error;
    // The same code and domain the manager uses when the bundle gives no mapping.
    QVERIFY(!controller.migrate(&error));
    QCOMPARE(error.domain(), QStringLiteral("Pondel"));
    QCOMPARE(error.code(), 8001);
    QCOMPARE(error.description(), QStringLiteral("No mapping model found in bundle"));
    // The files folder is left alone when the store is set aside.
    QVERIFY(QFileInfo::exists(files + QStringLiteral("/upload.bin")));
    QCOMPARE(BackgroundTask::runningCount(), 0);

    // The store is not destroyed: it waits beside its place, dated, and says so.
    QVERIFY(!QFileInfo::exists(storePath()));
    const QStringList kept = containerFiles(storePath());
    QCOMPARE(kept.size(), 1);
    QVERIFY(kept.first().startsWith(QLatin1String("Model.sqlite.backup-")));
    const QString backup = QFileInfo(storePath()).dir().filePath(kept.first());
    QCOMPARE(fileHash(backup), before);
    // The only log line names the dated copy.
    QCOMPARE(m_sandbox->logLines(),
             QStringList{QStringLiteral("The store could not be read (No mapping model found in bundle) and was kept at %1")
                             .arg(backup)});
    const QList<StoreNotices::Notice> notices = StoreNotices::take();
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().title, QStringLiteral("Your data could not be read"));
    QCOMPARE(notices.first().path, backup);

    // The data layer then starts with a new, empty store.
    QVERIFY(CoreDataHelper::ManagedObjectContext());
    QVERIFY(QFileInfo::exists(storePath()));
    QCOMPARE(CoreDataHelper::ManagedObjectContext()->countForFetchRequest(FetchRequest(QStringLiteral("Routine"))), 0);
    QVERIFY(!controller.isMigrationNeeded());
}

void tst_Migration::storeWithAnUnreadableTableIsKeptAside()
{
    // A damaged file: its schema and metadata read well, but not the table of a record
    // type that the step copies in bulk. The step fails while it counts that table's
    // rows, and takes its stores down with it before the count's statement goes.
    QVERIFY(writeStore(QStringLiteral("Model 6"), storePath()));
    int root = 0;
    int pageSize = 0;
    {
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(storePath()).constData(), &db), SQLITE_OK);
        // Leaving WAL mode checkpoints the journal into the file, so the raw write below hits the
        // table's own page.
        QCOMPARE(sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_stmt *statement = nullptr;
        // The User table's root page, numbered from 1.
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'User'", -1, &statement, nullptr);
        if (sqlite3_step(statement) == SQLITE_ROW)
            root = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &statement, nullptr);
        if (sqlite3_step(statement) == SQLITE_ROW)
            pageSize = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }
    // root > 1 keeps the write off page 1, which holds the schema.
    QVERIFY(root > 1 && pageSize > 0);
    {
        QFile file(storePath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Page n begins at byte (n - 1) × page size: root 5 with 4096-byte pages is offset 16384.
        QVERIFY(file.seek(qint64(root - 1) * pageSize));
        // 16 bytes of 0xff over the start of the table's root page make that table unreadable
        // while the schema still reads.
        QCOMPARE(file.write(QByteArray(16, '\xff')), 16);
    }
    const QByteArray before = fileHash(storePath());

    ZPCoreDataController &controller = ZPCoreDataController::sharedInstance();
    QVERIFY(controller.isMigrationNeeded());
    StoreError error;
    QVERIFY(!controller.migrate(&error));
    QVERIFY(!error.isNull());
    QVERIFY(!QFileInfo::exists(storePath()));
    const QStringList kept = containerFiles(storePath());
    QCOMPARE(kept.size(), 1);
    // The file is set aside unchanged, byte for byte.
    QCOMPARE(fileHash(QFileInfo(storePath()).dir().filePath(kept.first())), before);
}

void tst_Migration::bundleWithoutModelsFails()
{
    QVERIFY(writeStore(QStringLiteral("Model 5"), storePath()));
    const QByteArray before = fileHash(storePath());
    // Taken first, while the bundle still has its models.
    const ManagedObjectModel finalModel = currentModel();
    QTemporaryDir empty;
    Bundle::setResourceRoot(empty.path());

    ZPMigrationManager manager;
    QVERIFY(manager.modelPaths().isEmpty());
    StoreError error;
    QVERIFY(!manager.progressivelyMigrateURL(storePath(), QStringLiteral("SQLite"), finalModel, &error));
    QCOMPARE(error.domain(), QStringLiteral("Pondel"));
    QCOMPARE(error.code(), 8001);
    QCOMPARE(error.description(), QStringLiteral("No models found!"));
    QCOMPARE(fileHash(storePath()), before);
}

void tst_Migration::bundleModelWithoutMappingFails()
{
    QVERIFY(writeStore(QStringLiteral("Model 5"), storePath()));
    const ManagedObjectModel finalModel = currentModel();
    TestBundle bundle;
    // Only Model 5 and Model 7: two models, but no mapping between them.
    for (const char *version : {"Model 5", "Model 7"}) {
        QFile model(LegacyStore::modelPath(QLatin1String(version)));
        QVERIFY(model.open(QIODevice::ReadOnly));
        bundle.addVersion(QLatin1String(version), model.readAll(), QStringLiteral("Model.momd"));
    }

    ZPMigrationManager manager;
    QCOMPARE(manager.modelPaths().size(), 2);
    StoreError error;
    QVERIFY(!manager.progressivelyMigrateURL(storePath(), QStringLiteral("SQLite"), finalModel, &error));
    QCOMPARE(error.code(), 8001);
    QCOMPARE(error.description(), QStringLiteral("No mapping model found in bundle"));
    QVERIFY(QFileInfo::exists(storePath()));
}

void tst_Migration::modelPathsListVersionedModelsFirst()
{
    ZPMigrationManager manager;
    QStringList names;
    for (const QString &path : manager.modelPaths())
        names << QFileInfo(path).completeBaseName();
    // Sorted, so only the set of names is checked here; order is checked below.
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("Model"), QStringLiteral("Model 2"), QStringLiteral("Model 3"),
                                 QStringLiteral("Model 4"), QStringLiteral("Model 5"), QStringLiteral("Model 6"),
                                 QStringLiteral("Model 7")}));

    TestBundle bundle;
    bundle.addVersion(QStringLiteral("Loose"), testModelJson, QString());
    bundle.addVersion(QStringLiteral("Inner"), testModelJson, QStringLiteral("Z.momd"));
    // Only the test bundle's two models are listed, Inner.mom inside Z.momd first, then the loose
    // one.
    const QStringList paths = manager.modelPaths();
    QCOMPARE(paths.size(), 2);
    QCOMPARE(QFileInfo(paths[0]).fileName(), QStringLiteral("Inner.mom"));
    QCOMPARE(QFileInfo(paths[1]).fileName(), QStringLiteral("Loose.mom"));
}

void tst_Migration::failedSwapRestoresTheStore()
{
    QVERIFY(writeStore(QStringLiteral("Model 6"), storePath()));
    const QByteArray before = fileHash(storePath());
    ZPMigrationManager manager;
    const QString intermediate = manager.destinationStoreURLWithSourceStoreURL(storePath(), QStringLiteral("Model 7"));

    // The intermediate file is gone by the time it should take the store's place.
    StoreError error;
    // Nothing exists at the intermediate path, so the swap has nothing to move in and must fail
    // with the store untouched.
    QVERIFY(!manager.backupSourceStoreAtURL(storePath(), intermediate, &error));
    QVERIFY(!error.isNull());
    QCOMPARE(fileHash(storePath()), before);
    QVERIFY(temporaryFiles().isEmpty());
}

void tst_Migration::stepWhoseDefaultsCannotBeWrittenIsNotSwappedIn()
{
    QVERIFY(writeStore(QStringLiteral("Model 4"), storePath()));
    const QByteArray before = fileHash(storePath());
    // A folder stands where the defaults file goes.
    QVERIFY(QDir().mkpath(UserDefaults::standard().filePath()));

    ZPMigrationManager manager;
    StoreError error;
    QVERIFY(!manager.progressivelyMigrateURL(storePath(), QStringLiteral("SQLite"), currentModel(), &error));
    QCOMPARE(error.description(),
             QStringLiteral("Cannot write the user defaults at %1").arg(UserDefaults::standard().filePath()));
    // The store that still holds the custom routine stays, and nothing of the step.
    QCOMPARE(fileHash(storePath()), before);
    // No backup and no intermediate file beside the store.
    QCOMPARE(containerFiles(storePath()), QStringList{QStringLiteral("Model.sqlite")});
}

void tst_Migration::upgradeThatCannotFinishLeavesEverythingAsItWas_data()
{
    QTest::addColumn<int>("code"); // each write of the upgrade fails with it in turn; 0: the user defaults
    QTest::newRow("disk full") << SQLITE_FULL;
    QTest::newRow("I/O error") << SQLITE_IOERR;
    QTest::newRow("user defaults cannot be written") << 0;
}

// An upgrade that one of its writes or the user defaults stop: the store with what its
// journal holds, the files folder and the defaults stay as they were, nothing is set
// aside, the user hears why, the data layer writes nothing meanwhile, and the next try
// writes what an upgrade without the fault writes, each routine and favourite carried
// over once.
void tst_Migration::upgradeThatCannotFinishLeavesEverythingAsItWas()
{
    QFETCH(int, code);
    FaultVfs vfs;
    ZPCoreDataController &controller = ZPCoreDataController::sharedInstance();
    QVERIFY(writeStore(QStringLiteral("Model 4"), storePath()));
    {
        // A change the journal still holds.
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(storePath()).constData(), &db), SQLITE_OK);
        // Keeps sqlite from checkpointing on close, so the update stays in the -wal file checked
        // below.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        QCOMPARE(sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; UPDATE User SET username = 'Ana B'", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
        QVERIFY(QFileInfo(storePath() + QStringLiteral("-wal")).size() > 0);
    }
    const QString photo = ZPCoreDataController::FilesStoreDirectory() + QStringLiteral("/photo.jpg");
    {
        QFile file(photo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the user's");
    }
    UserDefaults::standard().setValue(QStringLiteral("kept"), QStringLiteral("as it was"));
    const QString container = QFileInfo(storePath()).path();
    const QString preferences = FileLocations::preferencesDirectory();
    // Snapshots of both folders and of the store's dump, each faulty run's starting point.
    const QMap<QString, QByteArray> containerBefore = filesIn(container);
    const QMap<QString, QByteArray> preferencesBefore = filesIn(preferences);
    const QStringList before = dump(storePath());
    // Restores both folders and drops in-memory defaults, the helper's stack, notices and log
    // lines, so each faulty run starts from the same files as the first.
    const auto startAgain = [&] {
        putBack(container, containerBefore);
        putBack(preferences, preferencesBefore);
        UserDefaults::resetAll();
        CoreDataHelper::forgetStackForTesting();
        StoreNotices::take();
        m_sandbox->clearLog();
    };

    // What the upgrade writes without a fault, and how many writes that takes.
    vfs.resetCounts();
    StoreError error;
    QVERIFY2(controller.migrate(&error), qPrintable(error.description()));
    // With a fault code there is one run per write the clean upgrade made: write 1 fails, then
    // write 2, and so on. For the defaults case one run does.
    const int writes = code ? vfs.calls(FaultVfs::Write) : 1;
    // More than 10 writes, so the runs cover a spread of failure points.
    QVERIFY(!code || writes > 10);
    const QStringList upgraded = dump(storePath());
    // The journal's rename must be in the result; it is searched in hex, the form dump lists
    // values in.
    QVERIFY(upgraded.join(QLatin1Char('\n')).contains(QString::fromLatin1(QByteArray("Ana B").toHex())));
    const QVariant custom = UserDefaults::standard().value(QStringLiteral("arrayWithCustomObjects"));
    const QVariant favourites = UserDefaults::standard().value(QStringLiteral("favoriteObjects"));
    QCOMPARE(custom.toList().size(), 1);
    QCOMPARE(favourites.toList(), QVariantList{10001});

    for (int n = 1; n <= writes; ++n) {
        const QByteArray where = QStringLiteral("write %1 of %2").arg(n).arg(writes).toUtf8();
        startAgain();
        if (code) {
            vfs.failAt(FaultVfs::Write, n, code);
        } else {
            UserDefaults::standard(); // read before a folder takes the file's place
            QVERIFY(QFile::remove(UserDefaults::standard().filePath()));
            QVERIFY(QDir().mkpath(UserDefaults::standard().filePath()));
        }
        const bool migrated = controller.migrate(&error);
        // Disarmed right after the run, so the checks' own reads and writes are not failed.
        vfs.disarm();
        QVERIFY2(!migrated, where.constData());
        // The store, with what its journal holds, must dump exactly as before.
        QCOMPARE(dump(storePath()), before);
        for (const QString &file : containerFiles(storePath()))
            QVERIFY2(QStringList({QStringLiteral("Model.sqlite"), QStringLiteral("Model.sqlite-wal"), QStringLiteral("Model.sqlite-shm")})
                         .contains(file),
                     qPrintable(file + QStringLiteral(", ") + QString::fromUtf8(where)));
        QVERIFY2(QFileInfo::exists(photo), where.constData());
        QVERIFY2(!UserDefaults::standard().contains(QStringLiteral("arrayWithCustomObjects")), where.constData());
        QVERIFY2(!UserDefaults::standard().contains(QStringLiteral("favoriteObjects")), where.constData());
        QCOMPARE(UserDefaults::standard().value(QStringLiteral("kept")), QVariant(QStringLiteral("as it was")));
        const QList<StoreNotices::Notice> notices = StoreNotices::take();
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().title, QStringLiteral("Your data could not be updated"));
        // The reason, less the folder that the notice names.
        const QString reason = error.description().remove(container + QLatin1Char('/'));
        // The reason is expected in parentheses in the message.
        QVERIFY2(notices.first().message.contains(QLatin1Char('(') + reason + QLatin1Char(')')),
                 qPrintable(notices.first().message));
        QCOMPARE(notices.first().path, storePath());
        QVERIFY2(m_sandbox->logLines().contains(
                     QStringLiteral("The store was left as it was for the next start: %1").arg(error.description())),
                 where.constData());
        // Nothing of this run reaches the store.
        QVERIFY(CoreDataHelper::ManagedObjectContext());
        CoreDataHelper::ManagedObjectContext()->insertNewObject(QStringLiteral("Categories"));
        // The save fails: the data layer keeps the store closed until it is upgraded.
        QVERIFY2(!CoreDataHelper::Save(), where.constData());
        QVERIFY(StoreNotices::take().isEmpty());
        CoreDataHelper::forgetStackForTesting();
        QCOMPARE(dump(storePath()), before);

        // The next start, without the fault.
        if (!code)
            QVERIFY(QDir(UserDefaults::standard().filePath()).removeRecursively());
        QVERIFY2(controller.migrate(&error), qPrintable(error.description() + QStringLiteral(", ") + QString::fromUtf8(where)));
        QCOMPARE(dump(storePath()), upgraded);
        // (Reading a store leaves its journal's files.)
        QCOMPARE(containerFiles(storePath()).filter(QRegularExpression(QStringLiteral("^Model\\.sqlite(\\..*)?$"))),
                 (QStringList{QStringLiteral("Model.sqlite"), QStringLiteral("Model.sqlite.before-migration")}));
        // The backup holds the store as it was before any run, journal change included.
        QCOMPARE(dump(ZPMigrationManager::backupStoreURLWithSourceStoreURL(storePath())), before);
        QCOMPARE(UserDefaults::standard().value(QStringLiteral("arrayWithCustomObjects")), custom);
        QCOMPARE(UserDefaults::standard().value(QStringLiteral("favoriteObjects")), favourites);
        QVERIFY2(QFileInfo::exists(photo), where.constData());
        if (QTest::currentTestFailed())
            return;
    }
}

void tst_Migration::swapWithoutStoreChangesNothing()
{
    ZPMigrationManager manager;
    const QString intermediate = manager.destinationStoreURLWithSourceStoreURL(storePath(), QStringLiteral("Model 7"));
    QVERIFY(writeStore(QStringLiteral("Model 7"), intermediate, 0));
    StoreError error;
    // Only the intermediate exists; the swap refuses and leaves it where it is.
    QVERIFY(!manager.backupSourceStoreAtURL(storePath(), intermediate, &error));
    QVERIFY(QFileInfo::exists(intermediate));
    QVERIFY(!QFileInfo::exists(storePath()));
}

void tst_Migration::storeLeftBetweenTheMovesIsRecovered()
{
    // An older version moved the store away before moving the new one in: a kill in
    // between left the finished new store under the step's name and none under the store's.
    ZPMigrationManager manager;
    const QString intermediate = manager.destinationStoreURLWithSourceStoreURL(storePath(), QStringLiteral("Model 7"));
    // A finished current-version store with 5 days, under the intermediate's name only.
    QVERIFY(writeStore(QStringLiteral("Model 7"), intermediate, 5));
    QVERIFY(!QFileInfo::exists(storePath()));

    ZPCoreDataController::sharedInstance().recoverInterruptedMigration();
    QCOMPARE(containerFiles(storePath()), QStringList{QStringLiteral("Model.sqlite")});
    // The recovered store is logged with the path it came from.
    QCOMPARE(m_sandbox->logLines(), QStringList{QStringLiteral("The store was recovered from %1").arg(intermediate)});
    OpenStore recovered(currentModel(), storePath());
    QCOMPARE(recovered.ctx().countForFetchRequest(FetchRequest(QStringLiteral("Date_Workouts"))), 5);
    QVERIFY(StoreNotices::take().isEmpty());
}

void tst_Migration::leftoverIntermediateGoesAtLaunch()
{
    QVERIFY(writeStore(QStringLiteral("Model 6"), storePath()));
    const QByteArray before = fileHash(storePath());
    ZPMigrationManager manager;
    QFile leftover(manager.destinationStoreURLWithSourceStoreURL(storePath(), QStringLiteral("Model 7")));
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.write("half a store");
    leftover.close();

    // A half-written intermediate beside a present store is removed; the store stays unchanged and
    // nothing is logged.
    ZPCoreDataController::sharedInstance().recoverInterruptedMigration();
    QCOMPARE(containerFiles(storePath()), QStringList{QStringLiteral("Model.sqlite")});
    QCOMPARE(fileHash(storePath()), before);
    QVERIFY(m_sandbox->logLines().isEmpty());
}

void tst_Migration::journalWithoutStoreIsKeptAside()
{
    QVERIFY(writeStore(QStringLiteral("Model 7"), storePath()));
    // Only a journal file is left where the store was.
    QVERIFY(QFile::rename(storePath(), storePath() + QStringLiteral("-wal")));

    ZPCoreDataController::sharedInstance().recoverInterruptedMigration();
    const QStringList kept = containerFiles(storePath());
    QCOMPARE(kept.size(), 1);
    // The journal is set aside under a dated backup name that keeps its -wal ending.
    QVERIFY(kept.first().startsWith(QLatin1String("Model.sqlite.backup-")));
    QVERIFY(kept.first().endsWith(QLatin1String("-wal")));
    const QList<StoreNotices::Notice> notices = StoreNotices::take();
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().path, QFileInfo(storePath()).dir().filePath(kept.first()));
}

void tst_Migration::intermediateFileNameFollowsTheStoreName()
{
    ZPMigrationManager manager;
    // The version name goes between the base name and the suffix: Model.sqlite with Model 5 gives
    // ModelModel 5.sqlite.
    QCOMPARE(manager.destinationStoreURLWithSourceStoreURL(QStringLiteral("/data/group/Model.sqlite"), QStringLiteral("Model 5")),
             QStringLiteral("/data/group/ModelModel 5.sqlite"));
    // A dot in a folder name does not count as the suffix.
    QCOMPARE(manager.destinationStoreURLWithSourceStoreURL(QStringLiteral("/data/v1.2/store.db"), QStringLiteral("Model")),
             QStringLiteral("/data/v1.2/storeModel.db"));
}

namespace {
// Records each progress value and how many times mapping models were asked for, and answers with
// its preset list.
class RecordingDelegate : public QKMigrationManagerDelegate
{
public:
    QList<MappingModel> mappings;
    QList<float> progress;
    int asked = 0;

    void migrationManager(ZPMigrationManager &, float migrationProgress) override { progress << migrationProgress; }
    QList<MappingModel> migrationManager(ZPMigrationManager &, const ManagedObjectModel &) override
    {
        ++asked;
        return mappings;
    }
};
} // namespace

void tst_Migration::delegateMappingModelsReplaceTheBundles()
{
    QVERIFY(writeStore(QStringLiteral("Model 6"), storePath()));
    const ManagedObjectModel source = ManagedObjectModel::fromPath(LegacyStore::modelPath(QStringLiteral("Model 6")));
    // Two mapping models that each carry part of the store: exercises, then users.
    RecordingDelegate delegate;
    // Each mapping copies one entity to itself with the attributes the inferred mapping uses for
    // it.
    for (const char *entity : {"Exercise", "User"}) {
        EntityMapping mapping;
        mapping.name = QLatin1String(entity) + QStringLiteral("ToItself");
        mapping.sourceEntityName = mapping.destinationEntityName = QLatin1String(entity);
        const MappingModel inferred = MappingModel::inferredMappingModel(source, currentModel());
        mapping.attributeMappings = inferred.entityMapping(QLatin1String(entity) + QStringLiteral("To") + QLatin1String(entity))->attributeMappings;
        delegate.mappings << MappingModel::fromEntityMappings({mapping}, source, currentModel());
    }

    ZPMigrationManager manager;
    manager.setDelegate(&delegate);
    StoreError error;
    QVERIFY2(manager.progressivelyMigrateURL(storePath(), QStringLiteral("SQLite"), currentModel(), &error),
             qPrintable(error.description()));
    // Asked once for the whole walk from Model 6 to the current model.
    QCOMPARE(delegate.asked, 1);
    QCOMPARE(delegate.progress.first(), 0.0f);
    QCOMPARE(delegate.progress.last(), 1.0f);
    OpenStore migrated(currentModel(), storePath());
    QCOMPARE(migrated.ctx().countForFetchRequest(FetchRequest(QStringLiteral("Exercise"))), 2);
    QCOMPARE(migrated.ctx().countForFetchRequest(FetchRequest(QStringLiteral("User"))), 1);
    // No mapping covers Routine, so no routines come over and no favourites reach the defaults.
    QCOMPARE(migrated.ctx().countForFetchRequest(FetchRequest(QStringLiteral("Routine"))), 0);
    QVERIFY(!UserDefaults::standard().contains(QStringLiteral("favoriteObjects")));
}

void tst_Migration::ownStackMigratesFirstThenOpens()
{
    QVERIFY(writeStore(QStringLiteral("Model 5"), storePath()));
    ZPCoreDataController &controller = ZPCoreDataController::sharedInstance();
    // The coordinator getter migrates before it opens; a second call returns the same coordinator.
    PersistentStoreCoordinator *coordinator = controller.persistentStoreCoordinator();
    QVERIFY(coordinator && coordinator->hasStore());
    QVERIFY(m_sandbox->logLines().contains(QStringLiteral("migration complete")));
    QCOMPARE(controller.persistentStoreCoordinator(), coordinator);

    // One change buffer: a child's save is answered by saving the writer.
    ManagedObjectContext *main = controller.mainQueueContext();
    // Main, writer and background contexts are one object here.
    QCOMPARE(main, controller.writeDiskQueueContext());
    QCOMPARE(controller.newBackgroundContextFromMain(), main);
    QCOMPARE(main->countForFetchRequest(FetchRequest(QStringLiteral("Exercise"))), 2);
    main->insertNewObject(QStringLiteral("Categories"))->setValue(QStringLiteral("titleName"), QStringLiteral("Mine"));
    // Merging saves the shared context to disk, leaving no pending changes.
    controller.mergeChanges(main);
    QVERIFY(!controller.writerContextIsSaving());
    QVERIFY(!main->hasChanges());
    controller.forgetStackForTesting();
    OpenStore reopened(currentModel(), storePath());
    // Reopened from the file, so the count shows the save reached the disk.
    QCOMPARE(reopened.ctx().countForFetchRequest(FetchRequest(QStringLiteral("Categories"))), 1);
}

void tst_Migration::ownStackKeepsAnUnopenableStoreAside()
{
    QDir().mkpath(QFileInfo(storePath()).path());
    QFile garbage(storePath());
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    // 8192 bytes of the letter x: not a database.
    garbage.write(QByteArray(8192, 'x'));
    garbage.close();

    ZPCoreDataController &controller = ZPCoreDataController::sharedInstance();
    // An unreadable file needs no migration; it is set aside and no store is opened.
    QVERIFY(!controller.isMigrationNeeded());
    QVERIFY(!controller.persistentStoreCoordinator()->hasStore());
    const QStringList kept = containerFiles(storePath());
    QCOMPARE(kept.size(), 1);
    QVERIFY(kept.first().startsWith(QLatin1String("Model.sqlite.backup-")));
    const QStringList lines = m_sandbox->logLines();
    // The sqlite error first, then where the file was kept.
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith(QLatin1String("error: ")));
    QCOMPARE(lines[1], QStringLiteral("The store could not be opened and was kept at %1")
                           .arg(QFileInfo(storePath()).dir().filePath(kept.first())));
}

void tst_Migration::ownStackLeavesAStoreWhoseUpgradeStopped()
{
    QVERIFY(writeStore(QStringLiteral("Model 5"), storePath()));
    const QByteArray before = fileHash(storePath());
    ZPCoreDataController &controller = ZPCoreDataController::sharedInstance();
    {
        FaultVfs vfs;
        // The first write fails with disk full, so the upgrade run before opening cannot finish.
        vfs.failAt(FaultVfs::Write, 1, SQLITE_FULL);
        QVERIFY(!controller.persistentStoreCoordinator()->hasStore());
    }
    QVERIFY(controller.storeWaitsForUpdate());
    // The store stays unchanged with no copy beside it, waiting for the next start.
    QCOMPARE(containerFiles(storePath()), QStringList{QStringLiteral("Model.sqlite")});
    QCOMPARE(fileHash(storePath()), before);
}

void tst_Migration::modelNamesAndSharedDictionaries()
{
    const ManagedObjectModel model5 = ManagedObjectModel::fromPath(LegacyStore::modelPath(QStringLiteral("Model 5")));
    QCOMPARE(ZPMigrationManager::vsk_modelName(model5), QStringLiteral("Model 5"));
    // A model loaded from JSON with no bundle version gives an empty name.
    QCOMPARE(ZPMigrationManager::vsk_modelName(ManagedObjectModel::fromJson(testModelJson, QStringLiteral("X"))),
             QString());

    MigrationManager manager(model5, currentModel());
    // Both inserts go into the one dictionary kept in the manager's userInfo under "seen", so it
    // ends with two entries.
    ZPMigrationManager::lookupWithKey(manager, QStringLiteral("seen")).insert(QStringLiteral("10001"), true);
    ZPMigrationManager::lookupWithKey(manager, QStringLiteral("seen")).insert(QStringLiteral("4"), true);
    QCOMPARE(manager.userInfo().value(QStringLiteral("seen")).toMap().size(), 2);
}

QTEST_GUILESS_MAIN(tst_Migration)
#include "tst_migration.moc"
