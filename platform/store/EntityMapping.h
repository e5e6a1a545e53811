#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

// How one entity of a source model becomes records of a destination entity: which
// source property fills each destination property, the user info a policy may read,
// and the name of the policy class that does the work (empty: the default copy).
class EntityMapping
{
public:
    struct PropertyMapping
    {
        QString name;   // destination property
        QString source; // source property of the same kind
    };

    QString name;
    QString sourceEntityName;
    QString destinationEntityName;
    QVariantMap userInfo;
    QString entityMigrationPolicyClassName;
    QList<PropertyMapping> attributeMappings;
    QList<PropertyMapping> relationshipMappings;
};
