#pragma once

#include "IndexPath.h"

class AddExCell;

// Hears the plus and minus buttons of the chooser's cells.
class AddExerciseDelegate
{
public:
    virtual ~AddExerciseDelegate() = default;
    virtual void didpressedPlusatIndexPath(AddExCell *cell, const IndexPath &indexPath) = 0;
    virtual void didpressedMinusatIndexPath(AddExCell *cell, const IndexPath &indexPath) = 0;
};
