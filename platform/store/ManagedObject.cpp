/*
 * Gives each record typed, by-name accessors. Every method turns a property name into an index
 * within the record's entity, rejects an unknown name or the wrong kind of relationship, and
 * passes the index to the owning context, which loads, converts and writes the values. The typed
 * getters and setters map the store's empty value to and from each type's own empty form. A
 * factory registry keyed by entity name lets the context build a subclass object for each row.
 */
#include "ManagedObject.h"

#include "ManagedObjectContext.h"

#include <QHash>

namespace {
QHash<QString, ManagedObject::Factory> &factories()
{
    // The map is a function-local static, built on first use, so registrations made from other
    // files' static initializers find it ready.
    static QHash<QString, ManagedObject::Factory> map;
    return map;
}
} // namespace

ManagedObject::~ManagedObject() = default;

void ManagedObject::registerClass(const QString &entityName, Factory factory)
{
    // A second registration under the same name replaces the first one.
    factories().insert(entityName, std::move(factory));
}

ManagedObject *ManagedObject::create(const QString &entityName)
{
    const auto it = factories().constFind(entityName);
    // An entity with no factory gets a plain ManagedObject; either way the object is new, and the
    // context's makeObject() puts it in m_objects.
    return it == factories().cend() ? new ManagedObject : (*it)();
}

bool ManagedObject::isDeleted() const
{
    // A record not yet marked deleted is asked again each time: load() marks it deleted when the
    // row has gone, and a context without a store also makes it read as deleted.
    if (m_state == State::Deleted)
        return true;
    // A row that went away (a rolled-back insert, a cascade) shows on the next look.
    return !m_context->load(const_cast<ManagedObject *>(this));
}

QVariant ManagedObject::value(const QString &key) const
{
    // An unknown key reads as an invalid QVariant, which is the store's empty value.
    const int i = m_entity->attributeIndex(key);
    return i < 0 ? QVariant() : m_context->attribute(const_cast<ManagedObject *>(this), i);
}

bool ManagedObject::setValue(const QString &key, const QVariant &value)
{
    // Returns false for an unknown key, or when the context refuses the value: a value of the
    // wrong kind, a deleted record, or no writable store.
    const int i = m_entity->attributeIndex(key);
    return i >= 0 && m_context->setAttribute(this, i, value);
}

ManagedObject *ManagedObject::object(const QString &key) const
{
    const int i = m_entity->relationshipIndex(key);
    // A to-many name reads as nullptr here rather than as its first member.
    if (i < 0 || m_entity->relationships[i].isToMany())
        return nullptr;
    return m_context->toOne(const_cast<ManagedObject *>(this), i);
}

bool ManagedObject::setObject(const QString &key, ManagedObject *object)
{
    const int i = m_entity->relationshipIndex(key);
    if (i < 0 || m_entity->relationships[i].isToMany())
        return false;
    return m_context->setToOne(this, i, object);
}

QList<ManagedObject *> ManagedObject::objects(const QString &key) const
{
    const int i = m_entity->relationshipIndex(key);
    if (i < 0 || !m_entity->relationships[i].isToMany())
        return {};
    return m_context->toMany(const_cast<ManagedObject *>(this), i);
}

bool ManagedObject::setObjects(const QString &key, const QList<ManagedObject *> &objects)
{
    const int i = m_entity->relationshipIndex(key);
    if (i < 0 || !m_entity->relationships[i].isToMany())
        return false;
    return m_context->setToMany(this, i, objects);
}

bool ManagedObject::addObject(const QString &key, ManagedObject *object)
{
    const int i = m_entity->relationshipIndex(key);
    if (i < 0 || !m_entity->relationships[i].isToMany())
        return false;
    return m_context->addToMany(this, i, object);
}

bool ManagedObject::removeObject(const QString &key, ManagedObject *object)
{
    const int i = m_entity->relationshipIndex(key);
    if (i < 0 || !m_entity->relationships[i].isToMany())
        return false;
    return m_context->removeFromToMany(this, i, object);
}

std::optional<qint64> ManagedObject::integerValue(const QString &key) const
{
    const QVariant v = value(key);
    // An empty value becomes std::nullopt; anything else converts through toLongLong(), which
    // returns stored integers unchanged.
    if (!v.isValid())
        return std::nullopt;
    return v.toLongLong();
}

void ManagedObject::setIntegerValue(const QString &key, std::optional<qint64> value)
{
    setValue(key, value ? QVariant(*value) : QVariant());
}

QString ManagedObject::textValue(const QString &key) const
{
    return value(key).toString();
}

void ManagedObject::setTextValue(const QString &key, const QString &value)
{
    // A null QString stores empty, while an empty but non-null one stores empty text, so the two
    // stay distinct.
    setValue(key, value.isNull() ? QVariant() : QVariant(value));
}

QByteArray ManagedObject::dataValue(const QString &key) const
{
    return value(key).toByteArray();
}

void ManagedObject::setDataValue(const QString &key, const QByteArray &value)
{
    setValue(key, value.isNull() ? QVariant() : QVariant(value));
}

QDateTime ManagedObject::dateValue(const QString &key) const
{
    return value(key).toDateTime();
}

void ManagedObject::setDateValue(const QString &key, const QDateTime &value)
{
    // An invalid date stores empty; the context converts a valid one to UTC.
    setValue(key, value.isValid() ? QVariant(value) : QVariant());
}
