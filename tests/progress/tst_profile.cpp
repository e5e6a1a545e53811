/*
 * Qt Test suite, run without a GUI, for the shared profile's empty start state, the
 * UnitConversions string conversions and the hours-minutes-seconds text. Weights convert to whole
 * and two-digit decimal parts plus a display text, and heights to major and minor parts plus a
 * display text. Each conversion takes and returns strings.
 */
#include "CUser.h"
#include "UnitConversions.h"
#include "Utils.h"

#include <QtTest>

class TestProfile : public QObject
{
    Q_OBJECT

private slots:
    void sharedProfileStartsEmpty();
    void kilogramsToPounds_data();
    void kilogramsToPounds();
    void poundsToKilograms_data();
    void poundsToKilograms();
    void metresToFeet_data();
    void metresToFeet();
    void feetToMetres_data();
    void feetToMetres();
    void convertingBackDoesNotRestoreTheStart();
    void timeTexts_data();
    void timeTexts();
};

void TestProfile::sharedProfileStartsEmpty()
{
    CUser &user = CUser::sharedTevvyUser();
    // Each call returns the same instance, which starts with every text field empty and a null
    // image.
    QCOMPARE(&user, &CUser::sharedTevvyUser());
    for (const QString *field : {&user.username, &user.userAge, &user.userSex, &user.userWeightKg,
                                 &user.userWeightGrams, &user.userWeightPounds, &user.userWeightPoundsComma,
                                 &user.userWeightChoice, &user.userHeightMeters, &user.userHeightCentimeters,
                                 &user.userHeightFeet, &user.userHeightInches, &user.userHeightChoice})
        QVERIFY(field->isEmpty());
    QVERIFY(user.userImage.isNull());
}

void TestProfile::kilogramsToPounds_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("decimals");
    QTest::addColumn<QString>("text");
    // The decimals keep two digits with leading zeros, such as "02", while the text shows one
    // decimal. A trailing unit or leading blanks still parse, and text that is not a number or is
    // missing gives zeros.
    QTest::newRow("70.5") << "70.5" << "155" << "10" << "155.1";
    QTest::newRow("leading zero decimals") << "34.1" << "75" << "02" << "75.0";
    QTest::newRow("unit after the number") << "70.5 kg" << "155" << "10" << "155.1";
    QTest::newRow("hundredths carry") << "33.18" << "73" << "00" << "73.0";
    QTest::newRow("leading blanks") << "  30" << "66" << "00" << "66.0";
    QTest::newRow("not a number") << "heavy" << "0" << "00" << "0.0";
    QTest::newRow("missing") << QString() << "0" << "00" << "0.0";
}

void TestProfile::kilogramsToPounds()
{
    QFETCH(QString, input);
    QFETCH(QString, whole);
    QFETCH(QString, decimals);
    QFETCH(QString, text);
    const UnitConversions::Weight pounds = UnitConversions::transformKGInLbs(input);
    QCOMPARE(pounds.whole, whole);
    QCOMPARE(pounds.decimals, decimals);
    QCOMPARE(pounds.text, text);
}

void TestProfile::poundsToKilograms_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("decimals");
    QTest::addColumn<QString>("text");
    // The text rounds to one decimal and adds " kg". For example, 155.25 gives parts 70 and 57 but
    // the text "70.6 kg".
    QTest::newRow("155.25") << "155.25" << "70" << "57" << "70.6 kg";
    QTest::newRow("155.1") << "155.1" << "70" << "50" << "70.5 kg";
    QTest::newRow("66.0") << "66.0" << "30" << "00" << "30.0 kg";
    QTest::newRow("73") << "73" << "33" << "18" << "33.2 kg";
    QTest::newRow("not a number") << "x" << "0" << "00" << "0.0 kg";
}

void TestProfile::poundsToKilograms()
{
    QFETCH(QString, input);
    QFETCH(QString, whole);
    QFETCH(QString, decimals);
    QFETCH(QString, text);
    const UnitConversions::Weight kilograms = UnitConversions::transformLbsInKg(input);
    QCOMPARE(kilograms.whole, whole);
    QCOMPARE(kilograms.decimals, decimals);
    QCOMPARE(kilograms.text, text);
}

