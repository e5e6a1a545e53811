#pragma once

#include "Exercitiu.h"

// Hears the exercises chosen in the exercise chooser.
class CustomExerciseDelegate
{
public:
    virtual ~CustomExerciseDelegate() = default;
    virtual void showSelectedExercise(const ExercitiuList &exercises) = 0;
};
