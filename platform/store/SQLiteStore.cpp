#include "SQLiteStore.h"

#include "ArchivedArray.h"
#include "FileLocations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>

namespace {
const QString metadataTable = QStringLiteral("Z_METADATA");

// A reader leaves an empty journal and its index behind; where there was none before
// no other connection can be using them.
void removeReadersSideFiles(const QString &path)
{
    // QFileInfo gives size 0 for a missing file too, so the index is removed whenever the journal
    // holds no frames.
    if (QFileInfo(path + QStringLiteral("-wal")).size() == 0) {
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
    }
}

// Entries added to an archived array, kept beside its column: per row and attribute, in
// chunks of up to chunkBytes, each with the array's number of entries once it is added.
// An entry rewrites its chunk, never the column.
constexpr qsizetype chunkBytes = 2048;
} // namespace

QString SQLiteStore::columnType(AttributeDescription::Type type)
{
    // Integers and dates share INTEGER, data and archived arrays share BLOB; a value outside the
    // listed cases gives an empty type.
    switch (type) {
    case AttributeDescription::Type::Integer:
    case AttributeDescription::Type::Date:
        return QStringLiteral("INTEGER");
    case AttributeDescription::Type::Text:
        return QStringLiteral("TEXT");
    case AttributeDescription::Type::Data:
    case AttributeDescription::Type::ArchivedArray:
        return QStringLiteral("BLOB");
    }
    return {};
}

SQLiteStore::~SQLiteStore()
{
    if (!m_db)
        return;
    // An unfinished transaction is rolled back explicitly, which also resets the cached row ids
    // and transaction flags.
    if (inTransaction())
        rollback();
    // The last connection's close checkpoints the journal into the file.
    closeConnection();
    // Set only by openReader, and only when neither side file existed before this connection
    // opened the store.
    if (m_removeSideFiles)
        removeReadersSideFiles(m_path);
}

void SQLiteStore::closeConnection()
{
    // Cached statements are finalized first; sqlite3_close_v2 would otherwise keep the connection
    // alive until each of them was finalized.
    for (Kept *kept : std::as_const(m_statements)) {
        sqlite3_finalize(kept->statement);
        delete kept;
    }
    m_statements.clear();
    // m_db is left null, so the destructor and inTransaction see that the connection is gone.
    sqlite3_close_v2(std::exchange(m_db, nullptr));
}

QString SQLiteStore::quoted(const QString &identifier)
{
    // Double quotes inside the name are doubled; for example a"b becomes "a""b".
    QString text = identifier;
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString SQLiteStore::joinTable(const EntityDescription &entity, const RelationshipDescription &relationship)
{
    // For example, entity Person with relationship friends gives "Person.friends", a single quoted
    // identifier that contains a dot.
    return quoted(entity.name + QLatin1Char('.') + relationship.name);
}

StoreError SQLiteStore::errorOf(sqlite3 *db, int code, const QString &what)
{
    // Without a handle, the message comes from the result code alone.
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    StoreError::Code storeCode = StoreError::SqliteFailure;
    // Only the low byte, the primary code, is matched, so an extended code such as
    // SQLITE_IOERR_WRITE maps through SQLITE_IOERR.
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        storeCode = StoreError::FileIsNotAStore;
        break;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_AUTH:
        storeCode = StoreError::CannotOpen;
        break;
    default:
        break;
    }
    return StoreError::store(storeCode, QStringLiteral("%1: %2").arg(what, message));
}

StoreError SQLiteStore::lastError(StoreError::Code fallback) const
{
    // Uses the extended code of the connection's last call, with the store path as the label.
    StoreError error = errorOf(m_db, sqlite3_extended_errcode(m_db), m_path);
    // The fallback replaces only the generic SqliteFailure code; the specific codes from errorOf
    // are kept.
    if (error.code() == StoreError::SqliteFailure && fallback != StoreError::SqliteFailure)
        return StoreError::store(fallback, error.description());
    return error;
}

sqlite3 *SQLiteStore::openConnection(const QString &path, bool readOnly, StoreError *error, bool immutable)
{
    sqlite3 *db = nullptr;
    // A read-only open never creates a file, while a writable one creates a missing file.
    // SQLITE_OPEN_NOMUTEX means one connection must not be used by two threads at once.
    // SQLITE_OPEN_URI lets the immutable form below be understood.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
        | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // The immutable=1 URI tells SQLite the file cannot change, so it takes no locks and makes no
    // journal files. The path is percent-encoded so that odd characters survive inside the URI.
    const QString name = immutable
        ? QUrl::fromLocalFile(absolute).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1")
        : absolute;
    const int rc = sqlite3_open_v2(name.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        StoreError::report(error, errorOf(db, rc, path));
        // sqlite3_open_v2 may hand back a handle even when it fails; its message is read first,
        // then the handle is closed.
        sqlite3_close_v2(db);
        return nullptr;
    }
    // Extended codes are turned on so errors carry the detailed cause; errorOf still classifies
    // them by their primary code.
    sqlite3_extended_result_codes(db, 1);
    return db;
}

