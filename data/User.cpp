/*
 * Maps each attribute of the User entity to a typed getter and setter by its key string. Text
 * attributes go through textValue and setTextValue, and byte attributes go through dataValue and
 * setDataValue. The byte attributes hold the photo and the archived histories. Callers read the
 * bytes, then turn a history into a list with transformNSDataToNSArray, which hands the work to
 * ArchivedArray. Nothing here parses, checks or converts a value.
 */
#include "User.h"

#include "ArchivedArray.h"

QString User::username() const
{
    return textValue(QStringLiteral("username"));
}

void User::setUsername(const QString &value)
{
    // Each setter must use the same key as its getter: a key spelled differently in one of them
    // would write one attribute and read another.
    setTextValue(QStringLiteral("username"), value);
}

QString User::userAge() const
{
    // Age, sex and the height fields are text, not numbers, so a caller that computes with them
    // must parse the string and handle one that is empty or not numeric.
    return textValue(QStringLiteral("userAge"));
}

void User::setUserAge(const QString &value)
{
    setTextValue(QStringLiteral("userAge"), value);
}

QString User::userSex() const
{
    return textValue(QStringLiteral("userSex"));
}

void User::setUserSex(const QString &value)
{
    setTextValue(QStringLiteral("userSex"), value);
}

QString User::userWeightChoose() const
{
    // Nothing here keeps userWeightChoose in step with the weight histories, or userHeightChoose
    // with the four height texts; each is stored on its own.
    return textValue(QStringLiteral("userWeightChoose"));
}

void User::setUserWeightChoose(const QString &value)
{
    setTextValue(QStringLiteral("userWeightChoose"), value);
}

QString User::userHeightChoose() const
{
    return textValue(QStringLiteral("userHeightChoose"));
}

void User::setUserHeightChoose(const QString &value)
{
    setTextValue(QStringLiteral("userHeightChoose"), value);
}

QString User::userHeightMeters() const
{
    // Metric and imperial heights are four separate texts, and setting one leaves the others as
    // they were.
    return textValue(QStringLiteral("userHeightMeters"));
}

void User::setUserHeightMeters(const QString &value)
{
    setTextValue(QStringLiteral("userHeightMeters"), value);
}

QString User::userHeightCentimeters() const
{
    return textValue(QStringLiteral("userHeightCentimeters"));
}

void User::setUserHeightCentimeters(const QString &value)
{
    setTextValue(QStringLiteral("userHeightCentimeters"), value);
}

QString User::userHeightFeet() const
{
    return textValue(QStringLiteral("userHeightFeet"));
}

void User::setUserHeightFeet(const QString &value)
{
    setTextValue(QStringLiteral("userHeightFeet"), value);
}

QString User::userHeightInches() const
{
    return textValue(QStringLiteral("userHeightInches"));
}

void User::setUserHeightInches(const QString &value)
{
    setTextValue(QStringLiteral("userHeightInches"), value);
}

QByteArray User::userImage() const
{
    // The photo's bytes are returned as stored, with no decoding here.
    return dataValue(QStringLiteral("userImage"));
}

void User::setUserImage(const QByteArray &value)
{
    setDataValue(QStringLiteral("userImage"), value);
}

QByteArray User::userWeightKilograms() const
{
    // The weight histories, like the measurement histories below, are archived arrays in data
    // attributes. The setter passes on the bytes it is given unchanged, so a caller must archive
    // the whole list before writing, and each write replaces the history rather than adding one
    // entry.
    return dataValue(QStringLiteral("userWeightKilograms"));
}

void User::setUserWeightKilograms(const QByteArray &value)
{
    setDataValue(QStringLiteral("userWeightKilograms"), value);
}

QByteArray User::userWeightGrams() const
{
    return dataValue(QStringLiteral("userWeightGrams"));
}

void User::setUserWeightGrams(const QByteArray &value)
{
    setDataValue(QStringLiteral("userWeightGrams"), value);
}

QByteArray User::userWeightPounds() const
{
    return dataValue(QStringLiteral("userWeightPounds"));
}

void User::setUserWeightPounds(const QByteArray &value)
{
    setDataValue(QStringLiteral("userWeightPounds"), value);
}

QByteArray User::userWeightPoundsComma() const
{
    return dataValue(QStringLiteral("userWeightPoundsComma"));
}

void User::setUserWeightPoundsComma(const QByteArray &value)
{
    setDataValue(QStringLiteral("userWeightPoundsComma"), value);
}

QByteArray User::userDateAddWeight() const
{
    return dataValue(QStringLiteral("userDateAddWeight"));
}

void User::setUserDateAddWeight(const QByteArray &value)
{
    setDataValue(QStringLiteral("userDateAddWeight"), value);
}

QByteArray User::shoulderCm() const
{
    return dataValue(QStringLiteral("shoulderCm"));
}

void User::setShoulderCm(const QByteArray &value)
{
    setDataValue(QStringLiteral("shoulderCm"), value);
}

QByteArray User::upperArmCm() const
{
    return dataValue(QStringLiteral("upperArmCm"));
}

void User::setUpperArmCm(const QByteArray &value)
{
    setDataValue(QStringLiteral("upperArmCm"), value);
}

QByteArray User::lowerArm() const
{
    // lowerArm and thigh are keys without the Cm suffix that the other measurements carry; the key
    // strings are used exactly as written.
    return dataValue(QStringLiteral("lowerArm"));
}

void User::setLowerArm(const QByteArray &value)
{
    setDataValue(QStringLiteral("lowerArm"), value);
}

QByteArray User::calfCm() const
{
    return dataValue(QStringLiteral("calfCm"));
}

void User::setCalfCm(const QByteArray &value)
{
    setDataValue(QStringLiteral("calfCm"), value);
}

QByteArray User::ankleCm() const
{
    return dataValue(QStringLiteral("ankleCm"));
}

void User::setAnkleCm(const QByteArray &value)
{
    setDataValue(QStringLiteral("ankleCm"), value);
}

QByteArray User::neckCm() const
{
    return dataValue(QStringLiteral("neckCm"));
}

void User::setNeckCm(const QByteArray &value)
{
    setDataValue(QStringLiteral("neckCm"), value);
}

QByteArray User::chestCm() const
{
    return dataValue(QStringLiteral("chestCm"));
}

void User::setChestCm(const QByteArray &value)
{
    setDataValue(QStringLiteral("chestCm"), value);
}

QByteArray User::waistCm() const
{
    return dataValue(QStringLiteral("waistCm"));
}

void User::setWaistCm(const QByteArray &value)
{
    setDataValue(QStringLiteral("waistCm"), value);
}

QByteArray User::hipCm() const
{
    return dataValue(QStringLiteral("hipCm"));
}

void User::setHipCm(const QByteArray &value)
{
    setDataValue(QStringLiteral("hipCm"), value);
}

QByteArray User::thigh() const
{
    return dataValue(QStringLiteral("thigh"));
}

void User::setThigh(const QByteArray &value)
{
    setDataValue(QStringLiteral("thigh"), value);
}

QByteArray User::dateCm() const
{
    return dataValue(QStringLiteral("dateCm"));
}

void User::setDateCm(const QByteArray &value)
{
    setDataValue(QStringLiteral("dateCm"), value);
}

std::optional<QVariantList> User::transformNSDataToNSArray(const QByteArray &data) const
{
    // Uses no member state, so any User can decode any history's bytes; an empty result comes
    // straight from ArchivedArray::unarchive.
    return ArchivedArray::unarchive(data);
}
