/*
 * Gives the default migration policy and a registry of named policy classes. create() gives the
 * default for an empty class name, a registered factory's policy for a known name, and null
 * otherwise. The default makes one destination record per source record, filled from the attribute
 * mappings, and records the pair with the manager. A later pass links relationships through those
 * recorded pairs, so relationships only reach records already made.
 */
#include "EntityMigrationPolicy.h"

#include "ManagedObject.h"
#include "ManagedObjectContext.h"
#include "MigrationManager.h"

#include <QHash>

namespace {
// A function-local static built on first use, so registering from other static initializers finds
// it ready.
QHash<QString, EntityMigrationPolicy::Factory> &policyFactories()
{
    static QHash<QString, EntityMigrationPolicy::Factory> map;
    return map;
}
} // namespace

EntityMigrationPolicy::~EntityMigrationPolicy() = default;

void EntityMigrationPolicy::registerPolicy(const QString &className, Factory factory)
{
    // A second registration under the same name replaces the first.
    policyFactories().insert(className, std::move(factory));
}

std::unique_ptr<EntityMigrationPolicy> EntityMigrationPolicy::create(const QString &className)
{
    if (className.isEmpty())
        return std::make_unique<EntityMigrationPolicy>();
    const auto it = policyFactories().constFind(className);
    // An unknown name gives null, not the default policy.
    return it == policyFactories().cend() ? nullptr : (*it)();
}

bool EntityMigrationPolicy::createDestinationInstancesForSourceInstance(ManagedObject *source,
                                                                        const EntityMapping &mapping,
                                                                        MigrationManager &manager,
                                                                        StoreError *error)
{
    QVariantMap values;
    // Each destination attribute takes the value of its mapped source property; destination
    // attributes without a mapping are left out.
    for (const auto &p : mapping.attributeMappings)
        values.insert(p.name, source->value(p.source));
    ManagedObject *destination = manager.destinationContext()->insertNewObject(mapping.destinationEntityName, values);
    // A failed insert reports MigrationFailed and stops this record with false.
    if (!destination || destination->isDeleted()) {
        StoreError::report(error, StoreError::store(StoreError::MigrationFailed,
                                                    QStringLiteral("Cannot write a %1 record").arg(mapping.destinationEntityName)));
        return false;
    }
    // The pair recorded here is what createRelationshipsForDestinationInstance and
    // destinationInstances later look up.
    manager.associate(source, destination, mapping);
    return true;
}

bool EntityMigrationPolicy::createRelationshipsForDestinationInstance(ManagedObject *destination,
                                                                      const EntityMapping &mapping,
                                                                      MigrationManager &manager,
                                                                      StoreError *)
{
    ManagedObject *source = manager.sourceInstance(destination);
    // A destination with no recorded source has nothing to copy and counts as done.
    if (!source)
        return true;
    for (const auto &p : mapping.relationshipMappings) {
        // The lookup is not checked, so every relationship mapping must name a relationship of the
        // destination entity.
        if (destination->entity().relationship(p.name)->isToMany()) {
            QList<ManagedObject *> members;
            for (ManagedObject *member : source->objects(p.source)) {
                const QList<ManagedObject *> made = manager.destinationInstances(member);
                // Only the first record made from each member is used; members with none are
                // dropped.
                if (!made.isEmpty())
                    members.append(made.first());
            }
            destination->setObjects(p.name, members);
        } else {
            const QList<ManagedObject *> made = manager.destinationInstances(source->object(p.source));
            // A to-one source with no record made from it leaves the destination's relationship
            // empty.
            destination->setObject(p.name, made.isEmpty() ? nullptr : made.first());
        }
    }
    return true;
}
