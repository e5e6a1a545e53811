#pragma once

#include "FetchRequest.h"
#include "ManagedObject.h"
#include "StoreError.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <memory>
#include <vector>

class PersistentStoreCoordinator;
class SQLiteStore;

// The one change buffer over a coordinator's store. Every change is written at once
// inside an open SQLite transaction, so fetches see unsaved changes; save() commits
// that transaction as one atomic step and reset() rolls it back. One record object
// per row; the context owns its records for its whole life.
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
    // steps, then an attribute), with each group's number of records and the sums of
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

    bool hasChanges() const;
    bool save(StoreError *error = nullptr);
    void reset();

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
    bool writable();
    void fail(const StoreError &error);
    void failFromStore();
    ManagedObject *registered(int entity, qint64 id);
    ManagedObject *objectFor(int entity, qint64 id); // registered or a new fault
    ManagedObject *makeObject(int entity, qint64 id);
    ManagedObject *adoptInserted(int entity, qint64 id, const QVector<QVariant> &row);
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
    QSet<ManagedObject *> m_inserted;                         // since the last save
};
