/*
 * Declares the Categories record type: its entity name for fetch requests, and typed accessors for
 * the title, the optional sort position and the member routines.
 */
#pragma once

#include "ManagedObject.h"

#include <optional>

class Routine;

// A routine category, found by its title.
class Categories : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("Categories"); }

    QString titleName() const;
    void setTitleName(const QString &value);
    std::optional<qint64> position() const;
    void setPosition(std::optional<qint64> value);

    QList<Routine *> haveRoutines() const;
    void setHaveRoutines(const QList<Routine *> &value);
};
