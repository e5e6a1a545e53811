/*
 * Checks the static code parsing in RepetitionCode and the substring helper myContainsString,
 * using QtTest's data-driven style. Each `_data` slot declares columns and adds named rows, and
 * the matching slot fetches one row at a time and compares it with what the parser returns. The
 * rows fix the rules a code follows: when it counts as timed, how many seconds or repetitions it
 * gives, and how leading numbers are read and clamped. Other rows fix how rest lengths become
 * captions and how the editor's caption lists line up with the codes they stand for.
 */
#include "RepetitionCode.h"
#include "StringContains.h"

#include <QtTest>

class TestRepetitionCode : public QObject
{
    Q_OBJECT

private slots:
    void codesClassifyAndGiveTargets_data();
    void codesClassifyAndGiveTargets();
    void leadingWholeNumber_data();
    void leadingWholeNumber();
    void restCaptions_data();
    void restCaptions();
    void editorTimedCodesAlignWithCaptions_data();
    void editorTimedCodesAlignWithCaptions();
    void editorRepsAndKinds();
    void containsString_data();
    void containsString();
};

// For the listed timed codes, the repetitions column is computed by leadingWholeNumber itself, so
// those rows only require repetitionTarget to agree with it, for example 1 for "1MIN30SEC" and 0
// for "MAX".
void TestRepetitionCode::codesClassifyAndGiveTargets_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("timed");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("repetitions");

    // Every entry of the known timed codes.
    const QList<std::pair<const char *, int>> known = {
        {"1MIN", 60},   {"1MIN30SEC", 90}, {"2MIN", 120},  {"3MIN", 180},   {"4MIN", 240},
        {"5MIN", 300},  {"7MIN", 420},     {"10MIN", 600}, {"15MIN", 900},  {"20MIN", 1200},
        {"30MIN", 1800}, {"30SEC", 30},    {"7SEC", 7},    {"5SEC", 5},     {"10SEC", 10},
        {"20SEC", 20},  {"25SEC", 25},     {"15SEC", 15},  {"35SEC", 35},   {"45SEC", 45},
        {"60SEC", 60},  {"MAX", 1000},
    };
    // The structured binding unpacks each pair, and addRow formats the row name from the Latin-1
    // code through its %s placeholder.
    for (const auto &[code, seconds] : known) {
        const QString text = QString::fromLatin1(code);
        QTest::addRow("known %s", code)
            << text << true << seconds << RepetitionCode::leadingWholeNumber(text);
    }

    // Fallbacks: "SEC" is read before "MIN", then minutes, then nothing.
    QTest::newRow("unknown seconds") << "40SEC" << true << 40 << 40;
    // The code is not in the table and contains "SEC", so only the leading 2 is read as seconds
    // and the trailing 30 is ignored.
    QTest::newRow("minutes and seconds not listed") << "2MIN30SEC" << true << 2 << 2;
    // Without "SEC" but with "MIN", the leading number is taken as minutes: 8 × 60 = 480.
    QTest::newRow("unknown minutes") << "8MIN" << true << 480 << 8;
    QTest::newRow("bare SEC") << "SEC" << true << 0 << 0;
    QTest::newRow("bare MIN") << "MIN" << true << 0 << 0;
    // "MAX" gives 1000 only as an exact table entry; any other text containing it is still timed,
    // but with 0 seconds.
    QTest::newRow("MAX inside a text") << "HOLD MAX" << true << 0 << 0;
    // The repetition target still comes from the leading digits even when the code is timed.
    QTest::newRow("MAX with a number") << "2MAX" << true << 0 << 2;

    // Repetition codes.
    QTest::newRow("bare number") << "12" << false << 0 << 12;
    // Text without a timed marker is a repetition count read from its leading digits, and it is 0
    // when there are no digits.
    QTest::newRow("number and word") << "12 Reps" << false << 0 << 12;
    QTest::newRow("word only") << "Reps" << false << 0 << 0;
    QTest::newRow("empty") << "" << false << 0 << 0;
    // The markers are matched by case, so lower-case "sec" leaves the code untimed with 30
    // repetitions.
    QTest::newRow("lower case is not timed") << "30sec" << false << 0 << 30;
    QTest::newRow("one") << "1" << false << 0 << 1;
}

