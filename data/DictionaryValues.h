#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// Reads the values of the routine, exercise and user dictionaries by kind. A key that
// is absent and a key whose value is of another kind both read as no value, so bad
// input from a seed file or a screen never reaches a record under the wrong kind.
class DictionaryValues
{
public:
    // An integral number, a whole floating-point number (JSON numbers arrive as
    // doubles) or a boolean. Anything else, texts included, is not a number.
    static std::optional<qint64> number(const QVariantMap &dictionary, const QString &key);
    static std::optional<qint64> number(const QVariant &value);
    static std::optional<QString> text(const QVariantMap &dictionary, const QString &key);
    static std::optional<QString> text(const QVariant &value);
    static std::optional<QByteArray> data(const QVariantMap &dictionary, const QString &key);
    static std::optional<QDateTime> date(const QVariantMap &dictionary, const QString &key);
    // A list of values; a list of texts counts as one.
    static std::optional<QVariantList> array(const QVariantMap &dictionary, const QString &key);
};
