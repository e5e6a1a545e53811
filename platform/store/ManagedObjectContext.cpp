/*
 * Keeps one record object per entity and row, and carries every change into SQLite within a single
 * open transaction. Reads go through load() and materialize(), which fill a record's row from a
 * statement and stamp it with the context's generation; incrementing m_generation after deletes or
 * rollbacks makes loaded records read again. Writes open the transaction in writable(), stage
 * values in the record's row and queue the record in m_pending. writePending() turns that queue
 * into INSERT and UPDATE statements before each fetch, delete or save. save() commits, or inside
 * beginGroup()/endGroup() only closes a savepoint, and any failure rolls everything back through
 * reset().
 */
#include "ManagedObjectContext.h"

#include "FetchCompiler.h"
#include "PersistentStoreCoordinator.h"
#include "SQLiteStore.h"

#include <functional>

namespace {
using Type = AttributeDescription::Type;

// Seconds without a commit after which the journal is copied into the store file.
constexpr double idleSecondsBeforeCheckpoint = 2.0;
// The journal of the saves since the last checkpoint that an idle checkpoint copies in
// a few milliseconds (a day's workouts and entries take a small part of it). A larger
// one, of a history written whole or an upgrade, waits for the store's close, where
// nobody waits on it: the user may tap at any time, idle or not.
constexpr qint64 idleCheckpointBytes = 512 * 1024;

// Bool counts as a number, so true stores as 1 in an integer attribute.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// The one form a value of each kind takes in a record's row; false for a value of
// another kind.
bool canonical(const QVariant &value, Type type, QVariant *out)
{
    *out = QVariant();
    // An invalid or null value of any kind is the empty value and is always accepted.
    if (!value.isValid() || value.isNull())
        return true;
    // Integer accepts any numeric type and stores a qint64 through toLongLong(). Text, data and
    // dates must already have their exact type, so a number given for a text attribute is refused
    // rather than converted.
    switch (type) {
    case Type::Integer:
        if (!isNumber(value))
            return false;
        *out = QVariant(value.toLongLong());
        return true;
    case Type::Text:
        if (value.typeId() != QMetaType::QString)
            return false;
        *out = value;
        return true;
    case Type::Data:
    case Type::ArchivedArray:
        if (value.typeId() != QMetaType::QByteArray)
            return false;
        *out = value;
        return true;
    case Type::Date:
        if (value.typeId() != QMetaType::QDateTime)
            return false;
        // An invalid QDateTime is accepted as empty; a valid one is stored as UTC, so the same
        // instant given in different zones compares equal in same().
        if (value.toDateTime().isValid())
            *out = QVariant(value.toDateTime().toUTC());
        return true;
    }
    // An attribute type not listed above refuses every non-empty value.
    return false;
}

bool same(const QVariant &a, const QVariant &b)
{
    // Two empty values match, an empty and a non-empty value do not, and two non-empty values
    // compare with QVariant ==.
    return a.isValid() == b.isValid() && (!a.isValid() || a == b);
}

// Fetches of one shape (entity, key paths, comparisons, which values are empty, sorts,
// a limit or none) compile to the same statement; only the bound values differ.
QString shapeOf(const FetchRequest &request, FetchCompiler::Mode mode)
{
    // For example, a Rows fetch of entity E with where("a.b", 5) and a limit gives "0E|a.b=1a#".
    // where("a.b", 7) shares that shape; where("a.b", empty) does not, because its SQL is IS NULL
    // with no ?.
    QString shape = QString::number(int(mode)) + request.entityName();
    for (const FetchRequest::Term &t : request.terms()) {
        const bool isNull = !t.value.isValid() || t.value.isNull();
        shape += QLatin1Char('|') + t.keyPath
            + QLatin1Char(t.comparison == FetchRequest::Comparison::Equal ? '=' : '!')
            + QLatin1Char(isNull ? '0' : '1') + QLatin1Char(t.comparesRecord ? 'r' : 'a');
    }
    for (const FetchRequest::Sort &sort : request.sorts())
        shape += QLatin1Char(sort.ascending ? '<' : '>') + sort.keyPath;
    if (request.fetchLimit() > 0)
        shape += QLatin1Char('#');
    return shape;
}

// The compiled statement of another fetch of the request's shape, bound to the
// request's values: every term with a value binds it, in order, then the limit.
bool rebound(const FetchRequest &request, FetchCompiler::Mode mode, FetchCompiler::Result *compiled)
{
    // Walks the terms the same way term() does, one bind per term with a value, and keeps each
    // bind's type from the cached compile. A mismatch in the number of binds returns false, and
    // the caller then compiles afresh.
    qsizetype next = 0;
    for (const FetchRequest::Term &t : request.terms()) {
        if (!t.value.isValid() || t.value.isNull())
            continue;
        if (next == compiled->binds.size())
            return false;
        compiled->binds[next++].value = t.value;
    }
    // Count statements carry no LIMIT, so they get no limit bind.
    if (mode != FetchCompiler::Mode::Count && request.fetchLimit() > 0) {
        if (next == compiled->binds.size())
            return false;
        compiled->binds[next++].value = qint64(request.fetchLimit());
    }
    // A cached statement with more binds than this request fills also counts as a mismatch.
    return next == compiled->binds.size();
}

SqlStatement prepared(SQLiteStore *store, const FetchCompiler::Result &compiled)
{
    SqlStatement statement = store->prepare(compiled.sql);
    // SQLite bind positions start at 1; binding stops once the statement is invalid, and the
    // caller reports that.
    for (int i = 0; statement.isValid() && i < compiled.binds.size(); ++i) {
        const auto &bind = compiled.binds[i];
        // Typed binds go through the attribute's type; untyped binds are row ids or the limit and
        // bind as integers.
        if (bind.type)
            statement.bindValue(i + 1, bind.value, *bind.type);
        else
            statement.bindInteger(i + 1, bind.value.toLongLong());
    }
    return statement;
}

using Compile = std::function<bool(FetchCompiler &compiler, FetchCompiler::Result *result, QString *error)>;

// The statement of a fetch, compiled, prepared and bound; invalid, with the error
// reported, when there is no store or the fetch cannot be compiled or prepared.
SqlStatement compiledFetch(SQLiteStore *store, const ManagedObjectModel &model, const Compile &compile,
                           FetchCompiler::Result *compiled, StoreError *error)
{
    if (!store) {
        StoreError::report(error, StoreError::store(StoreError::NoStore, QStringLiteral("There is no store to read from")));
        return {};
    }
    FetchCompiler compiler(model);
    QString message;
    // A compile failure is reported as InvalidFetch carrying the compiler's message.
    if (!compile(compiler, compiled, &message)) {
        StoreError::report(error, StoreError::store(StoreError::InvalidFetch, message));
        return {};
    }
    // A failed prepare is reported with the store's last error.
    SqlStatement statement = prepared(store, *compiled);
    if (!statement.isValid())
        StoreError::report(error, store->lastError());
    return statement;
}
} // namespace

