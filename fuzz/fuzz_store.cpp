// A store file of any bytes in the app group's container, taken through the launch as
// the app takes it: recovery of a migration cut short, the migration check (and a
// migration), the data layer opening the store (and setting it aside when it cannot),
// the main screen's import, every record read back, then a workout and a weight saved
// into it. The first byte says where the launch finds the file: under the store's
// name, or only under the name of one of the migration's steps, as an older version cut between
// the step's two moves left it.

#include "FuzzWorld.h"

#include "Clock.h"
#include "CoreDataHelper.h"
#include "Bundle.h"
#include "LegacyStore.h"
#include "PlayedRoutine.h"
#include "SeedImport.h"
#include "ZPMigrationManager.h"
#include "Routine.h"
#include "ZPCoreDataController.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {
// A store of the given model version with two routines, their exercises, a user and
// a few days of history, packed into small pages so the fuzzer has few bytes to try.
QByteArray sampleStore(const QString &version)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Model.sqlite"));
    {
        LegacyStore store(version, path);
        if (!store.isValid())
            qFatal("Cannot write a %s store", qPrintable(version));
        ManagedObject *custom = store.routine({{QStringLiteral("entity_id"), 10001},
                                               {QStringLiteral("titleName"), QStringLiteral("Morning")},
                                               {QStringLiteral("cycles"), 2},
                                               {QStringLiteral("myWorkout"), 1},
                                               {QStringLiteral("eachRepetitionForExercise"),
                                                QVariantList{QStringLiteral("10"), QStringLiteral("30SEC")}}});
        ManagedObject *preset = store.routine({{QStringLiteral("entity_id"), 4},
                                               {QStringLiteral("titleName"), QStringLiteral("Core")}});
        QList<ManagedObject *> exercises;
        for (int id : {7, 8})
            exercises << store.insert(QStringLiteral("Exercise"), {{QStringLiteral("entity_id"), id},
                                                                   {QStringLiteral("titleText"), QStringLiteral("Squat")},
                                                                   {QStringLiteral("mainMuscle"), QVariantList{QStringLiteral("Legs")}}});
        store.insert(QStringLiteral("User"), {{QStringLiteral("username"), QStringLiteral("Ana")},
                                              {QStringLiteral("userWeightKilograms"), QVariantList{QStringLiteral("70")}}});
        if (store.has(QStringLiteral("Date_Workouts")))
            store.addHistory({custom, preset}, exercises, QDate(2025, 6, 1), 3);
        if (!store.save())
            qFatal("Cannot save a %s store", qPrintable(version));
    }
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA page_size=512; VACUUM;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}
} // namespace

QList<QByteArray> fuzzSeeds()
{
    FuzzWorld world;
    QList<QByteArray> seeds;
    for (const char *version : {"Model 7", "Model 4", "Model"}) {
        const QByteArray store = sampleStore(QString::fromLatin1(version));
        seeds << '\0' + store << '\1' + store;
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    FuzzWorld world;
    const QString store = CoreDataHelper::newStoreURL();
    const ZPMigrationManager steps;
    const QStringList models = steps.modelPaths();
    const qsizetype where = data[0] % (models.size() + 1);
    const QString path = where == 0 ? store
                                    : steps.destinationStoreURLWithSourceStoreURL(
                                          store, QFileInfo(models.at(where - 1)).completeBaseName());
    writeFile(path, QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));

    ZPCoreDataController &migration = ZPCoreDataController::sharedInstance();
    migration.recoverInterruptedMigration();
    if (migration.isMigrationNeeded()) {
        StoreError error;
        migration.migrate(&error);
    }
    // The catalogue's own files are fuzz_seedimport's: here the import brings only what
    // the store and the defaults carry.
    QTemporaryDir emptyBundle;
    CoreDataHelper::ManagedObjectContext(); // the model comes from the real bundle
    Bundle::setResourceRoot(emptyBundle.path());
    SeedImport::importAllPicsInCoreData();
    SeedImport::importOnAppearance();
    readEverything();

    const QList<Routine *> routines = CoreDataHelper::getAllRoutines();
    if (!routines.isEmpty()) {
        const PlayedRoutine played(routines.first());
        WorkoutResult result{600, 60, 1, 102, {}};
        for (qsizetype i = 0; i < played.exerciseArray().size(); ++i)
            result.repsPerExercise.append(10);
        played.addElementsToSaveAndExitButton(result);
    }
    if (CoreDataHelper::insertUserWithDictionary({{QStringLiteral("userWeightKilograms"), QStringLiteral("71")},
                                                   {QStringLiteral("userDateAddWeight"), Clock::now()}}))
        CoreDataHelper::Save();
    readEverything();
    return 0;
}
