/*
 * Builds the SQL of one fetch in a single pass. where() resets the alias counter and the bound
 * values, then term() turns each key-path term into a condition: to-one steps become joins in the
 * scope through joinFor(), and to-many steps become nested subqueries with their own scope.
 * column() adds the joins of sort and group key paths. compile() or compileSums() then put
 * together the select list, from(), the conditions, the order and the limit. Values are appended
 * to m_binds in the order their ? markers appear, so the statement's placeholders and the Result's
 * binds line up position by position.
 */
#include "FetchCompiler.h"

#include "SQLiteStore.h"

#include <algorithm>

FetchCompiler::FetchCompiler(const ManagedObjectModel &model)
    : m_model(model)
{
}

QString FetchCompiler::newAlias()
{
    // Aliases run t0, t1, and so on from a counter that where() resets, so compiling the same
    // request twice names its tables the same way.
    return QStringLiteral("t%1").arg(m_aliases++);
}

int FetchCompiler::joinFor(Scope &scope, const QString &path, const EntityDescription &destination,
                           const QString &fromAlias, const QString &column)
{
    // A scope has one join per key-path prefix: a second term or sort over "forRoutine." reuses
    // the first one's join and alias, so every condition on that path names the same joined row.
    const auto found = scope.joinOfPath.constFind(path);
    if (found != scope.joinOfPath.cend())
        return *found;
    Join join;
    // For example, destination Routine reached from t0 through column forRoutine with new alias t1
    // gives table "<quoted Routine> t1" and condition "t1.Z_PK = t0.<quoted forRoutine>". A new
    // join starts inner, because left defaults to false.
    join.alias = newAlias();
    join.table = SQLiteStore::quoted(destination.name) + QLatin1Char(' ') + join.alias;
    join.on = QStringLiteral("%1.Z_PK = %2.%3").arg(join.alias, fromAlias, SQLiteStore::quoted(column));
    join.sql = QStringLiteral("JOIN %1 ON %2").arg(join.table, join.on);
    // Only a join made straight from the root may start as a lookup; term() and column() can clear
    // the flag afterwards.
    join.lookup = fromAlias == scope.rootAlias;
    scope.joins.push_back(join);
    scope.joinOfPath.insert(path, int(scope.joins.size() - 1));
    return int(scope.joins.size() - 1);
}

QString FetchCompiler::joinsSql(const Scope &scope)
{
    QString sql;
    for (const Join &join : scope.joins)
        sql += (join.left ? QStringLiteral(" LEFT ") : QStringLiteral(" ")) + join.sql;
    return sql;
}

QString FetchCompiler::from(const Scope &scope, const EntityDescription &root, QStringList *conditions)
{
    const QString rootTable = SQLiteStore::quoted(root.name) + QLatin1Char(' ') + scope.rootAlias;
    // The tables are reordered only when there is at least one join and every join is an inner
    // lookup; a single left join, or a join a sort uses, keeps the plain root-first form.
    const bool lookupsFirst =
        !scope.joins.empty() && std::all_of(scope.joins.cbegin(), scope.joins.cend(), [](const Join &j) {
            return j.lookup && !j.left;
        });
    if (!lookupsFirst)
        return rootTable + joinsSql(scope);
    // A cross join keeps SQLite to the order written.
    QStringList tables;
    // A cross join has no ON, so the join conditions move to the front of the WHERE conditions.
    // They hold no ? markers, so bind positions do not shift. With one lookup t1 the result is
    // "<t1 table> CROSS JOIN <root t0>" with "WHERE t1.Z_PK = t0.<column> AND" followed by the
    // terms.
    QStringList keys;
    for (const Join &j : scope.joins) {
        tables << j.table;
        keys << j.on;
    }
    tables << rootTable;
    *conditions = keys + *conditions;
    return tables.join(QStringLiteral(" CROSS JOIN "));
}

