/*
 * Records a fetch as plain data: each builder method appends one term or sort, or sets a field,
 * and returns the request so calls can chain. FetchCompiler and the context's statement cache read
 * it back through the accessors.
 */
#include "FetchRequest.h"

#include "ManagedObject.h"

FetchRequest::FetchRequest(QString entityName)
    : m_entityName(std::move(entityName))
{
}

FetchRequest &FetchRequest::where(const QString &keyPath, const QVariant &value)
{
    // A value term keeps its value exactly as given; FetchCompiler treats an invalid or null
    // QVariant as empty.
    m_terms.append({keyPath, Comparison::Equal, value, false});
    return *this;
}

FetchRequest &FetchRequest::whereNot(const QString &keyPath, const QVariant &value)
{
    m_terms.append({keyPath, Comparison::NotEqual, value, false});
    return *this;
}

FetchRequest &FetchRequest::addRecordTerm(const QString &keyPath, Comparison comparison,
                                          const ManagedObject *record)
{
    // A deleted record has no row: it matches nothing, unlike "none".
    QVariant id;
    // No record leaves the id invalid, which compiles as "none". isDeleted() may read the row, so
    // a record whose row has gone also becomes -1.
    if (record)
        id = record->isDeleted() ? qint64(-1) : record->objectID();
    m_terms.append({keyPath, comparison, id, true});
    return *this;
}

FetchRequest &FetchRequest::whereRecord(const QString &keyPath, const ManagedObject *record)
{
    return addRecordTerm(keyPath, Comparison::Equal, record);
}

FetchRequest &FetchRequest::whereNotRecord(const QString &keyPath, const ManagedObject *record)
{
    return addRecordTerm(keyPath, Comparison::NotEqual, record);
}

FetchRequest &FetchRequest::sortBy(const QString &keyPath, bool ascending)
{
    m_sorts.append({keyPath, ascending});
    return *this;
}

FetchRequest &FetchRequest::setFetchLimit(int limit)
{
    // Zero, the default, means no limit; FetchCompiler adds LIMIT only for a positive value.
    m_limit = limit;
    return *this;
}

FetchRequest &FetchRequest::setIncludesPropertyValues(bool include)
{
    m_includesValues = include;
    return *this;
}

QVariant FetchRequest::number(const std::optional<qint64> &value)
{
    // std::nullopt becomes an invalid QVariant, which the compiler turns into IS NULL.
    return value ? QVariant(*value) : QVariant();
}
