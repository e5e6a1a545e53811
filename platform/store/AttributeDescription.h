#pragma once

#include <QString>

// One attribute of an entity: a name and the kind of value it holds.
struct AttributeDescription
{
    enum class Type { Integer, Text, Data, Date, ArchivedArray };

    QString name;
    Type type = Type::Integer;
    bool indexed = false;

    static QString typeName(Type type);
    static bool typeFromName(const QString &name, Type *type);
};
