/*
 * Gives the store tests their shared setup: a model of their own, a temporary bundle of model
 * versions, and a holder that opens one coordinator and one context over a store file. TestBundle
 * points the bundle's resource root at its temporary folder for its whole life, so a model looked
 * up by name finds what addVersion wrote. OpenStore builds its coordinator first, adds the store,
 * then makes the context on it, and drops them in the reverse order. The two free helpers open
 * their own SQLite connection beside the store's, so they see what has reached the files, never
 * the context's unsaved changes.
 */
#pragma once

#include "Bundle.h"
#include "ManagedObjectContext.h"
#include "ManagedObjectModel.h"
#include "PersistentStoreCoordinator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

#include <sqlite3.h>

// A model of the store tests' own: plans with ordered slots, days, groups, totals
// without inverse, a one-to-one card and a vault whose deny rule holds slots.
inline const QByteArray testModelJson = R"({
  "entities": [
    {"name": "Plan",
     "attributes": [
       {"name": "planId", "type": "integer", "indexed": true},
       {"name": "title", "type": "text"},
       {"name": "photo", "type": "data"},
       {"name": "created", "type": "date"},
       {"name": "tags", "type": "archivedArray"}],
     "relationships": [
       {"name": "slots", "destination": "Slot", "kind": "orderedToMany", "inverse": "plan", "deleteRule": "cascade"},
       {"name": "days", "destination": "Day", "kind": "orderedToMany", "inverse": "plans"},
       {"name": "groups", "destination": "Group", "kind": "toMany", "inverse": "plans"},
       {"name": "card", "destination": "Card", "kind": "toOne", "inverse": "plan"}]},
    {"name": "Slot",
     "attributes": [{"name": "position", "type": "integer"}],
     "relationships": [
       {"name": "plan", "destination": "Plan", "kind": "toOne", "inverse": "slots"},
       {"name": "day", "destination": "Day", "kind": "toOne"}]},
    {"name": "Day",
     "attributes": [
       {"name": "day", "type": "integer"}, {"name": "month", "type": "integer"},
       {"name": "year", "type": "integer"}],
     "relationships": [
       {"name": "plans", "destination": "Plan", "kind": "orderedToMany", "inverse": "days"}],
     "indexes": [["year", "month", "day"]]},
    {"name": "Group",
     "attributes": [{"name": "title", "type": "text", "indexed": true}],
     "relationships": [
       {"name": "plans", "destination": "Plan", "kind": "orderedToMany", "inverse": "groups"}]},
    {"name": "Total",
     "attributes": [{"name": "seconds", "type": "integer"}],
     "relationships": [
       {"name": "plan", "destination": "Plan", "kind": "toOne"},
       {"name": "lastDay", "destination": "Day", "kind": "toOne"}],
     "indexes": [["plan", "lastDay"]]},
    {"name": "Card",
     "attributes": [{"name": "number", "type": "text"}],
     "relationships": [{"name": "plan", "destination": "Plan", "kind": "toOne", "inverse": "card"}]},
    {"name": "Vault",
     "attributes": [],
     "relationships": [{"name": "slots", "destination": "Slot", "kind": "toMany", "deleteRule": "deny"}]}
  ]
})";

// Writes model versions into a temporary bundle ("Test.momd/<version>.mom") and
// points the bundle at it; the last version added is the current one.
class TestBundle
{
public:
    // The root is cleared again on destruction, so models looked up by name in a later test never
    // find this folder's versions.
    TestBundle() { Bundle::setResourceRoot(m_dir.path()); }
    ~TestBundle() { Bundle::setResourceRoot({}); }

    QString root() const { return m_dir.path(); }

    // Writes the version's .mom file and then rewrites VersionInfo.json to name it, so after
    // adding Test 1 and then Test 2 the folder's current version is Test 2; the model returned is
    // the one read back from the file just written.
    ManagedObjectModel addVersion(const QString &name, const QByteArray &json,
                                  const QString &folder = QStringLiteral("Test.momd"))
    {
        writeFile(folder + QLatin1Char('/') + name + QStringLiteral(".mom"), json);
        writeFile(folder + QStringLiteral("/VersionInfo.json"),
                  QStringLiteral(R"({"currentVersion": "%1"})").arg(name).toUtf8());
        return ManagedObjectModel::fromPath(m_dir.path() + QLatin1Char('/') + folder + QLatin1Char('/')
                                            + name + QStringLiteral(".mom"));
    }

    // Makes any missing folders first. A file that cannot be opened is skipped without a report.
    // Truncate makes a rewritten VersionInfo.json keep no bytes of a longer version name written
    // before it.
    void writeFile(const QString &relativePath, const QByteArray &contents)
    {
        const QString path = m_dir.path() + QLatin1Char('/') + relativePath;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(contents);
    }

private:
    // The destructor body clears the root before this member goes, and the folder is then removed
    // with everything in it.
    QTemporaryDir m_dir;
};

// One coordinator and context over a store file.
struct OpenStore
{
    // Built in the initializer list, so the context made in the constructor body can be given its
    // pointer.
    std::unique_ptr<PersistentStoreCoordinator> coordinator;
    // Holds the coordinator by raw pointer and so must not outlive it.
    std::unique_ptr<ManagedObjectContext> context;
    // Left as addPersistentStore set it; tests read its code and description when the store did
    // not open.
    StoreError error;

    // The context is made whether or not the store was added, so a test can also check how a
    // context without a store answers; isOpen tells the two cases apart.
    OpenStore(const ManagedObjectModel &model, const QString &path,
              PersistentStoreCoordinator::Options options = {})
        : coordinator(std::make_unique<PersistentStoreCoordinator>(model))
    {
        coordinator->addPersistentStore(path, options, &error);
        context = std::make_unique<ManagedObjectContext>(coordinator.get());
    }
    ~OpenStore()
    {
        // Members already go in reverse order of declaration, context first; the explicit reset
        // keeps that order even if the fields are moved.
        context.reset(); // before its coordinator
    }
    bool isOpen() const { return coordinator->hasStore(); }
    ManagedObjectContext &ctx() { return *context; }
};

// What SQLite's own check says of a store file: "ok" for a sound one.
inline QString integrityCheck(const QString &path)
{
    // Opens read-write without SQLITE_OPEN_CREATE, so a missing file is not made and the answer
    // stays an empty string, which never equals ok.
    sqlite3 *db = nullptr;
    QString result;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        // Only the first row is kept: a sound file gives the single row ok, a damaged one its
        // first finding.
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        // sqlite3_finalize and sqlite3_close both accept null, so they run even when preparing or
        // opening failed.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

// A raw look into a store file, beside the store's own connection.
inline QStringList rawColumn(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    QStringList values;
    // Read-only and without create, so a look never makes a file where there was none; any failure
    // gives an empty list.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK) {
            // Only column 0 of each row, as text; a NULL reads as a null QString, so SELECT
            // group_concat(day) over no rows gives a list of one null entry, not an empty list.
            while (sqlite3_step(statement) == SQLITE_ROW)
                values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return values;
}
