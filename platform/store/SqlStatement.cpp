/*
 * Wraps one use of a prepared SQLite statement: values go in through the bind methods, next() or
 * exec() steps it, and the column readers turn the current row back into the values the model's
 * attribute types expect. How the use ends depends on who owns the statement: one borrowed from
 * the store's kept set (busyFlag non-null) is reset, unbound and its busy flag lowered so the
 * store can lend it again, while a one-off is finalized. Blobs are bound by pointer into
 * m_boundData, so that list must outlive the bindings. Moving hands the statement over and leaves
 * the source empty.
 */
#include "SqlStatement.h"

#include <QDateTime>

#include <sqlite3.h>

// busyFlag points at the kept statement's flag in the store, or is nullptr for a one-off, and this
// decides whether release() resets or finalizes.
SqlStatement::SqlStatement(sqlite3 *db, sqlite3_stmt *statement, bool *busyFlag)
    : m_db(db)
    , m_statement(statement)
    , m_busy(busyFlag)
{
}

// Delegates to move assignment; the members start at their defaults, so the release() it makes on
// this object does nothing.
SqlStatement::SqlStatement(SqlStatement &&other) noexcept
{
    *this = std::move(other);
}

SqlStatement &SqlStatement::operator=(SqlStatement &&other) noexcept
{
    if (this != &other) {
        // Ends this object's own use first, so a kept statement it held goes back to the store
        // before another takes its place.
        release();
        m_db = std::exchange(other.m_db, nullptr);
        m_statement = std::exchange(other.m_statement, nullptr);
        m_busy = std::exchange(other.m_busy, nullptr);
        m_result = other.m_result;
        // The held arrays move with the statement whose blob bindings point into them.
        m_boundData = std::exchange(other.m_boundData, {});
    }
    return *this;
}

SqlStatement::~SqlStatement()
{
    release();
}

void SqlStatement::release()
{
    if (!m_statement)
        return;
    // Reset and unbind before m_boundData is cleared, so no binding is left pointing into freed
    // bytes; a one-off is finalized instead.
    if (m_busy) {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        *m_busy = false;
    } else {
        sqlite3_finalize(m_statement);
    }
    m_boundData.clear();
    m_statement = nullptr;
    m_busy = nullptr;
}

void SqlStatement::bindNull(int index)
{
    sqlite3_bind_null(m_statement, index);
}

void SqlStatement::bindInteger(int index, qint64 value)
{
    sqlite3_bind_int64(m_statement, index, value);
}

void SqlStatement::bindText(int index, const QString &text)
{
    if (text.isNull()) {
        sqlite3_bind_null(m_statement, index);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is freed when
    // this method returns; a null QString binds NULL, an empty one binds empty text.
    sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void SqlStatement::bindData(int index, const QByteArray &data)
{
    if (data.isNull()) {
        sqlite3_bind_null(m_statement, index);
        return;
    }
    // An empty but non-null array is stored as a zero-length blob, so it reads back as empty data
    // rather than NULL.
    if (data.isEmpty()) {
        sqlite3_bind_zeroblob(m_statement, index, 0);
        return;
    }
    // Held, not copied, until the bindings go: a history of years is hundreds of
    // kilobytes, and a copy is fresh memory to fault in.
    m_boundData.append(data);
    // SQLITE_STATIC: SQLite reads the bytes in place, and m_boundData keeps them alive until
    // release().
    sqlite3_bind_blob(m_statement, index, m_boundData.last().constData(), int(data.size()), SQLITE_STATIC);
}

void SqlStatement::bindValue(int index, const QVariant &value, AttributeDescription::Type type)
{
    if (!value.isValid() || value.isNull()) {
        bindNull(index);
        return;
    }
    switch (type) {
    // A value that does not convert to a number, such as the text "abc", is bound by its own type
    // through bindVariant rather than as 0.
    case AttributeDescription::Type::Integer: {
        bool ok = false;
        const qint64 number = value.toLongLong(&ok);
        if (ok)
            bindInteger(index, number);
        else
            bindVariant(index, value); // matches no number
        return;
    }
    case AttributeDescription::Type::Text:
        bindText(index, value.toString());
        return;
    case AttributeDescription::Type::Data:
    case AttributeDescription::Type::ArchivedArray:
        bindData(index, value.toByteArray());
        return;
    // Dates are stored as milliseconds since the Unix epoch; an invalid date binds NULL rather
    // than a number.
    case AttributeDescription::Type::Date: {
        const QDateTime date = value.toDateTime();
        if (date.isValid())
            bindInteger(index, date.toMSecsSinceEpoch());
        else
            bindNull(index);
        return;
    }
    }
}

void SqlStatement::bindVariant(int index, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        bindNull(index);
        break;
    // Booleans and every integer width go in as 64-bit integers, true as 1.
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
        bindInteger(index, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(m_statement, index, value.toDouble());
        break;
    case QMetaType::QByteArray:
        bindData(index, value.toByteArray());
        break;
    // Routed through the Date case, so a date stores the same milliseconds however it is bound.
    case QMetaType::QDateTime:
        bindValue(index, value, AttributeDescription::Type::Date);
        break;
    default:
        // Any other type is bound as its string form.
        bindText(index, value.toString());
        break;
    }
}

bool SqlStatement::next()
{
    m_result = sqlite3_step(m_statement);
    return m_result == SQLITE_ROW;
}

bool SqlStatement::exec()
{
    // Steps until SQLite stops returning rows; only SQLITE_DONE counts as success, so an error
    // partway through a result set fails the whole run.
    while (next()) {
    }
    return m_result == SQLITE_DONE;
}

bool SqlStatement::failed() const
{
    // SQLITE_OK is 0, what m_result holds before any step, so a statement never stepped does not
    // count as failed.
    return m_result != SQLITE_ROW && m_result != SQLITE_DONE && m_result != SQLITE_OK;
}

bool SqlStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 SqlStatement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QVariant SqlStatement::value(int column, AttributeDescription::Type type) const
{
    const int kind = sqlite3_column_type(m_statement, column);
    // NULL reads back as an invalid QVariant whatever the attribute type.
    if (kind == SQLITE_NULL)
        return {};
    switch (type) {
    case AttributeDescription::Type::Integer:
        return QVariant(qint64(sqlite3_column_int64(m_statement, column)));
    case AttributeDescription::Type::Text: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        const int size = sqlite3_column_bytes(m_statement, column);
        // An empty text comes back as an empty, non-null QString, keeping it apart from NULL; the
        // data case below does the same with an empty QByteArray.
        return size == 0 ? QVariant(QString(QLatin1String(""))) : QVariant(QString::fromUtf8(text, size));
    }
    case AttributeDescription::Type::Data:
    case AttributeDescription::Type::ArchivedArray: {
        const void *blob = sqlite3_column_blob(m_statement, column);
        const int size = sqlite3_column_bytes(m_statement, column);
        return size == 0 ? QVariant(QByteArray("")) : QVariant(QByteArray(static_cast<const char *>(blob), size));
    }
    case AttributeDescription::Type::Date:
        // Read back as UTC from the stored milliseconds, the inverse of the Date binding.
        return QVariant(QDateTime::fromMSecsSinceEpoch(sqlite3_column_int64(m_statement, column), Qt::UTC));
    }
    return {};
}
