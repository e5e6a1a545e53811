#pragma once

#include <QString>

// One relationship of an entity. Both ends of an inverse pair name each other.
struct RelationshipDescription
{
    enum class Kind { ToOne, ToMany, OrderedToMany };
    enum class DeleteRule { Nullify, Cascade, Deny };

    QString name;
    QString destinationEntity;
    Kind kind = Kind::ToOne;
    QString inverseName;
    DeleteRule deleteRule = DeleteRule::Nullify;

    // Resolved when the model is loaded.
    int destinationIndex = -1;
    int inverseIndex = -1; // in the destination entity's relationships
    int column = -1;       // row slot of a to-one's foreign key

    bool isToMany() const { return kind != Kind::ToOne; }
    bool isOrdered() const { return kind == Kind::OrderedToMany; }
    bool hasInverse() const { return inverseIndex >= 0; }
};
