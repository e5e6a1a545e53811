/*
 * Reads and writes a category's stored attributes through ManagedObject's keyed accessors. The
 * title is text, the position an optional integer, and the member routines the to-many
 * relationship haveRoutines. The key strings must match the store's attribute names.
 */
#include "Categories.h"

#include "Routine.h"

QString Categories::titleName() const
{
    return textValue(QStringLiteral("titleName"));
}

void Categories::setTitleName(const QString &value)
{
    setTextValue(QStringLiteral("titleName"), value);
}

std::optional<qint64> Categories::position() const
{
    return integerValue(QStringLiteral("position"));
}

void Categories::setPosition(std::optional<qint64> value)
{
    setIntegerValue(QStringLiteral("position"), value);
}

QList<Routine *> Categories::haveRoutines() const
{
    return objectsAs<Routine>(QStringLiteral("haveRoutines"));
}

void Categories::setHaveRoutines(const QList<Routine *> &value)
{
    setObjectsFrom(QStringLiteral("haveRoutines"), value);
}
