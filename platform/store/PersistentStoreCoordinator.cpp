/*
 * Opens one SQLite store for a model and manages store files on disk. addPersistentStore opens the
 * file read-only or writable. When the open reports IncompatibleModel and both automatic options
 * are set, migrateLightweight takes over: it infers a mapping from the model named in the file's
 * metadata and has a MigrationManager copy the store into a ".migrated" file beside it.
 * replaceStoreFile then swaps that file in, after checkpointing both files and keeping the old one
 * as the single backup. The static helpers act on a store file together with its journal files, as
 * named by journalSuffixes. storeGeneration rises on every successful add and remove.
 */
#include "PersistentStoreCoordinator.h"

#include "Clock.h"
#include "FileLocations.h"
#include "MappingModel.h"
#include "MigrationManager.h"
#include "SQLiteStore.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <unistd.h>

#include <sqlite3.h>

const QString PersistentStoreCoordinator::sqliteStoreType = QStringLiteral("SQLite");

namespace {
// How long a checkpoint waits for the readers of a journal to let it go.
constexpr int checkpointPatienceMs = 2000;

// The empty suffix stands for the store file itself, so one loop over this list covers the file,
// its WAL, its shared-memory index and its rollback journal.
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
    // A coordinator holds one store only; a second add fails with CannotOpen and leaves the first
    // store open.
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
    // Only the writable open fills metadata, which the migration needs. A file being built gets
    // the in-memory journal instead of WAL.
    if (options.readOnly)
        m_store = SQLiteStore::openReadOnly(path, m_model, &openError);
    else
        m_store = SQLiteStore::open(path, m_model, &openError, &metadata,
                                    options.building ? SQLiteStore::Journal::Building : SQLiteStore::Journal::Wal);
    // Migration is tried only for IncompatibleModel, and only when both automatic options are set.
    // Any other failure of the open is reported unchanged below.
    if (!m_store && openError.code() == StoreError::IncompatibleModel && options.migrateAutomatically
        && options.inferMappingAutomatically) {
        if (!migrateLightweight(path, metadata, &openError)) {
            StoreError::report(error, openError);
            return false;
        }
        // The second open runs against the migrated file, which now sits at path; if it fails, the
        // check below reports it.
        m_store = SQLiteStore::open(path, m_model, &openError);
    }
    if (!m_store) {
        StoreError::report(error, openError);
        return false;
    }
    // Raised only on success, so a failed add leaves both the generation and the null store as
    // they were.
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
    // Destroying the SQLiteStore closes its connection; the generation still rises, so contexts
    // see the store is gone.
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
    // Missing files are skipped. The first file that exists but cannot be removed stops the loop,
    // and the suffixes before it may already be gone.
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
    // Every target name is checked before anything moves, so an existing destination fails with
    // nothing renamed.
    for (const QString &suffix : journalSuffixes) {
        if (QFileInfo::exists(to + suffix)) {
            StoreError::report(error, StoreError::store(StoreError::DestinationExists,
                                                        QStringLiteral("%1 exists").arg(to + suffix)));
            return false;
        }
    }
    for (const QString &suffix : journalSuffixes) {
        QFile file(from + suffix);
        // A rename that fails partway leaves the files moved so far under the new name.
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
    // The backup name is the path, ".backup-" and the clock stamp. If that name is taken, "-2",
    // "-3" and so on are appended after the stamp until one is free.
    const QString stamp = Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString backup = path + QStringLiteral(".backup-") + stamp;
    // Only the main file name is tested for a clash here; a clash on a journal name is caught by
    // moveStoreFiles, which then fails with DestinationExists.
    for (int n = 2; QFileInfo::exists(backup); ++n)
        backup = path + QStringLiteral(".backup-%1-%2").arg(stamp).arg(n);
    return moveStoreFiles(path, backup, error) ? backup : QString();
}

bool PersistentStoreCoordinator::checkpointStoreFile(const QString &path, StoreError *error)
{
    sqlite3 *db = nullptr;
    // Opened without SQLITE_OPEN_CREATE, so a missing file fails here rather than becoming an
    // empty database.
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    bool blocked = false;
    if (rc == SQLITE_OK) {
        // A reader of the journal holds the checkpoint back; SQLite tries again for a
        // while, then answers busy with the journal not emptied.
        sqlite3_busy_timeout(db, checkpointPatienceMs);
        sqlite3_stmt *statement = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA wal_checkpoint(TRUNCATE)", -1, &statement, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(statement);
            // The first column of the checkpoint's result row is nonzero when the checkpoint could
            // not finish; that case is reported as Busy.
            blocked = rc == SQLITE_ROW && sqlite3_column_int(statement, 0) != 0;
            // Both a result row and plain completion count as success of the statement itself.
            rc = rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
        }
        sqlite3_finalize(statement);
    }
    // The message is taken before the close, because sqlite3_errmsg needs the open handle. A null
    // handle means the open could not even allocate one.
    const QString message = blocked ? QStringLiteral("the journal is in use")
        : db                        ? QString::fromUtf8(sqlite3_errmsg(db))
                                    : QStringLiteral("out of memory");
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK || blocked) {
        StoreError::report(error, StoreError::store(blocked ? StoreError::Busy : StoreError::CannotOpen,
                                                    QStringLiteral("Cannot checkpoint %1: %2").arg(path, message)));
        return false;
    }
    StoreError::clear(error);
    return true;
}

