#include "ZPCoreDataController.h"

#include "Bundle.h"
#include "CoreDataHelper.h"
#include "FileLocations.h"
#include "LaunchWork.h"
#include "Log.h"
#include "ManagedObjectContext.h"
#include "PersistentStoreCoordinator.h"
#include "Services.h"
#include "StoreNotices.h"
#include "ZPMigrationManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {
const QString currentModelName = QStringLiteral("Model");

// Application Support (the temporary folder when there is none), then the app's name.
QString appSupportFolder()
{
    QString root = FileLocations::applicationSupportDirectory();
    if (root.isEmpty())
        root = FileLocations::temporaryDirectory();
    QString name = Bundle::infoValue(QStringLiteral("CFBundleDisplayName")).toString();
    if (name.isEmpty())
        name = Bundle::infoValue(QStringLiteral("CFBundleName")).toString();
    if (name.isEmpty())
        name = QStringLiteral("liveDB");
    return root + QLatin1Char('/') + name;
}

// A store that cannot be read is kept aside, dated, rather than deleted: the data layer
// still starts with a new store, and the user's history can be recovered. The backup's
// path, or empty when the file could not be moved.
QString keepStoreAside(const QString &store, StoreError *error)
{
    if (!QFileInfo::exists(store))
        return {};
    return PersistentStoreCoordinator::moveStoreFilesToBackup(store, error);
}

// Only a damaged file, or one of a model that no version of the app wrote, cannot be
// read. Whatever else stops an update (no room, an I/O error, a journal kept busy, the
// user defaults) says nothing about the store, which stays for the next start.
bool cannotBeRead(const StoreError &failure, const QVariantMap &metadata)
{
    if (failure.domain() == StoreError::storeDomain)
        return failure.code() == StoreError::FileIsNotAStore;
    return failure.domain() == ZPMigrationManager::errorDomain && !metadata.isEmpty()
        && !ZPMigrationManager::vsk_allModelPaths().isEmpty()
        && ManagedObjectModel::modelForStoreMetadata(metadata).isNull();
}

// Free space an update of the store needs in its folder: a step writes its new file
// while the file of the step before is still there.
qint64 roomToUpdate(const QString &store)
{
    return 2 * (QFileInfo(store).size() + QFileInfo(store + QStringLiteral("-wal")).size());
}

QString madeFolder(const QString &path)
{
    QDir().mkpath(path);
    return path;
}

} // namespace

ZPCoreDataController &ZPCoreDataController::sharedInstance()
{
    static ZPCoreDataController instance;
    return instance;
}

ZPCoreDataController::ZPCoreDataController() = default;

ZPCoreDataController::~ZPCoreDataController()
{
    forgetStackForTesting();
}

void ZPCoreDataController::forgetStackForTesting()
{
    m_writeDiskQueueContext.reset(); // before its coordinator
    m_persistentStoreCoordinator.reset();
    m_managedObjectModel = ManagedObjectModel();
    isWriterContextBusy = false;
    m_storeWaitsForUpdate = false;
}

ManagedObjectModel ZPCoreDataController::managedObjectModel()
{
    if (m_managedObjectModel.isNull())
        m_managedObjectModel = ManagedObjectModel::modelNamed(currentModelName);
    return m_managedObjectModel;
}

void ZPCoreDataController::readModelAhead()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // A model read once is kept by its text: read here, it waits for the launch. The
    // bundle is looked up here, the worker only reads files.
    const QString path = ManagedObjectModel::pathOfModelNamed(currentModelName);
    if (!path.isEmpty())
        LaunchWork::start([path] { ManagedObjectModel::fromPath(path); });
}

