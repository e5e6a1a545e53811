/*
 * Reads one kind of value from a QVariant or a map entry, answering std::nullopt for a missing key
 * or a value of any other kind. The map overloads look the key up once with constFind and hand the
 * found value to the matching single-value reader. number folds booleans, every integral type and
 * whole floating values into qint64, and refuses anything that would not fit.
 */
#include "DictionaryValues.h"

#include <QStringList>

#include <cmath>
#include <limits>

std::optional<qint64> DictionaryValues::number(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        // A boolean becomes a number: true gives 1 and false gives 0.
        return value.toBool() ? 1 : 0;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        // Every signed type up to 64 bits fits in qint64, so toLongLong is exact here.
        return value.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong unsignedValue = value.toULongLong();
        // Unsigned values above 2^63-1 have no qint64 form. For example, 2^63 reads as no value
        // instead of wrapping to a negative.
        if (unsignedValue > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(unsignedValue);
    }
    case QMetaType::Float:
    case QMetaType::Double: {
        const double real = value.toDouble();
        // 2^63 is exact as a double; anything at or beyond it does not fit.
        constexpr double limit = 9223372036854775808.0;
        // This rejects NaN, infinities, fractions and out-of-range values. For example, 3.0 gives
        // 3 and 3.5 gives none, while -2^63 passes because it is exactly the qint64 minimum.
        if (!std::isfinite(real) || real != std::trunc(real) || real >= limit || real < -limit)
            return std::nullopt;
        // The conversion is exact because real is known to be whole and within range.
        return qint64(real);
    }
    default:
        // Strings fall here as well, so "5" is not read as a number.
        return std::nullopt;
    }
}

std::optional<qint64> DictionaryValues::number(const QVariantMap &dictionary, const QString &key)
{
    const auto found = dictionary.constFind(key);
    if (found == dictionary.constEnd())
        return std::nullopt;
    return number(*found);
}

std::optional<QString> DictionaryValues::text(const QVariant &value)
{
    // Only a stored QString counts; a number is not turned into text.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<QString> DictionaryValues::text(const QVariantMap &dictionary, const QString &key)
{
    const auto found = dictionary.constFind(key);
    if (found == dictionary.constEnd())
        return std::nullopt;
    return text(*found);
}

std::optional<QByteArray> DictionaryValues::data(const QVariantMap &dictionary, const QString &key)
{
    const auto found = dictionary.constFind(key);
    // Only a stored QByteArray is returned; a string under the key is not read as data.
    if (found == dictionary.constEnd() || found->typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return found->toByteArray();
}

std::optional<QDateTime> DictionaryValues::date(const QVariantMap &dictionary, const QString &key)
{
    const auto found = dictionary.constFind(key);
    if (found == dictionary.constEnd() || found->typeId() != QMetaType::QDateTime)
        return std::nullopt;
    return found->toDateTime();
}

std::optional<QVariantList> DictionaryValues::array(const QVariantMap &dictionary,
                                                    const QString &key)
{
    const auto found = dictionary.constFind(key);
    if (found == dictionary.constEnd())
        return std::nullopt;
    if (found->typeId() == QMetaType::QVariantList)
        return found->toList();
    // A QStringList is rebuilt as a QVariantList of QString entries, so callers always receive one
    // list shape.
    if (found->typeId() == QMetaType::QStringList) {
        QVariantList list;
        for (const QString &entry : found->toStringList())
            list.append(entry);
        return list;
    }
    return std::nullopt;
}