ManagedObjectContext::ManagedObjectContext(PersistentStoreCoordinator *coordinator)
    : m_coordinator(coordinator)
    , m_storeGeneration(coordinator->storeGeneration())
{
    // m_registered holds one id-to-record map per entity, indexed by the entity's model index; the
    // saved generation lets store() notice when the store has changed.
    m_registered.resize(coordinator->managedObjectModel().entities().size());
}

ManagedObjectContext::~ManagedObjectContext()
{
    // The idle timer stops, then the rollback drops every change not yet saved.
    m_idle.stop();
    if (SQLiteStore *s = store())
        s->rollback();
}

bool ManagedObjectContext::cached(const QString &shape, const FetchRequest &request, FetchCompiler::Mode mode,
                                  FetchCompiler::Result *result, const std::function<bool()> &compile)
{
    // On a hit, the cached statement is reused with this request's values bound in.
    const auto found = m_compiledFetches.constFind(shape);
    if (found != m_compiledFetches.cend()) {
        *result = *found;
        if (rebound(request, mode, result))
            return true;
    }
    // On a miss or a failed rebind, the compile overwrites result and, if it succeeds, replaces
    // the cache entry; a failed compile is not cached.
    if (!compile())
        return false;
    m_compiledFetches.insert(shape, *result);
    return true;
}

bool ManagedObjectContext::compileCached(FetchCompiler &compiler, const FetchRequest &request,
                                         FetchCompiler::Mode mode, FetchCompiler::Result *result, QString *error)
{
    return cached(shapeOf(request, mode), request, mode, result,
                  [&] { return compiler.compile(request, mode, result, error); });
}

bool ManagedObjectContext::compileSumsCached(FetchCompiler &compiler, const FetchRequest &request,
                                             const QStringList &sumKeyPaths, const QStringList &groupKeyPaths,
                                             FetchCompiler::Result *result, QString *error)
{
    // Sums bind the terms' values as a count does, and no limit.
    const QString shape = shapeOf(request, FetchCompiler::Mode::Count) + QStringLiteral("|sums:")
        + sumKeyPaths.join(QLatin1Char(',')) + QStringLiteral("|by:") + groupKeyPaths.join(QLatin1Char(','));
    // A sum shape adds the sum and group key paths to a Count shape, so rebound() binds the terms'
    // values and no limit, just as compileSums() does.
    return cached(shape, request, FetchCompiler::Mode::Count, result,
                  [&] { return compiler.compileSums(request, sumKeyPaths, groupKeyPaths, result, error); });
}

SQLiteStore *ManagedObjectContext::store()
{
    // A changed store generation means the rows this context knew may no longer exist, so every
    // record is forgotten before the current store is returned to the caller.
    if (m_coordinator->storeGeneration() != m_storeGeneration) {
        forgetEverything();
        m_storeGeneration = m_coordinator->storeGeneration();
    }
    return m_coordinator->store();
}

void ManagedObjectContext::forgetEverything()
{
    // Record objects stay in m_objects but read as deleted, with id 0, so code still holding one
    // sees empty values.
    for (auto &o : m_objects) {
        o->m_state = ManagedObject::State::Deleted;
        o->m_id = 0;
        o->m_row.clear();
        o->m_storedArrays.clear();
    }
    for (auto &map : m_registered)
        map.clear();
    m_pending.clear();
    m_inserted.clear();
    m_insertedSinceSave.clear();
    m_changedSinceSave = false;
    m_groupSaved = false;
    // A group that is still open takes a fresh savepoint on its next write into the new store.
    m_savepointDue = m_groupDepth > 0;
    m_inSavepoint = false;
    m_failure = StoreError();
}

void ManagedObjectContext::fail(const StoreError &error)
{
    // Only the first failure is kept, until forgetEverything() or dropChanges() clears it.
    if (m_failure.isNull())
        m_failure = error;
}

void ManagedObjectContext::failFromStore()
{
    // Uses the coordinator's store directly, so reporting an error never runs forgetEverything().
    if (SQLiteStore *s = m_coordinator->store())
        fail(s->lastError());
}

StoreError ManagedObjectContext::lostChanges(const SQLiteStore *s)
{
    // Returns a null error while SQLite still holds the transaction, or when none was open.
    return s->transactionLost() ? StoreError::store(StoreError::SqliteFailure,
                                                     QStringLiteral("%1: SQLite rolled the unsaved changes back")
                                                         .arg(s->path()))
                                : StoreError();
}

bool ManagedObjectContext::writable()
{
    SQLiteStore *s = store();
    if (!s) {
        fail(StoreError::store(StoreError::NoStore, QStringLiteral("There is no store to write to")));
        return false;
    }
    if (s->isReadOnly()) {
        fail(StoreError::store(StoreError::CannotOpen, QStringLiteral("The store is open for reading only")));
        return false;
    }
    // Set before the lost check, so hasChanges() also reports a lost transaction as holding
    // changes.
    m_changedSinceSave = true;
    // The changes so far are gone with SQLite's rollback: a new transaction now would
    // save the rest without them.
    if (const StoreError lost = lostChanges(s); !lost.isNull()) {
        fail(lost);
        return false;
    }
    StoreError error;
    // The first write after a commit opens the transaction; later writes join it.
    if (!s->inTransaction() && !s->begin(&error)) {
        fail(error);
        return false;
    }
    // Inside a group the savepoint is taken lazily, at the first write after beginGroup() or a
    // save. m_inSavepoint then tells save() and endGroup() that there is a savepoint to release or
    // roll back to.
    if (m_savepointDue) {
        if (!s->savepoint(&error)) {
            fail(error);
            return false;
        }
        m_savepointDue = false;
        m_inSavepoint = true;
    }
    return true;
}

void ManagedObjectContext::changed(ManagedObject *object, int column)
{
    // A new record not yet inserted writes its whole row, so it needs no per-column marks. For a
    // stored record, an empty m_changed means it is not queued: its first change sizes the marks
    // to the entity's columns and queues it once.
    if (!object->m_unwritten) {
        if (object->m_changed.isEmpty()) {
            object->m_changed.fill(false, object->m_entity->columnCount());
            m_pending.push_back(object);
        }
        object->m_changed[column] = true;
    }
}