// Each row requires all three queries to agree about one code.
void TestRepetitionCode::codesClassifyAndGiveTargets()
{
    QFETCH(QString, code);
    QFETCH(bool, timed);
    QFETCH(int, seconds);
    QFETCH(int, repetitions);
    QCOMPARE(RepetitionCode::isTheCurrentExerciseWithTimer(code), timed);
    QCOMPARE(RepetitionCode::targetSeconds(code), seconds);
    QCOMPARE(RepetitionCode::repetitionTarget(code), repetitions);
}

// The rows require leading blanks or tabs to be skipped, then at most one sign, then digits up to
// the first non-digit, with the result clamped to the int range.
void TestRepetitionCode::leadingWholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("digits") << "12" << 12;
    QTest::newRow("digits then words") << "12 Reps" << 12;
    QTest::newRow("digits then letters") << "45SEC" << 45;
    QTest::newRow("stops at the first letter") << "2MIN30SEC" << 2;
    QTest::newRow("no digits") << "Reps" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("leading blanks") << "   7 Reps" << 7;
    QTest::newRow("leading tab") << "\t9" << 9;
    QTest::newRow("minus") << "-5x" << -5;
    QTest::newRow("plus") << "+3" << 3;
    // A doubled sign, or a blank between the sign and the digits, yields 0 rather than a partial
    // number.
    QTest::newRow("two signs") << "--3" << 0;
    QTest::newRow("blank after sign") << "- 3" << 0;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    // Values past the int range saturate at 2147483647 instead of wrapping.
    QTest::newRow("above the range") << "2147483648" << 2147483647;
    QTest::newRow("far above the range") << "99999999999999999999999" << 2147483647;
    // The limit is written as a long long and then cast, because 2147483648 does not fit in an
    // int, so negating it as an int literal would not give the int minimum.
    QTest::newRow("smallest") << "-2147483648" << int(-2147483648LL);
    QTest::newRow("below the range") << "-99999999999999999999" << int(-2147483648LL);
}

void TestRepetitionCode::leadingWholeNumber()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(RepetitionCode::leadingWholeNumber(text), value);
}

// Below 60 seconds the caption is "N SEC"; from 60 on it is whole minutes with the remainder
// dropped, so 90 and 119 both give "1 MIN" and 150 gives "2 MIN".
void TestRepetitionCode::restCaptions_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("caption");

    QTest::newRow("0") << 0 << "0 SEC";
    QTest::newRow("30") << 30 << "30 SEC";
    QTest::newRow("59") << 59 << "59 SEC";
    QTest::newRow("60") << 60 << "1 MIN";
    QTest::newRow("90") << 90 << "1 MIN";
    QTest::newRow("119") << 119 << "1 MIN";
    QTest::newRow("120") << 120 << "2 MIN";
    QTest::newRow("150") << 150 << "2 MIN";
}

void TestRepetitionCode::restCaptions()
{
    QFETCH(int, seconds);
    QFETCH(QString, caption);
    QCOMPARE(RepetitionCode::transformSecondsInString(seconds), caption);
}

