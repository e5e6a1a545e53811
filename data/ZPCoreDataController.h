#pragma once

#include "ManagedObjectModel.h"
#include "QKMigrationManagerDelegate.h"
#include "StoreError.h"

#include <QString>
#include <QVariantMap>

#include <memory>

class ManagedObjectContext;
class PersistentStoreCoordinator;

// The process-wide migration controller: before any screen touches the store, the
// launch asks it whether the store file still fits the current model and, when it
// does not, has it migrated step by step.
class ZPCoreDataController : public QKMigrationManagerDelegate
{
public:
    static ZPCoreDataController &sharedInstance();
    ~ZPCoreDataController() override;

    // The current model: the bundle's "Model", loaded once.
    ManagedObjectModel managedObjectModel();

    bool isMigrationNeeded();
    // True when the store now fits the current model. A failed migration moves the
    // store file aside to a dated backup next to it, so the data layer starts with a
    // new store and nothing is lost.
    bool migrate(StoreError *error = nullptr);
    void migrationManager(ZPMigrationManager &manager, float migrationProgress) override;
    using QKMigrationManagerDelegate::migrationManager;

    QString sourceStoreURL() const;
    QString sourceStoreType() const;
    QVariantMap sourceMetadata(StoreError *error = nullptr) const;
    static QString FilesStoreDirectory();
    static QString UploadFilesStoreDirectory();
    static QString PersistentStoreDirectory();
    QString newStoreURL() const { return sourceStoreURL(); }
    QString oldStoreURL() const;

    QString facebookIDStore;

private:
    ZPCoreDataController();

    ManagedObjectModel m_managedObjectModel;
    int m_backgroundTask = -1;
};
