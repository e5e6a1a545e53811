#pragma once

#include "IndexPath.h"

class Cells;
class Routine;

// Hears the two buttons of a routine card: each is given the card, the card's routine
// (nullptr when none was set) and the card's index path.
class CellDelegateLikeAndEdit
{
public:
    virtual ~CellDelegateLikeAndEdit() = default;
    virtual void didpressedLikeonRoutine(Cells *cell, Routine *routine, const IndexPath &indexPath) = 0;
    virtual void didpressedEditonRoutine(Cells *cell, Routine *routine, const IndexPath &indexPath) = 0;
};
