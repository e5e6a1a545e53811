#pragma once

#include "EntityMapping.h"
#include "StoreError.h"

#include <QString>

#include <functional>
#include <memory>

class ManagedObject;
class MigrationManager;

// The work of one entity mapping during a migration. The default copies each source
// record's mapped attributes into a new destination record, then its mapped
// relationships; a subclass registered by name may do otherwise for each record.
class EntityMigrationPolicy
{
public:
    using Factory = std::function<std::unique_ptr<EntityMigrationPolicy>()>;

    virtual ~EntityMigrationPolicy();

    // Called once per source record of the mapping's source entity; the records made
    // are tied to the source with MigrationManager::associate.
    virtual bool createDestinationInstancesForSourceInstance(ManagedObject *source,
                                                             const EntityMapping &mapping,
                                                             MigrationManager &manager,
                                                             StoreError *error);
    // Called once per destination record made by this mapping, after every mapping
    // made its records.
    virtual bool createRelationshipsForDestinationInstance(ManagedObject *destination,
                                                           const EntityMapping &mapping,
                                                           MigrationManager &manager,
                                                           StoreError *error);

    // True when the policy touches only the records it makes and leaves their
    // relationships to the mapping: it reads no other mapping's records and keeps the
    // default createRelationshipsForDestinationInstance. The store may then copy the
    // step's plain mappings in bulk. A subclass that does more says false.
    virtual bool touchesOnlyItsOwnRecords() const { return true; }

    static void registerPolicy(const QString &className, Factory factory);
    template<class T>
    static void registerPolicy(const QString &className)
    {
        registerPolicy(className, [] { return std::make_unique<T>(); });
    }
    // The default policy for an empty name, nullptr for a name nobody registered.
    static std::unique_ptr<EntityMigrationPolicy> create(const QString &className);
};