PersistentStoreCoordinator *ZPCoreDataController::persistentStoreCoordinator()
{
    if (m_persistentStoreCoordinator)
        return m_persistentStoreCoordinator.get();
    if (isMigrationNeeded())
        migrate();
    m_persistentStoreCoordinator = std::make_unique<PersistentStoreCoordinator>(managedObjectModel());
    // A store whose update stopped stays closed, as it was, for the next start.
    if (m_storeWaitsForUpdate)
        return m_persistentStoreCoordinator.get();
    const QString store = sourceStoreURL();
    StoreError error;
    if (!m_persistentStoreCoordinator->addPersistentStore(store, {false, false, false, false}, &error)) {
        Log::write(QStringLiteral("error: %1").arg(error.description()));
        const QString backup = error.code() == StoreError::FileIsNotAStore ? keepStoreAside(store, nullptr) : QString();
        if (!backup.isEmpty())
            Log::write(QStringLiteral("The store could not be opened and was kept at %1").arg(backup));
    }
    return m_persistentStoreCoordinator.get();
}

ManagedObjectContext *ZPCoreDataController::writeDiskQueueContext()
{
    if (!m_writeDiskQueueContext)
        m_writeDiskQueueContext = std::make_unique<ManagedObjectContext>(persistentStoreCoordinator());
    return m_writeDiskQueueContext.get();
}

ManagedObjectContext *ZPCoreDataController::mainQueueContext()
{
    return writeDiskQueueContext();
}

ManagedObjectContext *ZPCoreDataController::backgroundContext()
{
    return writeDiskQueueContext();
}

ManagedObjectContext *ZPCoreDataController::newBackgroundContextFromMain()
{
    return writeDiskQueueContext();
}

ManagedObjectContext *ZPCoreDataController::newBackgroundContextFromWriter()
{
    return writeDiskQueueContext();
}

ManagedObjectContext *ZPCoreDataController::newBackgroundContextFromBackground()
{
    return writeDiskQueueContext();
}

void ZPCoreDataController::mergeChanges(ManagedObjectContext *savedContext)
{
    ManagedObjectContext *writer = writeDiskQueueContext();
    if (savedContext && savedContext != writer)
        return;
    for (const QString &file : getFilesToBeCleanedWithObjects({})) {
        QFile toRemove(file);
        if (toRemove.remove())
            Log::write(QStringLiteral("%1 Deleted file with succes.").arg(file));
        else
            Log::write(QStringLiteral("Delete file error: %1").arg(toRemove.errorString()));
    }
    isWriterContextBusy = true;
    StoreError error;
    if (!writer->save(&error))
        Log::write(QStringLiteral("Error saving to disk %1").arg(error.description()));
    isWriterContextBusy = false;
}

QStringList ZPCoreDataController::getFilesToBeCleanedWithObjects(const QList<ManagedObject *> &) const
{
    return {};
}

void ZPCoreDataController::performCleanupWithUpdatedObjects(const QList<ManagedObject *> &)
{
}

void ZPCoreDataController::recoverInterruptedMigration()
{
    const QString store = sourceStoreURL();
    ZPMigrationManager manager;
    QStringList intermediates;
    for (const QString &path : manager.modelPaths())
        intermediates.prepend(manager.destinationStoreURLWithSourceStoreURL(store, QFileInfo(path).completeBaseName()));

    if (!QFileInfo::exists(store)) {
        // A step is cut between its moves only by an older version, which moved the store
        // away first: its finished new store waits under the step's name.
        for (const QString &intermediate : std::as_const(intermediates)) {
            if (!QFileInfo::exists(intermediate)
                || PersistentStoreCoordinator::metadataForPersistentStore(intermediate).isEmpty())
                continue;
            if (PersistentStoreCoordinator::moveStoreFiles(intermediate, store)) {
                Log::write(QStringLiteral("The store was recovered from %1").arg(intermediate));
                break;
            }
        }
    }
    if (!QFileInfo::exists(store)) {
        // A journal without its store holds pages of a store that is gone; it must not
        // be played into a new one.
        for (const char *suffix : {"-wal", "-journal"}) {
            if (!QFileInfo::exists(store + QLatin1String(suffix)))
                continue;
            const QString backup = PersistentStoreCoordinator::moveStoreFilesToBackup(store);
            if (!backup.isEmpty()) {
                Log::write(QStringLiteral("A journal without its store was kept at %1").arg(backup));
                StoreNotices::keptAside(backup + QLatin1String(suffix));
            }
            break;
        }
    }
    // Intermediate files left by a step that never finished.
    for (const QString &intermediate : std::as_const(intermediates))
        PersistentStoreCoordinator::removeStoreFiles(intermediate);
}

