/*
 * Reads a number at the start of a text by scanning blanks, an optional sign and digits by index;
 * only the prefix found is converted.
 */
#include "TextNumber.h"

#include <algorithm>
#include <limits>

namespace {
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

qsizetype skipBlanks(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i;
}

qsizetype skipSign(const QString &text, qsizetype i)
{
    return i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')) ? i + 1 : i;
}

qsizetype skipDigits(const QString &text, qsizetype i)
{
    while (i < text.size() && isDigit(text.at(i)))
        ++i;
    return i;
}
} // namespace

int TextNumber::intValue(const QString &text)
{
    qsizetype i = skipBlanks(text);
    const bool negative = i < text.size() && text.at(i) == QLatin1Char('-');
    i = skipSign(text, i);
    // One past the int maximum, so that "-2147483648" builds 2147483648 and negates to exactly the
    // minimum, while "2147483648" clamps to the maximum.
    constexpr qint64 upper = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 value = 0;
    for (; i < text.size() && isDigit(text.at(i)); ++i) {
        // Stop growing once past the range: the result is clamped anyway.
        if (value <= upper)
            value = value * 10 + (text.at(i).unicode() - '0');
    }
    if (negative)
        value = -value;
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

float TextNumber::floatValue(const QString &text)
{
    const qsizetype start = skipBlanks(text);
    qsizetype i = skipSign(text, start);
    const qsizetype integerEnd = skipDigits(text, i);
    qsizetype end = integerEnd;
    // A sign alone or a lone "." has no digit and reads 0; ".5" and "5." both count as having one.
    bool anyDigit = integerEnd > i;
    if (end < text.size() && text.at(end) == QLatin1Char('.')) {
        const qsizetype fractionEnd = skipDigits(text, end + 1);
        anyDigit = anyDigit || fractionEnd > end + 1;
        end = fractionEnd;
    }
    if (!anyDigit)
        return 0;
    // An exponent is taken only with at least one digit: "1e" and "1e+" read as 1, while "1.5e3x"
    // reads 1500.
    if (end < text.size() && (text.at(end) == QLatin1Char('e') || text.at(end) == QLatin1Char('E'))) {
        const qsizetype exponentDigits = skipSign(text, end + 1);
        const qsizetype exponentEnd = skipDigits(text, exponentDigits);
        if (exponentEnd > exponentDigits)
            end = exponentEnd;
    }
    bool ok = false;
    const float value = text.mid(start, end - start).toFloat(&ok);
    // A prefix that toFloat rejects also reads 0.
    return ok ? value : 0;
}
