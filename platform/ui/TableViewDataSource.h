#pragma once

#include "IndexPath.h"
#include "TableViewCell.h"

class TableView;

// Gives a table its rows (one section) and makes their cells (through
// TableView::dequeueReusableCellWithIdentifier). A table offers to delete a row that
// is swiped to the left unless the data source says the row cannot be edited; a
// reorderable table also reports each step of a drag as a move.
class TableViewDataSource
{
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfRowsInSection(TableView *tableView, int section) = 0;
    virtual TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) = 0;

    virtual bool canEditRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
    {
        Q_UNUSED(tableView)
        Q_UNUSED(indexPath)
        return true;
    }
    virtual void commitEditingStyle(TableView *tableView, TableViewCell::EditingStyle style,
                                    const IndexPath &indexPath)
    {
        Q_UNUSED(tableView)
        Q_UNUSED(style)
        Q_UNUSED(indexPath)
    }

    virtual bool canMoveRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
    {
        Q_UNUSED(tableView)
        Q_UNUSED(indexPath)
        return true;
    }
    virtual void moveRowAtIndexPath(TableView *tableView, const IndexPath &from, const IndexPath &to)
    {
        Q_UNUSED(tableView)
        Q_UNUSED(from)
        Q_UNUSED(to)
    }
};
