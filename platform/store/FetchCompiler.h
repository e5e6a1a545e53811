#pragma once

#include "FetchRequest.h"
#include "ManagedObjectModel.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

// Turns a fetch request into one SQL statement with its bound values. A to-one step
// of a key path is a join, a to-many step an "any member" subquery over its join
// table. Joins are inner where every term on them rejects empty paths, which lets
// SQLite start from the indexed side.
class FetchCompiler
{
public:
    enum class Mode { Rows, Ids, Count };
    struct Bind
    {
        QVariant value;
        std::optional<AttributeDescription::Type> type; // none: the value is a row id or a limit
    };
    struct Result
    {
        QString sql;
        QList<Bind> binds;
        int entity = -1;
        QList<AttributeDescription::Type> groupTypes; // of the group key paths, for compileSums
    };

    explicit FetchCompiler(const ManagedObjectModel &model);
    bool compile(const FetchRequest &request, Mode mode, Result *result, QString *error);
    // One row per group of the matching records (one row in all without group key
    // paths): the group's values, its count, then per sum key path the sums of the
    // values' low and high 32 bits, which never overflow and together give the sum.
    bool compileSums(const FetchRequest &request, const QStringList &sumKeyPaths, const QStringList &groupKeyPaths,
                     Result *result, QString *error);

private:
    struct Join
    {
        QString sql;
        QString alias;
        QString table; // the destination table and its alias
        QString on;    // the join's condition
        bool left = false;
        // Reached in one step from the root and only compared with values of indexed
        // attributes: a lookup that can come before the root.
        bool lookup = true;
    };
    struct Scope
    {
        QString rootAlias;
        std::vector<Join> joins;
        QHash<QString, int> joinOfPath;
    };

    QString newAlias();
    int joinFor(Scope &scope, const QString &path, const EntityDescription &destination,
                const QString &fromAlias, const QString &column);
    bool term(Scope &scope, const EntityDescription &root, const QStringList &segments, int start,
              const FetchRequest::Term &term, QString *condition, QString *error);
    static QString joinsSql(const Scope &scope);
    // The tables of a statement. Where every term goes one to-one step to an indexed
    // attribute it must equal, the records so named are looked up first and the root's
    // rows then reached through their keys (the join conditions join the terms'):
    // SQLite, without statistics, would guess one key more selective than the others
    // and read through every row of it.
    static QString from(const Scope &scope, const EntityDescription &root, QStringList *conditions);
    // The root entity, its scope and the conditions of the request's terms.
    const EntityDescription *where(const FetchRequest &request, Scope *scope, QStringList *conditions,
                                   QString *error);
    // The column at the end of a key path of to-one steps: an attribute, or where links
    // are asked for, also a to-one relationship (the linked record's row id, an
    // integer); the steps join as left joins unless a term already joined them.
    bool column(Scope &scope, const EntityDescription &root, const QString &keyPath, QString *column,
                AttributeDescription::Type *type, QString *error, bool links = false);

    const ManagedObjectModel &m_model;
    QList<Bind> m_binds;
    int m_aliases = 0;
};