bool SQLiteStore::readMetadata(SQLiteStore &store, QVariantMap *metadata, bool *hasTables,
                               StoreError *error)
{
    // Reading the schema is where a file that is not a database, or a damaged one, shows.
    SqlStatement tables = store.prepare(QStringLiteral(
        "SELECT count(*), sum(name = 'Z_METADATA') FROM sqlite_master WHERE type = 'table'"));
    if (!tables.isValid() || !tables.next()) {
        StoreError::report(error, store.lastError());
        return false;
    }
    *hasTables = tables.integer(0) > 0;
    const bool hasMetadata = tables.integer(1) > 0;
    // Replaced by an empty statement so the schema read ends before the next query.
    tables = SqlStatement();
    metadata->clear();
    // A file without Z_METADATA gives empty metadata and success. open treats that as a new file
    // when there are no tables, and as not a store when there are.
    if (!hasMetadata)
        return true;
    SqlStatement rows = store.prepare(QStringLiteral("SELECT Z_KEY, Z_VALUE FROM Z_METADATA"));
    if (!rows.isValid()) {
        StoreError::report(error, store.lastError());
        return false;
    }
    while (rows.next())
        metadata->insert(rows.value(0, AttributeDescription::Type::Text).toString(),
                         rows.value(1, AttributeDescription::Type::Text));
    // failed() separates an error from the normal end of the rows.
    if (rows.failed()) {
        StoreError::report(error, store.lastError());
        return false;
    }
    return true;
}

std::unique_ptr<SQLiteStore> SQLiteStore::openReader(const QString &path, QVariantMap *metadata,
                                                     StoreError *error)
{
    // A read-only connection cannot create the file, so a missing path or a folder is turned away
    // before SQLite runs.
    if (!QFileInfo(path).isFile()) {
        StoreError::report(error, StoreError::store(StoreError::CannotOpen,
                                                    QStringLiteral("No store file at %1").arg(path)));
        return nullptr;
    }
    std::unique_ptr<SQLiteStore> store(new SQLiteStore);
    store->m_path = path;
    store->m_readOnly = true;
    // Checked before the open, because reading a WAL store creates these files.
    store->m_removeSideFiles = !QFileInfo::exists(path + QStringLiteral("-wal"))
        && !QFileInfo::exists(path + QStringLiteral("-shm"));
    store->m_db = openConnection(path, true, error);
    if (!store->m_db)
        return nullptr;
    bool hasTables = false;
    StoreError readError;
    // Only CannotOpen leads to the fallbacks; any other read failure is reported below.
    if (!readMetadata(*store, metadata, &hasTables, &readError) && readError.code() == StoreError::CannotOpen) {
        // A folder that refuses the journal's files. A copy of the file and its journal
        // where they can be made holds every save; the file alone may lack the latest.
        store->closeConnection();
        // What the refused try made, on a full disk, goes with it.
        if (store->m_removeSideFiles)
            removeReadersSideFiles(path);
        store->m_removeSideFiles = false;
        // A journal with data holds saves that are not yet in the file.
        const bool journal = QFileInfo(path + QStringLiteral("-wal")).size() > 0;
        // The file and its journal are copied together, so SQLite replays the journal in the copy
        // and the reader sees every save.
        if (journal && store->openCopy())
            store->m_db = openConnection(store->m_copy->filePath(QStringLiteral("store")), true, &readError);
        // If the copy cannot be made or read, the original is opened immutable. That open ignores
        // the journal, so m_missesLatestSaves is set exactly when the journal held data.
        if (!store->m_db || !readMetadata(*store, metadata, &hasTables, &readError)) {
            store->closeConnection();
            store->m_copy.reset();
            store->m_missesLatestSaves = journal;
            store->m_db = openConnection(path, true, &readError, true);
        }
        // Success clears the error from the earlier tries; failure leaves the latest error to be
        // reported.
        if (store->m_db && readMetadata(*store, metadata, &hasTables, &readError))
            readError = StoreError();
    }
    if (!readError.isNull()) {
        StoreError::report(error, readError);
        return nullptr;
    }
    // A database that opens but has no Z_METADATA rows is not treated as a store.
    if (metadata->isEmpty()) {
        StoreError::report(error, StoreError::store(StoreError::FileIsNotAStore,
                                                    QStringLiteral("%1 holds no store metadata").arg(path)));
        return nullptr;
    }
    StoreError::clear(error);
    return store;
}

bool SQLiteStore::openCopy()
{
    // Tries the application's temporary folder first, then the system one. A copy that fails is
    // destroyed at the end of its iteration, and its folder is removed with it.
    for (const QString &folder : {FileLocations::temporaryDirectory(), QDir::tempPath()}) {
        auto copy = std::make_unique<QTemporaryDir>(folder + QStringLiteral("/store-XXXXXX"));
        const QString file = copy->filePath(QStringLiteral("store"));
        if (copy->isValid() && QFile::copy(m_path, file)
            && QFile::copy(m_path + QStringLiteral("-wal"), file + QStringLiteral("-wal"))) {
            m_copy = std::move(copy);
            return true;
        }
    }
    return false;
}

QVariantMap SQLiteStore::readMetadata(const QString &path, StoreError *error)
{
    QVariantMap metadata;
    // The reader is dropped at once; only its metadata is returned.
    return openReader(path, &metadata, error) ? metadata : QVariantMap();
}

