#pragma once

#include <QList>
#include <QSharedPointer>
#include <QString>

class RADataObject;
using RADataObjectPtr = QSharedPointer<RADataObject>;

// One node of a side menu's tree: a row title (already from the string table) and the
// child nodes in display order.
class RADataObject
{
public:
    RADataObject(const QString &name, const QList<RADataObjectPtr> &children = {});
    static RADataObjectPtr dataObjectWithName(const QString &name, const QList<RADataObjectPtr> &children = {});

    QString name;
    QList<RADataObjectPtr> children;

    // In front of the others.
    void addChild(const RADataObjectPtr &child);
    void removeChild(const RADataObject *child);
};
