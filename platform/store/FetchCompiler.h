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
    };

    explicit FetchCompiler(const ManagedObjectModel &model);
    bool compile(const FetchRequest &request, Mode mode, Result *result, QString *error);

private:
    struct Join
    {
        QString sql;
        QString alias;
        bool left = false;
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

    const ManagedObjectModel &m_model;
    QList<Bind> m_binds;
    int m_aliases = 0;
};
