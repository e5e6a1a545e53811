#pragma once

#include "Exercitiu.h"

#include <QStringList>

#include <optional>

// The routine being composed, as the editor's first step hands it to the second.
class Rutina
{
public:
    QString titleName;
    ExercitiuList exercises;
    QStringList eachRepetitionForExercise;
    std::optional<qint64> cycles;
    std::optional<qint64> entity_id;
    QString difficulty;
    QStringList partOfCategory;
    QString rest_Exercises;
    QString rest_Cycles;
    bool isFavorite = false;
};