void TestProfile::metresToFeet_data()
{
    QTest::addColumn<QString>("metres");
    QTest::addColumn<QString>("centimetres");
    QTest::addColumn<QString>("feet");
    QTest::addColumn<QString>("inches");
    // Missing metres and centimetres give 0 ft 0 in.
    QTest::newRow("1 m 80") << "1" << "80" << "5" << "10";
    QTest::newRow("1 m 5") << "1" << "5" << "3" << "5";
    QTest::newRow("2 m 0") << "2" << "0" << "6" << "6";
    QTest::newRow("missing") << QString() << QString() << "0" << "0";
}

void TestProfile::metresToFeet()
{
    QFETCH(QString, metres);
    QFETCH(QString, centimetres);
    QFETCH(QString, feet);
    QFETCH(QString, inches);
    const UnitConversions::Height height = UnitConversions::transformInFeetFROMMeters(metres, centimetres);
    QCOMPARE(height.major, feet);
    QCOMPARE(height.minor, inches);
    // The feet text puts a blank after the inch mark.
    QCOMPARE(height.text, QStringLiteral("%1' %2\" ").arg(feet, inches));
}

void TestProfile::feetToMetres_data()
{
    QTest::addColumn<QString>("feet");
    QTest::addColumn<QString>("inches");
    QTest::addColumn<QString>("metres");
    QTest::addColumn<QString>("centimetres");
    QTest::addColumn<QString>("text");
    QTest::newRow("5 ft 10") << "5" << "10" << "1" << "78" << "1.78";
    // Centimetres are padded to two digits in the text, so 3 ft 5 in gives "1.04".
    QTest::newRow("3 ft 5") << "3" << "5" << "1" << "4" << "1.04";
    QTest::newRow("9 ft 11") << "9" << "11" << "3" << "2" << "3.02";
}

void TestProfile::feetToMetres()
{
    QFETCH(QString, feet);
    QFETCH(QString, inches);
    QFETCH(QString, metres);
    QFETCH(QString, centimetres);
    QFETCH(QString, text);
    const UnitConversions::Height height = UnitConversions::transformInMetersFROMFeet(feet, inches);
    QCOMPARE(height.major, metres);
    QCOMPARE(height.minor, centimetres);
    QCOMPARE(height.text, text);
}

void TestProfile::convertingBackDoesNotRestoreTheStart()
{
    // A round trip loses precision: 1 m 80 becomes 5 ft 10 in, which converts back to 1.78.
    const UnitConversions::Height feet = UnitConversions::transformInFeetFROMMeters(QStringLiteral("1"), QStringLiteral("80"));
    const UnitConversions::Height back = UnitConversions::transformInMetersFROMFeet(feet.major, feet.minor);
    QCOMPARE(back.text, QStringLiteral("1.78"));
    // feetAndInchesText has no trailing blank, unlike the conversion's text.
    QCOMPARE(UnitConversions::feetAndInchesText(5, 10), QStringLiteral("5' 10\""));
}

void TestProfile::timeTexts_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    // Each part is padded to two digits, and hours widen past 99, so 360000 seconds gives
    // "100:00:00".
    QTest::newRow("zero") << 0 << "00:00:00";
    QTest::newRow("59") << 59 << "00:00:59";
    QTest::newRow("3599") << 3599 << "00:59:59";
    QTest::newRow("3600") << 3600 << "01:00:00";
    QTest::newRow("100 hours") << 360000 << "100:00:00";
    QTest::newRow("negative") << -65 << "00:-1:-5";
}

void TestProfile::timeTexts()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    // The formatter is reached through Utils::sharedTevvyUser().
    QCOMPARE(Utils::sharedTevvyUser().calculateHoursMinutesAndSecondsFromSeconds(seconds), text);
}

QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