std::unique_ptr<SQLiteStore> SQLiteStore::openReadOnly(const QString &path,
                                                       const ManagedObjectModel &model,
                                                       StoreError *error)
{
    QVariantMap metadata;
    std::unique_ptr<SQLiteStore> store = openReader(path, &metadata, error);
    if (!store)
        return nullptr;
    // The model is attached only after this check, so an incompatible store never gets SQL built
    // from the wrong model.
    if (!model.isConfigurationCompatibleWithStoreMetadata(metadata)) {
        StoreError::report(error, StoreError::store(StoreError::IncompatibleModel,
                                                    QStringLiteral("%1 was not written with model %2")
                                                        .arg(path, model.versionName())));
        return nullptr;
    }
    store->m_model = model;
    store->prepareSql();
    StoreError readError;
    // Rows that have entries kept beside their arrays are listed up front, so reads know which
    // rows need the extra query.
    if (!store->readRowsWithAddedEntries(&readError)) {
        StoreError::report(error, readError);
        return nullptr;
    }
    return store;
}

std::unique_ptr<SQLiteStore> SQLiteStore::open(const QString &path, const ManagedObjectModel &model,
                                               StoreError *error, QVariantMap *metadataOut, Journal journal)
{
    std::unique_ptr<SQLiteStore> store(new SQLiteStore);
    store->m_path = path;
    store->m_model = model;
    store->m_db = openConnection(path, false, error);
    if (!store->m_db)
        return nullptr;
    // SQLite opens a file it may not write for reading, without a word: every save
    // would fail later, unannounced.
    if (sqlite3_db_readonly(store->m_db, "main") == 1) {
        StoreError::report(error, StoreError::store(StoreError::CannotOpen, QStringLiteral("%1 is read-only").arg(path)));
        return nullptr;
    }
    QVariantMap metadata;
    bool hasTables = false;
    if (!readMetadata(*store, &metadata, &hasTables, error))
        return nullptr;
    if (metadataOut)
        *metadataOut = metadata;
    // No metadata and no tables means a new file, which gets the layout below.
    if (metadata.isEmpty() && hasTables) {
        StoreError::report(error, StoreError::store(StoreError::FileIsNotAStore,
                                                    QStringLiteral("%1 is a database but not a store").arg(path)));
        return nullptr;
    }
    if (!metadata.isEmpty() && !model.isConfigurationCompatibleWithStoreMetadata(metadata)) {
        StoreError::report(error, StoreError::store(StoreError::IncompatibleModel,
                                                    QStringLiteral("%1 was written with model %2, not %3")
                                                        .arg(path, metadata.value(ManagedObjectModel::metadataModelVersionKey).toString(),
                                                             model.versionName())));
        return nullptr;
    }
    // FULL syncs the journal at every commit: a commit that answered is on the disk,
    // through a power cut too.
    const QStringList pragmas = journal == Journal::Wal
        ? QStringList{QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA synchronous=FULL"),
                      QStringLiteral("PRAGMA wal_autocheckpoint=0")}
        : QStringList{QStringLiteral("PRAGMA journal_mode=MEMORY"), QStringLiteral("PRAGMA synchronous=OFF"),
                      QStringLiteral("PRAGMA temp_store=MEMORY")};
    for (const QString &pragma : pragmas) {
        if (!store->exec(pragma, error))
            return nullptr;
    }
    // The hook fires on every rollback. While a transaction begun here is open and rollback() is
    // not the caller, the rollback was SQLite's own, and m_ended makes commit refuse. The hook
    // receives the store itself, which lives as long as the connection.
    sqlite3_rollback_hook(
        store->m_db, [](void *self) {
            auto *s = static_cast<SQLiteStore *>(self);
            if (s->m_begun && !s->m_rollingBack)
                s->m_ended = true;
        },
        store.get());
    store->prepareSql();
    // A new file gets the full layout, indexes included; an existing file gets only the indexes it
    // lacks, and loses the ones the model dropped.
    if (metadata.isEmpty() ? !store->createLayout(error) : !store->createIndexes(error))
        return nullptr;
    if (!metadata.isEmpty()) {
        if (!store->readRowsWithAddedEntries(error))
            return nullptr;
        // A store written before entries were kept beside the arrays gets their table;
        // where it cannot, arrays are written whole, as they were.
        if (!store->m_keepsAddedEntries)
            store->createAddedEntries(nullptr);
    }
    if (journal == Journal::Wal) {
        // SQLite syncs the folder for a journal it creates, but goes on when that sync
        // fails: a commit would rest on it. The journal is there by now; until the folder
        // is synced here, commits try again and fail.
        store->m_wal = true;
        store->m_folderSynced = store->syncFolder();
    }
    StoreError::clear(error);
    return store;
}

void SQLiteStore::prepareSql()
{
    // Entity SQL is built on first use, and a next row id of 0 means not yet read. All three
    // vectors are sized to the model's entity count and indexed by entity index.
    m_entitySql.assign(m_model.entities().size(), std::nullopt);
    m_nextRowId.assign(m_entitySql.size(), 0);
    m_rowsWithAddedEntries.assign(m_entitySql.size(), {});
}

const SQLiteStore::EntitySql &SQLiteStore::entitySql(int entityIndex) const
{
    // Filled from a const method, so the cache member must be writable from there.
    std::optional<EntitySql> &sql = m_entitySql[size_t(entityIndex)];
    if (!sql)
        sql = sqlOf(entityIndex);
    return *sql;
}