bool ManagedObjectContext::writePending()
{
    // With nothing queued the result still reports an earlier failure, which save() depends on.
    if (m_pending.empty())
        return m_failure.isNull();
    SQLiteStore *s = m_coordinator->store();
    // A lost transaction becomes the failure, so the loop below writes nothing.
    if (s)
        fail(lostChanges(s)); // each statement would commit by itself
    // Moving the queue out leaves m_pending empty while these statements run.
    const std::vector<ManagedObject *> pending = std::move(m_pending);
    m_pending.clear();
    for (ManagedObject *o : pending) {
        // Each record's marks are read and cleared even when the record is skipped, so after a
        // failure or a delete nothing stays queued for a later write.
        const bool unwritten = o->m_unwritten;
        const QVector<bool> changedColumns = o->m_changed;
        const QHash<int, QByteArray> storedArrays = std::exchange(o->m_storedArrays, {});
        o->m_unwritten = false;
        o->m_changed.clear();
        if (o->m_state == ManagedObject::State::Deleted || !s || !m_failure.isNull())
            continue;
        const EntityDescription &e = *o->m_entity;
        const SQLiteStore::EntitySql &sql = s->entitySql(e.index);
        QList<int> columns;
        bool failed = false;
        for (int c = 0; c < e.columnCount() && !failed; ++c) {
            // A new record writes every column; a stored record writes only its marked columns.
            if (!unwritten && !changedColumns.value(c))
                continue;
            // A history that grew by an entry writes the entry, not the years before it.
            bool whole = true;
            // An archived array with a remembered stored value goes to writeArray(), which clears
            // whole when it wrote only the appended entries; the column is then left out of the
            // UPDATE.
            const auto stored = storedArrays.constFind(c);
            if (stored != storedArrays.cend())
                failed = !s->writeArray(e.index, o->m_id, c, *stored, o->m_row[c].toByteArray(), &whole);
            if (whole)
                columns.append(c);
        }
        if (failed) {
            failFromStore();
            continue;
        }
        // A stored record whose only changes went in as appended entries needs no UPDATE.
        if (!unwritten && columns.isEmpty())
            continue;
        SqlStatement statement;
        int first = 1;
        // insertRow takes the row id first and the columns from position 2. The UPDATE binds its
        // columns from position 1 and the id after the last of them: two changed columns bind at 1
        // and 2, and the id at 3.
        if (unwritten) {
            statement = s->prepare(sql.insertRow);
            statement.bindInteger(1, o->m_id);
            first = 2;
        } else {
            QStringList sets;
            for (int c : std::as_const(columns))
                sets << sql.columns[c] + QStringLiteral(" = ?");
            statement = s->prepare(QStringLiteral("UPDATE %1 SET %2 WHERE Z_PK = ?")
                                       .arg(sql.table, sets.join(QLatin1Char(','))));
            statement.bindInteger(int(columns.size()) + 1, o->m_id);
        }
        for (int k = 0; k < columns.size(); ++k) {
            const int c = columns[k];
            const QVariant &v = o->m_row[c];
            // Columns below the attribute count are attributes, bound by their type; the rest are
            // to-one foreign keys, bound as an integer or NULL.
            if (c < e.attributes.size())
                statement.bindValue(first + k, v, e.attributes[c].type);
            else if (v.isValid())
                statement.bindInteger(first + k, v.toLongLong());
            else
                statement.bindNull(first + k);
        }
        // A failed statement becomes the failure, and every record after it is skipped.
        if (!statement.isValid() || !statement.exec())
            failFromStore();
    }
    return m_failure.isNull();
}

ManagedObject *ManagedObjectContext::registered(int entity, qint64 id)
{
    // Returns nullptr for a row that has no object in this context.
    return m_registered[size_t(entity)].value(id);
}

ManagedObject *ManagedObjectContext::makeObject(int entity, qint64 id)
{
    const EntityDescription &description = m_coordinator->managedObjectModel().entityAt(entity);
    // Registered subclasses are used only while m_usesRecordClasses is set; otherwise every record
    // is a plain ManagedObject.
    ManagedObject *o = m_usesRecordClasses ? ManagedObject::create(description.name) : new ManagedObject;
    o->m_context = this;
    o->m_entity = &description;
    o->m_id = id;
    // Id 0 makes a detached object that reads as deleted and is not registered; adoptInserted()
    // returns one when an insert cannot happen.
    o->m_state = id ? ManagedObject::State::Fault : ManagedObject::State::Deleted;
    m_objects.emplace_back(o);
    if (id)
        m_registered[size_t(entity)].insert(id, o);
    return o;
}

ManagedObject *ManagedObjectContext::objectFor(int entity, qint64 id)
{
    // Reusing the registered object keeps one record object per row.
    ManagedObject *o = registered(entity, id);
    return o ? o : makeObject(entity, id);
}

void ManagedObjectContext::markDeleted(ManagedObject *object)
{
    // Deleting the same record twice does nothing.
    if (object->m_state == ManagedObject::State::Deleted)
        return;
    // The object may still sit in m_pending; writePending() skips deleted records.
    m_registered[size_t(object->m_entity->index)].remove(object->m_id);
    m_inserted.remove(object);
    m_insertedSinceSave.remove(object);
    object->m_unwritten = false;
    object->m_changed.clear();
    object->m_storedArrays.clear();
    object->m_state = ManagedObject::State::Deleted;
    object->m_id = 0;
    object->m_row.clear();
}

namespace {
void fillRow(ManagedObject *, const EntityDescription &entity, const SqlStatement &row, int offset,
             QVector<QVariant> *values)
{
    // Layout: the attributes in order, then one slot per to-one relationship, since to-many
    // relationships have no column. offset is 0 for selectRow and 1 after the row id of a fetch.
    values->resize(entity.columnCount());
    int column = 0;
    for (const auto &a : entity.attributes) {
        (*values)[column] = row.value(offset + column, a.type);
        ++column;
    }
    for (const auto &r : entity.relationships) {
        if (r.isToMany())
            continue;
        (*values)[column] = row.isNull(offset + column) ? QVariant() : QVariant(row.integer(offset + column));
        ++column;
    }
}
} // namespace

