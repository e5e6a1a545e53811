#pragma once

#include "Button.h"
#include "RADataObject.h"
#include "ScrollView.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <functional>

class Button;
class MenuTreeView;
class RATableViewCell;

class MenuTreeViewDataSource
{
public:
    virtual ~MenuTreeViewDataSource() = default;
    // item == nullptr asks for the top level.
    virtual int numberOfChildrenOfItem(MenuTreeView *treeView, RADataObject *item) = 0;
    virtual RADataObjectPtr childOfItem(MenuTreeView *treeView, int index, RADataObject *item) = 0;
    virtual RATableViewCell *cellForItem(MenuTreeView *treeView, RADataObject *item) = 0;
    virtual bool canEditRowForItem(MenuTreeView *treeView, RADataObject *item);
    virtual void commitDeletionForRowForItem(MenuTreeView *treeView, RADataObject *item);
};

class MenuTreeViewDelegate
{
public:
    virtual ~MenuTreeViewDelegate() = default;
    virtual double heightForRowForItem(MenuTreeView *treeView, RADataObject *item);
    virtual bool shouldExpandRowForItem(MenuTreeView *treeView, RADataObject *item);
    virtual bool shouldCollapseRowForItem(MenuTreeView *treeView, RADataObject *item);
    virtual void willExpandRowForItem(MenuTreeView *treeView, RADataObject *item);
    virtual void willCollapseRowForItem(MenuTreeView *treeView, RADataObject *item);
    virtual void didExpandRowForItem(MenuTreeView *treeView, RADataObject *item);
    virtual void didSelectRowForItem(MenuTreeView *treeView, RADataObject *item);
};

// The expandable tree of a side menu: rows of nodes, a node's children shown under it
// while it is expanded. A tap reports the node, then toggles its row as the delegate
// allows, announcing the change first; expanding or collapsing from code announces
// nothing. A swipe to the left over an editable row offers "Delete".
class MenuTreeView : public ScrollView
{
    Q_OBJECT

public:
    explicit MenuTreeView(QWidget *parent = nullptr);

    void registerCell(const QString &identifier, std::function<RATableViewCell *()> factory);
    RATableViewCell *dequeueReusableCellWithIdentifier(const QString &identifier);

    void setDataSource(MenuTreeViewDataSource *dataSource) { m_dataSource = dataSource; }
    void setTreeDelegate(MenuTreeViewDelegate *delegate) { m_delegate = delegate; }
    void setSeparatorsHidden(bool hidden) { m_separatorsHidden = hidden; }
    bool separatorsHidden() const { return m_separatorsHidden; }
    bool isEditing() const { return m_editing; }

    void reloadData();
    int levelForCellForItem(const RADataObject *item) const;
    bool isCellForItemExpanded(const RADataObject *item) const;
    RADataObjectPtr parentForItem(const RADataObject *item) const;
    RATableViewCell *cellForItem(const RADataObject *item) const;
    QRect rectForItem(const RADataObject *item) const;
    // The shown row's own reference to the node.
    RADataObjectPtr sharedItem(const RADataObject *item) const;
    // Rows in display order.
    QList<RADataObjectPtr> visibleItems() const;

    void expandRowForItem(const RADataObject *item);
    void collapseRowForItem(const RADataObject *item);
    // The rows follow the data source again; the indexes only say what changed.
    void insertItemsAtIndexes(const QList<int> &indexes, const RADataObject *parent);
    void deleteItemsAtIndexes(const QList<int> &indexes, const RADataObject *parent);
    void reloadRowsForItems(const QList<const RADataObject *> &items);

    // What a tap on the row does.
    void selectItem(const RADataObject *item);
    // The "Delete" offered after a swipe over the row, or nullptr.
    Button *deleteButton() const { return m_deleteButton; }

protected:
    void tapped(const QPointF &contentPoint) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Row
    {
        RADataObjectPtr item;
        RADataObjectPtr parent;
        int level = 0;
        double top = 0;
        double height = 0;
        RATableViewCell *cell = nullptr;
    };

    void addRows(const RADataObjectPtr &parent, int level);
    void layoutRows(bool reloadAll = false, const QList<const RADataObject *> &reloaded = {});
    const Row *rowOf(const RADataObject *item) const;
    const Row *rowAt(double contentY) const;
    void offerDeletion(const Row &row);
    void endEditing();

    MenuTreeViewDataSource *m_dataSource = nullptr;
    MenuTreeViewDelegate *m_delegate = nullptr;
    QHash<QString, std::function<RATableViewCell *()>> m_factories;
    QHash<QString, QList<RATableViewCell *>> m_reusable;
    QHash<RATableViewCell *, QString> m_identifierOf;
    QList<Row> m_rows;
    QList<RADataObjectPtr> m_expanded;
    QPointer<Button> m_deleteButton;
    RADataObjectPtr m_editedItem;
    QPointF m_pressPoint;
    bool m_separatorsHidden = false;
    bool m_editing = false;
};
