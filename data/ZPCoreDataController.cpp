#include "ZPCoreDataController.h"

#include "Bundle.h"
#include "FileLocations.h"
#include "Log.h"
#include "PersistentStoreCoordinator.h"
#include "Services.h"
#include "ZPMigrationManager.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString storeFileName = QStringLiteral("Model.sqlite");
const QString appGroup = QStringLiteral("group.Ixor.Trelvo.documents");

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
ZPCoreDataController::~ZPCoreDataController() = default;

ManagedObjectModel ZPCoreDataController::managedObjectModel()
{
    if (m_managedObjectModel.isNull())
        m_managedObjectModel = ManagedObjectModel::modelNamed(QStringLiteral("Model"));
    return m_managedObjectModel;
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

    bool result = false;
    {
        ZPMigrationManager manager;
        manager.setDelegate(this);
        result = manager.progressivelyMigrateURL(sourceStoreURL(), sourceStoreType(),
                                                 managedObjectModel(), error);
    }
    if (result) {
        Log::write(QStringLiteral("migration complete"));
    } else {
        QDir(FilesStoreDirectory()).removeRecursively();
        // The store is kept aside rather than deleted: the data layer still starts
        // with a new store, and the user's history can be recovered.
        const QString store = sourceStoreURL();
        if (QFileInfo::exists(store)) {
            StoreError moveError;
            const QString backup = PersistentStoreCoordinator::moveStoreFilesToBackup(store, &moveError);
            if (!backup.isEmpty())
                Log::write(QStringLiteral("The store was kept after migration failed: %1").arg(backup));
            else
                Log::write(QStringLiteral("Database delete error after migration failed: %1")
                               .arg(moveError.description()));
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
    return FileLocations::containerForGroup(appGroup) + QLatin1Char('/') + storeFileName;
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
    return FileLocations::documentsDirectory() + QLatin1Char('/') + storeFileName;
}
