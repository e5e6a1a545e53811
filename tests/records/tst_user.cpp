/*
 * Checks how insertUserWithDictionary builds and updates the single User record. Text and image
 * keys are stored as single values. Each weight or measurement key instead appends one entry to an
 * archived list, read back through transformNSDataToNSArray. entries builds one save's worth of
 * values, history reads a key's list, and historySizes snapshots every list length so a test can
 * check that only the intended lists grew. Each slot starts from an empty store through the
 * fixture.
 */
#include "ArchivedArray.h"
#include "CoreDataHelper.h"
#include "RecordsFixture.h"
#include "User.h"

#include <QtTest>

namespace {
// The weight group; each key is its own appended list, including the date of the entry.
const QStringList weightKeys{"userWeightKilograms", "userWeightGrams", "userWeightPounds", "userWeightPoundsComma",
                             "userDateAddWeight"};
// The measurement group, handled the same way as the weights but kept as separate lists.
const QStringList measurementKeys{"shoulderCm", "upperArmCm", "lowerArm", "calfCm", "ankleCm", "neckCm",
                                  "chestCm",    "waistCm",    "hipCm",    "thigh",  "dateCm"};
// Single-value text fields: a new value replaces the old one instead of being appended.
const QStringList textKeys{"username",         "userSex",          "userAge",
                           "userWeightChoose", "userHeightChoose", "userHeightMeters",
                           "userHeightCentimeters", "userHeightFeet", "userHeightInches"};

// Only these two keys take QDateTime entries; every other history key takes strings.
bool isDateKey(const QString &key)
{
    return key == "userDateAddWeight" || key == "dateCm";
}

QDateTime savedAt(int minute)
{
    return QDateTime(QDate(2026, 3, 10), QTime(10, minute), Qt::UTC);
}

// One save's worth of a history group: texts "<key> <n>", dates at minute n.
QVariantMap entries(const QStringList &keys, int n)
{
    QVariantMap dictionary;
    for (const QString &key : keys)
        dictionary.insert(key, isDateKey(key) ? QVariant(savedAt(n)) : QVariant(QStringLiteral("%1 %2").arg(key).arg(n)));
    return dictionary;
}

QVariantMap merged(QVariantMap a, const QVariantMap &b)
{
    // Keys present in both maps take b's value.
    a.insert(b);
    return a;
}

QVariantList history(const QString &key)
{
    User *user = CoreDataHelper::getUser();
    // A missing or unreadable archive reads as a one-element marker list, so a check for an empty
    // history passes only when an archived empty list is stored. With no user at all the list is
    // empty.
    return user ? user->transformNSDataToNSArray(user->dataValue(key)).value_or(QVariantList{"no array"}) : QVariantList();
}

QMap<QString, qsizetype> historySizes()
{
    QMap<QString, qsizetype> sizes;
    for (const QString &key : weightKeys + measurementKeys)
        sizes.insert(key, history(key).size());
    return sizes;
}

// Sets every text key plus an image, and is the baseline the update tests compare against.
const QVariantMap profile{
    {"username", "Ana"},          {"userImage", QByteArray("\xff\xd8jpeg", 6)},
    {"userSex", "Female"},        {"userAge", "31"},
    {"userWeightChoose", "Kilograms"}, {"userHeightChoose", "M"},
    {"userHeightMeters", "1"},    {"userHeightCentimeters", "68"},
    {"userHeightFeet", "5"},      {"userHeightInches", "6"},
};
} // namespace

class TestUser : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture.start(); }
    void cleanup() { m_fixture.stop(); }

    void firstDictionaryCreatesTheRecord_data();
    void firstDictionaryCreatesTheRecord();
    void repeatedProfileWithWeightsAppendsOnly();
    void measurementHistoriesStayParallel();
    void eachHistoryGrowsOnlyThroughItsOwnKey_data();
    void eachHistoryGrowsOnlyThroughItsOwnKey();
    void scalarUpdateReportsChanges_data();
    void scalarUpdateReportsChanges();
    void historyEntryOfWrongKindIsEmpty();
    void transformReadsArchivesBack();

private:
    RecordsFixture m_fixture;
};

