/*
 * Keeps three process-wide values, the model, the coordinator and the one context, and makes each
 * on its first request under one recursive lock. A context request makes the coordinator, and the
 * coordinator's first request makes the model. Opening the store covers these cases: a read-only
 * folder, the one-time move from Documents, a store waiting for its update, a file that is no
 * store, and a fallback to reading only. Save and SaveGroup write through the context and log
 * failures. closeStore, DeleteAll and forgetStackForTesting drop the values so that a later
 * request builds them again.
 */
#include "CoreDataHelper.h"

#include "Categories.h"
#include "Date_Workouts.h"
#include "Exercise.h"
#include "FileLocations.h"
#include "History_Repetitions.h"
#include "History_Routines_Var.h"
#include "Log.h"
#include "MappingModel.h"
#include "MigrationManager.h"
#include "Pozitions.h"
#include "Routine.h"
#include "SQLiteStore.h"
#include "Sets.h"
#include "StoreNotices.h"
#include "Total_Time_Routines.h"
#include "User.h"
#include "ZPCoreDataController.h"

#include <QFileInfo>
#include <QRecursiveMutex>

#include <memory>

namespace {
const QString appGroup = QStringLiteral("group.Ixor.Trelvo.documents");
const QString storeFileName = QStringLiteral("Model.sqlite");

// The model is held by value and stays null until its first request; the coordinator and context
// are owned here and reset in the order context, then coordinator.
struct Stack
{
    ::ManagedObjectModel model;
    std::unique_ptr<::PersistentStoreCoordinator> coordinator;
    std::unique_ptr<::ManagedObjectContext> context;
};

Stack &stack()
{
    // A function-local static, made on the first call and shared by every caller in the process.
    static Stack s;
    return s;
}

// Making the context requests the coordinator, which requests the model: re-entrant.
QRecursiveMutex &stackLock()
{
    static QRecursiveMutex mutex;
    return mutex;
}
} // namespace

void CoreDataHelper::registerRecordClasses()
{
    ManagedObject::registerClass<Categories>();
    ManagedObject::registerClass<Routine>();
    ManagedObject::registerClass<Exercise>();
    ManagedObject::registerClass<Pozitions>();
    ManagedObject::registerClass<Sets>();
    ManagedObject::registerClass<User>();
    ManagedObject::registerClass<Date_Workouts>();
    ManagedObject::registerClass<History_Routines_Var>();
    ManagedObject::registerClass<Total_Time_Routines>();
    ManagedObject::registerClass<History_Repetitions>();
}

::ManagedObjectModel CoreDataHelper::ManagedObjectModel()
{
    QMutexLocker locker(&stackLock());
    if (stack().model.isNull()) {
        // Runs once per null model, so after forgetStackForTesting the next model request
        // registers the classes and merges the model again.
        registerRecordClasses();
        stack().model = ::ManagedObjectModel::mergedModelFromBundle();
    }
    return stack().model;
}

QString CoreDataHelper::newStoreURL()
{
    // The same path is the base for the files keepUnreadableHistory writes beside the store.
    return FileLocations::containerForGroup(appGroup) + QLatin1Char('/') + storeFileName;
}

QString CoreDataHelper::oldStoreURL()
{
    return FileLocations::documentsDirectory() + QLatin1Char('/') + storeFileName;
}

::ManagedObjectModel CoreDataHelper::sourceModel()
{
    return ::ManagedObjectModel::modelForStoreMetadata(
        ::PersistentStoreCoordinator::metadataForPersistentStore(oldStoreURL()));
}

::ManagedObjectModel CoreDataHelper::destinationModel()
{
    return ManagedObjectModel();
}