// The index column pins the order of the two parallel lists: the caption and the code at the same
// index must name the same duration.
void TestRepetitionCode::editorTimedCodesAlignWithCaptions_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("seconds");

    QTest::newRow("5 Sec") << 0 << "5 Sec" << "5SEC" << 5;
    QTest::newRow("10 Sec") << 1 << "10 Sec" << "10SEC" << 10;
    QTest::newRow("15 Sec") << 2 << "15 Sec" << "15SEC" << 15;
    QTest::newRow("20 Sec") << 3 << "20 Sec" << "20SEC" << 20;
    QTest::newRow("25 Sec") << 4 << "25 Sec" << "25SEC" << 25;
    QTest::newRow("30 Sec") << 5 << "30 Sec" << "30SEC" << 30;
    QTest::newRow("1 Min") << 6 << "1 Min" << "1MIN" << 60;
    QTest::newRow("1 Min 30 Sec") << 7 << "1 Min 30 Sec" << "1MIN30SEC" << 90;
    QTest::newRow("2 Min") << 8 << "2 Min" << "2MIN" << 120;
    QTest::newRow("3 Min") << 9 << "3 Min" << "3MIN" << 180;
    QTest::newRow("4 Min") << 10 << "4 Min" << "4MIN" << 240;
    QTest::newRow("5 Min") << 11 << "5 Min" << "5MIN" << 300;
    QTest::newRow("7 Min") << 12 << "7 Min" << "7MIN" << 420;
    QTest::newRow("10 Min") << 13 << "10 Min" << "10MIN" << 600;
    QTest::newRow("15 Min") << 14 << "15 Min" << "15MIN" << 900;
    QTest::newRow("20 Min") << 15 << "20 Min" << "20MIN" << 1200;
    QTest::newRow("30 Min") << 16 << "30 Min" << "30MIN" << 1800;
}

void TestRepetitionCode::editorTimedCodesAlignWithCaptions()
{
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(QString, code);
    QFETCH(int, seconds);
    const QStringList captions = RepetitionCode::timedCaptions();
    const QStringList codes = RepetitionCode::timedCodes();
    // Both lists hold 17 entries, fewer than the 22 codes the classifier knows; "MAX" and the 7,
    // 35, 45 and 60 second codes are not offered.
    QCOMPARE(captions.size(), 17);
    QCOMPARE(codes.size(), 17);
    QCOMPARE(captions.at(index), caption);
    QCOMPARE(codes.at(index), code);
    // Every offered code must be recognised as timed and must resolve to the seconds its caption
    // names.
    QVERIFY(RepetitionCode::isTheCurrentExerciseWithTimer(code));
    QCOMPARE(RepetitionCode::targetSeconds(code), seconds);
}

void TestRepetitionCode::editorRepsAndKinds()
{
    QCOMPARE(RepetitionCode::kindCaptions(), QStringList({"Reps", "Timed"}));
    const QStringList reps = RepetitionCode::repsCaptions();
    // The repetition captions run from 1 to 50, with the singular form used only for 1.
    QCOMPARE(reps.size(), 50);
    QCOMPARE(reps.first(), "1 Rep");
    QCOMPARE(reps.at(1), "2 Reps");
    QCOMPARE(reps.at(11), "12 Reps");
    QCOMPARE(reps.last(), "50 Reps");
    for (int i = 0; i < reps.size(); ++i) {
        // What the editor keeps of a caption reads back as its number of repetitions.
        QVERIFY(!RepetitionCode::isTheCurrentExerciseWithTimer(reps.at(i)));
        // A caption such as "12 Reps" has no timed marker, so its leading number gives the target,
        // here index 11 + 1 = 12.
        QCOMPARE(RepetitionCode::repetitionTarget(reps.at(i)), i + 1);
    }
}

// The rows require a case-sensitive substring test that reports false for an empty search text,
// even inside an empty receiver.
void TestRepetitionCode::containsString_data()
{
    QTest::addColumn<QString>("receiver");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");

    QTest::newRow("inside") << "1MIN30SEC" << "SEC" << true;
    QTest::newRow("whole") << "MAX" << "MAX" << true;
    QTest::newRow("case matters") << "30sec" << "SEC" << false;
    QTest::newRow("absent") << "12 Reps" << "MIN" << false;
    QTest::newRow("empty text is never found") << "12 Reps" << "" << false;
    QTest::newRow("empty in empty") << "" << "" << false;
    QTest::newRow("in empty receiver") << "" << "SEC" << false;
}

void TestRepetitionCode::containsString()
{
    QFETCH(QString, receiver);
    QFETCH(QString, text);
    QFETCH(bool, found);
    QCOMPARE(myContainsString(receiver, text), found);
}

// The test runs without a GUI application. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRepetitionCode)
#include "tst_repetitioncode.moc"
