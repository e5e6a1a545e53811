#pragma once

#include "IndexPath.h"
#include "ScrollViewDelegate.h"

#include <QMarginsF>
#include <QSizeF>

class CollectionView;

// Sizes a collection view's items and section insets (by default the view's own
// item size and inset) and hears of taps and of the scrolling.
class CollectionViewDelegate : public ScrollViewDelegate
{
public:
    virtual QSizeF sizeForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath);
    virtual QMarginsF insetForSectionAtIndex(CollectionView *collectionView, int section);
    virtual void didSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath)
    {
        Q_UNUSED(collectionView)
        Q_UNUSED(indexPath)
    }
    virtual void didDeselectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath)
    {
        Q_UNUSED(collectionView)
        Q_UNUSED(indexPath)
    }
};
