#include "CoreDataHelper.h"

#include "ArchivedArray.h"
#include "Clock.h"
#include "DictionaryValues.h"
#include "CurrentContext.h"
#include "RecordValues.h"
#include "Log.h"
#include "User.h"

#include <QFileInfo>
#include <QSaveFile>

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
// Bytes of a history that no longer read as an array, written to a file beside the
// store before the history starts anew; the file's path, or empty when it could not be
// written.
QString keepUnreadableHistory(const QString &key, const QByteArray &bytes)
{
    const QString stamp = Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = CoreDataHelper::newStoreURL() + QLatin1Char('.') + key + QLatin1Char('-') + stamp;
    QString path = base + QStringLiteral(".unreadable");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = base + QStringLiteral("-%1.unreadable").arg(n);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return {};
    return path;
}
} // namespace

User *CoreDataHelper::getUser()
{
    // Ids only: the row holds every history of years, read when a value is, and only
    // when the record does not hold it already.
    return CurrentContext::fetchFirst<User>(FetchRequest(User::entityName()).setIncludesPropertyValues(false));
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
            const QByteArray stored = user->dataValue(key);
            const QVariant entry = historyEntry(dictionary, key, isDate);
            // Years of entries stay as they are stored; the new one goes at the end.
            std::optional<QByteArray> history = ArchivedArray::append(stored, entry);
            if (!history && !stored.isEmpty()) {
                const QString kept = keepUnreadableHistory(key, stored);
                if (kept.isEmpty()) {
                    // Better a history one entry short than one overwritten.
                    Log::write(QStringLiteral("The history %1 cannot be read nor kept; it is left as it is").arg(key));
                    return;
                }
                Log::write(QStringLiteral("The history %1 could not be read and was kept at %2").arg(key, kept));
            }
            user->setDataValue(key, history.value_or(ArchivedArray::archive({entry})));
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