bool FetchCompiler::term(Scope &scope, const EntityDescription &root, const QStringList &segments,
                         int start, const FetchRequest::Term &t, QString *condition, QString *error)
{
    const EntityDescription *entity = &root;
    QString alias = scope.rootAlias;
    QString path;
    QList<int> pathJoins;
    // No value and a null value both count as empty; a record term with no record also arrives
    // here as empty.
    const bool isNull = !t.value.isValid() || t.value.isNull();
    const bool equal = t.comparison == FetchRequest::Comparison::Equal;
    // "== empty" and "!= value" also hold where the path leads to nothing.
    const bool keepsEmptyPaths = equal == isNull;

    // Walks every segment but the last, which names the attribute or relationship being compared;
    // start skips the steps that an enclosing to-many subquery has already taken.
    for (int i = start; i < segments.size() - 1; ++i) {
        const RelationshipDescription *r = entity->relationship(segments[i]);
        // An unknown step, or an attribute used as a step, fails the whole compile with a message
        // naming the entity.
        if (!r) {
            *error = QStringLiteral("%1 has no relationship %2").arg(entity->name, segments[i]);
            return false;
        }
        const EntityDescription &destination = m_model.entityAt(r->destinationIndex);
        // A to-many step ends this walk. The rest of the path is compiled inside a fresh scope
        // rooted at the destination, so its joins stay inside the subquery and "any member"
        // matches when one member meets the condition. The binds the subquery appends sit exactly
        // where its ? markers fall inside this term's condition.
        if (r->isToMany()) {
            Scope sub;
            sub.rootAlias = newAlias();
            const QString joinAlias = newAlias();
            QString subCondition;
            if (!term(sub, destination, segments, i + 1, t, &subCondition, error))
                return false;
            *condition = QStringLiteral("%1.Z_PK IN (SELECT %2.Z_OWNER FROM %3 %2 JOIN %4 %5 ON %5.Z_PK = %2.Z_MEMBER%6 WHERE %7)")
                             .arg(alias, joinAlias, SQLiteStore::joinTable(*entity, *r),
                                  SQLiteStore::quoted(destination.name), sub.rootAlias, joinsSql(sub),
                                  subCondition);
            return true;
        }
        // The path grows as "a.", then "a.b.", so each prefix keys its own join.
        path += segments[i] + QLatin1Char('.');
        const int join = joinFor(scope, path, destination, alias, r->name);
        pathJoins << join;
        alias = scope.joins[size_t(join)].alias;
        entity = &destination;
    }
    // For "== empty" and "!= value", every join on the path turns left, so a record whose path
    // leads to nothing survives the joins and its NULL column can still match. A join shared with
    // an earlier term turns left for that term as well.
    if (keepsEmptyPaths) {
        for (int join : std::as_const(pathJoins))
            scope.joins[size_t(join)].left = true;
    }
    const AttributeDescription *compared = entity->attribute(segments.last());
    // A join stays a lookup only while every term that uses it is a one-step equality with a
    // value, on an indexed attribute. The flag is ANDed, so one term that fails the test clears it
    // for all the terms.
    for (int join : std::as_const(pathJoins)) {
        Join &j = scope.joins[size_t(join)];
        j.lookup = j.lookup && pathJoins.size() == 1 && equal && !isNull && compared && compared->indexed;
    }

    const QString &last = segments.last();
    // IS NOT is SQLite's null-aware inequality, so "!= 5" also matches an empty column. For
    // example, where("a", 5) gives "t0.<a> = ?" and binds 5, while where("a", empty) gives "IS
    // NULL" and binds nothing.
    const QString op = equal ? (isNull ? QStringLiteral("IS NULL") : QStringLiteral("= ?"))
                             : (isNull ? QStringLiteral("IS NOT NULL") : QStringLiteral("IS NOT ?"));
    if (const AttributeDescription *a = entity->attribute(last)) {
        // Record terms must end in a relationship and value terms in an attribute; either mismatch
        // fails the compile.
        if (t.comparesRecord) {
            *error = QStringLiteral("%1.%2 is an attribute, not a relationship").arg(entity->name, last);
            return false;
        }
        *condition = QStringLiteral("%1.%2 %3").arg(alias, SQLiteStore::quoted(a->name), op);
        // An empty value binds nothing, because its condition holds no ? marker.
        if (!isNull)
            m_binds.append({t.value, a->type});
        return true;
    }
    const RelationshipDescription *r = entity->relationship(last);
    // A value term that ends in a relationship lands here too and is reported as a missing
    // attribute.
    if (!r || !t.comparesRecord) {
        *error = QStringLiteral("%1 has no attribute %2").arg(entity->name, last);
        return false;
    }
    // A to-one relationship compares its foreign-key column with the record's row id. The -1 of a
    // deleted record equals no row id.
    if (!r->isToMany()) {
        *condition = QStringLiteral("%1.%2 %3").arg(alias, SQLiteStore::quoted(r->name), op);
    } else {
        // A to-many compared with a record: is it a member; with none: is it empty.
        const QString members = QStringLiteral("SELECT Z_OWNER FROM %1%2")
                                    .arg(SQLiteStore::joinTable(*entity, *r),
                                         isNull ? QString() : QStringLiteral(" WHERE Z_MEMBER = ?"));
        // Traced: "== record" is IN the owners holding it; "!= none" is IN all owners, which means
        // non-empty; "== none" is NOT IN all owners, which means empty; "!= record" is NOT IN the
        // owners holding it.
        const bool in = equal != isNull;
        *condition = QStringLiteral("%1.Z_PK %2 (%3)")
                         .arg(alias, in ? QStringLiteral("IN") : QStringLiteral("NOT IN"), members);
    }
    // A row id binds with no attribute type, so it goes in as an integer.
    if (!isNull)
        m_binds.append({t.value, std::nullopt});
    return true;
}

