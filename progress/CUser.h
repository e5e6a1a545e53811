#pragma once

#include <QImage>
#include <QString>

// The profile as the profile editor last saved it in this run. Never loaded from the
// store: until the first save every field is empty and readers fall back to the
// stored user record.
class CUser
{
public:
    static CUser &sharedTevvyUser();

    QString username;
    QImage userImage;
    QString userAge;
    QString userSex;
    QString userWeightKg;
    QString userWeightGrams;
    QString userWeightPounds;
    QString userWeightPoundsComma;
    QString userWeightChoice;
    QString userHeightMeters;
    QString userHeightCentimeters;
    QString userHeightFeet;
    QString userHeightInches;
    QString userHeightChoice;
};
