/*
 * Drives the table and tree widgets through small in-test data sources that feed them the way the
 * app's screens do. Exercises feeds a flat list of exercise names to a TableView or
 * ReorderTableView and logs each delete, move and select callback as text in reports, so tests
 * compare what was reported with the rows. Menu feeds a two-level tree of owned Node objects to a
 * TreeView. It logs selection and expansion in events and every cell it makes in cellLevels. Table
 * and Tree bundle a Sandbox, the data source and the widget, attach them and show the widget.
 * Tests then tap, swipe, long-press or call the widget directly, and read the result back through
 * shownTitles and Tree::rows.
 */
#include "Button.h"
#include "Label.h"
#include "ReorderTableView.h"
#include "Sandbox.h"
#include "TableView.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"
#include "Touch.h"
#include "TreeView.h"
#include "TreeViewDelegate.h"

#include <QtTest>

#include <memory>

namespace {
// A cell with one label 44 points in from the left and as tall as the 40-point table rows. Every
// identifier registered here builds this type, which is what lets the data sources and titleOf
// cast dequeued cells to it.
class TitleCell : public TableViewCell
{
public:
    TitleCell()
        : title(new Label(contentView()))
    {
        title->setGeometry(44, 0, 200, 40);
    }
    Label *title;
};

// The rows of the routine editor: exercise names, reordered and deleted by the user.
class Exercises : public TableViewDataSource, public TableViewDelegate
{
public:
    // The model the table shows; tests change it first and then tell the table which rows changed.
    QStringList rows = {QStringLiteral("Push Ups"), QStringLiteral("Squats"), QStringLiteral("Lunges"),
                        QStringLiteral("Crunches"), QStringLiteral("Burpees")};
    // One entry per delete, move or select callback, with row numbers, so tests can compare whole
    // sequences.
    QStringList reports;
    // Rows listed here report that they cannot be edited, which is expected to block swiping them.
    QList<int> uneditable;
    // Counts the cells built by the registered factory. If it stays the same while new rows come
    // into view, old cells were reused.
    int made = 0;

    void attach(TableView *table)
    {
        table->registerClass(QStringLiteral("CreateCustomRoutinesTableViewCell"), [this] {
            ++made;
            return new TitleCell;
        });
        // Every row is 40 points tall, so row n spans y = 40n to 40n + 40.
        table->setRowHeight(40);
        table->setDelegate(this);
        table->setDataSource(this);
    }

    int numberOfRowsInSection(TableView *, int) override { return int(rows.size()); }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override
    {
        // The cast holds because the only factory for this identifier returns a TitleCell.
        auto *cell = static_cast<TitleCell *>(
            table->dequeueReusableCellWithIdentifier(QStringLiteral("CreateCustomRoutinesTableViewCell")));
        cell->title->setText(rows.at(indexPath.row()));
        return cell;
    }
    bool canEditRowAtIndexPath(TableView *, const IndexPath &indexPath) override
    {
        return !uneditable.contains(indexPath.row());
    }
    // The report is logged before the style check, so a style other than Delete is still reported
    // but changes nothing.
    void commitEditingStyle(TableView *table, TableViewCell::EditingStyle style, const IndexPath &indexPath) override
    {
        reports << QStringLiteral("delete %1").arg(indexPath.row());
        if (style != TableViewCell::EditingStyle::Delete)
            return;
        // The row leaves the model before deleteRowsAtIndexPaths is called, the same order the
        // tests use: change the data, then announce it.
        rows.removeAt(indexPath.row());
        table->deleteRowsAtIndexPaths({indexPath}, TableView::RowAnimation::Automatic);
    }
    void moveRowAtIndexPath(TableView *, const IndexPath &from, const IndexPath &to) override
    {
        reports << QStringLiteral("move %1 %2").arg(from.row()).arg(to.row());
        // QList::move shifts the rows in between. A row lifted at 0 and dragged to 2 arrives as
        // two single steps, move 0 1 then move 1 2, and the list follows each step.
        rows.move(from.row(), to.row());
    }
    void didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath) override
    {
        reports << QStringLiteral("select %1").arg(indexPath.row());
    }
};

QString titleOf(TableViewCell *cell)
{
    // A null cell, as for a row out of sight, gives an empty string instead of being dereferenced.
    return cell ? static_cast<TitleCell *>(cell)->title->text() : QString();
}

// The titles of the cells in sight, top to bottom, checked against their rows.
QStringList shownTitles(TableView *table)
{
    QStringList titles;
    for (int row = 0; row < table->numberOfRows(); ++row) {
        TableViewCell *cell = table->cellForRowAtIndexPath({0, row});
        // Rows without a cell are skipped, so only rows in sight are listed.
        if (!cell)
            continue;
        // A cell away from its row's rect adds "misplaced" before its title, so any layout error
        // breaks a comparison with the model.
        if (cell->geometry() != table->rectForRowAtIndexPath({0, row}))
            titles << QStringLiteral("misplaced");
        titles << titleOf(cell);
    }
    return titles;
}

