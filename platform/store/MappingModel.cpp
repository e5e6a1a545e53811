/*
 * Builds mapping models between two model versions and checks them against both models. There are
 * three ways in: inference by matching names, a JSON resource, or the bundle's resource picked by
 * its version names. Each ends in fromEntityMappings, which checks every entity mapping before it
 * returns a non-null model. Any failure reports a StoreError and returns a default model, whose
 * isNull is true. mapByName adds property pairs that share a name, and checkMapping makes sure
 * each listed pair exists on both sides with a matching kind.
 */
#include "MappingModel.h"

#include "Bundle.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

const QString MappingModel::resourceType = QStringLiteral("cdm");

namespace {
// Used when no mapping can be inferred; invalidMapping marks a mapping that does not fit the
// models it joins.
StoreError noMapping(const QString &text)
{
    return StoreError::store(StoreError::NoInferredMapping, text);
}

StoreError invalidMapping(const QString &text)
{
    return StoreError::store(StoreError::InvalidModel, text);
}

// Adds every destination property that the source has under the same name; false
// when one of them changed its kind.
bool mapByName(EntityMapping *mapping, const EntityDescription &source,
               const EntityDescription &destination, bool attributes, bool relationships,
               StoreError *error)
{
    // The two flags let fromJson fill by name only the property kinds a resource leaves unlisted,
    // while inference fills both.
    if (attributes) {
        for (const AttributeDescription &a : destination.attributes) {
            const AttributeDescription *from = source.attribute(a.name);
            // A destination property the source lacks gets no pair, so it is left empty in the new
            // store.
            if (!from)
                continue;
            if (from->type != a.type) {
                StoreError::report(error, noMapping(QStringLiteral("%1.%2 changed from %3 to %4")
                                                        .arg(destination.name, a.name,
                                                             AttributeDescription::typeName(from->type),
                                                             AttributeDescription::typeName(a.type))));
                return false;
            }
            // Pairs are (destination name, source name), so here both halves are the same.
            mapping->attributeMappings.append({a.name, a.name});
        }
    }
    if (relationships) {
        for (const RelationshipDescription &r : destination.relationships) {
            const RelationshipDescription *from = source.relationship(r.name);
            if (!from)
                continue;
            // Relationships must agree on to-many and on destination entity name; their inverses
            // are not compared here.
            if (from->isToMany() != r.isToMany() || from->destinationEntity != r.destinationEntity) {
                StoreError::report(error, noMapping(QStringLiteral("%1.%2 changed its kind or destination")
                                                        .arg(destination.name, r.name)));
                return false;
            }
            mapping->relationshipMappings.append({r.name, r.name});
        }
    }
    return true;
}

// Stops at the first bad mapping. Attribute pairs must have the same type on both sides, but
// relationship pairs only need to agree on to-many; unlike mapByName, this does not compare
// destination entities.
bool checkMapping(const EntityMapping &m, const ManagedObjectModel &source,
                  const ManagedObjectModel &destination, StoreError *error)
{
    const EntityDescription *from = source.entity(m.sourceEntityName);
    const EntityDescription *to = destination.entity(m.destinationEntityName);
    if (!from || !to) {
        StoreError::report(error, invalidMapping(QStringLiteral("Mapping %1 joins unknown entities %2 and %3")
                                              .arg(m.name, m.sourceEntityName, m.destinationEntityName)));
        return false;
    }
    for (const auto &p : m.attributeMappings) {
        const AttributeDescription *a = to->attribute(p.name);
        const AttributeDescription *s = from->attribute(p.source);
        if (!a || !s || a->type != s->type) {
            StoreError::report(error, invalidMapping(QStringLiteral("Mapping %1 cannot fill %2 from %3")
                                                  .arg(m.name, p.name, p.source)));
            return false;
        }
    }
    for (const auto &p : m.relationshipMappings) {
        const RelationshipDescription *r = to->relationship(p.name);
        const RelationshipDescription *s = from->relationship(p.source);
        if (!r || !s || r->isToMany() != s->isToMany()) {
            StoreError::report(error, invalidMapping(QStringLiteral("Mapping %1 cannot fill %2 from %3")
                                                  .arg(m.name, p.name, p.source)));
            return false;
        }
    }
    return true;
}
} // namespace

// A linear search by mapping name, so with duplicate names the first one wins.
const EntityMapping *MappingModel::entityMapping(const QString &name) const
{
    for (const EntityMapping &m : m_entityMappings) {
        if (m.name == name)
            return &m;
    }
    return nullptr;
}

