#pragma once

#include "ManagedObjectModel.h"
#include "SqlStatement.h"
#include "StoreError.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One SQLite file laid out for one model version: a table per entity (Z_PK, a column
// per attribute, a foreign key column per to-one), a join table per to-many end
// ("Entity.relationship": owner, member, order), the metadata table and the table of the
// entries added to archived arrays (Z_ADDEDENTRIES, see below). Opened once,
// statements prepared once and kept. The app's stores keep a WAL journal, synced at
// every commit (synchronous=FULL), in a folder synced once the journal is there: a
// commit that answered survives a kill and a power cut, and one that failed leaves
// nothing a later open could recover. The journal is copied into the file only when
// asked (checkpoint()) or after a failed commit, never inside a commit that lands.
class SQLiteStore
{
public:
    struct EntitySql
    {
        QString table;
        QString selectRow;    // every row slot by Z_PK
        QString insertRow;    // Z_PK, then every row slot
        QString deleteRow;
        QStringList columns;  // quoted, in row-slot order
        // Per relationship (empty for a to-one): the join table's statements.
        QStringList joinAdd;      // owner, member: appends at the end, once
        QStringList joinRemove;   // owner, member
        QStringList joinMembers;  // owner: member ids in order
        QStringList joinRows;     // owner: the members' rows in order
        QStringList joinReorder;  // order, owner, member
        QStringList joinClearOwner; // owner
        // Statements that empty every reference to one row of this entity: id.
        QStringList clearReferences;
    };

    // How the file is written while it is open.
    enum class Journal {
        Wal,      // the app's stores: a kill or a power cut never loses a finished commit
        Building, // a new file that is of use only once whole (a migration's copy): the
                  // journal is kept in memory and nothing is synced until finishBuilding()
    };

    ~SQLiteStore();

    // Opens the store at path, creating it (with the model's layout) when there is no
    // file or an empty database. A store written with another model is not opened:
    // the error is IncompatibleModel and *metadata holds what the file says.
    static std::unique_ptr<SQLiteStore> open(const QString &path, const ManagedObjectModel &model,
                                             StoreError *error, QVariantMap *metadata = nullptr,
                                             Journal journal = Journal::Wal);
    // Opens an existing store for reading only; the file is never changed.
    static std::unique_ptr<SQLiteStore> openReadOnly(const QString &path,
                                                     const ManagedObjectModel &model,
                                                     StoreError *error);
    // Reads a store file's metadata without opening it for writing.
    static QVariantMap readMetadata(const QString &path, StoreError *error);

    const ManagedObjectModel &model() const { return m_model; }
    QString path() const { return m_path; }
    bool isReadOnly() const { return m_readOnly; }
    // A store opened for reading whose journal could not be read: the latest saves may
    // be missing from what it shows.
    bool missesLatestSaves() const { return m_missesLatestSaves; }

    // A kept statement for this SQL, or a one-off when the kept one is in use.
    SqlStatement prepare(const QString &sql);
    bool exec(const QString &sql, StoreError *error = nullptr);
    qint64 lastInsertId() const;
    int changes() const;

    bool inTransaction() const;
    // True when SQLite ended the transaction that begin() opened by itself (an I/O
    // error, a full disk or a failed read rolls the whole of it back): its writes are
    // gone, and nothing may be written until rollback() has ended it on our side too.
    bool transactionLost() const;
    bool begin(StoreError *error);
    bool commit(StoreError *error);
    void rollback();
    // One savepoint inside the open transaction: released into it, or rolled back to
    // and gone. Failing when the transaction has ended meanwhile.
    bool savepoint(StoreError *error);
    bool releaseSavepoint(StoreError *error);
    bool rollbackToSavepoint(StoreError *error);

    // The id for a new row of the entity: one above the largest in the table, or
    // handed out already in this transaction.
    qint64 nextRowId(int entityIndex);

    // Commits never copy the journal into the file by themselves (that would land in
    // a user's save); this does, when the caller finds the time.
    bool checkpoint(StoreError *error = nullptr);
    // A store being built becomes one the app can open: WAL journal, and every page on
    // disk before the file is given its name.
    bool finishBuilding(StoreError *error);
    // Bytes in the journal that a checkpoint would copy into the file.
    qint64 journalSize() const;

