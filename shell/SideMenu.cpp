/*
 * Gives the side menus their shared tree behaviour as data source and delegate of a TreeView.
 * Nodes travel through the tree as raw RADataObject pointers, and findNode turns them back into
 * the shared pointers held in data. Rows are styled from the node, its level and selectedItem: the
 * selected root gets a gradient, lit icon and arrow, and every other root gets the dim icon and a
 * right arrow. On a tap, accordionStep collapses the old root and applies the plain look to it,
 * and expanding or collapsing restyles only the rows that are in sight. Swipe deletion removes a
 * node from its parent or from the top-level list and then updates the tree.
 */
#include "SideMenu.h"

#include "Device.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "RATableViewCell.h"
#include "SidePanelController.h"

#include <QVersionNumber>

const QColor SideMenu::menuBackground(36, 36, 36);

namespace {
// This must match RATableViewCell::reuseIdentifier(), or dequeuing would not find the registered
// factory.
const QString cellIdentifier = QStringLiteral("RATableViewCell");
constexpr double iconCornerRadius = 5;

// Depth-first search for the shared pointer that owns a raw node. It returns a null pointer when
// the node is not in the tree.
RADataObjectPtr findNode(const QList<RADataObjectPtr> &nodes, const RADataObject *node)
{
    for (const RADataObjectPtr &candidate : nodes) {
        if (candidate.data() == node)
            return candidate;
        if (RADataObjectPtr found = findNode(candidate->children, node))
            return found;
    }
    return {};
}
}

SideMenu::SideMenu(QObject *parent)
    : ViewController(parent)
{
}

void SideMenu::setUpTreeView(const QRect &frame)
{
    auto *tree = new TreeView(view());
    tree->setGeometry(frame);
    const QString nib = Device::idiom() == Device::Idiom::Pad ? QStringLiteral("RATableViewCell~Ipad")
                                                              : QStringLiteral("RATableViewCell");
    // The factory captures the interface file name chosen for this device. Each new cell is built
    // from that file.
    tree->registerClass(cellIdentifier, [nib] { return RATableViewCell::fromNib(nib); });
    tree->setDelegate(this);
    tree->setDataSource(this);
    tree->setBackgroundColor(menuBackground);
    tree->tableView()->setBackgroundColor(menuBackground);
    m_treeView = tree;
    if (selectedItem)
        tree->expandRowForItem(selectedItem.data(), false, TreeView::RowAnimation::Automatic);
    // The tree goes under the header's subviews, which are already in place when buildHeader calls
    // this.
    tree->lower();
    tree->show();
}

RADataObjectPtr SideMenu::sharedNode(TreeItem item) const
{
    return findNode(data, nodeOf(item));
}

RATableViewCell *SideMenu::rowCell(TreeItem item) const
{
    return m_treeView ? qobject_cast<RATableViewCell *>(m_treeView->cellForItem(item)) : nullptr;
}

int SideMenu::numberOfChildrenOfItem(TreeView *, TreeItem item)
{
    // A null item means the invisible root, whose children are the top-level entries in data.
    return int(item ? nodeOf(item)->children.size() : data.size());
}

TreeItem SideMenu::child(TreeView *, int index, TreeItem item)
{
    const QList<RADataObjectPtr> &list = item ? nodeOf(item)->children : data;
    // QList::value returns a null pointer for an index out of range, so such a request yields a
    // null item.
    return list.value(index).data();
}

TableViewCell *SideMenu::cellForItem(TreeView *tree, TreeItem item)
{
    // Every look comes from the node, its row and selectedItem, so a cell made again
    // after scrolling looks as the one it replaces.
    auto *cell = static_cast<RATableViewCell *>(tree->dequeueReusableCellWithIdentifier(cellIdentifier));
    RADataObject *node = nodeOf(item);
    // A dequeued cell may still carry the previous row's gradient, icon and arrow. They are
    // cleared before styling.
    cell->removeGradientLayer();
    cell->setArrowNamed({});
    cell->setIconNamed({});

    const int level = tree->levelForCellForItem(item);
    const bool expanded = tree->isCellForItemExpanded(item);
    // The addition button is hidden whenever the row is collapsed.
    cell->setupWithTitle(node->name, QString(), level, !expanded);

    // Selection is matched by name and only on roots, so a child with the same name as the
    // selected group never lights up.
    const bool selected = level == 0 && selectedItem && node->name == selectedItem->name;
    // Only group rows, meaning rows that have children, get an icon and a plain right arrow.
    if (!node->children.isEmpty()) {
        if (m_icons.contains(node->name)) {
            const auto &pair = m_icons[node->name];
            cell->setIconNamed(selected ? pair.first : pair.second);
        }
        cell->imageView2()->layer()->setCornerRadius(iconCornerRadius);
        cell->imageView2()->layer()->setMasksToBounds(true);
        if (!selected)
            cell->setArrowNamed(QStringLiteral("arrow-right"));
    }
    // A root without children takes the selection on a tap too (the tutorial).
    if (selected) {
        cell->replaceGradient(RATableViewCell::selectedTop, RATableViewCell::selectedBottom);
        cell->customTitleLabel()->setTextColor(RATableViewCell::selectedTitle);
        // The selected root points down when open and shows the gray right arrow when closed.
        cell->setArrowNamed(expanded ? QStringLiteral("arrow-down") : QStringLiteral("arrow-right_Gray"));
        clearBackgroundOnOldSystems(cell);
    }
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);

    // Never invoked by the cell; kept as the row's addition action.
    QPointer<TreeView> guardedTree = tree;
    const RADataObjectPtr shared = sharedNode(item);
    // The lambda checks that the tree still exists and that the node is open in it. It then adds a
    // child at index 0 and reloads the parent row so its look follows the new child count.
    cell->additionButtonTapAction = [guardedTree, shared] {
        if (!guardedTree || !shared || !guardedTree->isCellForItemExpanded(shared.data()) || guardedTree->isEditing())
            return;
        shared->addChild(RADataObject::dataObjectWithName(QStringLiteral("Added value")));
        guardedTree->insertItemsAtIndexes({0}, shared.data(), TreeView::RowAnimation::Automatic);
        guardedTree->reloadRowsForItems({shared.data()}, TreeView::RowAnimation::Automatic);
    };
    return cell;
}

