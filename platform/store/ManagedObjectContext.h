#pragma once

#include "FetchCompiler.h"
#include "FetchRequest.h"
#include "ManagedObject.h"
#include "StoreError.h"
#include "Timer.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <functional>
#include <memory>
#include <vector>

class PersistentStoreCoordinator;
class SQLiteStore;

// The one change buffer over a coordinator's store. Changes go into an open SQLite
// transaction, so fetches see unsaved changes; save() commits that transaction as one
// atomic step and reset() rolls it back: only a save brings changes to the file. A
// record's changes are written as one INSERT of a new row or one UPDATE of the changed
// columns, just before anything reads the store or saves. One record object per row;
// the context owns its records for its whole life. The journal is copied into the file
// when the context has been idle for a while after a commit (a small journal: a large
// one would keep the user waiting) and when the store closes, never inside a save.
class ManagedObjectContext
{
public:
    explicit ManagedObjectContext(PersistentStoreCoordinator *coordinator);
    ~ManagedObjectContext(); // unsaved changes are dropped
    ManagedObjectContext(const ManagedObjectContext &) = delete;
    ManagedObjectContext &operator=(const ManagedObjectContext &) = delete;

    PersistentStoreCoordinator *persistentStoreCoordinator() const { return m_coordinator; }

    // A new empty record. Without a store (or with an unknown entity) the record is
    // one that reads empty, and the next save fails.
    ManagedObject *insertNewObject(const QString &entityName);
    template<class T>
    T *insertNewObject()
    {
        return dynamic_cast<T *>(insertNewObject(T::entityName()));
    }
    // A new record with attribute values, written in one statement; values of unknown
    // attributes or of the wrong kind are left out.
    ManagedObject *insertNewObject(const QString &entityName, const QVariantMap &attributeValues);

    // A failed fetch gives an empty list and the error.
    QList<ManagedObject *> executeFetchRequest(const FetchRequest &request, StoreError *error = nullptr);
    template<class T>
    QList<T *> fetch(const FetchRequest &request, StoreError *error = nullptr)
    {
        QList<T *> list;
        for (ManagedObject *o : executeFetchRequest(request, error)) {
            if (T *t = dynamic_cast<T *>(o))
                list.append(t);
        }
        return list;
    }
    // The first record of the fetch, or nullptr.
    ManagedObject *fetchFirst(const FetchRequest &request, StoreError *error = nullptr);
    template<class T>
    T *fetchFirst(const FetchRequest &request, StoreError *error = nullptr)
    {
        return dynamic_cast<T *>(fetchFirst(request, error));
    }
    // -1 when the fetch fails.
    int countForFetchRequest(const FetchRequest &request, StoreError *error = nullptr);
    // The records of a fetch, grouped by their values at the group key paths (to-one
    // steps, then an attribute or a to-one relationship, whose value is the linked
    // record's row id), with each group's number of records and the sums of
    // its integer attributes at the sum key paths; one group over all the records when
    // no group key path is given. Empty values add nothing; a sum wraps as a 64-bit
    // integer would. Groups come in no particular order; a failed fetch gives none.
    struct SumGroup
    {
        QVariantList keys;
        qint64 count = 0;
        QList<qint64> sums;
    };
    QList<SumGroup> sumsForFetchRequest(const FetchRequest &request, const QStringList &sumKeyPaths,
                                        const QStringList &groupKeyPaths = {}, StoreError *error = nullptr);
    // The record of a row, or nullptr when the row does not exist.
    ManagedObject *existingObject(const QString &entityName, qint64 objectID);

    // Deletes the record, applies the delete rules of its relationships (cascade,
    // deny, nullify) and empties every reference to it elsewhere.
    bool deleteObject(ManagedObject *object, StoreError *error = nullptr);

    // A value of the store's own metadata; unsaved writes are seen. Empty when absent.
    QString metadataValue(const QString &key);
    // Written like a record change: it reaches the file with the next save.
    bool setMetadataValue(const QString &key, const QString &value);

    // Changes since the last save.
    bool hasChanges() const;
    // Commits the changes since the last commit and answers once they are in the file, as
    // durable as the store makes them. When a change cannot be written, SQLite rolled
    // the transaction back by itself (a failed read or write, no room, no memory) or the
    // commit fails, everything since the last commit is dropped, as reset() drops it,
    // and no later change of that set is written. Inside a group it commits nothing:
    // see beginGroup().
    bool save(StoreError *error = nullptr);
    // Drops every change since the last commit: records read their stored values again,
    // records made since are deleted. Changes nobody saved never reach the file: the
    // context's end drops them too.
    void reset();