void TestUser::firstDictionaryCreatesTheRecord_data()
{
    QTest::addColumn<QVariantMap>("dictionary");
    QTest::addColumn<qsizetype>("weights");
    QTest::addColumn<qsizetype>("measurements");

    QTest::newRow("unit and weight keys") << merged({{"userWeightChoose", "Kilograms"}}, entries(weightKeys, 1))
                                          << qsizetype(1) << qsizetype(0);
    QTest::newRow("measurement keys only") << entries(measurementKeys, 1) << qsizetype(0) << qsizetype(1);
    QTest::newRow("profile only") << profile << qsizetype(0) << qsizetype(0);
    QTest::newRow("empty dictionary") << QVariantMap() << qsizetype(0) << qsizetype(0);
}

void TestUser::firstDictionaryCreatesTheRecord()
{
    QFETCH(QVariantMap, dictionary);
    QFETCH(qsizetype, weights);
    QFETCH(qsizetype, measurements);

    QVERIFY(!CoreDataHelper::getUser());
    // The first insert reports true even for an empty dictionary, because it creates the record.
    QVERIFY(CoreDataHelper::insertUserWithDictionary(dictionary));
    CoreDataHelper::Save();

    User *user = CoreDataHelper::getUser();
    QVERIFY(user);
    for (const QString &key : textKeys) {
        const QString stored = user->textValue(key);
        if (dictionary.contains(key))
            QCOMPARE(stored, dictionary.value(key).toString());
        else
            QVERIFY2(stored.isEmpty(), qPrintable(key));
    }
    // With no userImage in the dictionary both sides are an empty byte array.
    QCOMPARE(user->dataValue("userImage"), dictionary.value("userImage").toByteArray());
    for (const QString &key : weightKeys) {
        const QVariantList entries = history(key);
        QCOMPARE(entries.size(), weights);
        if (weights)
            QCOMPARE(entries.first(), dictionary.value(key));
    }
    for (const QString &key : measurementKeys)
        QCOMPARE(history(key).size(), measurements);
}

void TestUser::repeatedProfileWithWeightsAppendsOnly()
{
    QVERIFY(CoreDataHelper::insertUserWithDictionary(merged(profile, entries(weightKeys, 1))));
    CoreDataHelper::Save();
    // The same profile again with no history keys changes nothing, so the insert reports false.
    QVERIFY(!CoreDataHelper::insertUserWithDictionary(profile));

    // An entry equal to the last one is still appended.
    QVERIFY(CoreDataHelper::insertUserWithDictionary(merged(profile, entries(weightKeys, 1))));
    QVERIFY(CoreDataHelper::insertUserWithDictionary(merged(profile, entries(weightKeys, 2))));
    for (const QString &key : weightKeys) {
        const QVariant first = entries(weightKeys, 1).value(key);
        // Entries are only ever appended, so each weight list reads first, first, second, and no
        // measurement list grows.
        QCOMPARE(history(key), (QVariantList{first, first, entries(weightKeys, 2).value(key)}));
    }
    for (const QString &key : measurementKeys)
        QVERIFY(history(key).isEmpty());
    QCOMPARE(CoreDataHelper::getUser()->textValue("username"), QStringLiteral("Ana"));
    QCOMPARE(m_fixture.context()->fetch<User>(FetchRequest(User::entityName())).size(), 1);
}

void TestUser::measurementHistoriesStayParallel()
{
    for (int n = 1; n <= 3; ++n)
        QVERIFY(CoreDataHelper::insertUserWithDictionary(entries(measurementKeys, n)));
    for (const QString &key : measurementKeys) {
        const QVariantList entries = history(key);
        QCOMPARE(entries.size(), 3);
        // The global qualifier is needed because the local list named entries hides the helper
        // function.
        QCOMPARE(entries.last(), ::entries(measurementKeys, 3).value(key));
    }
    for (const QString &key : weightKeys)
        QVERIFY(history(key).isEmpty());
}

void TestUser::eachHistoryGrowsOnlyThroughItsOwnKey_data()
{
    QTest::addColumn<QString>("key");
    for (const QString &key : weightKeys + measurementKeys)
        QTest::newRow(qPrintable(key)) << key;
}

