#pragma once

#include <QString>

// What went wrong in the object store, reported by result and never thrown.
// The object store's own errors use storeDomain; callers above may make their own.
class StoreError
{
public:
    static const QString storeDomain;

    enum Code {
        NoError = 0,
        NoStore = 1,           // the coordinator holds no store
        FileIsNotAStore = 2,   // not a database, damaged, or a database of something else
        IncompatibleModel = 3, // written with another model and not migratable here
        CannotOpen = 4,        // no such place, no permission, no room
        SqliteFailure = 5,     // a statement failed; the description holds SQLite's text
        InvalidModel = 6,      // a model or mapping resource that cannot be read
        NoInferredMapping = 7, // two model versions that no mapping by name joins
        MigrationFailed = 8,
        DeleteDenied = 9,      // a deny delete rule holds the record
        DestinationExists = 10,
        InvalidFetch = 11,     // a key path the entity does not have
        Busy = 12,             // another connection holds the file; trying later may work
    };

    StoreError() = default;
    StoreError(QString domain, int code, QString description);
    static StoreError store(Code code, const QString &description);

    QString domain() const { return m_domain; }
    int code() const { return m_code; }
    QString description() const { return m_description; }
    bool isNull() const { return m_code == NoError && m_domain.isEmpty(); }

    // Writes the error through an optional out-parameter.
    static void report(StoreError *out, const StoreError &error);
    static void clear(StoreError *out);

private:
    QString m_domain;
    int m_code = NoError;
    QString m_description;
};
