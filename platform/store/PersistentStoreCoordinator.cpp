#include "PersistentStoreCoordinator.h"

#include "SQLiteStore.h"

#include <QFile>
#include <QFileInfo>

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
    m_store = SQLiteStore::open(path, m_model, &openError, &metadata);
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

bool PersistentStoreCoordinator::migrateLightweight(const QString &, const QVariantMap &, StoreError *)
{
    return false;
}