void TestUser::eachHistoryGrowsOnlyThroughItsOwnKey()
{
    QFETCH(QString, key);

    // Every list starts with one entry, so the only size expected to change is the one for the
    // tested key.
    QVERIFY(CoreDataHelper::insertUserWithDictionary(merged(entries(weightKeys, 1), entries(measurementKeys, 1))));
    QMap<QString, qsizetype> expected = historySizes();
    expected[key] += 1;

    QVERIFY(CoreDataHelper::insertUserWithDictionary({{key, entries({key}, 2).value(key)}}));
    QCOMPARE(historySizes(), expected);
}

void TestUser::scalarUpdateReportsChanges_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("flag");

    for (const QString &key : textKeys) {
        QTest::addRow("%s same", qPrintable(key)) << key << profile.value(key) << false;
        QTest::addRow("%s differs", qPrintable(key)) << key << QVariant(profile.value(key).toString() + "x") << true;
    }
    QTest::newRow("username differs in case") << "username" << QVariant("ana") << true;
    QTest::newRow("photo same bytes") << "userImage" << profile.value("userImage") << false;
    QTest::newRow("photo other bytes") << "userImage" << QVariant(QByteArray("\xff\xd8jpeG", 6)) << true;
    QTest::newRow("text of wrong kind ignored") << "userAge" << QVariant(31) << false;
    QTest::newRow("photo of wrong kind ignored") << "userImage" << QVariant("photo") << false;
}

void TestUser::scalarUpdateReportsChanges()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(bool, flag);

    QVERIFY(CoreDataHelper::insertUserWithDictionary(profile));
    CoreDataHelper::Save();

    QCOMPARE(CoreDataHelper::insertUserWithDictionary({{key, value}}), flag);
    // After the profile was saved, pending changes in the context must match the returned flag.
    // The stored value is the new one only when a change was reported.
    QCOMPARE(m_fixture.context()->hasChanges(), flag);
    User *user = CoreDataHelper::getUser();
    const QVariant stored = key == "userImage" ? QVariant(user->dataValue(key)) : QVariant(user->textValue(key));
    QCOMPARE(stored, flag ? value : profile.value(key));
}

void TestUser::historyEntryOfWrongKindIsEmpty()
{
    QVariantMap dictionary = entries(measurementKeys, 1);
    dictionary.insert("dateCm", "yesterday");
    dictionary.insert("neckCm", 38);
    // Values of the wrong type for a history key still append an entry, but an empty one. Two
    // inserts give two entries in every measurement list, with both dateCm and neckCm entries
    // empty.
    QVERIFY(CoreDataHelper::insertUserWithDictionary(dictionary));
    QVERIFY(CoreDataHelper::insertUserWithDictionary(dictionary));

    for (const QString &key : measurementKeys)
        QCOMPARE(history(key).size(), 2);
    QCOMPARE(history("dateCm"), (QVariantList{QVariant(), QVariant()}));
    QCOMPARE(history("neckCm"), (QVariantList{QVariant(), QVariant()}));
}

void TestUser::transformReadsArchivesBack()
{
    QVERIFY(CoreDataHelper::insertUserWithDictionary(entries(weightKeys, 1)));
    QVERIFY(CoreDataHelper::insertUserWithDictionary(entries(weightKeys, 2)));
    CoreDataHelper::Save();
    User *user = CoreDataHelper::getUser();

    const std::optional<QVariantList> pounds = user->transformNSDataToNSArray(user->dataValue("userWeightPounds"));
    // The archive keeps the entries in append order.
    QCOMPARE(pounds, (QVariantList{"userWeightPounds 1", "userWeightPounds 2"}));
    const std::optional<QVariantList> dates = user->transformNSDataToNSArray(user->dataValue("userDateAddWeight"));
    QVERIFY(dates);
    QCOMPARE(dates->size(), 2);
    // Date entries come back as QDateTime, not as strings.
    QCOMPARE(dates->at(0).typeId(), QMetaType::QDateTime);
    QCOMPARE(dates->at(0).toDateTime(), savedAt(1));
    QCOMPARE(dates->at(1).toDateTime(), savedAt(2));

    // Empty bytes and bytes that are not an archive both give an empty optional instead of an
    // empty list.
    QCOMPARE(user->transformNSDataToNSArray(QByteArray()), std::nullopt);
    QCOMPARE(user->transformNSDataToNSArray(QByteArray("not an archive")), std::nullopt);
}

QTEST_GUILESS_MAIN(TestUser)
#include "tst_user.moc"