SQLiteStore::EntitySql SQLiteStore::sqlOf(int entityIndex) const
{
    const EntityDescription &entity = m_model.entityAt(entityIndex);
    EntitySql sql;
    sql.table = quoted(entity.name);
    // Attributes come first, then to-ones, in model order. selectRow and insertRow both use this
    // column order, so values bind and read by the same positions.
    for (const auto &a : entity.attributes)
        sql.columns << quoted(a.name);
    for (const auto &r : entity.relationships) {
        if (!r.isToMany())
            sql.columns << quoted(r.name);
    }
    // With no columns, Z_PK is selected so the statement still returns a row.
    sql.selectRow = QStringLiteral("SELECT %1 FROM %2 WHERE Z_PK = ?")
                        .arg(sql.columns.isEmpty() ? QStringLiteral("Z_PK") : sql.columns.join(QLatin1Char(',')),
                             sql.table);
    // For columns a and b of entity E this gives INSERT INTO "E" (Z_PK,"a","b") VALUES (?,?,?).
    sql.insertRow = QStringLiteral("INSERT INTO %1 (Z_PK%2) VALUES (?%3)")
                        .arg(sql.table,
                             sql.columns.isEmpty() ? QString() : QLatin1Char(',') + sql.columns.join(QLatin1Char(',')),
                             QStringLiteral(",?").repeated(sql.columns.size()));
    sql.deleteRow = QStringLiteral("DELETE FROM %1 WHERE Z_PK = ?").arg(sql.table);
    // Each join list gets one entry per relationship, empty for to-ones, so a relationship's index
    // picks its statement directly.
    for (const auto &r : entity.relationships) {
        const QString join = joinTable(entity, r);
        const bool many = r.isToMany();
        const EntityDescription &destination = m_model.entityAt(r.destinationIndex);
        QStringList memberColumns;
        for (const auto &a : destination.attributes)
            memberColumns << QStringLiteral("m.") + quoted(a.name);
        for (const auto &dr : destination.relationships) {
            if (!dr.isToMany())
                memberColumns << QStringLiteral("m.") + quoted(dr.name);
        }
        // The order as a subquery of one row: an INSERT that SELECTs from its own
        // table would stage its rows in a temporary table first.
        sql.joinAdd << (many ? QStringLiteral("INSERT OR IGNORE INTO %1 (Z_OWNER, Z_MEMBER, Z_ORDER) VALUES "
                                              "(?1, ?2, (SELECT COALESCE(MAX(Z_ORDER) + 1, 0) FROM %1 WHERE Z_OWNER = ?1))")
                                   .arg(join)
                             : QString());
        sql.joinRemove << (many ? QStringLiteral("DELETE FROM %1 WHERE Z_OWNER = ? AND Z_MEMBER = ?").arg(join)
                                : QString());
        sql.joinMembers << (many ? QStringLiteral("SELECT Z_MEMBER FROM %1 WHERE Z_OWNER = ? ORDER BY Z_ORDER").arg(join)
                                 : QString());
        // Reads the members' own columns together with the join, in join order, so loading a
        // to-many needs no separate row fetch.
        sql.joinRows << (many ? QStringLiteral("SELECT m.Z_PK%1 FROM %2 j JOIN %3 m ON m.Z_PK = j.Z_MEMBER "
                                               "WHERE j.Z_OWNER = ? ORDER BY j.Z_ORDER")
                                    .arg(memberColumns.isEmpty() ? QString() : QLatin1Char(',') + memberColumns.join(QLatin1Char(',')),
                                         join, quoted(destination.name))
                              : QString());
        sql.joinReorder << (many ? QStringLiteral("UPDATE %1 SET Z_ORDER = ? WHERE Z_OWNER = ? AND Z_MEMBER = ?").arg(join)
                                 : QString());
        sql.joinClearOwner << (many ? QStringLiteral("DELETE FROM %1 WHERE Z_OWNER = ?").arg(join) : QString());
    }
    // Every relationship in the model that points at this entity is collected: its join rows are
    // deleted, or its to-one column is set to NULL. Deleting a row therefore leaves no reference
    // to it.
    for (const EntityDescription &referring : m_model.entities()) {
        for (const auto &r : referring.relationships) {
            if (r.destinationIndex != entityIndex)
                continue;
            sql.clearReferences
                << (r.isToMany() ? QStringLiteral("DELETE FROM %1 WHERE Z_MEMBER = ?").arg(joinTable(referring, r))
                                 : QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %2 = ?")
                                       .arg(quoted(referring.name), quoted(r.name)));
        }
    }
    return sql;
}

