#pragma once

#include "ManagedObjectModel.h"
#include "StoreError.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class SQLiteStore;

// Joins a model to at most one SQLite store file. Adding the store creates the file
// when there is none, and may bring a file of an older model version up to this one.
class PersistentStoreCoordinator
{
public:
    struct Options
    {
        bool migrateAutomatically;
        bool inferMappingAutomatically;
        bool readOnly; // the file is never written
        bool building; // a new file, of use only once whole (SQLiteStore::Journal::Building)
    };

    static const QString sqliteStoreType;

    explicit PersistentStoreCoordinator(ManagedObjectModel model);
    ~PersistentStoreCoordinator();
    PersistentStoreCoordinator(const PersistentStoreCoordinator &) = delete;
    PersistentStoreCoordinator &operator=(const PersistentStoreCoordinator &) = delete;

    const ManagedObjectModel &managedObjectModel() const { return m_model; }

    bool addPersistentStore(const QString &path, const Options &options = {},
                            StoreError *error = nullptr);
    bool removePersistentStore(StoreError *error = nullptr);
    bool hasStore() const { return m_store != nullptr; }
    QString storePath() const;

    // Reads a store file's metadata without opening it for writing; empty on failure.
    static QVariantMap metadataForPersistentStore(const QString &path, StoreError *error = nullptr);
    // Removes a store file with its journal files.
    static bool removeStoreFiles(const QString &path, StoreError *error = nullptr);
    // Moves a store file with its journal files; the destination must not exist.
    static bool moveStoreFiles(const QString &from, const QString &to, StoreError *error = nullptr);
    // Moves a store file aside to a dated backup beside it ("Model.sqlite" becomes
    // "Model.sqlite.backup-20260310-100000"); the backup's path, or empty on failure.
    static QString moveStoreFilesToBackup(const QString &path, StoreError *error = nullptr);
    // Writes everything the store's journal holds into the file itself and empties the
    // journal, so the file alone is the whole store. No file is a failure, and so is a
    // reader that keeps the journal in use (Busy): the file is then as it was.
    static bool checkpointStoreFile(const QString &path, StoreError *error = nullptr);
    // Where replaceStoreFile keeps the store it replaces ("Model.sqlite.before-migration").
    static QString backupPathOf(const QString &path);
    // Puts a whole new store file in place of the store at path, which becomes the one
    // backup (replacing an older one): each file checkpointed, the backup a second name
    // of the old file, then one rename, the folder synced. A kill at any instant leaves
    // the old store or the new one at path. reached(name) is told of "intermediate",
    // "backup" and "swap" as each is done.
    static bool replaceStoreFile(const QString &path, const QString &replacement, StoreError *error = nullptr,
                                 const std::function<void(const char *)> &reached = {});

    SQLiteStore *store() const { return m_store.get(); }
    // Changes whenever the store is added or removed, so contexts can tell.
    quint64 storeGeneration() const { return m_storeGeneration; }

private:
    bool migrateLightweight(const QString &path, const QVariantMap &metadata, StoreError *error);

    ManagedObjectModel m_model;
    std::unique_ptr<SQLiteStore> m_store;
    quint64 m_storeGeneration = 1;
};
