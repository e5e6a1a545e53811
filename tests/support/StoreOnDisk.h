#pragma once

#include "CoreDataHelper.h"
#include "ManagedObjectContext.h"
#include "PersistentStoreCoordinator.h"
#include "SQLiteStore.h"

#include <QMap>
#include <QStringList>

#include <memory>

// The app's store file as a connection of its own reads it: the commits that landed,
// none of the app's unsaved changes. Open it, read, and let it go before the next step.
class StoreOnDisk
{
public:
    StoreOnDisk()
        : m_coordinator(std::make_unique<PersistentStoreCoordinator>(CoreDataHelper::ManagedObjectModel()))
    {
        m_coordinator->addPersistentStore(CoreDataHelper::newStoreURL(), {false, false, true, false});
        m_context = std::make_unique<ManagedObjectContext>(m_coordinator.get());
    }
    ~StoreOnDisk() { m_context.reset(); }

    ManagedObjectContext &context() { return *m_context; }

    // "ok" for a sound file.
    QString integrityCheck()
    {
        SQLiteStore *store = m_coordinator->store();
        if (!store)
            return QStringLiteral("no store");
        SqlStatement check = store->prepare(QStringLiteral("PRAGMA integrity_check"));
        return check.next() ? check.value(0, AttributeDescription::Type::Text).toString() : QStringLiteral("no answer");
    }

    template<class T>
    QList<T *> all()
    {
        return m_context->fetch<T>(FetchRequest(T::entityName()));
    }

    // The number of rows of every table, join tables and metadata included.
    QMap<QString, qint64> rowCounts()
    {
        QMap<QString, qint64> counts;
        SQLiteStore *store = m_coordinator->store();
        if (!store)
            return counts;
        QStringList tables;
        SqlStatement names = store->prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        while (names.next())
            tables << names.value(0, AttributeDescription::Type::Text).toString();
        for (const QString &table : std::as_const(tables)) {
            SqlStatement count = store->prepare(QStringLiteral("SELECT COUNT(*) FROM %1").arg(SQLiteStore::quoted(table)));
            counts.insert(table, count.next() ? count.integer(0) : -1);
        }
        return counts;
    }

private:
    std::unique_ptr<PersistentStoreCoordinator> m_coordinator;
    std::unique_ptr<ManagedObjectContext> m_context;
};