// T is TableView or ReorderTableView. Members are destroyed in reverse order, so the table goes
// before the Exercises object it calls, and the sandbox goes last.
template<typename T>
struct Table
{
    Sandbox sandbox;
    Exercises exercises;
    T table;

    Table()
    {
        // 320 by 400 leaves room for all five 40-point rows, 200 points in total.
        table.resize(320, 400);
        exercises.attach(&table);
        table.show();
    }
    // The centre of a row in table coordinates; for row 2, QRect(0, 80, 320, 40) gives (159, 99),
    // because QRect::center uses the last pixel, width - 1.
    QPoint middleOf(int row) const { return table.rectForRowAtIndexPath({0, row}).center(); }
};

// A menu tree: named nodes with children, as the side menus build it.
struct Node
{
    QString name;
    // Raw pointers into Menu::store, which owns every node.
    QList<Node *> children;
};

class Menu : public TreeViewDataSource, public TreeViewDelegate
{
public:
    // Owns every node. unique_ptr keeps each Node at a fixed address when the vector grows, so the
    // raw pointers in roots and children stay valid.
    std::vector<std::unique_ptr<Node>> store;
    QList<Node *> roots;
    QStringList events;
    // One entry per cell made: the name, plus the level and open or closed state the tree reports
    // at that moment.
    QStringList cellLevels;
    // The last root selected. It is what accordion mode collapses when another root is tapped.
    Node *selected = nullptr;
    // When set, selecting a different root collapses the previously selected one.
    bool accordion = false;
    // The answer to shouldCollapseRowForItem; false means a tap cannot close an open group.
    bool collapses = true;

    Menu()
    {
        add(QStringLiteral("Workouts"), {QStringLiteral("All Routines"), QStringLiteral("My Workouts"),
                                         QStringLiteral("Favorites")});
        add(QStringLiteral("Create"), {QStringLiteral("Custom Workouts")});
        add(QStringLiteral("Workouts By Difficulty"), {QStringLiteral("All Routines"), QStringLiteral("Easy Routines"),
                                                       QStringLiteral("Medium Routines"), QStringLiteral("Hard Routines")});
        add(QStringLiteral("Tutorial"), {});
        // Workouts starts as selected, so in accordion mode it is the group closed when another
        // root is tapped first.
        selected = roots.first();
    }
    // Adds a root with leaf children, stores all of them in store and returns the root. Children
    // never get children of their own, so the tree is two levels deep.
    Node *add(const QString &name, const QStringList &children)
    {
        store.push_back(std::make_unique<Node>(Node{name, {}}));
        Node *node = store.back().get();
        for (const QString &child : children) {
            store.push_back(std::make_unique<Node>(Node{child, {}}));
            node->children << store.back().get();
        }
        roots << node;
        return node;
    }
    // Returns the first root with that name, or null. Child names repeat, such as All Routines,
    // but only roots are searched.
    Node *root(const QString &name) const
    {
        for (Node *node : roots) {
            if (node->name == name)
                return node;
        }
        return nullptr;
    }
    void attach(TreeView *tree)
    {
        tree->registerClass(QStringLiteral("RATableViewCell"), [] { return new TitleCell; });
        tree->setDelegate(this);
        tree->setDataSource(this);
    }

