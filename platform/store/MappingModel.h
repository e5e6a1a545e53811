#pragma once

#include "EntityMapping.h"
#include "ManagedObjectModel.h"
#include "StoreError.h"

#include <QList>

// How a store of one model version becomes a store of another: entity mappings
// applied in order. Inferred by names, or read from a mapping resource (".cdm", JSON)
// that names its source and destination versions:
//
//   {"sourceVersion": "Model 4", "destinationVersion": "Model 5",
//    "entityMappings": [
//      {"name": "RoutineToRoutine", "source": "Routine", "destination": "Routine",
//       "policy": "SomePolicyClass", "userInfo": {"modelVersion": 4},
//       "attributes": {"titleName": "titleName"},      // destination <- source; omitted: by name
//       "relationships": {"havePositions": "havePositions"}}]}
//
// Entities a given mapping does not list are not carried over.
class MappingModel
{
public:
    static const QString resourceType; // "cdm"

    bool isNull() const { return m_null; }
    QString sourceVersion() const { return m_sourceVersion; }
    QString destinationVersion() const { return m_destinationVersion; }
    const QList<EntityMapping> &entityMappings() const { return m_entityMappings; }
    const EntityMapping *entityMapping(const QString &name) const;

    // Entities, attributes and relationships matched by name. Properties that only one
    // side has are dropped or left empty; a property whose kind changed (attribute
    // type, to-one against to-many, another destination entity) cannot be inferred.
    static MappingModel inferredMappingModel(const ManagedObjectModel &source,
                                             const ManagedObjectModel &destination,
                                             StoreError *error = nullptr);
    // A mapping resource, checked against the two models it joins.
    static MappingModel fromJson(const QByteArray &json, const ManagedObjectModel &source,
                                 const ManagedObjectModel &destination, StoreError *error = nullptr);
    // The bundle's mapping resource from one version to the other, or a null mapping.
    static MappingModel mappingModelFromBundle(const ManagedObjectModel &source,
                                               const ManagedObjectModel &destination,
                                               StoreError *error = nullptr);

    // Builds one from parts; the entity mappings are checked as for a resource.
    static MappingModel fromEntityMappings(const QList<EntityMapping> &mappings,
                                           const ManagedObjectModel &source,
                                           const ManagedObjectModel &destination,
                                           StoreError *error = nullptr);

private:
    bool m_null = true;
    QString m_sourceVersion;
    QString m_destinationVersion;
    QList<EntityMapping> m_entityMappings;
};
