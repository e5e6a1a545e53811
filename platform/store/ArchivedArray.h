#pragma once

#include <QByteArray>
#include <QVariantList>

#include <optional>

// The stored form of an array of texts, numbers and dates: a versioned QDataStream
// that keeps the order and the kind of every entry. Reading never trusts the data:
// anything damaged, cut short or of an unknown version reads as no array.
class ArchivedArray
{
public:
    // Entries may be texts, integers, reals, booleans (kept as integers), dates and
    // empty values; any other kind makes the archive fail (empty result, *ok false).
    static QByteArray archive(const QVariantList &array, bool *ok = nullptr);
    // No data, or data that is not an archive of ours, gives no array.
    static std::optional<QVariantList> unarchive(const QByteArray &data);
    // The archive with the value added at its end: the bytes archive() makes of the
    // unarchived array with the value appended, without making the entries (a history
    // of years grows by one entry at a time). Nothing when the data is not an archive
    // that unarchive() reads, or the value cannot be archived.
    static std::optional<QByteArray> append(const QByteArray &data, const QVariant &value);

    // An array that grows at its end can be stored as the archive it had and the entries
    // added since. The bytes of the entries that `array` has beyond `stored`, when it is
    // `stored` with entries added at its end (nothing otherwise); the number of entries
    // an archive says it holds; and the archive put back together from the two parts.
    static std::optional<QByteArray> addedEntries(const QByteArray &stored, const QByteArray &array);
    static quint32 entryCount(const QByteArray &archive);
    static QByteArray withAddedEntries(const QByteArray &stored, const QByteArray &entries, quint32 count);
};
