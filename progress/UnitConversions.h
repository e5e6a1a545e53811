#pragma once

#include <QString>

// Conversions between kilograms and pounds and between metres and feet, in the text
// forms the profile screens hold: each result carries the converted parts for the
// calling screen's fields and the text it shows.
class UnitConversions
{
public:
    struct Weight
    {
        QString whole;    // "%d"
        QString decimals; // two digits, leading zero below 10
        QString text;     // what the screen shows
    };
    struct Height
    {
        QString major; // metres or feet, "%d"
        QString minor; // centimetres or inches, "%d"
        QString text;
    };

    static constexpr double poundsPerKilogram = 2.2;
    static constexpr double feetPerMetre = 3.28;

    // "155.1" for 70.5 kg: no unit.
    static Weight transformKGInLbs(const QString &kilograms);
    // "70.5 kg" for 155.1 lb.
    static Weight transformLbsInKg(const QString &pounds);
    // "5' 10\" " for 1 m 80 cm: ends with a blank.
    static Height transformInFeetFROMMeters(const QString &metres, const QString &centimetres);
    // "1.78" for 5 ft 10 in.
    static Height transformInMetersFROMFeet(const QString &feet, const QString &inches);
    // The feet-and-inches text of a height: 5' 10"
    static QString feetAndInchesText(int feet, int inches);
};