MappingModel MappingModel::inferredMappingModel(const ManagedObjectModel &source,
                                                const ManagedObjectModel &destination, StoreError *error)
{
    if (source.isNull() || destination.isNull()) {
        StoreError::report(error, noMapping(QStringLiteral("No model to map")));
        return {};
    }
    QList<EntityMapping> mappings;
    // Walks the destination's entities, so mappings follow the destination's order. A source
    // entity with no destination namesake gets no mapping and is not carried over. For example,
    // Routine on both sides yields "RoutineToRoutine".
    for (const EntityDescription &to : destination.entities()) {
        const EntityDescription *from = source.entity(to.name);
        if (!from)
            continue;
        EntityMapping m;
        m.name = to.name + QStringLiteral("To") + to.name;
        m.sourceEntityName = from->name;
        m.destinationEntityName = to.name;
        // One changed property fails the whole inference, not just its entity.
        if (!mapByName(&m, *from, to, true, true, error))
            return {};
        mappings.append(m);
    }
    return fromEntityMappings(mappings, source, destination, error);
}

MappingModel MappingModel::fromEntityMappings(const QList<EntityMapping> &mappings,
                                              const ManagedObjectModel &source,
                                              const ManagedObjectModel &destination, StoreError *error)
{
    for (const EntityMapping &m : mappings) {
        if (!checkMapping(m, source, destination, error))
            return {};
    }
    MappingModel model;
    model.m_null = false;
    model.m_sourceVersion = source.versionName();
    model.m_destinationVersion = destination.versionName();
    model.m_entityMappings = mappings;
    // Clears the caller's error on success, so an error left from an earlier call does not remain.
    StoreError::clear(error);
    return model;
}

MappingModel MappingModel::fromJson(const QByteArray &json, const ManagedObjectModel &source,
                                    const ManagedObjectModel &destination, StoreError *error)
{
    // Text that fails to parse and an empty object both give an empty root, and both are rejected
    // the same way.
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    if (root.isEmpty()) {
        StoreError::report(error, invalidMapping(QStringLiteral("A mapping model is not a JSON object")));
        return {};
    }
    QList<EntityMapping> mappings;
    for (const QJsonValue &value : root.value(QLatin1String("entityMappings")).toArray()) {
        const QJsonObject o = value.toObject();
        EntityMapping m;
        m.name = o.value(QLatin1String("name")).toString();
        m.sourceEntityName = o.value(QLatin1String("source")).toString();
        m.destinationEntityName = o.value(QLatin1String("destination")).toString();
        m.entityMigrationPolicyClassName = o.value(QLatin1String("policy")).toString();
        m.userInfo = o.value(QLatin1String("userInfo")).toObject().toVariantMap();
        const QJsonObject attributes = o.value(QLatin1String("attributes")).toObject();
        const QJsonObject relationships = o.value(QLatin1String("relationships")).toObject();
        // Each key is a destination property and its value is the source property it is filled
        // from.
        for (auto it = attributes.begin(); it != attributes.end(); ++it)
            m.attributeMappings.append({it.key(), it.value().toString()});
        for (auto it = relationships.begin(); it != relationships.end(); ++it)
            m.relationshipMappings.append({it.key(), it.value().toString()});
        const EntityDescription *from = source.entity(m.sourceEntityName);
        const EntityDescription *to = destination.entity(m.destinationEntityName);
        // Only a missing "attributes" or "relationships" key means "by name". A present but empty
        // object, such as "attributes": {}, maps nothing of that kind. If either entity is
        // unknown, nothing is filled by name and checkMapping rejects the mapping.
        if (from && to
            && !mapByName(&m, *from, *to, !o.contains(QLatin1String("attributes")),
                          !o.contains(QLatin1String("relationships")), error))
            return {};
        mappings.append(m);
    }
    return fromEntityMappings(mappings, source, destination, error);
}

MappingModel MappingModel::mappingModelFromBundle(const ManagedObjectModel &source,
                                                  const ManagedObjectModel &destination, StoreError *error)
{
    // Resources are tried in the order the bundle lists them, and unreadable ones are skipped. The
    // first whose two version names equal the models' is used; fromJson parses its bytes again.
    for (const QString &path : Bundle::pathsForResources(resourceType)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray json = file.readAll();
        const QJsonObject root = QJsonDocument::fromJson(json).object();
        if (root.value(QLatin1String("sourceVersion")).toString() == source.versionName()
            && root.value(QLatin1String("destinationVersion")).toString() == destination.versionName())
            return fromJson(json, source, destination, error);
    }
    // Reached when no resource names both versions, including when the bundle has no mapping
    // resources at all.
    StoreError::report(error, noMapping(QStringLiteral("No mapping model from %1 to %2 in the bundle")
                                            .arg(source.versionName(), destination.versionName())));
    return {};
}