    int numberOfChildrenOfItem(TreeView *, TreeItem item) override
    {
        // A null item stands for the invisible top, whose children are the roots.
        return item ? int(static_cast<Node *>(item)->children.size()) : int(roots.size());
    }
    TreeItem child(TreeView *, int index, TreeItem item) override
    {
        return item ? static_cast<Node *>(item)->children.at(index) : roots.at(index);
    }
    TableViewCell *cellForItem(TreeView *tree, TreeItem item) override
    {
        auto *cell = static_cast<TitleCell *>(tree->dequeueReusableCellWithIdentifier(QStringLiteral("RATableViewCell")));
        const auto *node = static_cast<Node *>(item);
        cell->title->setText(node->name);
        // Asks the tree for the level and expanded state while the cell is being made, which
        // records what the tree already knows at that point.
        cellLevels << QStringLiteral("%1 %2 %3")
                          .arg(node->name)
                          .arg(tree->levelForCellForItem(item))
                          .arg(tree->isCellForItemExpanded(item) ? QStringLiteral("open") : QStringLiteral("closed"));
        return cell;
    }
    bool canEditRowForItem(TreeView *, TreeItem) override { return true; }
    void commitEditingStyle(TreeView *tree, TableViewCell::EditingStyle style, TreeItem item) override
    {
        if (style != TableViewCell::EditingStyle::Delete)
            return;
        // A null parent means the item is a root, so it is removed from roots. The index given to
        // the tree is its position among its siblings before removal.
        auto *parent = static_cast<Node *>(tree->parentForItem(item));
        QList<Node *> &siblings = parent ? parent->children : roots;
        const int index = int(siblings.indexOf(static_cast<Node *>(item)));
        siblings.removeAt(index);
        tree->deleteItemsAtIndexes({index}, parent, TreeView::RowAnimation::Right);
        // The parent row is reloaded so its cell is remade after it loses a child.
        if (parent)
            tree->reloadRowsForItems({parent}, TreeView::RowAnimation::None);
    }
    // Fixed 44-point rows, so tree row n starts at y = 44n.
    double heightForRowForItem(TreeView *, TreeItem) override { return 44; }
    void didSelectRowForItem(TreeView *tree, TreeItem item) override
    {
        auto *node = static_cast<Node *>(item);
        events << QStringLiteral("select ") + node->name;
        const bool root = tree->levelForCellForItem(item) == 0;
        // The tests expect this collapse from code to produce no "will collapse" entry; only the
        // tapped root's expansion is logged.
        if (accordion && root && selected && selected != node)
            tree->collapseRowForItem(selected, TreeView::RowAnimation::Automatic);
        if (root)
            selected = node;
    }
    bool shouldExpandRowForItem(TreeView *tree, TreeItem item) override
    {
        // Only roots may open, including a root with no children such as Tutorial; child rows only
        // report selection.
        return tree->levelForCellForItem(item) == 0;
    }
    bool shouldCollapseRowForItem(TreeView *, TreeItem) override { return collapses; }
    void willExpandRowForItem(TreeView *, TreeItem item) override
    {
        events << QStringLiteral("will expand ") + static_cast<Node *>(item)->name;
    }
    void didExpandRowForItem(TreeView *, TreeItem item) override
    {
        events << QStringLiteral("did expand ") + static_cast<Node *>(item)->name;
    }
    void willCollapseRowForItem(TreeView *, TreeItem item) override
    {
        events << QStringLiteral("will collapse ") + static_cast<Node *>(item)->name;
    }
};

// Built in the same order as Table, so the tree is destroyed before the Menu it calls.
struct Tree
{
    Sandbox sandbox;
    Menu menu;
    TreeView tree;

    Tree()
    {
        // 568 points high holds all twelve rows with every group open, 12 x 44 = 528.
        tree.resize(256, 568);
        menu.attach(&tree);
        tree.show();
    }
    QStringList rows() const
    {
        QStringList names;
        // rowItems gives the items in row order, so this is the tree's visible order.
        for (TreeItem item : tree.rowItems())
            names << static_cast<Node *>(item)->name;
        return names;
    }
    // Clicks inside the item's own cell, at x 100 and half its height down. A missing cell fails
    // the check, and QVERIFY's return leaves only this helper.
    void tap(TreeItem item)
    {
        TableViewCell *cell = tree.cellForItem(item);
        QVERIFY(cell);
        QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(100, cell->height() / 2));
    }
};

// The four roots in insertion order, as shown while every group is closed.
const QStringList closedRoots = {QStringLiteral("Workouts"), QStringLiteral("Create"),
                                 QStringLiteral("Workouts By Difficulty"), QStringLiteral("Tutorial")};
} // namespace

class TestTables : public QObject
{
    Q_OBJECT

private slots:
    void rowsComeFromTheDataSourceAtTheirHeights();
    void onlyRowsInSightHaveCellsAndCellsAreReused();
    void tapSelectsARowAndReportsIt();
    void reloadedRowGetsANewCell();
    void insertedAndDeletedRowsMakeRoom();
    void swipeUncoversDeleteAndItsTapDeletes();
    void shortSwipeOrTapElsewhereCoversAgain();
    void rowThatCannotBeEditedIsNotSwiped();
    void verticalDragScrollsAndSwipesNothing();

    void longPressLiftsARowAndEachStepIsAMove();
    void dragFromTopToBottomMovesOneStepAtATime();
    void quickTapSelectsAndMovedPressDoesNotLift();

    void treeShowsItsTopLevelAndOpensFromCodeSilently();
    void tapReportsTheNodeThenTogglesItsRow();
    void closingRefusedKeepsTheRowOpen();
    void childRowsDoNotOpenAndLeafRootsDo();
    void accordionLeavesOneGroupOpen();
    void cellsAreMadeKnowingLevelAndState();
    void treeOpenedBeforeItShowsMakesEachCellOnce();
    void swipedChildOrRootIsDeleted();
    void insertedChildGetsItsRow();
};

void TestTables::rowsComeFromTheDataSourceAtTheirHeights()
{
    Table<TableView> t;
    // Five 40-point rows give a 320 by 200 content size, and row 2 starts at 80. y 125 falls in
    // row 3 (120 to 160); y 230 is past the last row, so there is no index path.
    QCOMPARE(t.table.numberOfRows(), 5);
    QCOMPARE(t.table.contentSize(), QSizeF(320, 200));
    QCOMPARE(t.table.rectForRowAtIndexPath({0, 2}), QRect(0, 80, 320, 40));
    QCOMPARE(shownTitles(&t.table), t.exercises.rows);
    QCOMPARE(t.table.indexPathForRowAtPoint(QPointF(10, 125))->row(), 3);
    QVERIFY(!t.table.indexPathForRowAtPoint(QPointF(10, 230)));
    QCOMPARE(t.table.indexPathForCell(t.table.cellForRowAtIndexPath({0, 4}))->row(), 4);
}