bool SideMenu::canEditRowForItem(TreeView *, TreeItem)
{
    return true;
}

void SideMenu::commitEditingStyle(TreeView *tree, TableViewCell::EditingStyle style, TreeItem item)
{
    if (style != TableViewCell::EditingStyle::Delete)
        return;
    // The node lives until its rows are gone.
    const RADataObjectPtr node = sharedNode(item);
    if (!node)
        return;
    RADataObject *parent = nodeOf(tree->parentForItem(item));
    QList<RADataObjectPtr> &siblings = parent ? parent->children : data;
    // The index is taken before removal, because deleteItemsAtIndexes needs the row's old
    // position.
    const int index = int(siblings.indexOf(node));
    if (parent) {
        parent->removeChild(node.data());
    } else {
        // A root is removed by index from a copy of data, and the copy is then assigned back.
        QList<RADataObjectPtr> remaining = data;
        remaining.removeAt(index);
        data = remaining;
    }
    tree->deleteItemsAtIndexes({index}, parent, TreeView::RowAnimation::Right);
    if (parent)
        tree->reloadRowsForItems({parent}, TreeView::RowAnimation::None);
}

double SideMenu::heightForRowForItem(TreeView *, TreeItem)
{
    return Device::idiom() == Device::Idiom::Pad ? 88 : 44;
}

bool SideMenu::shouldExpandRowForItem(TreeView *tree, TreeItem item)
{
    // Only roots expand, so child rows never open further.
    return tree->levelForCellForItem(item) == 0;
}

void SideMenu::willExpandRowForItem(TreeView *, TreeItem item)
{
    // rowCell returns null for a row out of sight. cellForItem styles that row when it scrolls in.
    if (RATableViewCell *cell = rowCell(item))
        applySelectedLook(cell, nodeOf(item)->name);
}

void SideMenu::willCollapseRowForItem(TreeView *, TreeItem item)
{
    if (RATableViewCell *cell = rowCell(item))
        cell->setArrowNamed(QStringLiteral("arrow-right_Gray"));
}

void SideMenu::applySelectedLook(RATableViewCell *cell, const QString &rootName)
{
    cell->replaceGradient(RATableViewCell::selectedTop, RATableViewCell::selectedBottom);
    cell->customTitleLabel()->setTextColor(RATableViewCell::selectedTitle);
    cell->setArrowNamed(QStringLiteral("arrow-down"));
    if (m_icons.contains(rootName))
        cell->setIconNamed(m_icons[rootName].first);
    clearBackgroundOnOldSystems(cell);
}

void SideMenu::applyPlainLook(RATableViewCell *cell, const QString &rootName)
{
    cell->replaceGradient(RATableViewCell::plainTop, RATableViewCell::plainBottom);
    cell->customTitleLabel()->setTextColor(Qt::white);
    if (m_icons.contains(rootName))
        cell->setIconNamed(m_icons[rootName].second);
    cell->setArrowNamed(QStringLiteral("arrow-right"));
    clearBackgroundOnOldSystems(cell);
}

void SideMenu::accordionStep(TreeItem tapped)
{
    TreeView *tree = m_treeView;
    // Nothing happens on a child row, when there is no selection, or when the selected root is
    // tapped again. This function does not set selectedItem; the caller does.
    if (!tree || tree->levelForCellForItem(tapped) != 0 || !selectedItem || tapped == selectedItem.data())
        return;
    const RADataObjectPtr previous = selectedItem;
    if (tree->levelForCellForItem(previous.data()) == 0)
        tree->collapseRowForItem(previous.data(), TreeView::RowAnimation::Automatic);
    if (RATableViewCell *cell = rowCell(previous.data()))
        applyPlainLook(cell, previous->name);
}

void SideMenu::putInCenter(ViewController *screen)
{
    SidePanelController *container = sidePanelController();
    if (!container) {
        // Without a side panel there is nowhere to show the screen, so it is deleted here rather
        // than left without an owner.
        delete screen;
        return;
    }
    container->setCenterPanel(new NavigationController(screen));
}

void SideMenu::clearBackgroundOnOldSystems(RATableViewCell *cell)
{
    // The version is parsed from the device's system text. For example, "7.1" compares below 8.0,
    // while "8.0" or later leaves the background unchanged.
    if (m_clearsBackgroundOnOldSystems
        && QVersionNumber::fromString(Device::systemVersion()) < QVersionNumber(8, 0)) {
        cell->setBackgroundColor(Qt::transparent);
    }
}