bool SQLiteStore::createLayout(StoreError *error)
{
    // The whole layout is made in one transaction, so a failure rolls back to a file with no
    // partial schema.
    if (!begin(error))
        return false;
    for (const EntityDescription &entity : m_model.entities()) {
        QStringList columns{QStringLiteral("Z_PK INTEGER PRIMARY KEY")};
        for (const auto &a : entity.attributes)
            columns << quoted(a.name) + QLatin1Char(' ') + columnType(a.type);
        for (const auto &r : entity.relationships) {
            if (!r.isToMany())
                columns << QStringLiteral("%1 INTEGER REFERENCES %2(Z_PK)")
                               .arg(quoted(r.name), quoted(r.destinationEntity));
        }
        bool ok = exec(QStringLiteral("CREATE TABLE %1 (%2)")
                           .arg(quoted(entity.name), columns.join(QStringLiteral(", "))),
                       error);
        for (const auto &r : entity.relationships) {
            // Once a statement fails, the rest of this entity's join tables are skipped, and the
            // rollback below follows.
            if (!ok || !r.isToMany())
                continue;
            // WITHOUT ROWID, keyed by owner and member, so each pair is stored once, in key order.
            ok = exec(QStringLiteral("CREATE TABLE %1 (Z_OWNER INTEGER NOT NULL REFERENCES %2(Z_PK), "
                                     "Z_MEMBER INTEGER NOT NULL REFERENCES %3(Z_PK), "
                                     "Z_ORDER INTEGER NOT NULL, PRIMARY KEY (Z_OWNER, Z_MEMBER)) WITHOUT ROWID")
                          .arg(joinTable(entity, r), quoted(entity.name), quoted(r.destinationEntity)),
                      error);
        }
        if (!ok) {
            rollback();
            return false;
        }
    }
    // The metadata table, the added-entries table and the indexes are made in the same transaction
    // as the tables.
    bool ok = exec(QStringLiteral("CREATE TABLE Z_METADATA (Z_KEY TEXT PRIMARY KEY, Z_VALUE)"), error)
        && createAddedEntries(error) && createIndexes(error);
    const QVariantMap metadata = m_model.storeMetadata();
    for (auto it = metadata.begin(); ok && it != metadata.end(); ++it) {
        // prepare caches by text, so each pass of the loop reuses one statement.
        SqlStatement insert = prepare(QStringLiteral("INSERT INTO Z_METADATA (Z_KEY, Z_VALUE) VALUES (?, ?)"));
        insert.bindText(1, it.key());
        insert.bindText(2, it.value().toString());
        ok = insert.exec();
        if (!ok)
            StoreError::report(error, lastError());
    }
    if (!ok) {
        rollback();
        return false;
    }
    return commit(error);
}

bool SQLiteStore::createIndexes(StoreError *error)
{
    // Nearly every open finds each index there: one read of their names spares a
    // statement for each. Should the read fail, the statements themselves still check.
    QSet<QString> existing;
    {
        // If this read fails, existing stays empty and every index goes through its CREATE
        // statement.
        SqlStatement names = prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
        while (names.next())
            existing.insert(names.value(0, AttributeDescription::Type::Text).toString());
    }
    QSet<QString> wanted;
    for (const EntityDescription &entity : m_model.entities()) {
        const QString table = quoted(entity.name);
        // A name already in the file counts as done. IF NOT EXISTS covers the case where the name
        // read failed.
        auto index = [&](const QString &name, const QString &on, const QString &columns) {
            wanted.insert(name);
            return existing.contains(name)
                || exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                            .arg(quoted(name), on, columns),
                        error);
        };
        // A compound index serves the lookups of its first column too: that column's own
        // index would only be one more to keep up on every write.
        const auto leadsACompound = [&entity](const QString &column) {
            return std::any_of(entity.compoundIndexes.cbegin(), entity.compoundIndexes.cend(),
                               [&column](const QStringList &compound) { return compound.value(0) == column; });
        };
        for (const auto &a : entity.attributes) {
            // For example, an indexed attribute name with a compound index [name, date] gets only
            // the compound index.
            if (a.indexed && !leadsACompound(a.name)
                && !index(entity.name + QLatin1Char('.') + a.name, table, quoted(a.name)))
                return false;
        }
        for (const QStringList &compound : entity.compoundIndexes) {
            QStringList columns;
            for (const QString &c : compound)
                columns << quoted(c);
            // For example, Person with compound [name, date] gives the index name
            // Person.name+date.
            if (!index(entity.name + QLatin1Char('.') + compound.join(QLatin1Char('+')), table,
                       columns.join(QLatin1Char(','))))
                return false;
        }
        for (const auto &r : entity.relationships) {
            const QString name = entity.name + QLatin1Char('.') + r.name;
            // A to-many gets two indexes on its join table: owner with order, for reading members
            // in order, and member alone, for clearReferences.
            const bool ok = r.isToMany()
                ? index(name + QStringLiteral(".order"), joinTable(entity, r), QStringLiteral("Z_OWNER, Z_ORDER"))
                    && index(name + QStringLiteral(".member"), joinTable(entity, r), QStringLiteral("Z_MEMBER"))
                : leadsACompound(r.name) || index(name, table, quoted(r.name));
            if (!ok)
                return false;
        }
    }
    // An index the model no longer has (one that grew to cover more columns) would only
    // cost every write.
    for (const QString &name : std::as_const(existing)) {
        // Names starting with sqlite_ are SQLite's own indexes for keys and unique constraints,
        // and are never dropped.
        if (!wanted.contains(name) && !name.startsWith(QLatin1String("sqlite_"))
            && !exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(quoted(name)), error))
            return false;
    }
    return true;
}

bool SQLiteStore::createAddedEntries(StoreError *error)
{
    // The UNIQUE key allows one row per chunk of each attribute of each row.
    m_keepsAddedEntries = exec(QStringLiteral("CREATE TABLE IF NOT EXISTS Z_ADDEDENTRIES (Z_ENTITY TEXT NOT NULL, "
                                              "Z_OWNER INTEGER NOT NULL, Z_ATTRIBUTE TEXT NOT NULL, "
                                              "Z_CHUNK INTEGER NOT NULL, Z_COUNT INTEGER NOT NULL, "
                                              "Z_ENTRIES BLOB NOT NULL, "
                                              "UNIQUE (Z_ENTITY, Z_OWNER, Z_ATTRIBUTE, Z_CHUNK))"),
                               error);
    return m_keepsAddedEntries;
}