void TestTables::onlyRowsInSightHaveCellsAndCellsAreReused()
{
    Table<TableView> t;
    // 45 rows in a table 100 high: rows 0 and 1 fill 0 to 80 and row 2 is partly in view, so there
    // are three cells.
    for (int n = 0; n < 40; ++n)
        t.exercises.rows << QStringLiteral("Exercise %1").arg(n);
    t.table.resize(320, 100);
    t.table.reloadData();
    QCOMPARE(t.table.visibleCells().size(), 3);
    const int made = t.exercises.made;
    // At offset 800 the top row is 800 / 40 = 20, which holds Exercise 15 because the five
    // exercises come first. Row 0 has lost its cell, and made is unchanged, so the new rows reused
    // old cells.
    t.table.setContentOffset(QPointF(0, 800));
    QCOMPARE(titleOf(t.table.cellForRowAtIndexPath({0, 20})), QStringLiteral("Exercise 15"));
    QVERIFY(!t.table.cellForRowAtIndexPath({0, 0}));
    QCOMPARE(t.exercises.made, made);
}

void TestTables::tapSelectsARowAndReportsIt()
{
    Table<TableView> t;
    // A tap on row 1 reports it, selects it and shows its selected background; deselecting from
    // code clears all three.
    QTest::mouseClick(&t.table, Qt::LeftButton, {}, t.middleOf(1));
    QCOMPARE(t.exercises.reports, QStringList{QStringLiteral("select 1")});
    QCOMPARE(t.table.indexPathForSelectedRow()->row(), 1);
    TableViewCell *cell = t.table.cellForRowAtIndexPath({0, 1});
    QVERIFY(cell->isSelected());
    QVERIFY(cell->selectedBackgroundView()->isVisible());
    t.table.deselectRowAtIndexPath({0, 1}, true);
    QVERIFY(!t.table.indexPathForSelectedRow());
    QVERIFY(!cell->isSelected());
    QVERIFY(!cell->selectedBackgroundView()->isVisible());
    // A cell that shows no selection keeps its look when tapped.
    TableViewCell *plain = t.table.cellForRowAtIndexPath({0, 3});
    // With SelectionStyle::None the row still becomes selected; only its selected background stays
    // hidden.
    plain->setSelectionStyle(TableViewCell::SelectionStyle::None);
    QTest::mouseClick(&t.table, Qt::LeftButton, {}, t.middleOf(3));
    QVERIFY(plain->isSelected());
    QVERIFY(!plain->selectedBackgroundView()->isVisible());
}

void TestTables::reloadedRowGetsANewCell()
{
    Table<TableView> t;
    t.exercises.rows[2] = QStringLiteral("Lunges 12 Reps");
    // The text lives only in the model until reloadRowsAtIndexPaths remakes the cell; the five
    // rows stay five.
    t.table.reloadRowsAtIndexPaths({{0, 2}}, TableView::RowAnimation::Automatic);
    QCOMPARE(titleOf(t.table.cellForRowAtIndexPath({0, 2})), QStringLiteral("Lunges 12 Reps"));
    QCOMPARE(shownTitles(&t.table).size(), 5);
}

void TestTables::insertedAndDeletedRowsMakeRoom()
{
    Table<TableView> t;
    // Inserts run in order, so index 3 is counted after Plank is in. The list becomes Push Ups,
    // Plank, Squats, Dips, Lunges, Crunches, Burpees, and the table gets the final positions 1 and
    // 3. Seven rows make 280.
    t.exercises.rows.insert(1, QStringLiteral("Plank"));
    t.exercises.rows.insert(3, QStringLiteral("Dips"));
    t.table.insertRowsAtIndexPaths({{0, 1}, {0, 3}}, TableView::RowAnimation::Automatic);
    QCOMPARE(shownTitles(&t.table), t.exercises.rows);
    QCOMPARE(t.table.contentSize().height(), 280.0);
    // Deletes are given as positions before removal: 0 is Push Ups and 4 is Lunges, which is index
    // 3 once Push Ups is gone. Five rows make 200 again.
    t.exercises.rows.removeAt(0);
    t.exercises.rows.removeAt(3);
    t.table.deleteRowsAtIndexPaths({{0, 0}, {0, 4}}, TableView::RowAnimation::Right);
    QCOMPARE(shownTitles(&t.table), t.exercises.rows);
    QCOMPARE(t.table.contentSize().height(), 200.0);
}

