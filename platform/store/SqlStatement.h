#pragma once

#include "AttributeDescription.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// One use of a prepared statement: values are always bound, never spliced into SQL.
// The statement is reset and its bindings cleared when the use ends. A statement
// that the store keeps is borrowed; a one-off is finalized at the end.
class SqlStatement
{
public:
    SqlStatement() = default;
    SqlStatement(sqlite3 *db, sqlite3_stmt *statement, bool *busyFlag);
    SqlStatement(SqlStatement &&other) noexcept;
    SqlStatement &operator=(SqlStatement &&other) noexcept;
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;
    ~SqlStatement();

    bool isValid() const { return m_statement != nullptr; }

    // Binding by index, from 1.
    void bindNull(int index);
    void bindInteger(int index, qint64 value);
    void bindText(int index, const QString &text);
    void bindData(int index, const QByteArray &data);
    // Binds a value as the given kind of attribute; an empty value binds NULL.
    void bindValue(int index, const QVariant &value, AttributeDescription::Type type);
    // Binds a value by its own kind.
    void bindVariant(int index, const QVariant &value);

    // Steps once: true while a row is there. The last result code stays readable.
    bool next();
    // Runs to the end; true when the statement completed.
    bool exec();
    int resultCode() const { return m_result; }
    bool failed() const;

    bool isNull(int column) const;
    qint64 integer(int column) const;
    QVariant value(int column, AttributeDescription::Type type) const;

private:
    void release();

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    bool *m_busy = nullptr; // the kept statement's flag; nullptr for a one-off
    int m_result = 0;
    QList<QByteArray> m_boundData; // bound in place, held until the bindings go
};
