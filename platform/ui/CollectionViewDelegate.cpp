/*
 * Default delegate answers, which take the collection view's own settings.
 */
#include "CollectionViewDelegate.h"

#include "CollectionView.h"

// The index path is ignored, so every item gets one size.
QSizeF CollectionViewDelegate::sizeForItemAtIndexPath(CollectionView *collectionView, const IndexPath &)
{
    return collectionView->itemSize();
}

QMarginsF CollectionViewDelegate::insetForSectionAtIndex(CollectionView *collectionView, int)
{
    return collectionView->sectionInset();
}
