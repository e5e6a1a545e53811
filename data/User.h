/*
 * Declares the User entity on ManagedObject. It has nine text attributes and seventeen byte
 * attributes, each with a getter and a setter, plus one decoder for the archived histories.
 */
#pragma once

#include "ManagedObject.h"

#include <QVariantList>

#include <optional>

// The single user record: profile texts, photo and the weight and body measurement histories.
// Each history is an archived array (ArchivedArray) held in a data attribute.
class User : public ManagedObject
{
public:
    // Static, so code that looks up the entity can name it without a User object; the string must
    // match the entity's name in the model.
    static QString entityName() { return QStringLiteral("User"); }

    // All the profile values here are QString, numbers included, so age and heights reach callers
    // as text.
    QString username() const;
    void setUsername(const QString &value);
    QString userAge() const;
    void setUserAge(const QString &value);
    QString userSex() const;
    void setUserSex(const QString &value);
    QString userWeightChoose() const;
    void setUserWeightChoose(const QString &value);
    QString userHeightChoose() const;
    void setUserHeightChoose(const QString &value);
    QString userHeightMeters() const;
    void setUserHeightMeters(const QString &value);
    QString userHeightCentimeters() const;
    void setUserHeightCentimeters(const QString &value);
    QString userHeightFeet() const;
    void setUserHeightFeet(const QString &value);
    QString userHeightInches() const;
    void setUserHeightInches(const QString &value);
    // Byte getters return QByteArray; the histories among them are still archived and need
    // transformNSDataToNSArray before use.
    QByteArray userImage() const;
    void setUserImage(const QByteArray &value);
    QByteArray userWeightKilograms() const;
    void setUserWeightKilograms(const QByteArray &value);
    QByteArray userWeightGrams() const;
    void setUserWeightGrams(const QByteArray &value);
    QByteArray userWeightPounds() const;
    void setUserWeightPounds(const QByteArray &value);
    QByteArray userWeightPoundsComma() const;
    void setUserWeightPoundsComma(const QByteArray &value);
    QByteArray userDateAddWeight() const;
    void setUserDateAddWeight(const QByteArray &value);
    // Each body measurement is a history of its own, with dateCm as one more byte attribute beside
    // them.
    QByteArray shoulderCm() const;
    void setShoulderCm(const QByteArray &value);
    QByteArray upperArmCm() const;
    void setUpperArmCm(const QByteArray &value);
    QByteArray lowerArm() const;
    void setLowerArm(const QByteArray &value);
    QByteArray calfCm() const;
    void setCalfCm(const QByteArray &value);
    QByteArray ankleCm() const;
    void setAnkleCm(const QByteArray &value);
    QByteArray neckCm() const;
    void setNeckCm(const QByteArray &value);
    QByteArray chestCm() const;
    void setChestCm(const QByteArray &value);
    QByteArray waistCm() const;
    void setWaistCm(const QByteArray &value);
    QByteArray hipCm() const;
    void setHipCm(const QByteArray &value);
    QByteArray thigh() const;
    void setThigh(const QByteArray &value);
    QByteArray dateCm() const;
    void setDateCm(const QByteArray &value);

    // The array that a history's archive holds; nothing for no data or a damaged archive.
    std::optional<QVariantList> transformNSDataToNSArray(const QByteArray &data) const;
};