void TestTables::swipeUncoversDeleteAndItsTapDeletes()
{
    Table<TableView> t;
    // Starts right of centre and drags 120 points left. The cell is expected to open exactly
    // DeleteButtonWidth, with the button flush with its right edge, and the table enters editing
    // without reporting anything.
    const QPoint from = t.middleOf(2) + QPoint(100, 0);
    Touch::drag(&t.table, from, from - QPoint(120, 0));
    TableViewCell *cell = t.table.cellForRowAtIndexPath({0, 2});
    QCOMPARE(cell->swipeOffset(), TableViewCell::DeleteButtonWidth);
    QVERIFY(t.table.isEditing());
    QVERIFY(cell->deleteButton()->isVisible());
    QCOMPARE(cell->deleteButton()->mapTo(cell, QPoint()).x(), cell->width() - TableViewCell::DeleteButtonWidth);
    QVERIFY(t.exercises.reports.isEmpty());

    // Tapping the button sends one delete report and leaves editing. Lunges is gone, and every
    // remaining visible cell is closed.
    QTest::mouseClick(cell->deleteButton(), Qt::LeftButton);
    QCOMPARE(t.exercises.reports, QStringList{QStringLiteral("delete 2")});
    QVERIFY(!t.table.isEditing());
    QCOMPARE(shownTitles(&t.table), (QStringList{QStringLiteral("Push Ups"), QStringLiteral("Squats"),
                                                 QStringLiteral("Crunches"), QStringLiteral("Burpees")}));
    for (TableViewCell *shown : t.table.visibleCells())
        QCOMPARE(shown->swipeOffset(), 0);
}

void TestTables::shortSwipeOrTapElsewhereCoversAgain()
{
    Table<TableView> t;
    const QPoint from = t.middleOf(1) + QPoint(100, 0);
    // A 20-point drag is expected to snap back; the 100-point drag after it opens the button.
    Touch::drag(&t.table, from, from - QPoint(20, 0));
    QVERIFY(!t.table.isEditing());
    QCOMPARE(t.table.cellForRowAtIndexPath({0, 1})->swipeOffset(), 0);

    Touch::drag(&t.table, from, from - QPoint(100, 0));
    QVERIFY(t.table.isEditing());
    // The tap that covers the button selects nothing.
    QTest::mouseClick(&t.table, Qt::LeftButton, {}, t.middleOf(4));
    QVERIFY(!t.table.isEditing());
    QCOMPARE(t.table.cellForRowAtIndexPath({0, 1})->swipeOffset(), 0);
    QVERIFY(t.exercises.reports.isEmpty());
    // Only this second tap selects row 4.
    QTest::mouseClick(&t.table, Qt::LeftButton, {}, t.middleOf(4));
    QCOMPARE(t.exercises.reports, QStringList{QStringLiteral("select 4")});
}

void TestTables::rowThatCannotBeEditedIsNotSwiped()
{
    Table<TableView> t;
    // Row 0 says it cannot be edited, so even a 120-point swipe leaves it closed.
    t.exercises.uneditable = {0};
    const QPoint from = t.middleOf(0) + QPoint(100, 0);
    Touch::drag(&t.table, from, from - QPoint(120, 0));
    QVERIFY(!t.table.isEditing());
    QCOMPARE(t.table.cellForRowAtIndexPath({0, 0})->swipeOffset(), 0);
}

void TestTables::verticalDragScrollsAndSwipesNothing()
{
    Table<TableView> t;
    for (int n = 0; n < 20; ++n)
        t.exercises.rows << QStringLiteral("Exercise %1").arg(n);
    t.table.reloadData();
    // A mostly vertical drag, 200 points up and 10 sideways, is expected to scroll more than 150
    // points and neither swipe nor select.
    Touch::drag(&t.table, QPoint(200, 300), QPoint(190, 100), 10, 40);
    QVERIFY(t.table.contentOffset().y() > 150);
    QVERIFY(!t.table.isEditing());
    QVERIFY(t.exercises.reports.isEmpty());
}

void TestTables::longPressLiftsARowAndEachStepIsAMove()
{
    Table<ReorderTableView> t;
    // A press alone lifts nothing; once LongPressSeconds of sandbox time have passed, row 0 is
    // lifted.
    Touch::press(&t.table, t.middleOf(0));
    QCOMPARE(t.table.liftedRow(), -1);
    t.sandbox.advance(ReorderTableView::LongPressSeconds);
    QCOMPARE(t.table.liftedRow(), 0);
    TableViewCell *lifted = t.table.cellForRowAtIndexPath({0, 0});
    // Moving to row 2's centre in 8 steps reports two single-step moves, and liftedRow follows to
    // 2.
    Touch::move(&t.table, t.middleOf(2), 8);
    QCOMPARE(t.exercises.reports, (QStringList{QStringLiteral("move 0 1"), QStringLiteral("move 1 2")}));
    QCOMPARE(t.table.liftedRow(), 2);
    // The lifted row follows the finger; the others have made room.
    QCOMPARE(lifted->geometry().center().y(), t.middleOf(2).y());
    QCOMPARE(titleOf(t.table.cellForRowAtIndexPath({0, 0})), QStringLiteral("Squats"));
    QCOMPARE(t.table.cellForRowAtIndexPath({0, 0})->y(), 0);
    // Releasing drops the row: -1 means nothing is lifted, and the model and the cells now agree.
    Touch::release(&t.table, t.middleOf(2));
    QCOMPARE(t.table.liftedRow(), -1);
    QCOMPARE(t.exercises.rows, (QStringList{QStringLiteral("Squats"), QStringLiteral("Lunges"),
                                            QStringLiteral("Push Ups"), QStringLiteral("Crunches"),
                                            QStringLiteral("Burpees")}));
    QCOMPARE(shownTitles(&t.table), t.exercises.rows);
    // Lifting and dropping is no tap.
    QVERIFY(!t.exercises.reports.contains(QStringLiteral("select 0")));
    QVERIFY(!t.table.indexPathForSelectedRow());
}

