#include "ZPMigrationManager.h"

#include "Log.h"
#include "MigrationManager.h"
#include "PexoRoutineToRoutinePolicy.h"
#include "PersistentStoreCoordinator.h"
#include "QKMigrationManagerDelegate.h"
#include "StopPoint.h"
#include "UserDefaults.h"

#include <QFileInfo>

const QString ZPMigrationManager::errorDomain = QStringLiteral("Pondel");

namespace {
const QString migrationProgressKey = QStringLiteral("migrationProgress");

StoreError migrationError(const QString &description)
{
    return StoreError(ZPMigrationManager::errorDomain, ZPMigrationManager::ErrorCode, description);
}

// What the routine policy exports reaches the user defaults with the new store only:
// a walk that fails puts the values back as they were.
class ExportedDefaults
{
public:
    ExportedDefaults()
    {
        for (const QString &key : keys())
            m_before.insert(key, UserDefaults::standard().value(key));
    }
    void restore()
    {
        for (const QString &key : keys()) {
            const QVariant value = m_before.value(key);
            if (value.isValid())
                UserDefaults::standard().setValue(key, value);
            else
                UserDefaults::standard().removeObject(key);
        }
    }

private:
    static QStringList keys()
    {
        return {PexoRoutineToRoutinePolicy::customObjectsKey, PexoRoutineToRoutinePolicy::favoriteObjectsKey};
    }
    QVariantMap m_before;
};
} // namespace

ZPMigrationManager::ZPMigrationManager()
{
    // Shipped mapping models name the policy; it has to be known before any step runs.
    PexoRoutineToRoutinePolicy::registerPolicy();
}

// Every step reads the file the step before wrote, the first one the store itself; the
// store keeps its name and its content until the last step's file takes its place, and
// only then does it become the backup. A kill or a failure before that leaves the user's
// store as it was, and the next launch walks again from it.
bool ZPMigrationManager::progressivelyMigrateURL(const QString &sourceStoreURL, const QString &type,
                                                 const ManagedObjectModel &finalModel,
                                                 StoreError *error)
{
    if (type != PersistentStoreCoordinator::sqliteStoreType) {
        StoreError::report(error, StoreError::store(StoreError::CannotOpen,
                                                    QStringLiteral("No store of type %1").arg(type)));
        return false;
    }
    // A policy's sets of the user defaults reach the file once, after the last copy and
    // before the swap: whenever a kill comes, the file under the store's name holds the
    // user's routines itself (the old store) or the defaults do (the new one).
    UserDefaults::Batch defaultsOfWalk;
    ExportedDefaults exported;
    QString stepSource = sourceStoreURL;
    const auto failed = [&] {
        if (stepSource != sourceStoreURL)
            PersistentStoreCoordinator::removeStoreFiles(stepSource);
        exported.restore();
        return false;
    };
    for (;;) {
        const QVariantMap sourceMetadata = PersistentStoreCoordinator::metadataForPersistentStore(stepSource, error);
        if (sourceMetadata.isEmpty())
            return failed();
        if (finalModel.isConfigurationCompatibleWithStoreMetadata(sourceMetadata))
            break;
        const QString destinationStoreURL = migrateStep(sourceStoreURL, stepSource, sourceMetadata, finalModel, error);
        if (destinationStoreURL.isEmpty())
            return failed();
        StopPoint::reached("migration-copied");
        if (stepSource != sourceStoreURL)
            PersistentStoreCoordinator::removeStoreFiles(stepSource);
        stepSource = destinationStoreURL;
    }
    if (stepSource == sourceStoreURL) {
        StoreError::clear(error);
        return true;
    }
    if (!defaultsOfWalk.end()) {
        StoreError::report(error, StoreError::store(StoreError::CannotOpen,
                                                    QStringLiteral("Cannot write the user defaults at %1")
                                                        .arg(UserDefaults::standard().filePath())));
        return failed();
    }
    // The store stays as it was when this fails: so do the defaults.
    if (!backupSourceStoreAtURL(sourceStoreURL, stepSource, error))
        return failed();
    StoreError::clear(error);
    return true;
}