bool ManagedObjectContext::load(ManagedObject *object)
{
    // Fast path: a loaded record of the current generation, or one with changes not yet written,
    // whose values must not be replaced by the stored row. A changed store generation always takes
    // the slow path.
    if (object->m_state == ManagedObject::State::Loaded
        && (object->m_generation == m_generation || object->m_unwritten || !object->m_changed.isEmpty())
        && m_coordinator->storeGeneration() == m_storeGeneration)
        return true;
    // store() may forget everything, which turns this record into a deleted one.
    SQLiteStore *s = store();
    if (object->m_state == ManagedObject::State::Deleted || !s)
        return false;
    SqlStatement row = s->prepare(s->entitySql(object->m_entity->index).selectRow);
    row.bindInteger(1, object->m_id);
    if (row.next()) {
        fillRow(object, *object->m_entity, row, 0, &object->m_row);
        // The row statement is released before readAddedEntries() runs its own statements.
        row = SqlStatement();
        // On failure the record keeps its previous state, so a later read tries again.
        if (!s->readAddedEntries(object->m_entity->index, object->m_id, &object->m_row))
            return false;
        object->m_state = ManagedObject::State::Loaded;
        object->m_generation = m_generation;
        return true;
    }
    // No row and no error means the row has gone, so the record becomes deleted; a failed read
    // leaves the record as it was.
    if (!row.failed())
        markDeleted(object);
    return false;
}

ManagedObject *ManagedObjectContext::materialize(int entity, const SqlStatement &row, bool withValues)
{
    // Column 0 of every fetch and member statement is the row id.
    const qint64 id = row.integer(0);
    ManagedObject *o = objectFor(entity, id);
    const bool current = o->m_state == ManagedObject::State::Loaded && o->m_generation == m_generation;
    // Fetched values fill only a record that is not already current, so a record read in this
    // generation keeps its values. An ids-only fetch leaves new records as faults for load() to
    // fill later.
    if (withValues && !current) {
        fillRow(o, *o->m_entity, row, 1, &o->m_row);
        // On failure the record is returned unstamped, so its next read goes through load() again.
        if (!m_coordinator->store()->readAddedEntries(entity, id, &o->m_row))
            return o;
        o->m_state = ManagedObject::State::Loaded;
        o->m_generation = m_generation;
    }
    return o;
}

ManagedObject *ManagedObjectContext::insertNewObject(const QString &entityName)
{
    const EntityDescription *entity = m_coordinator->managedObjectModel().entity(entityName);
    if (!entity)
        return nullptr;
    // Every column of the new row starts empty.
    return adoptInserted(entity->index, QVector<QVariant>(entity->columnCount()));
}

ManagedObject *ManagedObjectContext::adoptInserted(int entity, const QVector<QVariant> &row)
{
    // A refused write still returns an object, one that reads as deleted; the failure waits in
    // m_failure for the next save.
    if (!writable())
        return makeObject(entity, 0);
    // nextRowId() returns 0 on failure.
    const qint64 id = store()->nextRowId(entity);
    if (!id) {
        failFromStore();
        return makeObject(entity, 0);
    }
    ManagedObject *o = makeObject(entity, id);
    o->m_row = row;
    o->m_state = ManagedObject::State::Loaded;
    o->m_generation = m_generation;
    // writePending() inserts the new row whole. The two insert sets let a rollback mark the record
    // deleted: m_inserted covers inserts up to the commit, and m_insertedSinceSave covers inserts
    // up to a group's next save.
    o->m_unwritten = true;
    m_pending.push_back(o);
    m_inserted.insert(o);
    m_insertedSinceSave.insert(o);
    return o;
}

ManagedObject *ManagedObjectContext::insertNewObject(const QString &entityName,
                                                     const QVariantMap &attributeValues)
{
    const EntityDescription *entity = m_coordinator->managedObjectModel().entity(entityName);
    if (!entity)
        return nullptr;
    QVector<QVariant> row(entity->columnCount());
    for (int i = 0; i < entity->attributes.size(); ++i) {
        const auto it = attributeValues.constFind(entity->attributes[i].name);
        // A value of the wrong kind becomes empty instead of failing the insert; keys that name no
        // attribute are ignored, and relationships cannot be set through this map.
        if (it != attributeValues.cend() && !canonical(*it, entity->attributes[i].type, &row[i]))
            row[i] = QVariant();
    }
    return adoptInserted(entity->index, row);
}

QList<ManagedObject *> ManagedObjectContext::executeFetchRequest(const FetchRequest &request,
                                                                 StoreError *error)
{
    SQLiteStore *s = store();
    // store() runs first so that a changed store is forgotten before anything else. writePending()
    // then puts queued changes into the transaction so the SELECT sees them; a write failure there
    // is not reported by the fetch but waits for save().
    writePending();
    FetchCompiler::Result compiled;
    // With property values off, only row ids are selected and new records come back as faults.
    const auto mode = request.includesPropertyValues() ? FetchCompiler::Mode::Rows : FetchCompiler::Mode::Ids;
    SqlStatement statement = compiledFetch(
        s, m_coordinator->managedObjectModel(),
        [&](FetchCompiler &compiler, FetchCompiler::Result *result, QString *message) {
            return compileCached(compiler, request, mode, result, message);
        },
        &compiled, error);
    if (!statement.isValid())
        return {};
    QList<ManagedObject *> records;
    while (statement.next())
        records.append(materialize(compiled.entity, statement, mode == FetchCompiler::Mode::Rows));
    // A step that failed partway returns no records at all, not the ones read so far.
    if (statement.failed()) {
        StoreError::report(error, s->lastError());
        return {};
    }
    StoreError::clear(error);
    return records;
}

ManagedObject *ManagedObjectContext::fetchFirst(const FetchRequest &request, StoreError *error)
{
    // The copy carries limit 1, so the caller's request is left unchanged.
    FetchRequest first = request;
    first.setFetchLimit(1);
    const QList<ManagedObject *> records = executeFetchRequest(first, error);
    return records.isEmpty() ? nullptr : records.first();
}

int ManagedObjectContext::countForFetchRequest(const FetchRequest &request, StoreError *error)
{
    SQLiteStore *s = store();
    writePending();
    FetchCompiler::Result compiled;
    SqlStatement statement = compiledFetch(
        s, m_coordinator->managedObjectModel(),
        [&](FetchCompiler &compiler, FetchCompiler::Result *result, QString *message) {
            return compileCached(compiler, request, FetchCompiler::Mode::Count, result, message);
        },
        &compiled, error);
    if (!statement.isValid())
        return -1;
    // count(*) always yields one row, so getting no row means the step failed.
    if (!statement.next()) {
        StoreError::report(error, s->lastError());
        return -1;
    }
    const qint64 count = statement.integer(0);
    StoreError::clear(error);
    // Count mode compiles without LIMIT, so the limit is applied here: 7 matches with a limit of 5
    // give 5. -1 means failure.
    return int(request.fetchLimit() > 0 ? qMin<qint64>(count, request.fetchLimit()) : count);
}

