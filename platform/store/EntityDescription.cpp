/*
 * Looks attributes and relationships up by name through hashes that finish() builds, so lookups
 * find nothing until it has run.
 */
#include "EntityDescription.h"

const AttributeDescription *EntityDescription::attribute(const QString &name) const
{
    const int i = attributeIndex(name);
    return i < 0 ? nullptr : &attributes[i];
}

const RelationshipDescription *EntityDescription::relationship(const QString &name) const
{
    const int i = relationshipIndex(name);
    return i < 0 ? nullptr : &relationships[i];
}

// Must run again after the lists change. Example: three attributes and relationships to-one,
// to-many, to-one get columns 3, -1 and 4, and five columns in all.
void EntityDescription::finish()
{
    m_attributes.clear();
    m_relationships.clear();
    for (int i = 0; i < attributes.size(); ++i)
        m_attributes.insert(attributes[i].name, i);
    m_columnCount = int(attributes.size());
    for (int i = 0; i < relationships.size(); ++i) {
        m_relationships.insert(relationships[i].name, i);
        relationships[i].column = relationships[i].isToMany() ? -1 : m_columnCount++;
    }
}
