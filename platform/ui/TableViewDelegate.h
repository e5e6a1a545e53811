#pragma once

#include "IndexPath.h"
#include "ScrollViewDelegate.h"

class TableView;

// Sizes a table's rows (by default the table's row height) and hears of taps and of
// the scrolling.
class TableViewDelegate : public ScrollViewDelegate
{
public:
    virtual double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath);
    virtual void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
    {
        Q_UNUSED(tableView)
        Q_UNUSED(indexPath)
    }
};
