#include "PersistentStoreCoordinator.h"

#include "Clock.h"
#include "MappingModel.h"
#include "MigrationManager.h"
#include "SQLiteStore.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <sqlite3.h>

const QString PersistentStoreCoordinator::sqliteStoreType = QStringLiteral("SQLite");

namespace {
const QStringList journalSuffixes = {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                     QStringLiteral("-journal")};
} // namespace

PersistentStoreCoordinator::PersistentStoreCoordinator(ManagedObjectModel model)
    : m_model(std::move(model))
{
}

PersistentStoreCoordinator::~PersistentStoreCoordinator() = default;

QString PersistentStoreCoordinator::storePath() const
{
    return m_store ? m_store->path() : QString();
}

bool PersistentStoreCoordinator::addPersistentStore(const QString &path, const Options &options,
                                                    StoreError *error)
{
    if (m_store) {
        StoreError::report(error, StoreError::store(StoreError::CannotOpen,
                                                    QStringLiteral("The coordinator holds a store already")));
        return false;
    }
    if (m_model.isNull()) {
        StoreError::report(error, StoreError::store(StoreError::InvalidModel, QStringLiteral("No model")));
        return false;
    }
    QVariantMap metadata;
    StoreError openError;
    if (options.readOnly)
        m_store = SQLiteStore::openReadOnly(path, m_model, &openError);
    else
        m_store = SQLiteStore::open(path, m_model, &openError, &metadata,
                                    options.building ? SQLiteStore::Journal::Building : SQLiteStore::Journal::Wal);
    if (!m_store && openError.code() == StoreError::IncompatibleModel && options.migrateAutomatically
        && options.inferMappingAutomatically) {
        if (!migrateLightweight(path, metadata, &openError)) {
            StoreError::report(error, openError);
            return false;
        }
        m_store = SQLiteStore::open(path, m_model, &openError);
    }
    if (!m_store) {
        StoreError::report(error, openError);
        return false;
    }
    ++m_storeGeneration;
    StoreError::clear(error);
    return true;
}

bool PersistentStoreCoordinator::removePersistentStore(StoreError *error)
{
    if (!m_store) {
        StoreError::report(error, StoreError::store(StoreError::NoStore, QStringLiteral("No store to remove")));
        return false;
    }
    m_store.reset();
    ++m_storeGeneration;
    StoreError::clear(error);
    return true;
}

QVariantMap PersistentStoreCoordinator::metadataForPersistentStore(const QString &path, StoreError *error)
{
    return SQLiteStore::readMetadata(path, error);
}

bool PersistentStoreCoordinator::removeStoreFiles(const QString &path, StoreError *error)
{
    for (const QString &suffix : journalSuffixes) {
        QFile file(path + suffix);
        if (file.exists() && !file.remove()) {
            StoreError::report(error, StoreError::store(StoreError::CannotOpen,
                                                        QStringLiteral("Cannot remove %1: %2")
                                                            .arg(file.fileName(), file.errorString())));
            return false;
        }
    }
    StoreError::clear(error);
    return true;
}

bool PersistentStoreCoordinator::moveStoreFiles(const QString &from, const QString &to, StoreError *error)
{
    for (const QString &suffix : journalSuffixes) {
        if (QFileInfo::exists(to + suffix)) {
            StoreError::report(error, StoreError::store(StoreError::DestinationExists,
                                                        QStringLiteral("%1 exists").arg(to + suffix)));
            return false;
        }
    }
    for (const QString &suffix : journalSuffixes) {
        QFile file(from + suffix);
        if (file.exists() && !file.rename(to + suffix)) {
            StoreError::report(error, StoreError::store(StoreError::CannotOpen,
                                                        QStringLiteral("Cannot move %1: %2")
                                                            .arg(file.fileName(), file.errorString())));
            return false;
        }
    }
    StoreError::clear(error);
    return true;
}

QString PersistentStoreCoordinator::moveStoreFilesToBackup(const QString &path, StoreError *error)
{
    const QString stamp = Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString backup = path + QStringLiteral(".backup-") + stamp;
    for (int n = 2; QFileInfo::exists(backup); ++n)
        backup = path + QStringLiteral(".backup-%1-%2").arg(stamp).arg(n);
    return moveStoreFiles(path, backup, error) ? backup : QString();
}

bool PersistentStoreCoordinator::checkpointStoreFile(const QString &path, StoreError *error)
{
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) {
        StoreError::report(error, StoreError::store(StoreError::CannotOpen,
                                                    QStringLiteral("Cannot checkpoint %1: %2").arg(path, message)));
        return false;
    }
    StoreError::clear(error);
    return true;
}

bool PersistentStoreCoordinator::migrateLightweight(const QString &path, const QVariantMap &metadata,
                                                    StoreError *error)
{
    const ManagedObjectModel source = ManagedObjectModel::modelForStoreMetadata(metadata);
    if (source.isNull())
        return false; // the open's own error stands: written with a model we do not have
    const MappingModel mapping = MappingModel::inferredMappingModel(source, m_model, error);
    if (mapping.isNull())
        return false;
    // The store is rebuilt beside itself and replaces the old file only when complete.
    const QString migrated = path + QStringLiteral(".migrated");
    if (!removeStoreFiles(migrated, error))
        return false;
    MigrationManager manager(source, m_model);
    if (!manager.migrateStore(path, migrated, mapping, error))
        return false;
    if (std::rename(QFile::encodeName(migrated).constData(), QFile::encodeName(path).constData()) != 0) {
        StoreError::report(error, StoreError::store(StoreError::MigrationFailed,
                                                    QStringLiteral("Cannot replace %1").arg(path)));
        removeStoreFiles(migrated);
        return false;
    }
    return true;
}
