/*
 * Interprets the text codes stored for exercises: whether a code is timed, how many seconds or
 * repetitions it asks for, and how seconds read back as text. It also supplies the picker lists:
 * two kinds, fifty repetition captions, and seventeen timed captions with seventeen codes in the
 * same order. Every entry of timedCodes also appears in the known table, so targetSeconds resolves
 * each of them by exact match.
 */
#include "RepetitionCode.h"

#include "StringContains.h"
#include "TextNumber.h"

#include <QList>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

const QString minMark = QStringLiteral("MIN");
const QString secMark = QStringLiteral("SEC");
const QString maxMark = QStringLiteral("MAX");

// Known timed codes and their seconds, first equal entry wins.
const QList<std::pair<QString, int>> &knownTimedCodes()
{
    static const QList<std::pair<QString, int>> table = {
        {QStringLiteral("1MIN"), 60},     {QStringLiteral("1MIN30SEC"), 90},
        {QStringLiteral("2MIN"), 120},    {QStringLiteral("3MIN"), 180},
        {QStringLiteral("4MIN"), 240},    {QStringLiteral("5MIN"), 300},
        {QStringLiteral("7MIN"), 420},    {QStringLiteral("10MIN"), 600},
        {QStringLiteral("15MIN"), 900},   {QStringLiteral("20MIN"), 1200},
        {QStringLiteral("30MIN"), 1800},  {QStringLiteral("30SEC"), 30},
        {QStringLiteral("7SEC"), 7},      {QStringLiteral("5SEC"), 5},
        {QStringLiteral("10SEC"), 10},    {QStringLiteral("20SEC"), 20},
        {QStringLiteral("25SEC"), 25},    {QStringLiteral("15SEC"), 15},
        {QStringLiteral("35SEC"), 35},    {QStringLiteral("45SEC"), 45},
        {QStringLiteral("60SEC"), 60},    {QStringLiteral("MAX"), 1000},
    };
    return table;
}

} // namespace

// A code counts as timed if any mark appears anywhere in it, so "45SEC" and "MAX" are timed while
// a bare "12" is not.
bool RepetitionCode::isTheCurrentExerciseWithTimer(const QString &code)
{
    return myContainsString(code, minMark) || myContainsString(code, secMark)
        || myContainsString(code, maxMark);
}

int RepetitionCode::targetSeconds(const QString &code)
{
    // Exact matches come first, so "1MIN30SEC" yields 90 instead of going through the mark rules
    // below.
    for (const auto &[known, seconds] : knownTimedCodes()) {
        if (code == known)
            return seconds;
    }
    // "SEC" before "MIN": 2MIN30SEC counts as 2 seconds.
    if (myContainsString(code, secMark))
        return leadingWholeNumber(code);
    // Minutes are multiplied in 64 bits and then clamped, so a huge minute count cannot overflow
    // int; "8MIN" gives 8 * 60 = 480.
    if (myContainsString(code, minMark)) {
        const qint64 seconds = qint64(leadingWholeNumber(code)) * 60;
        return int(std::clamp<qint64>(seconds, std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max()));
    }
    // Reached by codes that are not in the table and contain neither SEC nor MIN, such as a
    // repetition code, or a code holding MAX that is not exactly "MAX".
    return 0;
}

int RepetitionCode::repetitionTarget(const QString &code)
{
    // Reads the number the same way the SEC rule in targetSeconds does.
    return leadingWholeNumber(code);
}

int RepetitionCode::leadingWholeNumber(const QString &text)
{
    return TextNumber::intValue(text);
}

QString RepetitionCode::transformSecondsInString(int seconds)
{
    // Under a minute the seconds are shown. From 60 on, only whole minutes remain, so 90 reads "1
    // MIN" and the 30 seconds are dropped.
    if (seconds < 60)
        return QString::asprintf("%d SEC", seconds);
    return QString::asprintf("%d MIN", seconds / 60);
}

QStringList RepetitionCode::kindCaptions()
{
    return {QStringLiteral("Reps"), QStringLiteral("Timed")};
}

QStringList RepetitionCode::repsCaptions()
{
    // Singular first, then 2 through 50, so the caption at index i stands for i + 1 repetitions,
    // 50 captions in all.
    QStringList captions{QStringLiteral("1 Rep")};
    for (int n = 2; n <= 50; ++n)
        captions.append(QString::asprintf("%d Reps", n));
    return captions;
}

QStringList RepetitionCode::timedCaptions()
{
    // Index-aligned with timedCodes: entry 7 here, "1 Min 30 Sec", pairs with "1MIN30SEC" there,
    // so the two lists must change together.
    return {QStringLiteral("5 Sec"),  QStringLiteral("10 Sec"), QStringLiteral("15 Sec"),
            QStringLiteral("20 Sec"), QStringLiteral("25 Sec"), QStringLiteral("30 Sec"),
            QStringLiteral("1 Min"),  QStringLiteral("1 Min 30 Sec"), QStringLiteral("2 Min"),
            QStringLiteral("3 Min"),  QStringLiteral("4 Min"),  QStringLiteral("5 Min"),
            QStringLiteral("7 Min"),  QStringLiteral("10 Min"), QStringLiteral("15 Min"),
            QStringLiteral("20 Min"), QStringLiteral("30 Min")};
}

QStringList RepetitionCode::timedCodes()
{
    return {QStringLiteral("5SEC"),  QStringLiteral("10SEC"), QStringLiteral("15SEC"),
            QStringLiteral("20SEC"), QStringLiteral("25SEC"), QStringLiteral("30SEC"),
            QStringLiteral("1MIN"),  QStringLiteral("1MIN30SEC"), QStringLiteral("2MIN"),
            QStringLiteral("3MIN"),  QStringLiteral("4MIN"),  QStringLiteral("5MIN"),
            QStringLiteral("7MIN"),  QStringLiteral("10MIN"), QStringLiteral("15MIN"),
            QStringLiteral("20MIN"), QStringLiteral("30MIN")};
}
