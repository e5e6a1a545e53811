#pragma once

#include "ManagedObjectModel.h"
#include "QKMigrationManagerDelegate.h"
#include "StoreError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class ManagedObject;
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
    // Reads the current model on a worker, so that the launch finds it read. Needs the
    // application object.
    static void readModelAhead();

    // At launch, before the check: a store that a kill left between the moves of a
    // migration step is put back, a journal without its store is kept aside, and
    // intermediate files of unfinished steps go.
    void recoverInterruptedMigration();
    bool isMigrationNeeded();
    // True when the store now fits the current model. A store that cannot be read
    // (damaged, or of a model no version wrote) is moved aside to a dated backup next to
    // it, so the data layer starts with a new store and nothing is lost. Any other
    // failure leaves the store as it was for the next start, and the user is told why.
    bool migrate(StoreError *error = nullptr);
    // Since the last migrate(): its update stopped and left the store, as it was, for
    // the next start; the user has been told why. Nothing of this run may write to it.
    bool storeWaitsForUpdate() const { return m_storeWaitsForUpdate; }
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

    // A store stack of the controller's own, kept for code that wants one; the launch
    // uses only the model. With one thread and one connection to the store, the writer,
    // main and background contexts are one change buffer: every "child" is the writer's
    // context, and a child's save is answered by saving the writer.
    PersistentStoreCoordinator *persistentStoreCoordinator();
    ManagedObjectContext *writeDiskQueueContext();
    ManagedObjectContext *mainQueueContext();
    ManagedObjectContext *backgroundContext();
    ManagedObjectContext *newBackgroundContextFromMain();
    ManagedObjectContext *newBackgroundContextFromWriter();
    ManagedObjectContext *newBackgroundContextFromBackground();
    void mergeChanges(ManagedObjectContext *savedContext);
    QStringList getFilesToBeCleanedWithObjects(const QList<ManagedObject *> &objects) const;
    void performCleanupWithUpdatedObjects(const QList<ManagedObject *> &objects);
    bool writerContextIsSaving() const { return isWriterContextBusy; }

    QString facebookIDStore;
    bool isWriterContextBusy = false;

    // Forgets the store stack and the model (tests point the data root and the bundle
    // elsewhere between runs).
    void forgetStackForTesting();

private:
    ZPCoreDataController();

    ManagedObjectModel m_managedObjectModel;
    std::unique_ptr<PersistentStoreCoordinator> m_persistentStoreCoordinator;
    std::unique_ptr<ManagedObjectContext> m_writeDiskQueueContext;
    int m_backgroundTask = -1;
    bool m_storeWaitsForUpdate = false;
};