QList<ManagedObjectContext::SumGroup> ManagedObjectContext::sumsForFetchRequest(const FetchRequest &request,
                                                                               const QStringList &sumKeyPaths,
                                                                               const QStringList &groupKeyPaths,
                                                                               StoreError *error)
{
    SQLiteStore *s = store();
    writePending();
    FetchCompiler::Result compiled;
    SqlStatement statement = compiledFetch(
        s, m_coordinator->managedObjectModel(),
        [&](FetchCompiler &compiler, FetchCompiler::Result *result, QString *message) {
            return compileSumsCached(compiler, request, sumKeyPaths, groupKeyPaths, result, message);
        },
        &compiled, error);
    if (!statement.isValid())
        return {};
    QList<SumGroup> groups;
    // Column layout: the group keys, the count at index keys, then two columns per sum key path.
    // With one key, the key is at 0, the count at 1, and the low and high sums of the first path
    // at 2 and 3.
    const int keys = int(compiled.groupTypes.size());
    while (statement.next()) {
        SumGroup group;
        for (int k = 0; k < keys; ++k)
            group.keys << statement.value(k, compiled.groupTypes.at(k));
        group.count = statement.integer(keys);
        for (int k = 0; k < sumKeyPaths.size(); ++k) {
            // The two halves' sums, joined in unsigned arithmetic, which wraps.
            const auto low = quint64(statement.integer(keys + 1 + 2 * k));
            const auto high = quint64(statement.integer(keys + 2 + 2 * k));
            // For example, 5000000000 and 1 sum to low 705032705 and high 1, which recombine as
            // 4294967296 + 705032705 = 5000000001.
            group.sums << qint64((high << 32) + low);
        }
        groups << group;
    }
    if (statement.failed()) {
        StoreError::report(error, s->lastError());
        return {};
    }
    StoreError::clear(error);
    return groups;
}

ManagedObject *ManagedObjectContext::existingObject(const QString &entityName, qint64 objectID)
{
    const EntityDescription *entity = m_coordinator->managedObjectModel().entity(entityName);
    // Ids below 1 are rejected; calling store() also lets a changed store be forgotten first.
    if (!entity || objectID <= 0 || !store())
        return nullptr;
    ManagedObject *o = objectFor(entity->index, objectID);
    // load() confirms the row exists; when it does not, the new object is left marked deleted and
    // the call returns nullptr.
    return load(o) ? o : nullptr;
}

QVariant ManagedObjectContext::attribute(ManagedObject *object, int index)
{
    // A record that cannot be loaded, whether deleted, without a store or after a failed read,
    // reads as empty.
    if (!load(object))
        return {};
    return object->m_row[index];
}

bool ManagedObjectContext::setAttribute(ManagedObject *object, int index, const QVariant &value)
{
    if (!load(object))
        return false;
    const AttributeDescription &a = object->m_entity->attributes[index];
    QVariant stored;
    // A value of the wrong kind is refused before any transaction starts, and an unchanged value
    // returns true without writing anything.
    if (!canonical(value, a.type, &stored))
        return false;
    if (same(stored, object->m_row[index]))
        return true;
    if (!writable())
        return false;
    // The first change to an archived array of a stored record since its last write remembers the
    // stored bytes, so writePending() can append only what was added; later changes keep that
    // first copy.
    if (a.type == Type::ArchivedArray && !object->m_unwritten && !object->m_storedArrays.contains(index))
        object->m_storedArrays.insert(index, object->m_row[index].toByteArray());
    object->m_row[index] = stored;
    changed(object, index);
    return true;
}

qint64 ManagedObjectContext::foreignKey(int entity, qint64 id, int relationship)
{
    ManagedObject *o = objectFor(entity, id);
    // 0 means no target, or that the record cannot be loaded.
    if (!load(o))
        return 0;
    const QVariant &v = o->m_row[o->m_entity->relationships[relationship].column];
    return v.isValid() ? v.toLongLong() : 0;
}

bool ManagedObjectContext::writeForeignKey(int entity, qint64 id, int relationship, qint64 target)
{
    ManagedObject *o = objectFor(entity, id);
    // Changes only this row; keeping the inverse in step is left to the linkToOne(), linkToMany()
    // and unlinkToMany() callers.
    if (!load(o) || !writable())
        return false;
    const int column = o->m_entity->relationships[relationship].column;
    o->m_row[column] = target ? QVariant(target) : QVariant();
    changed(o, column);
    return true;
}

bool ManagedObjectContext::joinAdd(int entity, qint64 owner, int relationship, qint64 member, bool *added)
{
    *added = false;
    if (!writable())
        return false;
    SQLiteStore *s = store();
    SqlStatement insert = s->prepare(s->entitySql(entity).joinAdd[relationship]);
    insert.bindInteger(1, owner);
    insert.bindInteger(2, member);
    if (!insert.exec()) {
        failFromStore();
        return false;
    }
    *added = s->changes() > 0;
    return true;
}

bool ManagedObjectContext::joinRemove(int entity, qint64 owner, int relationship, qint64 member,
                                      bool *removed)
{
    *removed = false;
    if (!writable())
        return false;
    SQLiteStore *s = store();
    SqlStatement remove = s->prepare(s->entitySql(entity).joinRemove[relationship]);
    remove.bindInteger(1, owner);
    remove.bindInteger(2, member);
    if (!remove.exec()) {
        failFromStore();
        return false;
    }
    *removed = s->changes() > 0;
    return true;
}

QVector<qint64> ManagedObjectContext::joinMembers(int entity, qint64 owner, int relationship)
{
    QVector<qint64> ids;
    SQLiteStore *s = store();
    // Without a store the relationship reads as empty.
    if (!s)
        return ids;
    SqlStatement select = s->prepare(s->entitySql(entity).joinMembers[relationship]);
    select.bindInteger(1, owner);
    while (select.next())
        ids.append(select.integer(0));
    return ids;
}

bool ManagedObjectContext::linkToOne(int entity, qint64 id, int relationship, qint64 target)
{
    const ManagedObjectModel &model = m_coordinator->managedObjectModel();
    const RelationshipDescription &r = model.entityAt(entity).relationships[relationship];
    const qint64 old = foreignKey(entity, id, relationship);
    // Setting the current target again changes nothing and opens no transaction.
    if (old == target)
        return true;
    if (!writeForeignKey(entity, id, relationship, target))
        return false;
    if (!r.hasInverse())
        return true;
    const int destination = r.destinationIndex;
    const RelationshipDescription &inverse = model.entityAt(destination).relationships[r.inverseIndex];
    bool changed = false;
    // The old target lets go: a to-many inverse loses this record's join row, and a to-one inverse
    // is cleared only while it still points back here.
    if (old) {
        if (inverse.isToMany())
            joinRemove(destination, old, r.inverseIndex, id, &changed);
        else if (foreignKey(destination, old, r.inverseIndex) == id)
            writeForeignKey(destination, old, r.inverseIndex, 0);
    }
    if (target) {
        if (inverse.isToMany()) {
            joinAdd(destination, target, r.inverseIndex, id, &changed);
        } else {
            // One to one: the target leaves whatever record held it before.
            const qint64 previous = foreignKey(destination, target, r.inverseIndex);
            // For example, with A1.partner = B while B.partner was A2, A2.partner is cleared, then
            // B.partner becomes A1.
            if (previous && previous != id)
                writeForeignKey(entity, previous, relationship, 0);
            writeForeignKey(destination, target, r.inverseIndex, id);
        }
    }
    // The inverse steps report only through m_failure, which decides the result.
    return m_failure.isNull();
}