    // Saves that stand or fall together (one workout, or the seed import's many saves).
    // While a group is open, save() writes the changes into the group's transaction and
    // answers whether they could be; endGroup(true) of the outermost group commits the
    // group's saves and answers whether they are in the file. Once a save of the group
    // failed, every later one fails and the group ends with nothing of it in the file.
    // A change made in the group after its last save is dropped at its end, and
    // endGroup(false) drops everything since the last commit. Groups nest.
    void beginGroup();
    bool endGroup(bool commit, StoreError *error = nullptr);
    // Copies the journal into the store file; only between transactions. The context
    // does this by itself once it has been idle for a while after a commit, when the
    // journal is small.
    bool checkpoint(StoreError *error = nullptr);

    // Records are made from the registered classes unless turned off (migrations
    // work with plain records of older models).
    void setUsesRecordClasses(bool use) { m_usesRecordClasses = use; }

private:
    friend class ManagedObject;
    struct Ref
    {
        int entity;
        qint64 id;
    };

    SQLiteStore *store();
    // Compiles the request, or takes the statement compiled for its shape before.
    bool compileCached(FetchCompiler &compiler, const FetchRequest &request, FetchCompiler::Mode mode,
                       FetchCompiler::Result *result, QString *error);
    bool compileSumsCached(FetchCompiler &compiler, const FetchRequest &request, const QStringList &sumKeyPaths,
                           const QStringList &groupKeyPaths, FetchCompiler::Result *result, QString *error);
    bool cached(const QString &shape, const FetchRequest &request, FetchCompiler::Mode mode,
                FetchCompiler::Result *result, const std::function<bool()> &compile);
    bool writable();
    // The error of a transaction SQLite ended by itself, or none.
    static StoreError lostChanges(const SQLiteStore *s);
    // Writes the queued changes of every record; false when one could not be written.
    bool writePending();
    void changed(ManagedObject *object, int column);
    bool dropSinceLastSave();
    void dropChanges(const QSet<ManagedObject *> &inserted);
    bool commitNow(StoreError *error);
    void fail(const StoreError &error);
    void failFromStore();
    ManagedObject *registered(int entity, qint64 id);
    ManagedObject *objectFor(int entity, qint64 id); // registered or a new fault
    ManagedObject *makeObject(int entity, qint64 id);
    ManagedObject *adoptInserted(int entity, const QVector<QVariant> &row);
    void markDeleted(ManagedObject *object);
    void forgetEverything();
    bool load(ManagedObject *object);
    ManagedObject *materialize(int entity, const class SqlStatement &row, bool withValues);

    // Records' property access.
    QVariant attribute(ManagedObject *object, int index);
    bool setAttribute(ManagedObject *object, int index, const QVariant &value);
    ManagedObject *toOne(ManagedObject *object, int relationship);
    bool setToOne(ManagedObject *object, int relationship, ManagedObject *target);
    QList<ManagedObject *> toMany(ManagedObject *object, int relationship);
    bool setToMany(ManagedObject *object, int relationship, const QList<ManagedObject *> &targets);
    bool addToMany(ManagedObject *object, int relationship, ManagedObject *target);
    bool removeFromToMany(ManagedObject *object, int relationship, ManagedObject *target);

    // Row-level steps by ids; each keeps the loaded records' rows in step.
    qint64 foreignKey(int entity, qint64 id, int relationship);
    bool writeForeignKey(int entity, qint64 id, int relationship, qint64 target);
    bool joinAdd(int entity, qint64 owner, int relationship, qint64 member, bool *added);
    bool joinRemove(int entity, qint64 owner, int relationship, qint64 member, bool *removed);
    QVector<qint64> joinMembers(int entity, qint64 owner, int relationship);
    bool linkToOne(int entity, qint64 id, int relationship, qint64 target);
    bool linkToMany(int entity, qint64 owner, int relationship, qint64 member, bool *added);
    bool unlinkToMany(int entity, qint64 owner, int relationship, qint64 member);
    bool collectDoomed(const Ref &ref, QList<Ref> *doomed, QSet<QPair<int, qint64>> *seen,
                       StoreError *error);

    PersistentStoreCoordinator *m_coordinator;
    quint64 m_storeGeneration = 0;
    quint32 m_generation = 1;
    bool m_usesRecordClasses = true;
    StoreError m_failure;
    std::vector<std::unique_ptr<ManagedObject>> m_objects;
    std::vector<QHash<qint64, ManagedObject *>> m_registered; // per entity
    std::vector<ManagedObject *> m_pending;                   // records with unwritten changes
    QSet<ManagedObject *> m_inserted;          // since the last commit
    QSet<ManagedObject *> m_insertedSinceSave; // a subset of it
    bool m_changedSinceSave = false;
    int m_groupDepth = 0;
    bool m_groupSaved = false;
    StoreError m_groupFailure;
    // In a group, the changes after a save go into a savepoint, which the next save
    // releases and the group's end rolls back: due when the next change must open it.
    bool m_savepointDue = false;
    bool m_inSavepoint = false;
    QHash<QString, FetchCompiler::Result> m_compiledFetches; // by the shape of the fetch
    Timer m_idle;
};
