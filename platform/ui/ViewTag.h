#pragma once

#include <QList>

class QWidget;

// A number that code gives a view to find it again or to tell views apart; 0 when
// none was given.
class ViewTag
{
public:
    static void set(QWidget *view, int tag);
    static int of(const QWidget *view);
    // The view itself or its first descendant with the tag, or nullptr.
    static QWidget *find(QWidget *root, int tag);
    static QList<QWidget *> findAll(QWidget *root, int tag);
};