void TestTables::dragFromTopToBottomMovesOneStepAtATime()
{
    Table<ReorderTableView> t;
    Touch::press(&t.table, t.middleOf(0));
    t.sandbox.advance(ReorderTableView::LongPressSeconds);
    // Well past the last row: the row stops at the bottom.
    Touch::move(&t.table, QPoint(160, 390), 20);
    Touch::release(&t.table, QPoint(160, 390));
    QCOMPARE(t.exercises.reports, (QStringList{QStringLiteral("move 0 1"), QStringLiteral("move 1 2"),
                                               QStringLiteral("move 2 3"), QStringLiteral("move 3 4")}));
    QCOMPARE(t.exercises.rows.last(), QStringLiteral("Push Ups"));
    QCOMPARE(shownTitles(&t.table), t.exercises.rows);
}

void TestTables::quickTapSelectsAndMovedPressDoesNotLift()
{
    Table<ReorderTableView> t;
    // Released after 0.2 seconds, before the long-press delay, the touch is a tap: one select and
    // no lift, even after another second passes.
    Touch::press(&t.table, t.middleOf(1));
    t.sandbox.advance(0.2);
    Touch::release(&t.table, t.middleOf(1));
    t.sandbox.advance(1);
    QCOMPARE(t.table.liftedRow(), -1);
    QCOMPARE(t.exercises.reports, QStringList{QStringLiteral("select 1")});

    const QPoint from = t.middleOf(3) + QPoint(100, 0);
    // Moving 100 points left before the delay ends makes the touch a swipe, so nothing is lifted
    // and the release leaves the row open for editing.
    Touch::press(&t.table, from);
    Touch::move(&t.table, from - QPoint(100, 0));
    t.sandbox.advance(1);
    QCOMPARE(t.table.liftedRow(), -1);
    Touch::release(&t.table, from - QPoint(100, 0));
    QVERIFY(t.table.isEditing());
}

void TestTables::treeShowsItsTopLevelAndOpensFromCodeSilently()
{
    Tree t;
    // At first only the roots show. Expanding from code with false makes no delegate calls, and
    // the three children appear right after Workouts.
    QCOMPARE(t.rows(), closedRoots);
    Node *workouts = t.menu.root(QStringLiteral("Workouts"));
    t.tree.expandRowForItem(workouts, false, TreeView::RowAnimation::Automatic);
    QCOMPARE(t.rows(), (QStringList{QStringLiteral("Workouts"), QStringLiteral("All Routines"),
                                    QStringLiteral("My Workouts"), QStringLiteral("Favorites"), QStringLiteral("Create"),
                                    QStringLiteral("Workouts By Difficulty"), QStringLiteral("Tutorial")}));
    QVERIFY(t.menu.events.isEmpty());
    QVERIFY(t.tree.isCellForItemExpanded(workouts));
    // Favorites is the fourth row, so its cell sits at y = 3 x 44 = 132. Roots are level 0,
    // children are level 1, and roots have no parent.
    Node *favorites = workouts->children.at(2);
    QCOMPARE(t.tree.levelForCellForItem(workouts), 0);
    QCOMPARE(t.tree.levelForCellForItem(favorites), 1);
    QCOMPARE(t.tree.parentForItem(favorites), workouts);
    QVERIFY(!t.tree.parentForItem(workouts));
    QCOMPARE(titleOf(t.tree.cellForItem(favorites)), QStringLiteral("Favorites"));
    QCOMPARE(t.tree.cellForItem(favorites)->geometry(), QRect(0, 3 * 44, 256, 44));
    // A node inside a closed group has no row.
    QCOMPARE(t.tree.levelForCellForItem(t.menu.root(QStringLiteral("Create"))->children.first()), -1);

    // Collapsing from code is silent too.
    t.tree.collapseRowForItem(workouts, TreeView::RowAnimation::Automatic);
    QCOMPARE(t.rows(), closedRoots);
    QVERIFY(t.menu.events.isEmpty());
    // Reloading keeps open rows open.
    t.tree.expandRowForItem(workouts, false, TreeView::RowAnimation::None);
    t.tree.reloadData();
    QCOMPARE(t.rows().size(), 7);
}