QString PersistentStoreCoordinator::backupPathOf(const QString &path)
{
    return path + QStringLiteral(".before-migration");
}

bool PersistentStoreCoordinator::replaceStoreFile(const QString &path, const QString &replacement, StoreError *error,
                                                  const std::function<void(const char *)> &reached)
{
    // Calls reached only when a callback was given, so callers may leave it empty.
    const auto at = [&reached](const char *name) {
        if (reached)
            reached(name);
    };
    // Both files must exist before either is touched; a missing one fails with nothing changed.
    for (const QString &file : {path, replacement}) {
        if (!QFileInfo::exists(file)) {
            StoreError::report(error, StoreError::store(StoreError::CannotOpen,
                                                        QStringLiteral("No store file at %1").arg(file)));
            return false;
        }
    }
    // Whatever the journals still hold goes into the files: each file is then its whole
    // store, and no journal of the old one can meet the new one.
    if (!checkpointStoreFile(path, error) || !checkpointStoreFile(replacement, error))
        return false;
    // At this point both files are self-contained and no name has changed yet.
    at("intermediate");
    const QString backup = backupPathOf(path);
    // The backup is first built under ".part", so the backup's own name only ever points at a
    // whole file. A leftover ".part" from an interrupted run is removed first.
    const QString part = backup + QStringLiteral(".part");
    QFile::remove(part);
    // A second name of the old file, or a copy where the file system cannot link; whole
    // before it takes the backup's name.
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(part).constData()) != 0
        && !QFile::copy(path, part)) {
        QFile::remove(part);
        StoreError::report(error, StoreError::store(StoreError::CannotOpen,
                                                    QStringLiteral("Cannot keep a backup of %1 at %2").arg(path, backup)));
        return false;
    }
    // The older backup goes only as this one takes its name.
    for (const QString &suffix : journalSuffixes) {
        // The backup's main file is not removed here: the rename below replaces it in one step, so
        // an older backup exists until the new one takes its place.
        if (!suffix.isEmpty())
            QFile::remove(backup + suffix);
    }
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(backup).constData()) != 0) {
        QFile::remove(part);
        StoreError::report(error, StoreError::store(StoreError::CannotOpen,
                                                    QStringLiteral("Cannot keep a backup of %1 at %2").arg(path, backup)));
        return false;
    }
    // A rename between two names of one file (a walk cut after this point, done again)
    // leaves both.
    QFile::remove(part);
    at("backup");
    // Emptied by the checkpoints; the new file must not meet them.
    for (const QString &file : {path, replacement}) {
        for (const QString &suffix : journalSuffixes) {
            if (!suffix.isEmpty())
                QFile::remove(file + suffix);
        }
    }
    // This single rename is the switch: before it, path names the old store, and after it, the new
    // one.
    if (std::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(path).constData()) != 0) {
        StoreError::report(error, StoreError::store(StoreError::CannotOpen,
                                                    QStringLiteral("Cannot move %1 to %2").arg(replacement, path)));
        return false;
    }
    // The folder is synced after the last rename and before "swap" is reported.
    FileLocations::syncFolder(QFileInfo(path).path());
    at("swap");
    StoreError::clear(error);
    return true;
}

bool PersistentStoreCoordinator::migrateLightweight(const QString &path, const QVariantMap &metadata,
                                                    StoreError *error)
{
    // The model named in the file's metadata, looked up among the models the program has.
    const ManagedObjectModel source = ManagedObjectModel::modelForStoreMetadata(metadata);
    if (source.isNull())
        return false; // the open's own error stands: written with a model we do not have
    // A store that the bundle's mapping models move on is left to them (the launch's
    // migration, which may try again later): what they carry over, an inference drops.
    for (const QString &modelPath : ManagedObjectModel::allModelPaths()) {
        if (!MappingModel::mappingModelFromBundle(source, ManagedObjectModel::fromPath(modelPath)).isNull()) {
            StoreError::report(error, StoreError::store(StoreError::IncompatibleModel,
                                                        QStringLiteral("%1 waits for the migration of model %2")
                                                            .arg(path, source.versionName())));
            return false;
        }
    }
    // Maps the store's model to this coordinator's model; a null result leaves the error that
    // inferredMappingModel reported.
    const MappingModel mapping = MappingModel::inferredMappingModel(source, m_model, error);
    if (mapping.isNull())
        return false;
    // The store is rebuilt beside itself and replaces the old file only when complete.
    const QString migrated = path + QStringLiteral(".migrated");
    if (!removeStoreFiles(migrated, error))
        return false;
    // The manager only reads path; everything it writes goes to migrated.
    MigrationManager manager(source, m_model);
    if (!manager.migrateStore(path, migrated, mapping, error))
        return false;
    if (!replaceStoreFile(path, migrated, error)) {
        // The partial new file is removed. No error pointer is passed, so the replace's error is
        // the one the caller sees.
        removeStoreFiles(migrated);
        return false;
    }
    return true;
}
