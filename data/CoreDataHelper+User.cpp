#include "CoreDataHelper.h"

#include "ArchivedArray.h"
#include "DictionaryValues.h"
#include "CurrentContext.h"
#include "RecordValues.h"
#include "User.h"

namespace {
// In the order in which an update compares them; the photo is data, the rest texts.
const QString userImageKey = QStringLiteral("userImage");
const QStringList userScalarKeys = {
    QStringLiteral("username"),         userImageKey,
    QStringLiteral("userSex"),
    QStringLiteral("userAge"),          QStringLiteral("userWeightChoose"),
    QStringLiteral("userHeightChoose"), QStringLiteral("userHeightMeters"),
    QStringLiteral("userHeightCentimeters"), QStringLiteral("userHeightFeet"),
    QStringLiteral("userHeightInches"),
};

const QStringList textHistoryKeys = {
    QStringLiteral("userWeightKilograms"), QStringLiteral("userWeightGrams"),
    QStringLiteral("userWeightPounds"),    QStringLiteral("userWeightPoundsComma"),
    QStringLiteral("shoulderCm"),          QStringLiteral("upperArmCm"),
    QStringLiteral("lowerArm"),            QStringLiteral("calfCm"),
    QStringLiteral("ankleCm"),             QStringLiteral("neckCm"),
    QStringLiteral("chestCm"),             QStringLiteral("waistCm"),
    QStringLiteral("hipCm"),               QStringLiteral("thigh"),
};
const QStringList dateHistoryKeys = {
    QStringLiteral("userDateAddWeight"),
    QStringLiteral("dateCm"),
};

// The entry that a present history key adds. A value of another kind than the
// history holds becomes an empty entry, so the parallel arrays keep one length.
QVariant historyEntry(const QVariantMap &dictionary, const QString &key, bool isDate)
{
    if (isDate) {
        const std::optional<QDateTime> date = DictionaryValues::date(dictionary, key);
        return date ? QVariant(*date) : QVariant();
    }
    const std::optional<QString> text = DictionaryValues::text(dictionary, key);
    return text ? QVariant(*text) : QVariant();
}

// Calls f(key, isDate) for every history, weights first, as the table lists them.
template<class F>
void forEachHistory(F f)
{
    for (qsizetype i = 0; i < 4; ++i)
        f(textHistoryKeys.at(i), false);
    f(dateHistoryKeys.at(0), true);
    for (qsizetype i = 4; i < textHistoryKeys.size(); ++i)
        f(textHistoryKeys.at(i), false);
    f(dateHistoryKeys.at(1), true);
}
} // namespace

User *CoreDataHelper::getUser()
{
    return CurrentContext::fetchFirst<User>(FetchRequest(User::entityName()));
}

bool CoreDataHelper::insertUserWithDictionary(const QVariantMap &dictionary)
{
    if (User *user = getUser()) {
        bool changed = false;
        for (const QString &key : userScalarKeys) {
            changed |= key == userImageKey
                           ? RecordValues::replaceData(user, key, DictionaryValues::data(dictionary, key))
                           : RecordValues::replaceText(user, key, DictionaryValues::text(dictionary, key));
        }
        forEachHistory([&](const QString &key, bool isDate) {
            if (!dictionary.contains(key))
                return;
            QVariantList history = ArchivedArray::unarchive(user->dataValue(key)).value_or(QVariantList());
            history.append(historyEntry(dictionary, key, isDate));
            user->setDataValue(key, ArchivedArray::archive(history));
            changed = true;
        });
        return changed;
    }

    User *user = CurrentContext::insertNew<User>();
    if (!user)
        return false;
    for (const QString &key : userScalarKeys) {
        if (key == userImageKey)
            user->setDataValue(key, DictionaryValues::data(dictionary, key).value_or(QByteArray()));
        else
            user->setTextValue(key, DictionaryValues::text(dictionary, key).value_or(QString()));
    }
    forEachHistory([&](const QString &key, bool isDate) {
        QVariantList history;
        if (dictionary.contains(key))
            history.append(historyEntry(dictionary, key, isDate));
        user->setDataValue(key, ArchivedArray::archive(history));
    });
    return true;
}