bool ManagedObjectContext::linkToMany(int entity, qint64 owner, int relationship, qint64 member, bool *added)
{
    const ManagedObjectModel &model = m_coordinator->managedObjectModel();
    const RelationshipDescription &r = model.entityAt(entity).relationships[relationship];
    if (!joinAdd(entity, owner, relationship, member, added))
        return false;
    // Nothing more is done when the member was already there or the relationship has no inverse.
    if (!*added || !r.hasInverse())
        return true;
    const int destination = r.destinationIndex;
    const RelationshipDescription &inverse = model.entityAt(destination).relationships[r.inverseIndex];
    bool changed = false;
    // Many to many: the member gets the reverse join row.
    if (inverse.isToMany()) {
        joinAdd(destination, member, r.inverseIndex, owner, &changed);
    } else {
        // The member belongs to one owner: it leaves the one it had.
        const qint64 previous = foreignKey(destination, member, r.inverseIndex);
        // For example, adding member M to O2 while M.owner is O1 removes M from O1's join rows and
        // sets M.owner to O2.
        if (previous != owner) {
            if (previous)
                joinRemove(entity, previous, relationship, member, &changed);
            writeForeignKey(destination, member, r.inverseIndex, owner);
        }
    }
    return m_failure.isNull();
}

bool ManagedObjectContext::unlinkToMany(int entity, qint64 owner, int relationship, qint64 member)
{
    const ManagedObjectModel &model = m_coordinator->managedObjectModel();
    const RelationshipDescription &r = model.entityAt(entity).relationships[relationship];
    bool removed = false;
    if (!joinRemove(entity, owner, relationship, member, &removed))
        return false;
    // Without an inverse the result tells whether the member was there; with one, whether every
    // write succeeded.
    if (!removed || !r.hasInverse())
        return removed;
    const int destination = r.destinationIndex;
    const RelationshipDescription &inverse = model.entityAt(destination).relationships[r.inverseIndex];
    bool changed = false;
    if (inverse.isToMany())
        joinRemove(destination, member, r.inverseIndex, owner, &changed);
    else if (foreignKey(destination, member, r.inverseIndex) == owner)
        writeForeignKey(destination, member, r.inverseIndex, 0);
    return m_failure.isNull();
}

namespace {
bool fits(const ManagedObject *owner, const RelationshipDescription &r, const ManagedObject *target)
{
    // A target fits only if it belongs to this context, is of the relationship's destination
    // entity and has a stored row id, so deleted records and refused inserts are turned away.
    return target && target->managedObjectContext() == owner->managedObjectContext()
        && target->entity().index == r.destinationIndex && target->objectID() > 0;
}
} // namespace

ManagedObject *ManagedObjectContext::toOne(ManagedObject *object, int relationship)
{
    if (!load(object))
        return nullptr;
    const RelationshipDescription &r = object->m_entity->relationships[relationship];
    const QVariant &v = object->m_row[r.column];
    // An empty foreign key reads as nullptr.
    if (!v.isValid())
        return nullptr;
    ManagedObject *target = objectFor(r.destinationIndex, v.toLongLong());
    // A target whose row has gone reads as nullptr, and load() marks it deleted.
    return load(target) ? target : nullptr;
}

bool ManagedObjectContext::setToOne(ManagedObject *object, int relationship, ManagedObject *target)
{
    const RelationshipDescription &r = object->m_entity->relationships[relationship];
    // Clearing with nullptr needs no target checks; a real target is checked and loaded before
    // anything is written.
    if (!load(object) || (target && (!fits(object, r, target) || !load(target))))
        return false;
    return linkToOne(object->m_entity->index, object->m_id, relationship, target ? target->m_id : 0);
}

QList<ManagedObject *> ManagedObjectContext::toMany(ManagedObject *object, int relationship)
{
    QList<ManagedObject *> members;
    if (!load(object))
        return members;
    SQLiteStore *s = store();
    // Queued changes are written first so the members' rows read from the store are current.
    writePending();
    const RelationshipDescription &r = object->m_entity->relationships[relationship];
    // Each member row starts with its row id, and materialize() reads its values from offset 1.
    SqlStatement rows = s->prepare(s->entitySql(object->m_entity->index).joinRows[relationship]);
    rows.bindInteger(1, object->m_id);
    while (rows.next())
        members.append(materialize(r.destinationIndex, rows, true));
    return members;
}

bool ManagedObjectContext::addToMany(ManagedObject *object, int relationship, ManagedObject *target)
{
    const RelationshipDescription &r = object->m_entity->relationships[relationship];
    if (!load(object) || !fits(object, r, target) || !load(target))
        return false;
    bool added = false;
    // True only for a newly added member; adding an existing member returns false.
    return linkToMany(object->m_entity->index, object->m_id, relationship, target->m_id, &added) && added;
}

bool ManagedObjectContext::removeFromToMany(ManagedObject *object, int relationship, ManagedObject *target)
{
    const RelationshipDescription &r = object->m_entity->relationships[relationship];
    // The target is not loaded, because only its row id is needed to remove the join row.
    if (!load(object) || !fits(object, r, target))
        return false;
    return unlinkToMany(object->m_entity->index, object->m_id, relationship, target->m_id);
}