bool SQLiteStore::readRowsWithAddedEntries(StoreError *error)
{
    // The table's presence is checked, not assumed, because stores written before it existed lack
    // it.
    SqlStatement table = prepare(QStringLiteral(
        "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'Z_ADDEDENTRIES'"));
    if (!table.next()) {
        StoreError::report(error, lastError());
        return false;
    }
    m_keepsAddedEntries = table.integer(0) > 0;
    table = SqlStatement();
    if (!m_keepsAddedEntries)
        return true;
    SqlStatement rows = prepare(QStringLiteral("SELECT DISTINCT Z_ENTITY, Z_OWNER FROM Z_ADDEDENTRIES"));
    while (rows.next()) {
        // An entity name the model does not have is skipped.
        if (const EntityDescription *entity = m_model.entity(rows.value(0, AttributeDescription::Type::Text).toString()))
            m_rowsWithAddedEntries[size_t(entity->index)].insert(rows.integer(1));
    }
    if (rows.failed()) {
        StoreError::report(error, lastError());
        return false;
    }
    return true;
}

bool SQLiteStore::hasAddedEntries(int entityIndex) const
{
    return !m_rowsWithAddedEntries[size_t(entityIndex)].isEmpty();
}

bool SQLiteStore::mayHaveAddedEntries(int entityIndex, qint64 id) const
{
    return m_rowsWithAddedEntries[size_t(entityIndex)].contains(id);
}

bool SQLiteStore::readAddedEntries(int entityIndex, qint64 id, QVector<QVariant> *values)
{
    // The common case: a row outside the set needs no query.
    if (!mayHaveAddedEntries(entityIndex, id))
        return true;
    const EntityDescription &entity = m_model.entityAt(entityIndex);
    SqlStatement rows = prepare(QStringLiteral("SELECT Z_ATTRIBUTE, Z_COUNT, Z_ENTRIES FROM Z_ADDEDENTRIES "
                                               "WHERE Z_ENTITY = ? AND Z_OWNER = ? ORDER BY Z_ATTRIBUTE, Z_CHUNK"));
    rows.bindText(1, entity.name);
    rows.bindInteger(2, id);
    int attribute = -1;
    QString name;
    QByteArray entries;
    qint64 count = 0;
    // Joins an attribute's gathered chunks onto its column value, using the count from its last
    // chunk. An attribute that is not an archived array, or whose index is negative, is left
    // unchanged.
    const auto complete = [&] {
        if (attribute >= 0 && entity.attributes[attribute].type == AttributeDescription::Type::ArchivedArray)
            (*values)[attribute] = ArchivedArray::withAddedEntries((*values)[attribute].toByteArray(), entries,
                                                                   quint32(count));
    };
    while (rows.next()) {
        const QString rowName = rows.value(0, AttributeDescription::Type::Text).toString();
        // Rows arrive ordered by attribute and then by chunk, so each attribute's chunks come
        // together and in order.
        if (rowName != name) {
            complete();
            name = rowName;
            attribute = entity.attributeIndex(name);
            entries.clear();
        }
        entries += rows.value(2, AttributeDescription::Type::Data).toByteArray();
        // Z_COUNT of the last chunk holds the array's entry count after every added entry.
        count = rows.integer(1);
    }
    complete();
    return !rows.failed();
}