bool CoreDataHelper::migrateStore(const QString &from, const QString &to, StoreError *error)
{
    const ::ManagedObjectModel source = ::ManagedObjectModel::modelForStoreMetadata(
        ::PersistentStoreCoordinator::metadataForPersistentStore(from, error));
    if (source.isNull()) {
        // An error already set by the metadata read is kept; only an empty one gets the
        // IncompatibleModel description.
        if (error && error->isNull())
            *error = StoreError::store(StoreError::IncompatibleModel,
                                       QStringLiteral("No model version of the bundle wrote %1").arg(from));
        return false;
    }
    const ::ManagedObjectModel destination = destinationModel();
    // A null mapping returns false with whatever error the inference left.
    const MappingModel mapping = MappingModel::inferredMappingModel(source, destination, error);
    if (mapping.isNull())
        return false;
    MigrationManager manager(source, destination);
    return manager.migrateStore(from, to, mapping, error);
}

::PersistentStoreCoordinator *CoreDataHelper::PersistentStoreCoordinator()
{
    QMutexLocker locker(&stackLock());
    if (stack().coordinator)
        return stack().coordinator.get();
    const QString store = newStoreURL();
    const QString old = oldStoreURL();
    // Skips the move from Documents and the waiting-update check; the coordinator is returned even
    // when its store could not be added.
    if (FileLocations::isReadOnly()) {
        // Nothing guards the folder against a second copy of the app: what the store
        // holds is shown, and nothing is written.
        stack().coordinator = std::make_unique<::PersistentStoreCoordinator>(ManagedObjectModel());
        StoreError error;
        if (stack().coordinator->addPersistentStore(store, {false, false, true, false}, &error))
            StoreNotices::openedForReading(store, FileLocations::readOnlyReason(),
                                           stack().coordinator->store()->missesLatestSaves());
        else
            StoreNotices::cannotSave(store, FileLocations::readOnlyReason());
        return stack().coordinator.get();
    }
    // The one-time move of a store an older version kept in Documents; the old file
    // stays as it is, and a failed move is silent.
    if (!QFileInfo::exists(store) && QFileInfo::exists(old)) {
        StoreError error;
        if (migrateStore(old, store, &error))
            Log::write(QStringLiteral("migrare reusita"));
    }
    // Made before the waiting check, so callers always get a coordinator even when no store is
    // added to it.
    stack().coordinator = std::make_unique<::PersistentStoreCoordinator>(ManagedObjectModel());
    // The launch's update of the store stopped and said why: the store stays closed until
    // a start updates it, and every save of this run fails rather than write to it.
    if (ZPCoreDataController::sharedInstance().storeWaitsForUpdate()) {
        Log::write(QStringLiteral("Error"));
        return stack().coordinator.get();
    }
    const ::PersistentStoreCoordinator::Options options{true, true, false, false};
    StoreError error;
    if (stack().coordinator->addPersistentStore(store, options, &error))
        return stack().coordinator.get();
    // A file that is no store at all (not a database, or damaged) would leave the app
    // without a store and every later save failing: keep it aside and start anew.
    if (error.code() == StoreError::FileIsNotAStore) {
        // An empty path means the files could not be moved; the original error then goes on to the
        // handling below.
        const QString backup = ::PersistentStoreCoordinator::moveStoreFilesToBackup(store);
        if (!backup.isEmpty()) {
            Log::write(QStringLiteral("The store could not be opened and was moved to %1").arg(backup));
            StoreNotices::keptAside(backup);
            // If this second opening fails, error now holds that failure, and it is the one the
            // checks below read.
            if (stack().coordinator->addPersistentStore(store, options, &error))
                return stack().coordinator.get();
        }
    }
    Log::write(QStringLiteral("Error"));
    // Every save of this run will fail: the user hears it now, not after a workout. A
    // file or folder that refuses writes: what the file holds is still shown.
    if (error.code() == StoreError::CannotOpen && QFileInfo(store).isFile()
        && stack().coordinator->addPersistentStore(store, {false, false, true, false}))
        StoreNotices::openedForReading(store, error.description(), stack().coordinator->store()->missesLatestSaves());
    else
        StoreNotices::cannotSave(store, error.description());
    return stack().coordinator.get();
}

::ManagedObjectContext *CoreDataHelper::ManagedObjectContext()
{
    QMutexLocker locker(&stackLock());
    if (stack().context)
        return stack().context.get();
    ::PersistentStoreCoordinator *coordinator = PersistentStoreCoordinator();
    if (!coordinator)
        return nullptr;
    // The context is made even when the coordinator holds no store, so saves reach the coordinator
    // and fail there.
    stack().context = std::make_unique<::ManagedObjectContext>(coordinator);
    return stack().context.get();
}