bool ZPCoreDataController::isMigrationNeeded()
{
    const QVariantMap metadata = sourceMetadata();
    if (metadata.isEmpty())
        return false;
    return !managedObjectModel().isConfigurationCompatibleWithStoreMetadata(metadata);
}

bool ZPCoreDataController::migrate(StoreError *error)
{
    m_backgroundTask = BackgroundTask::begin(QStringLiteral("migrate"));

    const QString store = sourceStoreURL();
    bool result = false;
    StoreError failure;
    {
        ZPMigrationManager manager;
        manager.setDelegate(this);
        result = manager.progressivelyMigrateURL(store, sourceStoreType(), managedObjectModel(), &failure);
    }
    if (error)
        *error = failure;
    m_storeWaitsForUpdate = false;
    if (result) {
        Log::write(QStringLiteral("migration complete"));
    } else if (cannotBeRead(failure, sourceMetadata())) {
        StoreError moveError;
        const QString backup = keepStoreAside(store, &moveError);
        if (!backup.isEmpty()) {
            Log::write(QStringLiteral("The store could not be read (%1) and was kept at %2").arg(failure.description(), backup));
            StoreNotices::keptAside(backup);
        } else if (!moveError.isNull())
            Log::write(QStringLiteral("Database delete error after migration failed: %1")
                           .arg(moveError.description()));
    } else {
        // The walk left the store, its journal, the files and the defaults as they were;
        // nothing may write to the store until a start brings it up to date.
        m_storeWaitsForUpdate = true;
        const QString folder = QFileInfo(store).path();
        const qint64 needed = roomToUpdate(store);
        const qint64 available = QStorageInfo(folder).bytesAvailable();
        // A journal kept busy stops the walk after all its copies were written.
        const bool busy = failure.domain() == StoreError::storeDomain && failure.code() == StoreError::Busy;
        if (!busy && available >= 0 && available < needed) {
            Log::write(QStringLiteral("The store was left as it was: its update needs about %1 bytes free in %2, and %3 "
                                      "are free (%4)")
                           .arg(QString::number(needed), folder, QString::number(available), failure.description()));
            StoreNotices::notEnoughRoomToUpdate(folder, needed, available);
        } else {
            Log::write(QStringLiteral("The store was left as it was for the next start: %1").arg(failure.description()));
            // The notice names the store's folder already.
            StoreNotices::updateStopped(store, failure.description().remove(folder + QLatin1Char('/')));
        }
    }

    BackgroundTask::end(m_backgroundTask);
    m_backgroundTask = -1;
    return result;
}

void ZPCoreDataController::migrationManager(ZPMigrationManager &, float migrationProgress)
{
    Log::write(QString::asprintf("migration progress: %f", double(migrationProgress)));
}

QString ZPCoreDataController::sourceStoreURL() const
{
    return CoreDataHelper::newStoreURL();
}

QString ZPCoreDataController::sourceStoreType() const
{
    return PersistentStoreCoordinator::sqliteStoreType;
}

QVariantMap ZPCoreDataController::sourceMetadata(StoreError *error) const
{
    return PersistentStoreCoordinator::metadataForPersistentStore(sourceStoreURL(), error);
}

QString ZPCoreDataController::FilesStoreDirectory()
{
    return madeFolder(appSupportFolder() + QStringLiteral("/files"));
}

QString ZPCoreDataController::UploadFilesStoreDirectory()
{
    return madeFolder(appSupportFolder() + QStringLiteral("/uploadfiles"));
}

QString ZPCoreDataController::PersistentStoreDirectory()
{
    return madeFolder(appSupportFolder() + QStringLiteral("/database"));
}

QString ZPCoreDataController::oldStoreURL() const
{
    return CoreDataHelper::oldStoreURL();
}