const EntityDescription *FetchCompiler::where(const FetchRequest &request, Scope *scope, QStringList *conditions,
                                              QString *error)
{
    // Clearing the binds and the alias counter here makes where() the start of every compile;
    // compile() and compileSums() both call it first.
    m_binds.clear();
    m_aliases = 0;
    // An unknown entity name fails the compile before any SQL is built.
    const EntityDescription *entity = m_model.entity(request.entityName());
    if (!entity) {
        *error = QStringLiteral("No entity %1").arg(request.entityName());
        return nullptr;
    }
    // The root always gets t0, because the counter was just reset.
    scope->rootAlias = newAlias();
    for (const FetchRequest::Term &t : request.terms()) {
        QString condition;
        // A key path without dots is one segment: an attribute or relationship of the root itself.
        if (!term(*scope, *entity, t.keyPath.split(QLatin1Char('.')), 0, t, &condition, error))
            return nullptr;
        *conditions << condition;
    }
    return entity;
}

bool FetchCompiler::column(Scope &scope, const EntityDescription &root, const QString &keyPath, QString *column,
                           AttributeDescription::Type *type, QString *error, bool links)
{
    const QStringList segments = keyPath.split(QLatin1Char('.'));
    const EntityDescription *e = &root;
    QString alias = scope.rootAlias;
    QString path;
    // Only to-one steps are allowed, because a sort or group needs a single value per root row.
    for (int i = 0; i < segments.size() - 1; ++i) {
        const RelationshipDescription *r = e->relationship(segments[i]);
        if (!r || r->isToMany()) {
            *error = QStringLiteral("%1 has no to-one path %2").arg(root.name, keyPath);
            return false;
        }
        path += segments[i] + QLatin1Char('.');
        const EntityDescription &destination = m_model.entityAt(r->destinationIndex);
        // A join this call creates is a left join, so sorting over an empty path keeps the record,
        // whose value then sorts as NULL. A join a term already created keeps its inner or left
        // kind.
        const bool known = scope.joinOfPath.contains(path);
        const int join = joinFor(scope, path, destination, alias, r->name);
        if (!known)
            scope.joins[size_t(join)].left = true;
        // Any join a sort or group uses is no longer a lookup, so from() keeps the root first.
        scope.joins[size_t(join)].lookup = false;
        alias = scope.joins[size_t(join)].alias;
        e = &destination;
    }
    const AttributeDescription *a = e->attribute(segments.last());
    // With links set, a group may end at a to-one relationship: the column is its foreign key,
    // typed Integer. A to-many ending still fails.
    const RelationshipDescription *link = a || !links ? nullptr : e->relationship(segments.last());
    if (!a && (!link || link->isToMany())) {
        *error = QStringLiteral("%1 has no attribute at %2").arg(root.name, keyPath);
        return false;
    }
    *column = alias + QLatin1Char('.') + SQLiteStore::quoted(a ? a->name : link->name);
    // type may be nullptr when the caller, such as a sort, does not need it.
    if (type)
        *type = a ? a->type : AttributeDescription::Type::Integer;
    return true;
}

