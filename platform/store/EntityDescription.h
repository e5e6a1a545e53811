#pragma once

#include "AttributeDescription.h"
#include "RelationshipDescription.h"

#include <QHash>
#include <QList>
#include <QStringList>

// One entity of a model version: its attributes, relationships and the indexes the
// store keeps for the key paths that fetches match on. A record's row holds the
// attributes first, then the foreign key of each to-one relationship.
class EntityDescription
{
public:
    QString name;
    int index = -1; // in the model
    QList<AttributeDescription> attributes;
    QList<RelationshipDescription> relationships;
    QList<QStringList> compoundIndexes; // of attributes and to-one relationships

    int attributeIndex(const QString &name) const { return m_attributes.value(name, -1); }
    int relationshipIndex(const QString &name) const { return m_relationships.value(name, -1); }
    const AttributeDescription *attribute(const QString &name) const;
    const RelationshipDescription *relationship(const QString &name) const;
    // Number of row slots: attributes and to-one foreign keys.
    int columnCount() const { return m_columnCount; }

    void finish(); // builds the lookups and the row slots

private:
    QHash<QString, int> m_attributes;
    QHash<QString, int> m_relationships;
    int m_columnCount = 0;
};
