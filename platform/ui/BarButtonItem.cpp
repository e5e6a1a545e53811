/*
 * Destroys the custom widget with the item, unless it is already gone.
 */
#include "BarButtonItem.h"

BarButtonItem::BarButtonItem(QWidget *customView, QObject *parent)
    : QObject(parent)
    , m_customView(customView)
{
}

BarButtonItem::~BarButtonItem()
{
    delete m_customView.data();
}
