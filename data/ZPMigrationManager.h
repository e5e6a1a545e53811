#pragma once

#include "ManagedObjectModel.h"
#include "MappingModel.h"
#include "StoreError.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

class MigrationManager;
class QKMigrationManagerDelegate;

// Brings a store file up to a model one version at a time: each step goes to the
// first model of the bundle that the bundle holds a mapping model for, into an
// intermediate file next to the store; the last one takes the store's place, and the
// user's store as it was becomes the one backup beside it.
class ZPMigrationManager
{
public:
    static const QString errorDomain; // "Pondel"
    enum { ErrorCode = 8001 };

    ZPMigrationManager();

    QKMigrationManagerDelegate *delegate() const { return m_delegate; }
    void setDelegate(QKMigrationManagerDelegate *delegate) { m_delegate = delegate; }

    bool progressivelyMigrateURL(const QString &sourceStoreURL, const QString &type,
                                 const ManagedObjectModel &finalModel, StoreError *error);

    // The steps of one migration, in the order it takes them.
    QStringList modelPaths() const;
    ManagedObjectModel sourceModelForSourceMetadata(const QVariantMap &sourceMetadata) const;
    bool getDestinationModel(ManagedObjectModel *destinationModel, MappingModel *mappingModel,
                             QString *modelName, const ManagedObjectModel &sourceModel,
                             StoreError *error);
    QString destinationStoreURLWithSourceStoreURL(const QString &sourceStoreURL,
                                                  const QString &modelName) const;
    // Puts the walk's last file in the store's place, the store becoming the backup.
    bool backupSourceStoreAtURL(const QString &sourceStoreURL,
                                const QString &destinationStoreURL, StoreError *error);
    // The one backup a migration keeps: the user's store as it was before the walk.
    static QString backupStoreURLWithSourceStoreURL(const QString &sourceStoreURL);
    void observeValueForKeyPath(const QString &keyPath, const MigrationManager &object,
                                float newValue);

    // Every model version of the bundle, in the order the walk tries them.
    static QStringList vsk_allModelPaths();
    // The file name less extension of the first of those that is this model, or empty.
    static QString vsk_modelName(const ManagedObjectModel &model);
    // A dictionary that policies of one migration share, kept under key in the
    // manager's user info and made when missing.
    static QVariantMap &lookupWithKey(MigrationManager &manager, const QString &key);

private:
    // One step from the file at stepSource; the intermediate file it wrote, or empty.
    QString migrateStep(const QString &sourceStoreURL, const QString &stepSource,
                        const QVariantMap &sourceMetadata, const ManagedObjectModel &finalModel,
                        StoreError *error);

    QKMigrationManagerDelegate *m_delegate = nullptr; // not owned
};
