#pragma once

#include "EntityDescription.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

class ManagedObjectContext;

// A record of the store: one row of one entity, owned by its context, which keeps
// one record object per row. Every change is written to the store at once (inside
// the context's open transaction) and keeps inverse relationships in step.
// A deleted record reads as empty and ignores changes, so a screen that still holds
// one never crashes.
//
// Empty values: a number reads as std::nullopt, a text as a null QString, data as a
// null QByteArray, a date as an invalid QDateTime, a to-one as nullptr.
class ManagedObject
{
public:
    using Factory = std::function<ManagedObject *()>;

    virtual ~ManagedObject();

    ManagedObjectContext *managedObjectContext() const { return m_context; }
    const EntityDescription &entity() const { return *m_entity; }
    QString entityName() const { return m_entity->name; }
    // The row id, or 0 once deleted.
    qint64 objectID() const { return m_id; }
    bool isDeleted() const;

    // By property name. Unknown names read as empty and change nothing.
    QVariant value(const QString &key) const;
    bool setValue(const QString &key, const QVariant &value);
    ManagedObject *object(const QString &key) const;
    bool setObject(const QString &key, ManagedObject *object);
    // A to-many in its order: addition order, or the order set last for an ordered one.
    QList<ManagedObject *> objects(const QString &key) const;
    // Makes the relationship hold exactly these records, once each, in this order.
    bool setObjects(const QString &key, const QList<ManagedObject *> &objects);
    // Adds at the end; a record already there stays where it is. True when added.
    bool addObject(const QString &key, ManagedObject *object);
    bool removeObject(const QString &key, ManagedObject *object);

    std::optional<qint64> integerValue(const QString &key) const;
    void setIntegerValue(const QString &key, std::optional<qint64> value);
    QString textValue(const QString &key) const;
    void setTextValue(const QString &key, const QString &value);
    QByteArray dataValue(const QString &key) const;
    void setDataValue(const QString &key, const QByteArray &value);
    QDateTime dateValue(const QString &key) const;
    void setDateValue(const QString &key, const QDateTime &value);

    template<class T>
    T *objectAs(const QString &key) const
    {
        return dynamic_cast<T *>(object(key));
    }
    template<class T>
    QList<T *> objectsAs(const QString &key) const
    {
        QList<T *> list;
        for (ManagedObject *o : objects(key)) {
            if (T *t = dynamic_cast<T *>(o))
                list.append(t);
        }
        return list;
    }
    template<class T>
    bool setObjectsFrom(const QString &key, const QList<T *> &list)
    {
        return setObjects(key, QList<ManagedObject *>(list.begin(), list.end()));
    }

    // The class made for each record of an entity; records of entities without one
    // are plain ManagedObjects.
    static void registerClass(const QString &entityName, Factory factory);
    template<class T>
    static void registerClass()
    {
        registerClass(T::entityName(), [] { return new T; });
    }
    static ManagedObject *create(const QString &entityName);

protected:
    ManagedObject() = default;

private:
    friend class ManagedObjectContext;
    enum class State : quint8 { Fault, Loaded, Deleted };

    ManagedObjectContext *m_context = nullptr;
    const EntityDescription *m_entity = nullptr;
    qint64 m_id = 0;
    State m_state = State::Fault;
    // Changes the context has not yet written: the whole row of a new record, or the
    // changed slots of a stored one.
    bool m_unwritten = false;
    QVector<bool> m_changed;
    // The stored values of the changed archived arrays, by slot: the store writes only
    // the entries added to one.
    QHash<int, QByteArray> m_storedArrays;
    quint32 m_generation = 0;
    QVector<QVariant> m_row; // attribute values, then to-one row ids
};