QString ZPMigrationManager::migrateStep(const QString &sourceStoreURL, const QString &stepSource,
                                        const QVariantMap &sourceMetadata, const ManagedObjectModel &finalModel,
                                        StoreError *error)
{
    const ManagedObjectModel sourceModel = sourceModelForSourceMetadata(sourceMetadata);
    ManagedObjectModel destinationModel;
    MappingModel mappingModel;
    QString modelName;
    if (!getDestinationModel(&destinationModel, &mappingModel, &modelName, sourceModel, error))
        return {};

    QList<MappingModel> mappingModels{mappingModel};
    if (m_delegate) {
        const QList<MappingModel> explicitMappingModels = m_delegate->migrationManager(*this, sourceModel);
        if (!explicitMappingModels.isEmpty())
            mappingModels = explicitMappingModels;
    }

    const QString destinationStoreURL = destinationStoreURLWithSourceStoreURL(sourceStoreURL, modelName);
    // An intermediate file can only be left over from a walk that never finished.
    if (!PersistentStoreCoordinator::removeStoreFiles(destinationStoreURL, error))
        return {};

    // Several mapping models of one step each fill part of the same new store: their
    // entity mappings are applied together in one copy.
    QList<EntityMapping> entityMappings;
    for (const MappingModel &mapping : std::as_const(mappingModels))
        entityMappings += mapping.entityMappings();
    const MappingModel stepMapping =
        mappingModels.size() == 1
            ? mappingModels.first()
            : MappingModel::fromEntityMappings(entityMappings, sourceModel, destinationModel, error);

    MigrationManager manager(sourceModel, destinationModel);
    // A store on its way to the final model is read by the next step only.
    manager.setDestinationIndexed(finalModel.isConfigurationCompatibleWithStoreMetadata(destinationModel.storeMetadata()));
    manager.setProgressHandler([this, &manager](float progress) {
        observeValueForKeyPath(migrationProgressKey, manager, progress);
    });
    const bool didMigrate = !stepMapping.isNull()
        && manager.migrateStore(stepSource, destinationStoreURL, stepMapping, error);
    manager.setProgressHandler({});
    return didMigrate ? destinationStoreURL : QString();
}

QStringList ZPMigrationManager::modelPaths() const
{
    return vsk_allModelPaths();
}

QStringList ZPMigrationManager::vsk_allModelPaths()
{
    return ManagedObjectModel::allModelPaths();
}

QString ZPMigrationManager::vsk_modelName(const ManagedObjectModel &model)
{
    for (const QString &path : vsk_allModelPaths()) {
        if (!model.isNull() && ManagedObjectModel::fromPath(path) == model)
            return QFileInfo(path).completeBaseName();
    }
    return {};
}

QVariantMap &ZPMigrationManager::lookupWithKey(MigrationManager &manager, const QString &key)
{
    QVariant &entry = manager.userInfo()[key];
    if (entry.typeId() != QMetaType::QVariantMap)
        entry = QVariantMap();
    return *static_cast<QVariantMap *>(entry.data());
}

ManagedObjectModel ZPMigrationManager::sourceModelForSourceMetadata(const QVariantMap &sourceMetadata) const
{
    return ManagedObjectModel::modelForStoreMetadata(sourceMetadata);
}

bool ZPMigrationManager::getDestinationModel(ManagedObjectModel *destinationModel,
                                             MappingModel *mappingModel, QString *modelName,
                                             const ManagedObjectModel &sourceModel,
                                             StoreError *error)
{
    const QStringList paths = modelPaths();
    if (paths.isEmpty()) {
        StoreError::report(error, migrationError(QStringLiteral("No models found!")));
        return false;
    }
    for (const QString &path : paths) {
        const ManagedObjectModel model = ManagedObjectModel::fromPath(path);
        if (model.isNull())
            continue;
        const MappingModel mapping = MappingModel::mappingModelFromBundle(sourceModel, model);
        if (mapping.isNull())
            continue;
        *destinationModel = model;
        *mappingModel = mapping;
        *modelName = QFileInfo(path).completeBaseName();
        return true;
    }
    StoreError::report(error, migrationError(QStringLiteral("No mapping model found in bundle")));
    return false;
}

QString ZPMigrationManager::destinationStoreURLWithSourceStoreURL(const QString &sourceStoreURL,
                                                                  const QString &modelName) const
{
    const QFileInfo store(sourceStoreURL);
    QString base = sourceStoreURL;
    const QString extension = store.suffix();
    if (!extension.isEmpty())
        base.chop(extension.size() + 1);
    return QStringLiteral("%1%2.%3").arg(base, modelName, extension);
}

QString ZPMigrationManager::backupStoreURLWithSourceStoreURL(const QString &sourceStoreURL)
{
    return PersistentStoreCoordinator::backupPathOf(sourceStoreURL);
}

bool ZPMigrationManager::backupSourceStoreAtURL(const QString &sourceStoreURL,
                                                const QString &destinationStoreURL,
                                                StoreError *error)
{
    return PersistentStoreCoordinator::replaceStoreFile(sourceStoreURL, destinationStoreURL, error, [](const char *name) {
        StopPoint::reached(QByteArray("migration-").append(name).constData());
    });
}

void ZPMigrationManager::observeValueForKeyPath(const QString &keyPath, const MigrationManager &,
                                                float newValue)
{
    if (keyPath != migrationProgressKey)
        return;
    Log::write(QString::asprintf("progress: %f", double(newValue)));
    if (m_delegate)
        m_delegate->migrationManager(*this, newValue);
}
