/*
 * Gives every row the table's own row height unless overridden.
 */
#include "TableViewDelegate.h"

#include "TableView.h"

double TableViewDelegate::heightForRowAtIndexPath(TableView *tableView, const IndexPath &)
{
    return tableView->rowHeight();
}
