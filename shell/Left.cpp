/*
 * Drives the left side menu. viewDidLoad fills the title lists and builds a fixed four-root tree
 * through loadData. Taps arrive at didSelectRowForItem and go to handleTap. handleTap matches the
 * tapped row's title against localized keys and either puts a new CenterVC for that category into
 * the centre panel or presents the custom-routine editor. The first "Custom Workouts" tap
 * subscribes to newRoutineNotification. Each later post runs afterAddingNewRoutine, and the
 * destructor drops that subscription.
 */
#include "Left.h"

#include "SeedImport.h"

#include "CenterVC.h"
#include "CreateCustomRoutinesVC.h"
#include "NavigationController.h"
#include "NotificationCenter.h"
#include "SidePanelController.h"
#include "StringTable.h"
#include "View.h"

// Observed once "Custom Workouts" has been tapped; every post with this exact name runs
// afterAddingNewRoutine.
const QString Left::newRoutineNotification = QStringLiteral("New Routine12");

Left::Left(QObject *parent)
    : SideMenu(parent)
{
    m_clearsBackgroundOnOldSystems = true;
}

Left::~Left()
{
    // The observer block captures this, so it must be removed before the object goes away.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void Left::viewDidLoad()
{
    difficultyRoutines = {localized(QStringLiteral("All Routines")), localized(QStringLiteral("Easy Routines")),
                          localized(QStringLiteral("Medium Routines")), localized(QStringLiteral("Hard Routines"))};
    // The stored category titles, untranslated: they are what the main screen looks up.
    musclesRoutines = SeedImport::muscleCategoryTitles();
    // loadData makes one muscle row per entry of musclesRoutines, so that list has to be filled
    // first.
    loadData();
    static_cast<View *>(view())->setBackgroundColor(menuBackground);
    // Inside a side panel the tree is only as wide as the panel's visible part; otherwise it takes
    // the view's full width.
    const double width = sidePanelController() ? sidePanelController()->leftVisibleWidth() : view()->width();
    setUpTreeView(QRect(0, 0, int(width), view()->height()));
}

void Left::viewWillAppear(bool animated)
{
    // Whatever animated flag arrives, the base class always receives true.
    Q_UNUSED(animated)
    SideMenu::viewWillAppear(true);
}

void Left::loadData()
{
    // Every row title goes through localized; children default to none.
    auto node = [](const QString &key, const QList<RADataObjectPtr> &children = {}) {
        return RADataObject::dataObjectWithName(localized(key), children);
    };
    const RADataObjectPtr workouts = node(QStringLiteral("Workouts"),
                                          {node(QStringLiteral("All Routines")), node(QStringLiteral("My Workouts")),
                                           node(QStringLiteral("Favorites"))});
    const RADataObjectPtr create = node(QStringLiteral("Create"), {node(QStringLiteral("Custom Workouts"))});
    const RADataObjectPtr difficulty = node(QStringLiteral("Workouts By Difficulty"),
                                            {node(QStringLiteral("All Routines")), node(QStringLiteral("Easy Routines")),
                                             node(QStringLiteral("Medium Routines")), node(QStringLiteral("Hard Routines"))});
    QList<RADataObjectPtr> muscles;
    // Cleared so that pointers to nodes from an earlier load don't linger as keys.
    m_muscleTitles.clear();
    for (const QString &title : std::as_const(musclesRoutines)) {
        muscles += node(title);
        // Keyed by node pointer, the stored title survives translation: a row shown as
        // localized(T) still maps back to T.
        m_muscleTitles.insert(muscles.last().data(), title);
    }
    const RADataObjectPtr byMuscles = node(QStringLiteral("Workouts By Muscles"), muscles);

    data = {workouts, create, difficulty, byMuscles};
    // The Workouts root starts as the selected root.
    selectedItem = workouts;

    // Each root's localized name maps to its pair of icon image names.
    m_icons = {
        {workouts->name, {QStringLiteral("GymIcon"), QStringLiteral("GymIcon_No")}},
        {create->name, {QStringLiteral("create"), QStringLiteral("create_No")}},
        {difficulty->name, {QStringLiteral("difficultyLevel"), QStringLiteral("difficultyLevel_No")}},
        {byMuscles->name, {QStringLiteral("muscle2"), QStringLiteral("muscle3")}},
    };
}

void Left::didSelectRowForItem(TreeView *, TreeItem item)
{
    handleTap(item);
}

void Left::handleTap(TreeItem item)
{
    TreeView *tree = treeView();
    if (!tree || !item)
        return;
    // Taken before accordionStep runs, so the node and level are those of the row as it was
    // tapped.
    const RADataObjectPtr node = sharedNode(item);
    const int level = tree->levelForCellForItem(item);

    accordionStep(item);

    const QString name = nodeOf(item)->name;
    bool matched = false;
    // Checked first, so "All Routines" under "Workouts By Difficulty" also ends here, with its
    // localized title as the category.
    for (const QString &key : {QStringLiteral("All Routines"), QStringLiteral("My Workouts"), QStringLiteral("Favorites")}) {
        if (name == localized(key)) {
            showCategory(localized(key));
            matched = true;
            break;
        }
    }
    if (!matched && name == localized(QStringLiteral("Custom Workouts"))) {
        // The flag keeps the subscription to one, so each post runs afterAddingNewRoutine once
        // however often the row is tapped.
        if (!m_observesNewRoutines) {
            m_observesNewRoutines = true;
            NotificationCenter::defaultCenter().addObserver(this, newRoutineNotification, nullptr,
                                                            [this](const Notification &) { afterAddingNewRoutine(); });
        }
        goToCreateCustomRoutines();
    } else if (!matched && level >= 1) {
        if (name == localized(QStringLiteral("Medium Routines")) || name == localized(QStringLiteral("Hard Routines"))
            || name == localized(QStringLiteral("Easy Routines"))) {
            showCategory(name);
        } else if (m_muscleTitles.contains(nodeOf(item))) {
            // Muscle rows send the stored, untranslated title rather than the shown one.
            showCategory(m_muscleTitles.value(nodeOf(item)));
        }
    }

    // Only root taps move selectedItem.
    if (level == 0 && node)
        selectedItem = node;
}

void Left::showCategory(const QString &category)
{
    // Each call builds a fresh main screen; nothing is reused between categories.
    auto *center = new CenterVC;
    center->setCategory(category);
    putInCenter(center);
}

void Left::goToCreateCustomRoutines()
{
    presentViewController(new NavigationController(new CreateCustomRoutinesVC), true);
}

void Left::afterAddingNewRoutine()
{
    TreeView *tree = treeView();
    const RADataObjectPtr first = data.value(0);
    // With no tree or an empty data list there is nothing to select.
    if (!tree || !first)
        return;
    // This acts like a tap on the Workouts root: "Workouts" matches no category, so the tap shows
    // nothing and only updates selectedItem and the accordion.
    handleTap(first.data());
    if (RATableViewCell *cell = rowCell(first.data()))
        applySelectedLook(cell, first->name);
    // The root is expanded without animation, and "My Workouts" is shown last.
    tree->expandRowForItem(first.data(), false, TreeView::RowAnimation::Automatic);
    showCategory(localized(QStringLiteral("My Workouts")));
}

void Left::myRoutines()
{
    showCategory(localized(QStringLiteral("My Workouts")));
}

void Left::favRoutines()
{
    showCategory(localized(QStringLiteral("Favorites")));
}