    // An archived array grows at its end, an entry at a time, for years. What saves add
    // to one is kept beside its column (which holds the array as last written whole), in
    // rows of a few kilobytes, so that an entry writes about as much at thirty years as
    // on the first day. Reads see the whole array.
    //
    // Whether a row, or any row of an entity, may have entries kept beside its columns.
    bool mayHaveAddedEntries(int entityIndex, qint64 id) const;
    bool hasAddedEntries(int entityIndex) const;
    // Completes the archived arrays of a row read from its columns (values in row-slot
    // order) with the entries kept beside them.
    bool readAddedEntries(int entityIndex, qint64 id, QVector<QVariant> *values);
    // Writes the change of an archived array whose stored value was `stored`: when the
    // new one is it with a few entries added at its end, only those (true, *whole
    // false); else nothing is kept beside the column any longer and the caller writes
    // the whole array into it (true, *whole true). False when a write failed.
    bool writeArray(int entityIndex, qint64 id, int attribute, const QByteArray &stored, const QByteArray &array,
                    bool *whole);
    // Drops what is kept beside the row's columns, as its row goes.
    bool dropAddedEntries(int entityIndex, qint64 id);

    // The connection's last failure as an error.
    StoreError lastError(StoreError::Code fallback = StoreError::SqliteFailure) const;

    // Built when first asked for: a launch uses few of the entities.
    const EntitySql &entitySql(int entityIndex) const;
    static QString quoted(const QString &identifier);
    // The declared type of an attribute's column (INTEGER, TEXT or BLOB).
    static QString columnType(AttributeDescription::Type type);
    static QString joinTable(const EntityDescription &entity, const RelationshipDescription &relationship);

private:
    SQLiteStore() = default;
    static std::unique_ptr<SQLiteStore> openReader(const QString &path, QVariantMap *metadata,
                                                   StoreError *error);
    // Finalizes the kept statements and closes; a closed store has no connection.
    void closeConnection();
    // Copies the file and its journal into a folder of our own; false when it cannot.
    bool openCopy();
    // An immutable file is read as it stands, without the journal's files.
    static sqlite3 *openConnection(const QString &path, bool readOnly, StoreError *error, bool immutable = false);
    static StoreError errorOf(sqlite3 *db, int code, const QString &what);
    static bool readMetadata(SQLiteStore &store, QVariantMap *metadata, bool *hasTables,
                             StoreError *error);
    bool createLayout(StoreError *error);
    // A kept statement run to its end.
    bool run(const QString &sql, StoreError *error = nullptr);
    bool createIndexes(StoreError *error);
    bool createAddedEntries(StoreError *error);
    // Which rows have entries kept beside their columns, from the file.
    bool readRowsWithAddedEntries(StoreError *error);
    void prepareSql();
    // Empties the journal of whatever a failed commit left in it.
    void voidJournal();
    bool syncFolder();
    EntitySql sqlOf(int entityIndex) const;

    sqlite3 *m_db = nullptr;
    QString m_path;
    bool m_readOnly = false;
    bool m_wal = false;
    bool m_folderSynced = true; // the folder holds the journal's name on disk
    bool m_begun = false;       // begin() opened a transaction that is not ended on our side
    bool m_ended = false;       // ...and SQLite rolled it back by itself
    bool m_rollingBack = false;
    bool m_journalToVoid = false;
    bool m_removeSideFiles = false; // a reader that found no journal leaves none behind
    bool m_missesLatestSaves = false;
    std::unique_ptr<QTemporaryDir> m_copy; // a reader's copy of a file whose folder it may not write
    ManagedObjectModel m_model;
    mutable std::vector<std::optional<EntitySql>> m_entitySql;
    std::vector<qint64> m_nextRowId; // per entity; 0 until read in this transaction
    bool m_keepsAddedEntries = false; // the file has the table for them
    // Per entity, the rows that have or had entries kept beside them (a few: they are
    // rows with histories).
    std::vector<QSet<qint64>> m_rowsWithAddedEntries;
    struct Kept
    {
        sqlite3_stmt *statement = nullptr;
        bool busy = false;
    };
    QHash<QString, Kept *> m_statements;
};
