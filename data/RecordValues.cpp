/*
 * Writes a value into a record only when one is given and it differs from what is stored,
 * returning whether anything changed. std::nullopt never clears a stored value; it leaves the
 * record untouched and returns false. addTo adds numbers with 32-bit wrap-around.
 */
#include "RecordValues.h"

#include "ManagedObject.h"

bool RecordValues::replaceText(ManagedObject *record, const QString &key,
                               const std::optional<QString> &value)
{
    if (!value)
        return false;
    const QString stored = record->textValue(key);
    // A null stored text never counts as equal, so an empty text is still written over an unset
    // one.
    if (!stored.isNull() && stored == *value)
        return false;
    record->setTextValue(key, *value);
    return true;
}

bool RecordValues::replaceNumber(ManagedObject *record, const QString &key,
                                 const std::optional<qint64> &value)
{
    if (!value)
        return false;
    // This compares two optionals: a stored std::nullopt differs from every number, so 0 is
    // written over an unset value.
    if (record->integerValue(key) == value)
        return false;
    record->setIntegerValue(key, value);
    return true;
}

bool RecordValues::replaceData(ManagedObject *record, const QString &key,
                               const std::optional<QByteArray> &value)
{
    if (!value)
        return false;
    const QByteArray stored = record->dataValue(key);
    // As with texts, a null stored array is always replaced, even by an empty QByteArray.
    if (!stored.isNull() && stored == *value)
        return false;
    record->setDataValue(key, *value);
    return true;
}

qint32 RecordValues::sum32(const std::optional<qint64> &stored, const std::optional<qint64> &given)
{
    // Unsigned arithmetic wraps without undefined behaviour; the conversion back is
    // modular since C++20.
    const auto a = quint32(qint32(stored.value_or(0)));
    const auto b = quint32(qint32(given.value_or(0)));
    // Absent values count as 0, and the sum wraps; for example, 2147483647 plus 1 gives
    // -2147483648.
    return qint32(a + b);
}

void RecordValues::addTo(ManagedObject *record, const QString &key, const std::optional<qint64> &given)
{
    // The sum is always written back, so a given std::nullopt stores 0 in place of an absent
    // value.
    record->setIntegerValue(key, sum32(record->integerValue(key), given));
}
