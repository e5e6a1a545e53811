#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

// The in-memory exercise of the custom-routine flow: made by the exercise chooser from
// the catalogue file, given a code by the editor and read by its saving step. One object
// stands in every row of an exercise chosen more than once, so its copies share one code.
class Exercitiu
{
public:
    QString descriere;
    QString equipment;
    QString imagePng;
    QString level;
    QStringList mainMuscle;
    QStringList secondaryMuscle;
    QString titleText;
    QString videoLink;
    QStringList type;
    std::optional<qint64> entity_id;
    qint32 timesAddedInCustom = 0;
    QString numberOfRepetitions;

    // The values of one element of the exercise file; a missing key leaves its property empty.
    static std::shared_ptr<Exercitiu> fromDictionary(const QVariantMap &dictionary);
    // The exercise dictionary of its first ten properties, for the store's exercise insert.
    QVariantMap dictionary() const;
};

using ExercitiuList = QList<std::shared_ptr<Exercitiu>>;
