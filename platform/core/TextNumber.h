#pragma once

#include <QString>

// The platform's reading of a number at the start of a text: leading blanks are
// skipped and the longest number prefix is taken; a text without one reads as 0.
class TextNumber
{
public:
    // Whole number, clamped to the 32-bit range.
    static int intValue(const QString &text);
    // Decimal number (with an optional exponent), in single precision.
    static float floatValue(const QString &text);
};