bool ManagedObjectContext::setToMany(ManagedObject *object, int relationship,
                                     const QList<ManagedObject *> &targets)
{
    const RelationshipDescription &r = object->m_entity->relationships[relationship];
    if (!load(object))
        return false;
    QVector<qint64> wanted;
    QSet<qint64> wantedSet;
    // A duplicate keeps its first place; any unfit or unloadable target fails the call before
    // anything changes.
    for (ManagedObject *target : targets) {
        if (!fits(object, r, target) || !load(target))
            return false;
        if (!wantedSet.contains(target->m_id)) {
            wantedSet.insert(target->m_id);
            wanted.append(target->m_id);
        }
    }
    const int entity = object->m_entity->index;
    const qint64 owner = object->m_id;
    const QVector<qint64> current = joinMembers(entity, owner, relationship);
    // The same members in the same order leave nothing to write.
    if (current == wanted)
        return true;
    QVector<qint64> kept;
    QSet<qint64> currentSet;
    // Unwanted members go first. unlinkToMany() also returns false for a member that was not
    // there, so only a recorded failure stops the loop.
    for (qint64 id : current) {
        currentSet.insert(id);
        if (wantedSet.contains(id))
            kept.append(id);
        else if (!unlinkToMany(entity, owner, relationship, id) && !m_failure.isNull())
            return false;
    }
    bool added = false;
    // New members are added at the end, in the wanted order.
    for (qint64 id : std::as_const(wanted)) {
        if (!currentSet.contains(id) && !linkToMany(entity, owner, relationship, id, &added))
            return false;
    }
    // The kept members are in place when they lead the wanted list; else renumber.
    if (r.isOrdered() && wanted.mid(0, kept.size()) != kept) {
        SQLiteStore *s = store();
        // Positions 0..n-1 follow the wanted order. For example, current [3,5] and wanted [5,3,7]
        // keep [3,5], which does not lead [5,3,7], so all three are renumbered; wanted [3,5,7]
        // needs no renumbering.
        for (int i = 0; i < wanted.size(); ++i) {
            SqlStatement reorder = s->prepare(s->entitySql(entity).joinReorder[relationship]);
            reorder.bindInteger(1, i);
            reorder.bindInteger(2, owner);
            reorder.bindInteger(3, wanted[i]);
            if (!reorder.exec()) {
                failFromStore();
                return false;
            }
        }
    }
    return m_failure.isNull();
}

bool ManagedObjectContext::collectDoomed(const Ref &ref, QList<Ref> *doomed,
                                         QSet<QPair<int, qint64>> *seen, StoreError *error)
{
    // Each record is collected only once, so cycles of cascading relationships end.
    if (seen->contains({ref.entity, ref.id}))
        return true;
    seen->insert({ref.entity, ref.id});
    doomed->append(ref);
    const ManagedObjectModel &model = m_coordinator->managedObjectModel();
    const EntityDescription &entity = model.entityAt(ref.entity);
    for (int i = 0; i < entity.relationships.size(); ++i) {
        const RelationshipDescription &r = entity.relationships[i];
        // Nullify relationships are left to the delete statements; Deny may fail the delete, and
        // every other rule cascades.
        if (r.deleteRule == RelationshipDescription::DeleteRule::Nullify)
            continue;
        QVector<qint64> members;
        if (r.isToMany()) {
            members = joinMembers(ref.entity, ref.id, i);
        } else if (const qint64 target = foreignKey(ref.entity, ref.id, i)) {
            members.append(target);
        }
        for (qint64 member : std::as_const(members)) {
            // A Deny member blocks the delete unless it is already among the records collected so
            // far.
            if (r.deleteRule == RelationshipDescription::DeleteRule::Deny) {
                if (!seen->contains({r.destinationIndex, member})) {
                    StoreError::report(error, StoreError::store(StoreError::DeleteDenied,
                                                                QStringLiteral("%1.%2 is not empty").arg(entity.name, r.name)));
                    return false;
                }
                continue;
            }
            // The walk is depth-first; the first denial anywhere stops it.
            if (!collectDoomed({r.destinationIndex, member}, doomed, seen, error))
                return false;
        }
    }
    return true;
}

bool ManagedObjectContext::deleteObject(ManagedObject *object, StoreError *error)
{
    // A null record, a record of another context or one already gone counts as deleted, so the
    // call succeeds with the error cleared.
    if (!object || object->m_context != this || !load(object)) {
        StoreError::clear(error);
        return true; // already gone
    }
    // Queued changes go in first so the relationships walked below are the current ones.
    writePending();
    QList<Ref> doomed;
    QSet<QPair<int, qint64>> seen;
    if (!collectDoomed({object->m_entity->index, object->m_id}, &doomed, &seen, error))
        return false;
    // The transaction opens only after the walk, so a denied delete writes nothing.
    if (!writable()) {
        StoreError::report(error, m_failure);
        return false;
    }
    SQLiteStore *s = store();
    for (const Ref &ref : std::as_const(doomed)) {
        const SQLiteStore::EntitySql &sql = s->entitySql(ref.entity);
        // For each record, references to it are cleared first, then its join rows as owner, then
        // its own row; each statement takes the row id at position 1. Its added array entries are
        // dropped before any of these statements run.
        QStringList statements = sql.clearReferences;
        for (const QString &clear : sql.joinClearOwner) {
            if (!clear.isEmpty())
                statements << clear;
        }
        statements << sql.deleteRow;
        if (!s->dropAddedEntries(ref.entity, ref.id)) {
            failFromStore();
            StoreError::report(error, m_failure);
            return false;
        }
        for (const QString &text : std::as_const(statements)) {
            SqlStatement statement = s->prepare(text);
            statement.bindInteger(1, ref.id);
            // A failure stops the delete partway; the statements already run stay in the
            // transaction, and the recorded failure makes the next save roll everything back.
            if (!statement.exec()) {
                failFromStore();
                StoreError::report(error, m_failure);
                return false;
            }
        }
    }
    // Only registered objects need marking, since rows never read have no object.
    for (const Ref &ref : std::as_const(doomed)) {
        if (ManagedObject *o = registered(ref.entity, ref.id))
            markDeleted(o);
    }
    // Rows elsewhere lost references to the deleted ones: loaded records read again.
    ++m_generation;
    StoreError::clear(error);
    return true;
}

bool ManagedObjectContext::hasChanges() const
{
    const SQLiteStore *s = m_coordinator->store();
    // True while a transaction is open, or was lost, and a write was attempted since the last
    // save.
    return s && (s->inTransaction() || s->transactionLost()) && m_changedSinceSave;
}

QString ManagedObjectContext::metadataValue(const QString &key)
{
    SQLiteStore *s = store();
    if (!s)
        return {};
    SqlStatement select = s->prepare(QStringLiteral("SELECT Z_VALUE FROM Z_METADATA WHERE Z_KEY = ?"));
    select.bindText(1, key);
    // A missing key reads as a null QString.
    return select.next() ? select.value(0, AttributeDescription::Type::Text).toString() : QString();
}

bool ManagedObjectContext::setMetadataValue(const QString &key, const QString &value)
{
    if (!writable())
        return false;
    // INSERT OR REPLACE overwrites any earlier value stored under the key.
    SqlStatement write = store()->prepare(
        QStringLiteral("INSERT OR REPLACE INTO Z_METADATA (Z_KEY, Z_VALUE) VALUES (?, ?)"));
    write.bindText(1, key);
    write.bindText(2, value);
    if (!write.exec()) {
        failFromStore();
        return false;
    }
    return true;
}

