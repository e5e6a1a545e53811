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
const QString cellIdentifier = QStringLiteral("RATableViewCell");
constexpr double iconCornerRadius = 5;
}

SideMenu::SideMenu(QObject *parent)
    : ViewController(parent)
{
}

void SideMenu::setUpTreeView(const QRect &frame)
{
    auto *tree = new MenuTreeView(view());
    tree->setGeometry(frame);
    const QString nib = Device::idiom() == Device::Idiom::Pad ? QStringLiteral("RATableViewCell~Ipad")
                                                              : QStringLiteral("RATableViewCell");
    tree->registerCell(cellIdentifier, [nib] { return RATableViewCell::fromNib(nib); });
    tree->setTreeDelegate(this);
    tree->setDataSource(this);
    tree->setSeparatorsHidden(true);
    tree->reloadData();
    tree->setBackgroundColor(menuBackground);
    m_treeView = tree;
    if (selectedItem)
        tree->expandRowForItem(selectedItem.data());
    // The rows are first drawn with the selected group open.
    tree->reloadData();
    tree->lower();
    tree->show();
}

int SideMenu::numberOfChildrenOfItem(MenuTreeView *, RADataObject *item)
{
    return int(item ? item->children.size() : data.size());
}

RADataObjectPtr SideMenu::childOfItem(MenuTreeView *, int index, RADataObject *item)
{
    const QList<RADataObjectPtr> &list = item ? item->children : data;
    return list.value(index);
}

RATableViewCell *SideMenu::cellForItem(MenuTreeView *tree, RADataObject *item)
{
    auto *cell = tree->dequeueReusableCellWithIdentifier(cellIdentifier);
    cell->removeGradientLayer();
    cell->setArrowNamed({});
    cell->setIconNamed({});

    const int level = tree->levelForCellForItem(item);
    const bool expanded = tree->isCellForItemExpanded(item);
    cell->setupWithTitle(item->name, QString(), level, !expanded);

    if (!item->children.isEmpty()) {
        const bool selected = selectedItem && item->name == selectedItem->name;
        if (m_icons.contains(item->name)) {
            const auto &pair = m_icons[item->name];
            cell->setIconNamed(selected ? pair.first : pair.second);
        }
        cell->imageView2()->layer()->setCornerRadius(iconCornerRadius);
        cell->imageView2()->layer()->setMasksToBounds(true);
        if (selected) {
            cell->replaceGradient(RATableViewCell::selectedTop, RATableViewCell::selectedBottom);
            cell->customTitleLabel()->setTextColor(RATableViewCell::selectedTitle);
            cell->setArrowNamed(expanded ? QStringLiteral("arrow-down")
                                                       : QStringLiteral("arrow-right_Gray"));
            clearBackgroundOnOldSystems(cell);
        } else {
            cell->setArrowNamed(QStringLiteral("arrow-right"));
        }
    }

    // Never invoked by the cell; kept as the row's addition action.
    QPointer<MenuTreeView> guardedTree = tree;
    const RADataObjectPtr node = tree->sharedItem(item);
    cell->additionButtonTapAction = [guardedTree, node] {
        if (!guardedTree || !node || !guardedTree->isCellForItemExpanded(node.data()) || guardedTree->isEditing())
            return;
        node->addChild(RADataObject::dataObjectWithName(QStringLiteral("Added value")));
        guardedTree->insertItemsAtIndexes({0}, node.data());
        guardedTree->reloadRowsForItems({node.data()});
    };
    return cell;
}

bool SideMenu::canEditRowForItem(MenuTreeView *, RADataObject *)
{
    return true;
}

void SideMenu::commitDeletionForRowForItem(MenuTreeView *tree, RADataObject *item)
{
    const RADataObjectPtr parent = tree->parentForItem(item);
    int index = 0;
    if (parent) {
        for (index = 0; index < parent->children.size(); ++index) {
            if (parent->children[index].data() == item)
                break;
        }
        parent->removeChild(item);
    } else {
        QList<RADataObjectPtr> remaining;
        for (int i = 0; i < data.size(); ++i) {
            if (data[i].data() == item)
                index = i;
            else
                remaining += data[i];
        }
        data = remaining;
    }
    tree->deleteItemsAtIndexes({index}, parent.data());
    if (parent)
        tree->reloadRowsForItems({parent.data()});
}

double SideMenu::heightForRowForItem(MenuTreeView *, RADataObject *)
{
    return Device::idiom() == Device::Idiom::Pad ? 88 : 44;
}

bool SideMenu::shouldExpandRowForItem(MenuTreeView *tree, RADataObject *item)
{
    return tree->levelForCellForItem(item) == 0;
}

void SideMenu::willExpandRowForItem(MenuTreeView *tree, RADataObject *item)
{
    if (RATableViewCell *cell = tree->cellForItem(item))
        applySelectedLook(cell, item->name);
}

void SideMenu::willCollapseRowForItem(MenuTreeView *tree, RADataObject *item)
{
    if (RATableViewCell *cell = tree->cellForItem(item))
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

void SideMenu::accordionStep(RADataObject *tapped)
{
    MenuTreeView *tree = m_treeView;
    if (!tree || tree->levelForCellForItem(tapped) != 0 || !selectedItem || tapped == selectedItem.data())
        return;
    const RADataObjectPtr previous = selectedItem;
    if (tree->levelForCellForItem(previous.data()) == 0)
        tree->collapseRowForItem(previous.data());
    if (RATableViewCell *cell = tree->cellForItem(previous.data()))
        applyPlainLook(cell, previous->name);
}

void SideMenu::putInCenter(ViewController *screen)
{
    SidePanelController *container = sidePanelController();
    if (!container) {
        delete screen;
        return;
    }
    container->setCenterPanel(new NavigationController(screen));
}

void SideMenu::clearBackgroundOnOldSystems(RATableViewCell *cell)
{
    if (m_clearsBackgroundOnOldSystems
        && QVersionNumber::fromString(Device::systemVersion()) < QVersionNumber(8, 0)) {
        cell->setBackgroundColor(Qt::transparent);
    }
}