void TestTables::tapReportsTheNodeThenTogglesItsRow()
{
    Tree t;
    Node *create = t.menu.root(QStringLiteral("Create"));
    // A tap logs the selection first, then will and did expand, and the single child Custom
    // Workouts takes row 2. A second tap logs only will collapse.
    t.tap(create);
    QCOMPARE(t.menu.events, (QStringList{QStringLiteral("select Create"), QStringLiteral("will expand Create"),
                                         QStringLiteral("did expand Create")}));
    QVERIFY(t.tree.isCellForItemExpanded(create));
    QCOMPARE(t.rows().at(2), QStringLiteral("Custom Workouts"));
    t.menu.events.clear();
    t.tap(create);
    QCOMPARE(t.menu.events, (QStringList{QStringLiteral("select Create"), QStringLiteral("will collapse Create")}));
    QCOMPARE(t.rows(), closedRoots);
}

void TestTables::closingRefusedKeepsTheRowOpen()
{
    Tree t;
    Node *workouts = t.menu.root(QStringLiteral("Workouts"));
    t.tree.expandRowForItem(workouts, false, TreeView::RowAnimation::None);
    // With collapses false the tap only selects, and Workouts stays open.
    t.menu.collapses = false;
    t.tap(workouts);
    QCOMPARE(t.menu.events, QStringList{QStringLiteral("select Workouts")});
    QVERIFY(t.tree.isCellForItemExpanded(workouts));
}

void TestTables::childRowsDoNotOpenAndLeafRootsDo()
{
    Tree t;
    Node *workouts = t.menu.root(QStringLiteral("Workouts"));
    t.tree.expandRowForItem(workouts, false, TreeView::RowAnimation::None);
    // My Workouts is a child, so shouldExpandRowForItem refuses it and only the selection is
    // logged.
    t.tap(workouts->children.at(1));
    QCOMPARE(t.menu.events, QStringList{QStringLiteral("select My Workouts")});
    QVERIFY(!t.tree.isCellForItemExpanded(workouts->children.at(1)));
    QVERIFY(t.tree.isCellForItemExpanded(workouts));

    t.menu.events.clear();
    Node *tutorial = t.menu.root(QStringLiteral("Tutorial"));
    // Tutorial has no children, yet as a root it may open. The row count stays 7 because nothing
    // is added, and a second tap closes it.
    t.tap(tutorial);
    QCOMPARE(t.menu.events, (QStringList{QStringLiteral("select Tutorial"), QStringLiteral("will expand Tutorial"),
                                         QStringLiteral("did expand Tutorial")}));
    QVERIFY(t.tree.isCellForItemExpanded(tutorial));
    QCOMPARE(t.rows().size(), 7);
    t.tap(tutorial);
    QVERIFY(!t.tree.isCellForItemExpanded(tutorial));
}

void TestTables::accordionLeavesOneGroupOpen()
{
    Tree t;
    t.menu.accordion = true;
    Node *workouts = t.menu.root(QStringLiteral("Workouts"));
    Node *difficulty = t.menu.root(QStringLiteral("Workouts By Difficulty"));
    t.tree.expandRowForItem(workouts, false, TreeView::RowAnimation::Automatic);
    // Workouts is still the selected root, so tapping the difficulty root collapses Workouts from
    // didSelectRowForItem.
    t.tap(difficulty);
    // The group closed by the menu from code is not announced; the tapped one is.
    QCOMPARE(t.menu.events, (QStringList{QStringLiteral("select Workouts By Difficulty"),
                                         QStringLiteral("will expand Workouts By Difficulty"),
                                         QStringLiteral("did expand Workouts By Difficulty")}));
    QVERIFY(!t.tree.isCellForItemExpanded(workouts));
    QVERIFY(t.tree.isCellForItemExpanded(difficulty));
    QCOMPARE(t.rows(), (QStringList{QStringLiteral("Workouts"), QStringLiteral("Create"),
                                    QStringLiteral("Workouts By Difficulty"), QStringLiteral("All Routines"),
                                    QStringLiteral("Easy Routines"), QStringLiteral("Medium Routines"),
                                    QStringLiteral("Hard Routines"), QStringLiteral("Tutorial")}));
    QCOMPARE(titleOf(t.tree.cellForItem(difficulty->children.at(3))), QStringLiteral("Hard Routines"));
    // Hard Routines is row 6 (Workouts, Create, the difficulty root, then its four children), so y
    // = 6 x 44 = 264.
    QCOMPARE(t.tree.cellForItem(difficulty->children.at(3))->y(), 6 * 44);
}

