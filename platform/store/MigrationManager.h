#pragma once

#include "EntityMapping.h"
#include "ManagedObjectModel.h"
#include "MappingModel.h"
#include "StoreError.h"

#include <QHash>
#include <QList>
#include <QVariantMap>

#include <functional>
#include <memory>

class EntityMigrationPolicy;
class ManagedObject;
class ManagedObjectContext;
class PersistentStoreCoordinator;

// Copies a store written with one model version into a new store file of another,
// following a mapping model: first every entity mapping makes its destination
// records, then every one sets their relationships; metadata keys that are not the
// model's own (what the app wrote there) are carried over. The source file is only read;
// the destination appears, complete, only when the whole copy succeeded.
class MigrationManager
{
public:
    MigrationManager(ManagedObjectModel sourceModel, ManagedObjectModel destinationModel);
    ~MigrationManager();

    bool migrateStore(const QString &sourcePath, const QString &destinationPath,
                      const MappingModel &mapping, StoreError *error = nullptr);

    const ManagedObjectModel &sourceModel() const { return m_sourceModel; }
    const ManagedObjectModel &destinationModel() const { return m_destinationModel; }
    // From 0 to 1 over a migration; the handler hears it as it grows.
    float migrationProgress() const { return m_progress; }
    void setProgressHandler(std::function<void(float)> handler) { m_progressHandler = std::move(handler); }
    // Free for policies to keep what they share during one migration.
    QVariantMap &userInfo() { return m_userInfo; }

    // Valid while a migration runs (for policies).
    ManagedObjectContext *sourceContext() const { return m_sourceContext.get(); }
    ManagedObjectContext *destinationContext() const { return m_destinationContext.get(); }
    const EntityMapping *currentEntityMapping() const { return m_currentMapping; }

    // Test and benchmark hook: while off, every step goes record by record, the way to
    // check the bulk copy against.
    static void setBulkCopyEnabled(bool enabled);
    // A destination that only a further migration reads needs no indexes: while off,
    // the copy leaves them out (opening a store for use builds the ones it lacks).
    void setDestinationIndexed(bool indexed) { m_destinationIndexed = indexed; }

    void associate(ManagedObject *source, ManagedObject *destination, const EntityMapping &mapping);
    // Records made from a source record, by any mapping or by the named one.
    QList<ManagedObject *> destinationInstances(ManagedObject *source) const;
    QList<ManagedObject *> destinationInstancesForEntityMappingNamed(const QString &mappingName,
                                                                     const QList<ManagedObject *> &sources) const;
    ManagedObject *sourceInstance(ManagedObject *destination) const;

private:
    using Policies = std::vector<std::unique_ptr<EntityMigrationPolicy>>;
    // Which mappings the store copies itself (true) in a step whose relationships it
    // can then set in SQL; empty when the step goes record by record.
    QList<bool> bulkMappings(const QList<EntityMapping> &mappings, const Policies &policies,
                             StoreError *error);
    bool copyInBulk(const QList<EntityMapping> &mappings, const QList<bool> &bulk,
                    const QList<QList<ManagedObject *>> &sources, StoreError *error);
    void setProgress(float progress);
    void finish();

    ManagedObjectModel m_sourceModel;
    ManagedObjectModel m_destinationModel;
    bool m_destinationIndexed = true;
    float m_progress = 0;
    float m_reported = -1;
    std::function<void(float)> m_progressHandler;
    QVariantMap m_userInfo;
    std::unique_ptr<PersistentStoreCoordinator> m_sourceCoordinator;
    std::unique_ptr<ManagedObjectContext> m_sourceContext;
    std::unique_ptr<PersistentStoreCoordinator> m_destinationCoordinator;
    std::unique_ptr<ManagedObjectContext> m_destinationContext;
    const EntityMapping *m_currentMapping = nullptr;
    QHash<ManagedObject *, QList<ManagedObject *>> m_made;
    QHash<QString, QHash<ManagedObject *, QList<ManagedObject *>>> m_madeByMapping;
    QHash<ManagedObject *, ManagedObject *> m_sourceOf;
};
