/*
 * Holds a screen's bar title and its left and right bar button items, emitting changed whenever
 * any of them changes, including when an item is destroyed.
 */
#include "NavigationItem.h"

#include "BarButtonItem.h"

NavigationItem::NavigationItem(QObject *parent)
    : QObject(parent)
{
}

void NavigationItem::setTitle(const QString &title)
{
    // Setting the same title emits nothing.
    if (m_title == title)
        return;
    m_title = title;
    emit changed();
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem *item)
{
    replace(m_left, item);
}

void NavigationItem::setRightBarButtonItem(BarButtonItem *item)
{
    replace(m_right, item);
}

void NavigationItem::replace(QPointer<BarButtonItem> &slot, BarButtonItem *item)
{
    // Setting the same item does nothing; a null item clears the slot.
    if (slot == item)
        return;
    BarButtonItem *old = slot;
    slot = item;
    if (item) {
        item->setParent(this);
        connect(item, &QObject::destroyed, this, &NavigationItem::changed);
    }
    if (old) {
        // The bar lets go of the old widget before it goes.
        disconnect(old, nullptr, this, nullptr);
        emit changed();
        delete old;
        return;
    }
    emit changed();
}
