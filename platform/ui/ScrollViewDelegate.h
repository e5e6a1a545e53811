#pragma once

#include <QtGlobal>

class ScrollView;

// Told when the user's drag of a scroll view ends and when its scrolling comes to rest.
class ScrollViewDelegate
{
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate)
    {
        Q_UNUSED(scrollView)
        Q_UNUSED(willDecelerate)
    }
    virtual void scrollViewDidEndDecelerating(ScrollView *scrollView) { Q_UNUSED(scrollView) }
};