bool ManagedObjectContext::save(StoreError *error)
{
    SQLiteStore *s = store();
    if (!s) {
        StoreError::report(error, StoreError::store(StoreError::NoStore, QStringLiteral("There is no store to save to")));
        return false;
    }
    // Inside a group, an earlier failure of the group fails every later save in it.
    StoreError failure = m_groupDepth ? m_groupFailure : StoreError();
    if (failure.isNull())
        failure = lostChanges(s);
    // A change that could not be written makes the whole set unsaveable: all or nothing.
    if (failure.isNull() && !writePending())
        failure = m_failure;
    // Releasing the group's savepoint merges this save's changes into the enclosing transaction.
    if (failure.isNull() && m_inSavepoint)
        s->releaseSavepoint(&failure);
    if (!failure.isNull()) {
        // Any failure rolls back the whole transaction, including the group's earlier saves, and
        // the group keeps the failure so endGroup() reports it.
        reset();
        if (m_groupDepth)
            m_groupFailure = failure;
        StoreError::report(error, failure);
        return false;
    }
    // No open transaction means nothing was written, so the save succeeds.
    if (!s->inTransaction()) {
        StoreError::clear(error);
        return true;
    }
    if (!m_groupDepth)
        return commitNow(error);
    // Inside a group a save commits nothing. It closes the savepoint and the next write takes a
    // new one, so endGroup() can drop only what came after this save; the records inserted so far
    // now count as saved.
    m_inSavepoint = false;
    m_savepointDue = true;
    m_groupSaved = true;
    m_changedSinceSave = false;
    m_insertedSinceSave.clear();
    StoreError::clear(error);
    return true;
}

bool ManagedObjectContext::commitNow(StoreError *error)
{
    SQLiteStore *s = store();
    StoreError commitError;
    // A failed commit leaves nothing of the transaction, so every in-memory change is dropped too.
    if (!s->commit(&commitError)) {
        // The store rolled the whole transaction back.
        reset();
        StoreError::report(error, commitError);
        return false;
    }
    m_inserted.clear();
    m_insertedSinceSave.clear();
    m_changedSinceSave = false;
    // The idle callback checkpoints only a journal of at most idleCheckpointBytes, and it calls
    // store() again because the store may have changed by the time it runs.
    m_idle.start(idleSecondsBeforeCheckpoint, false, [this] {
        if (SQLiteStore *s = store(); s && s->journalSize() <= idleCheckpointBytes)
            checkpoint();
    });
    StoreError::clear(error);
    return true;
}

bool ManagedObjectContext::checkpoint(StoreError *error)
{
    SQLiteStore *s = store();
    // Nothing to copy with no store, an open transaction or an empty journal; the result is false
    // only when there is no store or a transaction is open.
    if (!s || s->inTransaction() || s->journalSize() == 0) {
        StoreError::clear(error);
        return s && !s->inTransaction();
    }
    return s->checkpoint(error);
}

void ManagedObjectContext::beginGroup()
{
    // Only the outermost group resets the group state; nested groups only count depth. The
    // savepoint becomes due rather than taken, so the first write takes it.
    if (m_groupDepth++ == 0) {
        m_groupSaved = false;
        m_groupFailure = StoreError();
        m_savepointDue = true;
    }
}

bool ManagedObjectContext::endGroup(bool commit, StoreError *error)
{
    // A nested group ends by decrementing the depth alone. Giving one up records a failure, so the
    // outermost group and its later saves fail too.
    if (m_groupDepth > 1) {
        --m_groupDepth;
        if (!commit && m_groupFailure.isNull())
            m_groupFailure = StoreError::store(StoreError::SqliteFailure, QStringLiteral("A group inside was given up"));
        StoreError::report(error, m_groupFailure);
        return m_groupFailure.isNull();
    }
    m_groupDepth = 0;
    m_savepointDue = false;
    StoreError failure = std::exchange(m_groupFailure, StoreError());
    if (failure.isNull() && store())
        failure = lostChanges(store());
    // The changes after the group's last save go; should SQLite have ended the
    // transaction meanwhile, the group's saves went with it.
    if (failure.isNull() && commit && m_inSavepoint && !dropSinceLastSave())
        failure = StoreError::store(StoreError::SqliteFailure,
                                    QStringLiteral("The saves of the group were rolled back"));
    // A failure, or giving the group up, rolls back the whole transaction; giving up without a
    // failure still returns true.
    if (!failure.isNull() || !commit) {
        reset();
        StoreError::report(error, failure);
        return failure.isNull();
    }
    SQLiteStore *s = store();
    // Commits only when the group saved at least once and the transaction is still open; a group
    // that never saved ends with nothing committed.
    if (!std::exchange(m_groupSaved, false) || !s || !s->inTransaction()) {
        StoreError::clear(error);
        return true;
    }
    return commitNow(error);
}

void ManagedObjectContext::reset()
{
    SQLiteStore *s = store();
    if (s)
        s->rollback();
    // m_inserted holds every insert since the last commit, so all of them read as deleted after
    // the rollback.
    dropChanges(m_inserted);
    m_groupSaved = false;
    // Inside a group, the next write takes a fresh savepoint.
    m_savepointDue = m_groupDepth > 0;
}

bool ManagedObjectContext::dropSinceLastSave()
{
    SQLiteStore *s = store();
    StoreError error;
    // Rolls back only to the group's savepoint, so only the inserts made since the last save are
    // marked deleted.
    if (!s || !s->rollbackToSavepoint(&error))
        return false;
    dropChanges(m_insertedSinceSave);
    return true;
}

void ManagedObjectContext::dropChanges(const QSet<ManagedObject *> &inserted)
{
    // Queued records lose their marks; the generation bump below makes them re-read their rows.
    for (ManagedObject *o : m_pending) {
        o->m_unwritten = false;
        o->m_changed.clear();
        o->m_storedArrays.clear();
    }
    m_pending.clear();
    // A copy is walked because markDeleted() removes each record from m_inserted and
    // m_insertedSinceSave, and the set passed in may be either one.
    const QList<ManagedObject *> gone(inserted.begin(), inserted.end());
    for (ManagedObject *o : gone)
        markDeleted(o);
    m_insertedSinceSave.clear();
    m_changedSinceSave = false;
    m_inSavepoint = false;
    m_failure = StoreError();
    // Rows went back to their stored values: loaded records read them again.
    ++m_generation;
}