bool FetchCompiler::compile(const FetchRequest &request, Mode mode, Result *result, QString *error)
{
    Scope scope;
    QStringList conditions;
    const EntityDescription *entity = where(request, &scope, &conditions, error);
    if (!entity)
        return false;
    QStringList order;
    for (const FetchRequest::Sort &sort : request.sorts()) {
        QString sortColumn;
        // The message from column() is replaced by one that names the sort.
        if (!column(scope, *entity, sort.keyPath, &sortColumn, nullptr, error)) {
            *error = QStringLiteral("Cannot sort %1 by %2").arg(entity->name, sort.keyPath);
            return false;
        }
        order << sortColumn + (sort.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    }
    // Store order, also as the last tie-breaker: the order in which records were made.
    order << scope.rootAlias + QStringLiteral(".Z_PK");

    QString select;
    // Count selects count(*) and gets no order or limit. Ids selects the row id alone. Rows
    // selects the row id, then the attributes, then the to-one columns in model order, which is
    // the layout materialize() reads from offset 1.
    if (mode == Mode::Count) {
        select = QStringLiteral("count(*)");
    } else {
        select = scope.rootAlias + QStringLiteral(".Z_PK");
        if (mode == Mode::Rows) {
            for (const auto &a : entity->attributes)
                select += QLatin1Char(',') + scope.rootAlias + QLatin1Char('.') + SQLiteStore::quoted(a.name);
            for (const auto &r : entity->relationships) {
                if (!r.isToMany())
                    select += QLatin1Char(',') + scope.rootAlias + QLatin1Char('.') + SQLiteStore::quoted(r.name);
            }
        }
    }
    // from() runs after the sorts so their joins are already in the scope. It may also prepend
    // join conditions, which is why it runs before the WHERE is assembled.
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(select, from(scope, *entity, &conditions));
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    if (mode != Mode::Count) {
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
        // A limit of zero or below means none. Its ? comes last in the SQL, so its value is the
        // last bind.
        if (request.fetchLimit() > 0) {
            sql += QStringLiteral(" LIMIT ?");
            m_binds.append({qint64(request.fetchLimit()), std::nullopt});
        }
    }
    result->sql = sql;
    result->binds = m_binds;
    // The entity index tells the caller which entity the returned rows belong to.
    result->entity = entity->index;
    return true;
}

bool FetchCompiler::compileSums(const FetchRequest &request, const QStringList &sumKeyPaths,
                                const QStringList &groupKeyPaths, Result *result, QString *error)
{
    Scope scope;
    QStringList conditions;
    const EntityDescription *entity = where(request, &scope, &conditions, error);
    if (!entity)
        return false;
    QStringList groups;
    QList<AttributeDescription::Type> groupTypes;
    // Group columns come first in the select list, in the order given, and their types are kept
    // for reading the keys back.
    for (const QString &keyPath : groupKeyPaths) {
        QString groupColumn;
        AttributeDescription::Type type{};
        if (!column(scope, *entity, keyPath, &groupColumn, &type, error, true))
            return false;
        groups << groupColumn;
        groupTypes << type;
    }
    QStringList select = groups;
    // The count sits right after the group columns, at index groupKeyPaths.size().
    select << QStringLiteral("count(*)");
    for (const QString &keyPath : sumKeyPaths) {
        QString sumColumn;
        AttributeDescription::Type type{};
        if (!column(scope, *entity, keyPath, &sumColumn, &type, error))
            return false;
        // Only integer attributes can be summed; any other type fails the compile.
        if (type != AttributeDescription::Type::Integer) {
            *error = QStringLiteral("%1 at %2 is not an integer").arg(entity->name, keyPath);
            return false;
        }
        // Each sum key path adds two columns: the sum of the low 32 bits, masked with 2^32−1, and
        // the sum of the value shifted right by 32. For example, 5000000000 splits into low
        // 705032704 and high 1, and sumsForFetchRequest recombines them as high·2^32 + low.
        select << QStringLiteral("sum(%1 & 4294967295)").arg(sumColumn) << QStringLiteral("sum(%1 >> 32)").arg(sumColumn);
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(select.join(QLatin1Char(',')), from(scope, *entity, &conditions));
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // Without group key paths there is no GROUP BY, so the aggregate gives a single row over all
    // matching records.
    if (!groups.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + groups.join(QLatin1Char(','));
    result->sql = sql;
    result->binds = m_binds;
    result->entity = entity->index;
    result->groupTypes = groupTypes;
    return true;
}