bool SQLiteStore::writeArray(int entityIndex, qint64 id, int attribute, const QByteArray &stored,
                             const QByteArray &array, bool *whole)
{
    *whole = true;
    const EntityDescription &entity = m_model.entityAt(entityIndex);
    const QString &name = entity.attributes[attribute].name;
    std::optional<QByteArray> added;
    // An empty optional means the new array cannot be stored as entries added to the stored one.
    if (m_keepsAddedEntries)
        added = ArchivedArray::addedEntries(stored, array);
    // Either case writes the whole column, and *whole tells the caller to do so.
    if (!added || added->size() > chunkBytes) {
        // Written whole: what was kept beside the column is part of it.
        if (!mayHaveAddedEntries(entityIndex, id))
            return true;
        SqlStatement drop = prepare(QStringLiteral(
            "DELETE FROM Z_ADDEDENTRIES WHERE Z_ENTITY = ? AND Z_OWNER = ? AND Z_ATTRIBUTE = ?"));
        drop.bindText(1, entity.name);
        drop.bindInteger(2, id);
        drop.bindText(3, name);
        return drop.exec();
    }
    *whole = false;
    qint64 chunk = 0;
    QByteArray entries;
    if (mayHaveAddedEntries(entityIndex, id)) {
        SqlStatement last = prepare(QStringLiteral("SELECT Z_CHUNK, Z_ENTRIES FROM Z_ADDEDENTRIES WHERE Z_ENTITY = ? "
                                                   "AND Z_OWNER = ? AND Z_ATTRIBUTE = ? ORDER BY Z_CHUNK DESC LIMIT 1"));
        last.bindText(1, entity.name);
        last.bindInteger(2, id);
        last.bindText(3, name);
        if (last.next()) {
            chunk = last.integer(0);
            entries = last.value(1, AttributeDescription::Type::Data).toByteArray();
        } else if (last.failed()) {
            return false;
        }
    }
    // For example, a last chunk of 1500 bytes plus 400 added gives 1900, which is at most 2048, so
    // that chunk is updated. Adding 700 gives 2200, so chunk number plus 1 is inserted holding
    // only the 700. With no earlier chunk, chunk 0 is inserted.
    const bool fits = !entries.isEmpty() && entries.size() + added->size() <= chunkBytes;
    if (!fits) {
        chunk += entries.isEmpty() ? 0 : 1;
        entries.clear();
    }
    entries += *added;
    SqlStatement write = prepare(
        fits ? QStringLiteral("UPDATE Z_ADDEDENTRIES SET Z_COUNT = ?5, Z_ENTRIES = ?6 WHERE Z_ENTITY = ?1 "
                              "AND Z_OWNER = ?2 AND Z_ATTRIBUTE = ?3 AND Z_CHUNK = ?4")
             : QStringLiteral("INSERT INTO Z_ADDEDENTRIES (Z_ENTITY, Z_OWNER, Z_ATTRIBUTE, Z_CHUNK, Z_COUNT, Z_ENTRIES) "
                              "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
    write.bindText(1, entity.name);
    write.bindInteger(2, id);
    write.bindText(3, name);
    write.bindInteger(4, chunk);
    // The count is the full array's, so a reader takes it from the last chunk alone.
    write.bindInteger(5, ArchivedArray::entryCount(array));
    write.bindData(6, entries);
    if (!write.exec())
        return false;
    // The row is recorded so later reads and writes know to look for its entries.
    m_rowsWithAddedEntries[size_t(entityIndex)].insert(id);
    return true;
}

bool SQLiteStore::dropAddedEntries(int entityIndex, qint64 id)
{
    // Drops every attribute's entries for the row at once.
    if (!mayHaveAddedEntries(entityIndex, id))
        return true;
    SqlStatement drop = prepare(QStringLiteral("DELETE FROM Z_ADDEDENTRIES WHERE Z_ENTITY = ? AND Z_OWNER = ?"));
    drop.bindText(1, m_model.entityAt(entityIndex).name);
    drop.bindInteger(2, id);
    return drop.exec();
}

SqlStatement SQLiteStore::prepare(const QString &sql)
{
    // The cache is keyed by SQL text; busy marks a kept statement that has been handed out and not
    // yet released.
    Kept *kept = m_statements.value(sql);
    if (kept && !kept->busy) {
        kept->busy = true;
        return SqlStatement(m_db, kept->statement, &kept->busy);
    }
    sqlite3_stmt *statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    // The first prepare of a text is persistent and kept. While the kept one is busy, a second
    // copy is prepared without that flag, not kept, and handed out with no busy flag.
    if (sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), kept ? 0 : SQLITE_PREPARE_PERSISTENT,
                           &statement, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(statement);
        return SqlStatement();
    }
    if (kept)
        return SqlStatement(m_db, statement, nullptr);
    kept = new Kept{statement, true};
    m_statements.insert(sql, kept);
    return SqlStatement(m_db, statement, &kept->busy);
}

bool SQLiteStore::exec(const QString &sql, StoreError *error)
{
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        StoreError::report(error, errorOf(m_db, rc, m_path));
        return false;
    }
    return true;
}

qint64 SQLiteStore::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int SQLiteStore::changes() const
{
    return sqlite3_changes(m_db);
}

bool SQLiteStore::inTransaction() const
{
    // Autocommit off means a transaction is open.
    return m_db && !sqlite3_get_autocommit(m_db);
}

bool SQLiteStore::transactionLost() const
{
    // Lost means a transaction begun here that either the hook saw SQLite roll back or that the
    // connection no longer has open.
    return m_begun && (m_ended || !inTransaction());
}

bool SQLiteStore::begin(StoreError *error)
{
    // The cached next row ids are read again from each table in every transaction.
    std::fill(m_nextRowId.begin(), m_nextRowId.end(), 0);
    // A journal that an earlier failed commit left to void is dealt with before new writes.
    if (m_journalToVoid)
        voidJournal();
    // IMMEDIATE takes the write lock at once, so a busy database shows here rather than at the
    // first write.
    if (!run(QStringLiteral("BEGIN IMMEDIATE"), error))
        return false;
    m_begun = true;
    m_ended = false;
    return true;
}

bool SQLiteStore::commit(StoreError *error)
{
    // The writes are already gone; committing would report a save that never happened.
    if (transactionLost()) {
        StoreError::report(error, StoreError::store(StoreError::SqliteFailure,
                                                    QStringLiteral("%1: the transaction was rolled back").arg(m_path)));
        rollback();
        return false;
    }
    // Once the folder has been synced, later commits skip the sync.
    if (!m_folderSynced)
        m_folderSynced = syncFolder();
    if (!m_folderSynced) {
        StoreError::report(error, StoreError::store(StoreError::CannotOpen,
                                                    QStringLiteral("Cannot sync the folder of %1").arg(m_path)));
        rollback();
        return false;
    }
    if (run(QStringLiteral("COMMIT"), error)) {
        m_begun = false;
        return true;
    }
    // A COMMIT that failed may leave the transaction open; end it so nothing half-saved stays.
    rollback();
    // Its frames may be whole in the journal, and a later open after a kill would take
    // them for a commit: the journal is emptied before the failure is answered.
    if (m_wal)
        voidJournal();
    return false;
}

