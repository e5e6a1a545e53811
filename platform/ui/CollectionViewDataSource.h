/*
 * Declares what a collection view asks of its data source: a section count, which defaults to one
 * section, and an item count and a cell for each item, which every data source must give.
 */
#pragma once

#include "IndexPath.h"

class CollectionView;
class CollectionViewCell;

// Gives a collection view its items and makes their cells (through
// CollectionView::dequeueReusableCell).
class CollectionViewDataSource
{
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSectionsInCollectionView(CollectionView *collectionView)
    {
        Q_UNUSED(collectionView)
        return 1;
    }
    virtual int numberOfItemsInSection(CollectionView *collectionView, int section) = 0;
    // Cells are meant to come from dequeueReusableCell so that scrolled-away cells get reused.
    virtual CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView,
                                                       const IndexPath &indexPath) = 0;
};
