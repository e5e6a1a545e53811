#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class ManagedObject;

// The update rules that the insert operations share: a value replaces the stored one
// when it differs (a stored empty value always differs), and totals add up as 32-bit
// signed integers with an empty value counting as 0.
class RecordValues
{
public:
    // Each returns true when it wrote. No value (an absent key) writes nothing.
    static bool replaceText(ManagedObject *record, const QString &key, const std::optional<QString> &value);
    static bool replaceNumber(ManagedObject *record, const QString &key, const std::optional<qint64> &value);
    static bool replaceData(ManagedObject *record, const QString &key, const std::optional<QByteArray> &value);

    // Both read as 32-bit integers (empty as 0); the sum wraps as a 32-bit integer would.
    static qint32 sum32(const std::optional<qint64> &stored, const std::optional<qint64> &given);
    static void addTo(ManagedObject *record, const QString &key, const std::optional<qint64> &given);
};
