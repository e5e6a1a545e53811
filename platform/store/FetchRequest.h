#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class ManagedObject;

// What to fetch: one entity, a conjunction of key-path terms, an optional sort and
// limit. A key path walks to-one relationships ("forRoutine.entity_id"); through a
// to-many one it means "any member" ("workoutsThisDay.entity_id"). An empty value
// compares as the store's empty value: "== empty" matches records whose path leads
// to nothing, "!= 5" also matches records whose path leads to nothing.
//
//     FetchRequest request(QStringLiteral("History_Routines_Var"));
//     request.where(QStringLiteral("forRoutine.entity_id"), 12)
//            .where(QStringLiteral("dateOfWorkouts.day"), 3)
//            .setFetchLimit(1);
class FetchRequest
{
public:
    enum class Comparison { Equal, NotEqual };
    struct Term
    {
        QString keyPath;
        Comparison comparison = Comparison::Equal;
        QVariant value;
        bool comparesRecord = false; // value is the record's row id, or empty for none
    };
    struct Sort
    {
        QString keyPath;
        bool ascending = true;
    };

    explicit FetchRequest(QString entityName);

    FetchRequest &where(const QString &keyPath, const QVariant &value);
    FetchRequest &whereNot(const QString &keyPath, const QVariant &value);
    // A key path that ends in a relationship, compared with a record (nullptr: none).
    FetchRequest &whereRecord(const QString &keyPath, const ManagedObject *record);
    FetchRequest &whereNotRecord(const QString &keyPath, const ManagedObject *record);
    FetchRequest &sortBy(const QString &keyPath, bool ascending = true);
    FetchRequest &setFetchLimit(int limit);
    // Off: records come back as faults that load their values when first read.
    FetchRequest &setIncludesPropertyValues(bool include);

    QString entityName() const { return m_entityName; }
    const QList<Term> &terms() const { return m_terms; }
    const QList<Sort> &sorts() const { return m_sorts; }
    int fetchLimit() const { return m_limit; }
    bool includesPropertyValues() const { return m_includesValues; }

    // An optional number as a term value: empty when there is none.
    static QVariant number(const std::optional<qint64> &value);

private:
    FetchRequest &addRecordTerm(const QString &keyPath, Comparison comparison, const ManagedObject *record);

    QString m_entityName;
    QList<Term> m_terms;
    QList<Sort> m_sorts;
    int m_limit = 0;
    bool m_includesValues = true;
};
