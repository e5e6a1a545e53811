/*
 * Builds store errors and writes them through optional out-parameters.
 */
#include "StoreError.h"

const QString StoreError::storeDomain = QStringLiteral("ObjectStore");

StoreError::StoreError(QString domain, int code, QString description)
    : m_domain(std::move(domain))
    , m_code(code)
    , m_description(std::move(description))
{
}

StoreError StoreError::store(Code code, const QString &description)
{
    return StoreError(storeDomain, code, description);
}

// A null out-parameter means the caller does not want the error, and it is dropped.
void StoreError::report(StoreError *out, const StoreError &error)
{
    if (out)
        *out = error;
}

void StoreError::clear(StoreError *out)
{
    if (out)
        *out = StoreError();
}
