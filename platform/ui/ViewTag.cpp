/*
 * Stores a view's tag as a dynamic property; a null view or an untagged one reads as 0, since an
 * invalid variant converts to 0. find and findAll check the root, then all its descendants in
 * findChildren order, so tag 0 matches every untagged view.
 */
#include "ViewTag.h"

#include <QVariant>
#include <QWidget>

namespace {
const char *const tagProperty = "trelvoTag";
}

void ViewTag::set(QWidget *view, int tag)
{
    if (view)
        view->setProperty(tagProperty, tag);
}

int ViewTag::of(const QWidget *view)
{
    return view ? view->property(tagProperty).toInt() : 0;
}

QWidget *ViewTag::find(QWidget *root, int tag)
{
    if (!root)
        return nullptr;
    if (of(root) == tag)
        return root;
    const auto children = root->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (of(child) == tag)
            return child;
    }
    return nullptr;
}

QList<QWidget *> ViewTag::findAll(QWidget *root, int tag)
{
    QList<QWidget *> found;
    if (!root)
        return found;
    if (of(root) == tag)
        found << root;
    const auto children = root->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (of(child) == tag)
            found << child;
    }
    return found;
}