namespace {
StoreError noContext()
{
    return StoreError::store(StoreError::NoStore, QStringLiteral("There is no context"));
}

bool saved(bool ok, const StoreError &error)
{
    if (!ok)
        Log::write(QStringLiteral("[ERROR] Whoops, couldn't save: %1").arg(error.description()));
    return ok;
}
} // namespace

bool CoreDataHelper::Save()
{
    Log::write(QStringLiteral("[Info]: [CoreDataHelper Save]! Saving the db..."));
    ::ManagedObjectContext *context = ManagedObjectContext();
    // Preset so that a missing context logs "There is no context" as the reason.
    StoreError error = noContext();
    return saved(context && context->save(&error), error);
}

CoreDataHelper::SaveGroup::SaveGroup()
{
    // With no context nothing is begun, yet m_open stays true.
    if (::ManagedObjectContext *context = ManagedObjectContext())
        context->beginGroup();
}

CoreDataHelper::SaveGroup::~SaveGroup()
{
    // After commit() m_open is false, so the destructor touches nothing.
    if (!m_open)
        return;
    // Reads the stack directly rather than requesting a context, so ending a group never opens a
    // store; endGroup(false) discards the group's saves.
    if (::ManagedObjectContext *context = stack().context.get())
        context->endGroup(false);
}

bool CoreDataHelper::SaveGroup::commit()
{
    // A second commit() answers false without reaching the context.
    if (!std::exchange(m_open, false))
        return false;
    ::ManagedObjectContext *context = stack().context.get();
    StoreError error = noContext();
    return saved(context && context->endGroup(true, &error), error);
}

void CoreDataHelper::closeStore()
{
    QMutexLocker locker(&stackLock());
    // The context drops what nobody saved; the store's close folds the journal in.
    stack().context.reset();
    stack().coordinator.reset();
}

void CoreDataHelper::DeleteWithEntityName(const QString &entityName)
{
    ::ManagedObjectContext *context = ManagedObjectContext();
    if (!context)
        return;
    const QList<ManagedObject *> records =
        context->executeFetchRequest(FetchRequest(entityName).setIncludesPropertyValues(false));
    for (ManagedObject *record : records)
        context->deleteObject(record);
    context->save();
}

bool CoreDataHelper::DeleteAll()
{
    QMutexLocker locker(&stackLock());
    // May itself build the coordinator and context if no earlier request did; reset drops unsaved
    // changes before the store goes away.
    if (::ManagedObjectContext *context = ManagedObjectContext())
        context->reset();
    ::PersistentStoreCoordinator *coordinator = stack().coordinator.get();
    if (!coordinator || !coordinator->hasStore()) {
        Log::write(QStringLiteral("[ERROR] resetDatastore. Could not find the persistent store"));
        return false;
    }
    const QString path = coordinator->storePath();
    StoreError error;
    if (!coordinator->removePersistentStore(&error)) {
        Log::write(QStringLiteral("[ERROR] resetDatastore. Error removing persistent store: %1").arg(error.description()));
        return false;
    }
    // Dropped before the files are removed, so no later request reuses the old coordinator.
    stack().context.reset();
    stack().coordinator.reset();
    if (!::PersistentStoreCoordinator::removeStoreFiles(path, &error)) {
        Log::write(QStringLiteral("[ERROR] resetDatastore. Error removing file of persistent store: %1")
                       .arg(error.description()));
        return false;
    }
    // Opens a new store and context at the same path; true is answered once the files are gone,
    // and any failure of this reopening shows only through its notices and log.
    PersistentStoreCoordinator();
    ManagedObjectContext();
    return true;
}

void CoreDataHelper::forgetStackForTesting()
{
    QMutexLocker locker(&stackLock());
    // Re-enters the lock this function already holds.
    closeStore();
    // A null model makes the next model request register the classes and merge the model again.
    stack().model = ::ManagedObjectModel();
}
