/*
 * Converts weight and height text between metric and imperial units. Each public function parses
 * its input with TextNumber and scales it by the class's constants. It returns the whole and
 * fractional parts for the screen's fields, plus the text the screen shows. Weights and metric
 * heights go through split, which rounds to hundredths and carries into the whole part. Feet are
 * cut to whole inches instead.
 */
#include "UnitConversions.h"

#include "TextNumber.h"

#include <cmath>

namespace {
struct Parts
{
    int whole;
    long hundredths;
};

// Whole part and rounded hundredths of a single-precision value. Hundredths that
// round up to 100 carry into the whole part, so that joining the parts reads back
// the value (33.18 kg is 73.00 lb, never 72.100).
Parts split(float value)
{
    int whole = int(value);
    long hundredths = std::lround((value - std::floor(value)) * 100.0f);
    if (hundredths >= 100) {
        ++whole;
        hundredths -= 100;
    }
    return {whole, hundredths};
}

// Whole part unpadded and hundredths padded to two digits: 155.1 lb gives "155" and "10".
UnitConversions::Weight weightParts(float value, const QString &text)
{
    const Parts parts = split(value);
    return {QString::asprintf("%d", parts.whole), QString::asprintf("%02ld", parts.hundredths), text};
}
} // namespace

UnitConversions::Weight UnitConversions::transformKGInLbs(const QString &kilograms)
{
    // 70.5 kg × 2.2 = 155.1 lb. The text keeps one decimal and no unit, while the parts are 155
    // and 10.
    const float pounds = float(double(TextNumber::floatValue(kilograms)) * poundsPerKilogram);
    return weightParts(pounds, QString::asprintf("%.01f", double(pounds)));
}

UnitConversions::Weight UnitConversions::transformLbsInKg(const QString &pounds)
{
    // Divides by the same factor, so 155.1 lb gives 70.5 kg and the text "70.5 kg".
    const float kilograms = float(double(TextNumber::floatValue(pounds)) / poundsPerKilogram);
    return weightParts(kilograms, QString::asprintf("%.01f kg", double(kilograms)));
}

UnitConversions::Height UnitConversions::transformInFeetFROMMeters(const QString &metres,
                                                                   const QString &centimetres)
{
    // Both inputs are read as integers, so 1 and 80 make 1.8 m.
    const float height = float(TextNumber::intValue(metres)) + float(TextNumber::intValue(centimetres)) / 100.0f;
    const float feet = float(double(height) * feetPerMetre);
    // Inches are cut, not rounded.
    const int wholeFeet = int(feet);
    // 1.8 m × 3.28 = 5.904 ft, which gives 5 feet and int(0.904 × 12) = 10 inches.
    const int inches = int((feet - std::floor(feet)) * 12.0f);
    return {QString::asprintf("%d", wholeFeet), QString::asprintf("%d", inches),
            feetAndInchesText(wholeFeet, inches) + QLatin1Char(' ')};
}

UnitConversions::Height UnitConversions::transformInMetersFROMFeet(const QString &feet, const QString &inches)
{
    // 5 ft 10 in is 5.833 ft; divided by 3.28 that is 1.778 m, which split turns into 1 and 78,
    // shown as "1.78".
    const float total = float(TextNumber::intValue(feet)) + float(TextNumber::intValue(inches)) / 12.0f;
    const float metres = float(double(total) / feetPerMetre);
    const Parts parts = split(metres);
    // The minor part is not zero-padded but the text is: 1.05 m gives "5" and "1.05".
    return {QString::asprintf("%d", parts.whole), QString::asprintf("%ld", parts.hundredths),
            QString::asprintf("%d.%02ld", parts.whole, parts.hundredths)};
}

QString UnitConversions::feetAndInchesText(int feet, int inches)
{
    return QString::asprintf("%d' %d\"", feet, inches);
}
