#include "ZPMigrationManager.h"

#include "Log.h"
#include "MigrationManager.h"
#include "PexoRoutineToRoutinePolicy.h"
#include "PersistentStoreCoordinator.h"
#include "QKMigrationManagerDelegate.h"
#include "StopPoint.h"
#include "UserDefaults.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <unistd.h>

const QString ZPMigrationManager::errorDomain = QStringLiteral("Pondel");

namespace {
const QString migrationProgressKey = QStringLiteral("migrationProgress");

StoreError migrationError(const QString &description)
{
    return StoreError(ZPMigrationManager::errorDomain, ZPMigrationManager::ErrorCode, description);
}

// Makes the backup a second name of the store file (a copy where the file system
// cannot link), complete before it takes its name.
bool keepBackup(const QString &store, const QString &backup, StoreError *error)
{
    if (!PersistentStoreCoordinator::removeStoreFiles(backup, error))
        return false;
    if (::link(QFile::encodeName(store).constData(), QFile::encodeName(backup).constData()) == 0)
        return true;
    const QString part = backup + QStringLiteral(".part");
    QFile::remove(part);
    if (QFile::copy(store, part) && QFile::rename(part, backup))
        return true;
    QFile::remove(part);
    StoreError::report(error, StoreError::store(StoreError::CannotOpen,
                                                QStringLiteral("Cannot keep a backup of %1 at %2").arg(store, backup)));
    return false;
}
} // namespace

ZPMigrationManager::ZPMigrationManager()
{
    // Shipped mapping models name the policy; it has to be known before any step runs.
    PexoRoutineToRoutinePolicy::registerPolicy();
}

bool ZPMigrationManager::progressivelyMigrateURL(const QString &sourceStoreURL, const QString &type,
                                                 const ManagedObjectModel &finalModel,
                                                 StoreError *error)
{
    if (type != PersistentStoreCoordinator::sqliteStoreType) {
        StoreError::report(error, StoreError::store(StoreError::CannotOpen,
                                                    QStringLiteral("No store of type %1").arg(type)));
        return false;
    }
    const QVariantMap sourceMetadata =
        PersistentStoreCoordinator::metadataForPersistentStore(sourceStoreURL, error);
    if (sourceMetadata.isEmpty())
        return false;
    if (finalModel.isConfigurationCompatibleWithStoreMetadata(sourceMetadata)) {
        StoreError::clear(error);
        return true;
    }

    const ManagedObjectModel sourceModel = sourceModelForSourceMetadata(sourceMetadata);
    ManagedObjectModel destinationModel;
    MappingModel mappingModel;
    QString modelName;
    if (!getDestinationModel(&destinationModel, &mappingModel, &modelName, sourceModel, error))
        return false;

    QList<MappingModel> mappingModels{mappingModel};
    if (m_delegate) {
        const QList<MappingModel> explicitMappingModels = m_delegate->migrationManager(*this, sourceModel);
        if (!explicitMappingModels.isEmpty())
            mappingModels = explicitMappingModels;
    }

    const QString destinationStoreURL = destinationStoreURLWithSourceStoreURL(sourceStoreURL, modelName);
    // An intermediate file can only be left over from a step that never finished.
    if (!PersistentStoreCoordinator::removeStoreFiles(destinationStoreURL, error))
        return false;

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
    // A policy's sets of the user defaults reach the file once, after the copy and
    // before the swap: whenever a kill comes, the file under the store's name holds
    // the user's routines itself (the old store) or the defaults do (the new one).
    UserDefaults::Batch defaultsOfStep;
    const bool didMigrate = !stepMapping.isNull()
        && manager.migrateStore(sourceStoreURL, destinationStoreURL, stepMapping, error);
    manager.setProgressHandler({});
    if (!didMigrate)
        return false;
    StopPoint::reached("migration-copied");
    if (!defaultsOfStep.end()) {
        StoreError::report(error, StoreError::store(StoreError::CannotOpen,
                                                    QStringLiteral("Cannot write the user defaults")));
        PersistentStoreCoordinator::removeStoreFiles(destinationStoreURL);
        return false;
    }

    if (!backupSourceStoreAtURL(sourceStoreURL, destinationStoreURL, error))
        return false;
    return progressivelyMigrateURL(sourceStoreURL, type, finalModel, error);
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
    return sourceStoreURL + QStringLiteral(".before-migration");
}

// The store keeps its name throughout: the old file becomes the backup by a second
// name, then one rename puts the new file in its place. A kill at any instant leaves
// either the old store or the new one under the store's name, never none.
bool ZPMigrationManager::backupSourceStoreAtURL(const QString &sourceStoreURL,
                                                const QString &destinationStoreURL,
                                                StoreError *error)
{
    for (const QString &path : {sourceStoreURL, destinationStoreURL}) {
        if (!QFileInfo::exists(path)) {
            StoreError::report(error, StoreError::store(StoreError::CannotOpen,
                                                        QStringLiteral("No store file at %1").arg(path)));
            return false;
        }
    }
    // Whatever the journal still holds goes into the file, so the file is the whole old
    // store and no journal of it can meet the new file.
    if (!PersistentStoreCoordinator::checkpointStoreFile(sourceStoreURL, error)
        || !PersistentStoreCoordinator::checkpointStoreFile(destinationStoreURL, error))
        return false;
    StopPoint::reached("migration-intermediate");
    if (!keepBackup(sourceStoreURL, backupStoreURLWithSourceStoreURL(sourceStoreURL), error))
        return false;
    StopPoint::reached("migration-backup");
    if (std::rename(QFile::encodeName(destinationStoreURL).constData(),
                    QFile::encodeName(sourceStoreURL).constData())
        != 0) {
        StoreError::report(error, StoreError::store(StoreError::CannotOpen,
                                                    QStringLiteral("Cannot move %1 to %2")
                                                        .arg(destinationStoreURL, sourceStoreURL)));
        return false;
    }
    StopPoint::reached("migration-swap");
    // Emptied by the checkpoint; an index of the old journal is no use to the new file.
    PersistentStoreCoordinator::removeStoreFiles(destinationStoreURL);
    for (const char *suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(sourceStoreURL + QLatin1String(suffix));
    return true;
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
