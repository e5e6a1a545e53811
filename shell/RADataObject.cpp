/*
 * Defines a menu tree node that holds a title and shared pointers to its children. Both addChild
 * and removeChild build a new list and then assign it to children.
 */
#include "RADataObject.h"

RADataObject::RADataObject(const QString &name, const QList<RADataObjectPtr> &children)
    : name(name)
    , children(children)
{
}

RADataObjectPtr RADataObject::dataObjectWithName(const QString &name, const QList<RADataObjectPtr> &children)
{
    return RADataObjectPtr::create(name, children);
}

void RADataObject::addChild(const RADataObjectPtr &child)
{
    // The new child goes first: with children [b, c], adding a gives [a, b, c].
    QList<RADataObjectPtr> replaced{child};
    replaced += children;
    children = replaced;
}

void RADataObject::removeChild(const RADataObject *child)
{
    QList<RADataObjectPtr> replaced;
    for (const RADataObjectPtr &node : children) {
        // Drops every entry pointing at child; if none matches, the order stays the same.
        if (node.data() != child)
            replaced += node;
    }
    children = replaced;
}
