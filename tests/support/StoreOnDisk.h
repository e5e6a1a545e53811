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
    // A copy of files that no process has open is opened for writing instead, as the
    // app's next start opens them: whatever the journal holds is recovered first.
    explicit StoreOnDisk(const QString &path = CoreDataHelper::newStoreURL(), bool readOnly = true)
        : m_coordinator(std::make_unique<PersistentStoreCoordinator>(CoreDataHelper::ManagedObjectModel()))
    {
        m_coordinator->addPersistentStore(path, {false, false, readOnly, false});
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

    // The rows of every table, join tables and metadata included, each row's values as
    // text, in the order of the rows' values.
    QMap<QString, QStringList> contents()
    {
        QMap<QString, QStringList> tables;
        SQLiteStore *store = m_coordinator->store();
        if (!store)
            return tables;
        QStringList names;
        SqlStatement list = store->prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        while (list.next())
            names << list.value(0, AttributeDescription::Type::Text).toString();
        list = SqlStatement();
        for (const QString &table : std::as_const(names)) {
            QStringList columns;
            SqlStatement info = store->prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
            info.bindText(1, table);
            while (info.next())
                columns << QStringLiteral("quote(%1)").arg(SQLiteStore::quoted(info.value(0, AttributeDescription::Type::Text).toString()));
            info = SqlStatement();
            SqlStatement rows = store->prepare(QStringLiteral("SELECT %1 FROM %2")
                                                   .arg(columns.join(QStringLiteral(" || '|' || ")), SQLiteStore::quoted(table)));
            QStringList values;
            while (rows.next())
                values << rows.value(0, AttributeDescription::Type::Text).toString();
            if (rows.failed() || !rows.isValid())
                values = QStringList{QStringLiteral("unreadable")};
            values.sort();
            tables.insert(table, values);
        }
        return tables;
    }

private:
    std::unique_ptr<PersistentStoreCoordinator> m_coordinator;
    std::unique_ptr<ManagedObjectContext> m_context;
};