void SQLiteStore::voidJournal()
{
    // Every commit that landed goes into the file, then the journal is cut to nothing.
    // Where it cannot be cut, a commit of the first page, changed and changed back,
    // overwrites the failed commit's first frame, which breaks the chain of checksums
    // that a recovery follows to the frames after it. Should both fail, the next
    // transaction tries first.
    m_journalToVoid = !checkpoint();
    if (!m_journalToVoid)
        return;
    qint64 version = 0;
    {
        SqlStatement read = prepare(QStringLiteral("PRAGMA user_version"));
        if (!read.next())
            return;
        version = read.integer(0);
    }
    // For example, a user_version of 5 is written as 6 and then back to 5, so the content is
    // unchanged but a new commit is written.
    const bool voided = run(QStringLiteral("BEGIN IMMEDIATE"))
        && run(QStringLiteral("PRAGMA user_version = %1").arg(version + 1))
        && run(QStringLiteral("PRAGMA user_version = %1").arg(version)) && run(QStringLiteral("COMMIT"));
    if (!voided)
        rollback();
    m_journalToVoid = !voided;
}

bool SQLiteStore::syncFolder()
{
    return FileLocations::syncFolder(QFileInfo(m_path).absolutePath());
}

bool SQLiteStore::savepoint(StoreError *error)
{
    // Each call uses the one savepoint name, unsaved.
    return run(QStringLiteral("SAVEPOINT unsaved"), error);
}

bool SQLiteStore::releaseSavepoint(StoreError *error)
{
    return run(QStringLiteral("RELEASE unsaved"), error);
}

bool SQLiteStore::rollbackToSavepoint(StoreError *error)
{
    if (transactionLost())
        return false;
    // Set around the statement, so the hook cannot take a partial rollback for the end of the
    // transaction.
    m_rollingBack = true;
    const bool rolledBack = run(QStringLiteral("ROLLBACK TO unsaved"), error);
    m_rollingBack = false;
    // ROLLBACK TO keeps the savepoint open, so it is released afterwards.
    return rolledBack && releaseSavepoint(error);
}

void SQLiteStore::rollback()
{
    // Inserts that were rolled back free their keys, so the ids are read again.
    std::fill(m_nextRowId.begin(), m_nextRowId.end(), 0);
    m_rollingBack = true;
    if (inTransaction())
        run(QStringLiteral("ROLLBACK"));
    m_rollingBack = false;
    m_begun = false;
    m_ended = false;
}

bool SQLiteStore::run(const QString &sql, StoreError *error)
{
    // Unlike exec, goes through the statement cache and runs one statement.
    SqlStatement statement = prepare(sql);
    if (!statement.isValid() || !statement.exec()) {
        StoreError::report(error, lastError());
        return false;
    }
    return true;
}

qint64 SQLiteStore::nextRowId(int entityIndex)
{
    // 0 means not yet read. For example, a table whose largest Z_PK is 41 gives 42 and then 43; an
    // empty table starts at 1. A failed read leaves 0, returns 0, and is tried again on the next
    // call.
    qint64 &next = m_nextRowId[size_t(entityIndex)];
    if (!next) {
        SqlStatement max = prepare(QStringLiteral("SELECT COALESCE(MAX(Z_PK), 0) + 1 FROM %1")
                                       .arg(entitySql(entityIndex).table));
        next = max.next() ? max.integer(0) : 0;
        if (!next)
            return 0;
    }
    return next++;
}

bool SQLiteStore::checkpoint(StoreError *error)
{
    // Refused without an error on a read-only store or inside a transaction.
    if (m_readOnly || inTransaction())
        return false;
    // TRUNCATE writes every frame into the file and cuts the WAL to zero length.
    const int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        StoreError::report(error, errorOf(m_db, rc, m_path));
        return false;
    }
    // A successful checkpoint also settles any journal that was waiting to be voided.
    m_journalToVoid = false;
    return true;
}

bool SQLiteStore::finishBuilding(StoreError *error)
{
    // The store must be writable and outside a transaction.
    if (m_readOnly || inTransaction()) {
        StoreError::report(error, StoreError::store(StoreError::SqliteFailure,
                                                    QStringLiteral("%1 is not being built").arg(m_path)));
        return false;
    }
    // The switch writes the file's header through the journal in memory: every page is
    // in the file itself, the WAL stays empty.
    if (!exec(QStringLiteral("PRAGMA journal_mode=WAL"), error))
        return false;
    sqlite3_file *file = nullptr;
    // The main file is synced directly, because synchronous=OFF skipped every sync while the file
    // was built.
    int rc = sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &file);
    // A missing file handle or method table is treated as an I/O error.
    if (rc == SQLITE_OK && (!file || !file->pMethods))
        rc = SQLITE_IOERR;
    if (rc == SQLITE_OK)
        rc = file->pMethods->xSync(file, SQLITE_SYNC_NORMAL);
    if (rc != SQLITE_OK) {
        StoreError::report(error, errorOf(nullptr, rc, m_path));
        return false;
    }
    return true;
}

qint64 SQLiteStore::journalSize() const
{
    // The WAL file's size, which is 0 when no journal exists.
    return QFileInfo(m_path + QStringLiteral("-wal")).size();
}