void TestTables::cellsAreMadeKnowingLevelAndState()
{
    Tree t;
    Node *workouts = t.menu.root(QStringLiteral("Workouts"));
    t.menu.cellLevels.clear();
    // Expanding asks only for the three new child cells, each at level 1 and closed; reloading
    // Workouts remakes just its own cell, now open.
    t.tree.expandRowForItem(workouts, false, TreeView::RowAnimation::Automatic);
    QCOMPARE(t.menu.cellLevels, (QStringList{QStringLiteral("All Routines 1 closed"),
                                             QStringLiteral("My Workouts 1 closed"),
                                             QStringLiteral("Favorites 1 closed")}));
    t.menu.cellLevels.clear();
    t.tree.reloadRowsForItems({workouts}, TreeView::RowAnimation::None);
    QCOMPARE(t.menu.cellLevels, QStringList{QStringLiteral("Workouts 0 open")});
}

void TestTables::treeOpenedBeforeItShowsMakesEachCellOnce()
{
    // As a menu loads: the tree gets its frame, loads and opens a group, then shows.
    Sandbox sandbox;
    Menu menu;
    QWidget screen;
    screen.resize(320, 568);
    auto *tree = new TreeView(&screen);
    tree->setGeometry(0, 0, 256, 568);
    menu.attach(tree);
    // The tree is placed and opened before its parent shows. The log expects each of the seven
    // rows to be made once, in row order.
    tree->expandRowForItem(menu.root(QStringLiteral("Workouts")), false, TreeView::RowAnimation::Automatic);
    screen.show();
    QCoreApplication::processEvents();
    QCOMPARE(menu.cellLevels, (QStringList{QStringLiteral("Workouts 0 open"), QStringLiteral("All Routines 1 closed"),
                                           QStringLiteral("My Workouts 1 closed"), QStringLiteral("Favorites 1 closed"),
                                           QStringLiteral("Create 0 closed"),
                                           QStringLiteral("Workouts By Difficulty 0 closed"),
                                           QStringLiteral("Tutorial 0 closed")}));
    // Tutorial is the seventh row, so y = 6 x 44 = 264.
    QCOMPARE(tree->cellForItem(menu.root(QStringLiteral("Tutorial")))->geometry(), QRect(0, 6 * 44, 256, 44));
}

void TestTables::swipedChildOrRootIsDeleted()
{
    Tree t;
    Node *workouts = t.menu.root(QStringLiteral("Workouts"));
    t.tree.expandRowForItem(workouts, false, TreeView::RowAnimation::None);
    TableView *table = t.tree.tableView();
    // Swipes go to the tree's inner table; row 3 is Favorites once Workouts is open.
    const QPoint favorites = table->rectForRowAtIndexPath({0, 3}).center() + QPoint(60, 0);
    Touch::drag(table, favorites, favorites - QPoint(120, 0));
    QVERIFY(t.tree.isEditing());
    QTest::mouseClick(t.tree.cellForItem(workouts->children.at(2))->deleteButton(), Qt::LeftButton);
    // Deleting a child keeps its group open, and the cells still line up with their rows.
    QCOMPARE(t.rows(), (QStringList{QStringLiteral("Workouts"), QStringLiteral("All Routines"),
                                    QStringLiteral("My Workouts"), QStringLiteral("Create"),
                                    QStringLiteral("Workouts By Difficulty"), QStringLiteral("Tutorial")}));
    QVERIFY(t.tree.isCellForItemExpanded(workouts));
    QCOMPARE(shownTitles(table), t.rows());

    const QPoint root = table->rectForRowAtIndexPath({0, 0}).center() + QPoint(60, 0);
    // Deleting the open root takes the rows of its remaining children with it.
    Touch::drag(table, root, root - QPoint(120, 0));
    QTest::mouseClick(t.tree.cellForItem(workouts)->deleteButton(), Qt::LeftButton);
    QCOMPARE(t.rows(), (QStringList{QStringLiteral("Create"), QStringLiteral("Workouts By Difficulty"),
                                    QStringLiteral("Tutorial")}));
    QCOMPARE(shownTitles(table), t.rows());
}

void TestTables::insertedChildGetsItsRow()
{
    Tree t;
    Node *create = t.menu.root(QStringLiteral("Create"));
    t.tree.expandRowForItem(create, false, TreeView::RowAnimation::None);
    // The node enters the model first and is then announced at index 0 under Create, so it shows
    // between Create and Custom Workouts at level 1.
    t.menu.store.push_back(std::make_unique<Node>(Node{QStringLiteral("Added value"), {}}));
    create->children.prepend(t.menu.store.back().get());
    t.tree.insertItemsAtIndexes({0}, create, TreeView::RowAnimation::Automatic);
    QCOMPARE(t.rows().mid(1, 3), (QStringList{QStringLiteral("Create"), QStringLiteral("Added value"),
                                              QStringLiteral("Custom Workouts")}));
    QCOMPARE(t.tree.levelForCellForItem(create->children.first()), 1);
    QCOMPARE(shownTitles(t.tree.tableView()), t.rows());
}

QTEST_MAIN(TestTables)
#include "tst_tables.moc"
