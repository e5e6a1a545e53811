/*
 * Tests the left menu: its tree of root groups with child rows, each row's look for each device
 * idiom, and what taps, swipes and the new-routine notification do to the tree, the selection and
 * the centre screen. Each test starts a fresh MenusFixture and opens a Left panel at a fixed width
 * through openLeft. It then drives the tree only through the fixture's finger-like taps and
 * swipes. cleanup stops the fixture after every test function and data row, so no window or store
 * carries over.
 */
#include "CreateCustomRoutinesVC.h"
#include "Left.h"
#include "MenusFixture.h"
#include "MySidePanelController.h"
#include "NotificationCenter.h"
#include "Right.h"
#include "RADataObject.h"

#include <QtTest>

namespace {
// Root cells are compared against these: plainTop for roots that are not selected, selectedTop and
// selectedTitle for the selected root.
const QColor plainTop(70, 68, 68);
const QColor selectedTop(204, 204, 204);
const QColor selectedTitle(85, 85, 85);

// The rows on first opening: the Workouts root expanded with its three children, then the other
// three roots collapsed.
const QStringList workoutsOpen = {"Workouts", "All Routines", "My Workouts", "Favorites", "Create",
                                  "Workouts By Difficulty", "Workouts By Muscles"};
}

class LeftMenuTest : public QObject
{
    Q_OBJECT

private:
    MenusFixture m_fixture;
    Left *m_left = nullptr;

    // Sets the left width before toggling the panel open, so the tree is laid out at that width on
    // its first showing.
    TreeView *openLeft(double width = 260)
    {
        m_left = new Left;
        SidePanelController *container = m_fixture.show(m_left, nullptr);
        container->setLeftFixedWidth(width);
        container->toggleLeftPanel();
        return m_left->treeView();
    }
    QString centerCategory() const
    {
        auto *center = qobject_cast<CenterVC *>(m_fixture.centerScreen());
        return center ? center->category() : QStringLiteral("<none>");
    }

private slots:
    void cleanup() { m_fixture.stop(); }

    // Needs no store: addChild puts a new child in front, a copy of children taken earlier still
    // holds one item, removeChild removes exactly the child it is given (here "a", leaving "b"),
    // and a node made from a name alone has no children.
    void nodesKeepTheirChildrenInFrontFirstOrder()
    {
        auto root = RADataObject::dataObjectWithName("root", {RADataObject::dataObjectWithName("a")});
        const QList<RADataObjectPtr> before = root->children;
        root->addChild(RADataObject::dataObjectWithName("b"));
        QCOMPARE(root->children.size(), 2);
        QCOMPARE(root->children.first()->name, QString("b"));
        QCOMPARE(before.size(), 1);
        root->removeChild(root->children.last().data());
        QCOMPARE(root->children.size(), 1);
        QCOMPARE(root->children.first()->name, QString("b"));
        QVERIFY(RADataObject::dataObjectWithName("leaf")->children.isEmpty());
    }

    // On first opening Workouts is selected and expanded. The selected root has the light
    // gradient, a grey title and a down arrow; the other roots have the dark gradient, a white
    // title and a right arrow. Child rows have no gradient, icon or arrow, only a flat dark
    // background.
    void firstOpeningShowsWorkoutsOpenInTheSelectedLook()
    {
        m_fixture.start();
        TreeView *tree = openLeft(260);
        QVERIFY(tree);
        QCOMPARE(tree->geometry(), QRect(0, 0, 260, m_left->view()->height()));
        QCOMPARE(MenusFixture::rowNames(tree), workoutsOpen);
        QCOMPARE(m_left->selectedItem->name, QString("Workouts"));

        const auto selected = MenusFixture::look(MenusFixture::cell(tree, "Workouts"));
        QCOMPARE(selected.gradientTop, selectedTop);
        QCOMPARE(selected.title, selectedTitle);
        QCOMPARE(selected.icon, QString("GymIcon"));
        QCOMPARE(selected.arrow, QString("arrow-down"));

        const QList<QPair<QString, QString>> plainRoots = {
            {"Create", "create_No"}, {"Workouts By Difficulty", "difficultyLevel_No"}, {"Workouts By Muscles", "muscle3"}};
        for (const auto &[name, icon] : plainRoots) {
            const auto plain = MenusFixture::look(MenusFixture::cell(tree, name));
            QCOMPARE(plain.gradientTop, plainTop);
            QCOMPARE(plain.title, QColor(Qt::white));
            QCOMPARE(plain.icon, icon);
            QCOMPARE(plain.arrow, QString("arrow-right"));
        }
        RATableViewCell *child = MenusFixture::cell(tree, "My Workouts");
        QVERIFY(!child->gradientLayer());
        QCOMPARE(child->backgroundColor(), QColor(30, 30, 30));
        QVERIFY(child->arrowName().isEmpty());
        QVERIFY(child->iconName().isEmpty());
        QCOMPARE(static_cast<View *>(m_left->view())->backgroundColor(), QColor(36, 36, 36));
    }

    void rowsAreIndentedAndSizedByIdiom_data()
    {
        // Unspecified must lay out exactly like Phone.
        QTest::addColumn<Device::Idiom>("idiom");
        QTest::addColumn<int>("rootIndent");
        QTest::addColumn<int>("childIndent");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("nib");
        QTest::addColumn<int>("panelWidth");
        QTest::addColumn<QRect>("icon");
        QTest::addColumn<QRect>("arrow");
        // On the phone the icon is centred too: (44 - 24) / 2 = 10 on both axes. The arrow's right
        // edge, 228 + 24 = 252, sits 8 from the end of the 260-wide row, as 676 + 24 = 700 does in
        // the 708-wide tablet row.
        const QRect phoneIcon(10, 10, 24, 24);
        const QRect phoneArrow(228, 10, 24, 24);
        QTest::newRow("phone") << Device::Idiom::Phone << 44 << 64 << 44 << "RATableViewCell" << 260 << phoneIcon
                               << phoneArrow;
        QTest::newRow("no idiom counts as phone")
            << Device::Idiom::Unspecified << 44 << 64 << 44 << "RATableViewCell" << 260 << phoneIcon << phoneArrow;
        // The tablet's wide rows: the icon centred in the root's indentation and the row's
        // height, the arrow as far from the row's right end as on the phone.
        QTest::newRow("tablet") << Device::Idiom::Pad << 90 << 135 << 88 << "RATableViewCell~Ipad" << 708
                                << QRect(33, 32, 24, 24) << QRect(676, 32, 24, 24);
    }
    // Root and child rows share one height per idiom and differ only in indentation, and the root
    // cell spans the full panel width.
    void rowsAreIndentedAndSizedByIdiom()
    {
        QFETCH(Device::Idiom, idiom);
        QFETCH(int, rootIndent);
        QFETCH(int, childIndent);
        QFETCH(int, height);
        QFETCH(QString, nib);
        QFETCH(int, panelWidth);
        QFETCH(QRect, icon);
        QFETCH(QRect, arrow);
        Sandbox::Options options;
        options.idiom = idiom;
        m_fixture.start(options);
        TreeView *tree = openLeft(panelWidth);
        RATableViewCell *root = MenusFixture::cell(tree, "Workouts");
        RATableViewCell *child = MenusFixture::cell(tree, "Favorites");
        QCOMPARE(root->distanceToLeft(), rootIndent);
        QCOMPARE(child->distanceToLeft(), childIndent);
        QCOMPARE(root->height(), height);
        QCOMPARE(child->height(), height);
        QCOMPARE(root->nibName(), nib);
        QCOMPARE(root->width(), panelWidth);
        QCOMPARE(root->imageView2()->geometry(), icon);
        QCOMPARE(root->arrowRight()->geometry(), arrow);
        QCOMPARE(root->imageView2()->layer()->cornerRadius(), 5.0);
    }

    void tappingAnotherRootLeavesOnlyThatGroupOpen()
    {
        // Selecting another root collapses the open group and expands the tapped one; the previous
        // root switches to its "_No" icon, dark gradient and right arrow.
        m_fixture.start();
        TreeView *tree = openLeft();
        ViewController *centerBefore = m_fixture.centerScreen();
        MenusFixture::tap(tree, "Create");
        QCOMPARE(MenusFixture::rowNames(tree), QStringList({"Workouts", "Create", "Custom Workouts",
                                                            "Workouts By Difficulty", "Workouts By Muscles"}));
        QCOMPARE(m_left->selectedItem->name, QString("Create"));
        const auto create = MenusFixture::look(MenusFixture::cell(tree, "Create"));
        QCOMPARE(create.gradientTop, selectedTop);
        QCOMPARE(create.icon, QString("create"));
        QCOMPARE(create.arrow, QString("arrow-down"));
        const auto workouts = MenusFixture::look(MenusFixture::cell(tree, "Workouts"));
        QCOMPARE(workouts.gradientTop, plainTop);
        QCOMPARE(workouts.title, QColor(Qt::white));
        QCOMPARE(workouts.icon, QString("GymIcon_No"));
        QCOMPARE(workouts.arrow, QString("arrow-right"));
        // One gradient per root cell, however often it was restyled.
        RATableViewCell *cell = MenusFixture::cell(tree, "Workouts");
        // Counts the cell's direct child views whose layer has a gradient; a second such view
        // would mean restyling added a layer instead of reusing one.
        int gradients = 0;
        for (QObject *child : cell->children()) {
            auto *view = qobject_cast<View *>(child);
            if (view && view->layer()->hasGradient())
                ++gradients;
        }
        QCOMPARE(gradients, 1);
        // A root only opens or closes.
        QCOMPARE(m_fixture.centerScreen(), centerBefore);
        QCOMPARE(m_fixture.container()->state(), SidePanelController::State::LeftVisible);
    }

    void tappingTheSelectedRootClosesAndReopensIt()
    {
        // Tapping the selected root collapses it, but it stays selected and is shown with the
        // light gradient and a grey right arrow. With Workouts collapsed, only the four roots are
        // listed. A second tap expands it again.
        m_fixture.start();
        TreeView *tree = openLeft();
        MenusFixture::tap(tree, "Workouts");
        QCOMPARE(MenusFixture::rowNames(tree).size(), 4);
        auto closed = MenusFixture::look(MenusFixture::cell(tree, "Workouts"));
        QCOMPARE(closed.gradientTop, selectedTop);
        QCOMPARE(closed.arrow, QString("arrow-right_Gray"));
        MenusFixture::tap(tree, "Workouts");
        QCOMPARE(MenusFixture::rowNames(tree), workoutsOpen);
        QCOMPARE(MenusFixture::look(MenusFixture::cell(tree, "Workouts")).arrow, QString("arrow-down"));
    }

    void childRowsOpenTheirList_data()
    {
        // group names the root to expand first; it is empty for children of Workouts, which is
        // already open.
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("row");
        // Always 0 here: expanding another group collapses Workouts, so only one "All Routines"
        // row is listed at a time.
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<QString>("category");
        QTest::newRow("all routines") << "" << "All Routines" << 0 << "All Routines";
        QTest::newRow("my workouts") << "" << "My Workouts" << 0 << "My Workouts";
        QTest::newRow("favorites") << "" << "Favorites" << 0 << "Favorites";
        QTest::newRow("all routines by difficulty") << "Workouts By Difficulty" << "All Routines" << 0 << "All Routines";
        QTest::newRow("easy") << "Workouts By Difficulty" << "Easy Routines" << 0 << "Easy Routines";
        QTest::newRow("medium") << "Workouts By Difficulty" << "Medium Routines" << 0 << "Medium Routines";
        QTest::newRow("hard") << "Workouts By Difficulty" << "Hard Routines" << 0 << "Hard Routines";
        QTest::newRow("first muscle group") << "Workouts By Muscles" << "Abs Routines" << 0 << "Abs Routines";
        QTest::newRow("last muscle group") << "Workouts By Muscles" << "Front Lever Routines" << 0
                                           << "Front Lever Routines";
    }
    void childRowsOpenTheirList()
    {
        // A child row replaces the centre screen with the list for its category and closes the
        // panel.
        QFETCH(QString, group);
        QFETCH(QString, row);
        QFETCH(int, occurrence);
        QFETCH(QString, category);
        m_fixture.start();
        TreeView *tree = openLeft();
        if (!group.isEmpty())
            MenusFixture::tap(tree, group);
        QPointer<ViewController> before = m_fixture.centerScreen();
        const QString selectedBefore = m_left->selectedItem->name;
        MenusFixture::tap(tree, row, occurrence);
        QCOMPARE(centerCategory(), category);
        QCOMPARE(m_fixture.container()->state(), SidePanelController::State::CenterVisible);
        // The QPointer goes null only once the old centre screen is deleted, which may wait for
        // the event loop, hence the retrying check.
        QTRY_VERIFY(!before);
        // A child changes neither the selection nor the open group.
        QCOMPARE(m_left->selectedItem->name, selectedBefore);
        QVERIFY(tree->isCellForItemExpanded(m_left->selectedItem.data()));
    }

    // With pseudo-translation every row name is bracketed, yet the category sent differs: the
    // muscle row sends the plain title, while the difficulty and Workouts children send the
    // bracketed one.
    void translatedRowsSendTheirTitles()
    {
        Sandbox::Options options;
        options.pseudoTranslate = true;
        m_fixture.start(options);
        TreeView *tree = openLeft();
        QCOMPARE(MenusFixture::rowNames(tree).first(), QString("[Workouts]"));
        MenusFixture::tap(tree, "[Workouts By Muscles]");
        MenusFixture::tap(tree, "[Chest Routines]");
        QCOMPARE(centerCategory(), QString("Chest Routines"));
        // The child tap closed the panel, so it is opened again before the next tap.
        m_fixture.container()->toggleLeftPanel();
        MenusFixture::tap(tree, "[Workouts By Difficulty]");
        MenusFixture::tap(tree, "[Easy Routines]");
        QCOMPARE(centerCategory(), QString("[Easy Routines]"));
        m_fixture.container()->toggleLeftPanel();
        MenusFixture::tap(tree, "[Workouts]");
        MenusFixture::tap(tree, "[Favorites]");
        QCOMPARE(centerCategory(), QString("[Favorites]"));
    }

    void savedCustomRoutineShowsMyWorkoutsOnceAfterCustomWorkoutsTaps()
    {
        // Custom Workouts presents the routine creator in a navigation controller. After a second
        // tap, exactly one observer of the new-routine notification must remain. Posting it then
        // swaps the centre to My Workouts and returns the tree to its first-opening state, with
        // Workouts selected and expanded and Create plain.
        m_fixture.start();
        TreeView *tree = openLeft();
        MenusFixture::tap(tree, "Create");
        MenusFixture::tap(tree, "Custom Workouts");
        auto *presented = qobject_cast<NavigationController *>(m_fixture.container()->presentedViewController());
        QVERIFY(presented);
        QVERIFY(qobject_cast<CreateCustomRoutinesVC *>(presented->topViewController()));
        MenusFixture::tap(tree, "Custom Workouts");
        QCOMPARE(NotificationCenter::defaultCenter().observerCount(Left::newRoutineNotification), 1);

        QPointer<ViewController> before = m_fixture.centerScreen();
        NotificationCenter::defaultCenter().post(Left::newRoutineNotification);
        QVERIFY(m_fixture.centerScreen() != before.data());
        QCOMPARE(centerCategory(), QString("My Workouts"));
        QCOMPARE(m_left->selectedItem->name, QString("Workouts"));
        QCOMPARE(MenusFixture::rowNames(tree), workoutsOpen);
        const auto workouts = MenusFixture::look(MenusFixture::cell(tree, "Workouts"));
        QCOMPARE(workouts.gradientTop, selectedTop);
        QCOMPARE(workouts.arrow, QString("arrow-down"));
        QCOMPARE(MenusFixture::look(MenusFixture::cell(tree, "Create")).gradientTop, plainTop);
    }

    void customRoutineWithoutCustomWorkoutsTapChangesNothing()
    {
        // Without a Custom Workouts tap, posting the notification leaves the centre screen, the
        // selection and the open group as they were.
        m_fixture.start();
        TreeView *tree = openLeft();
        MenusFixture::tap(tree, "Create");
        ViewController *before = m_fixture.centerScreen();
        NotificationCenter::defaultCenter().post(Left::newRoutineNotification);
        QCOMPARE(m_fixture.centerScreen(), before);
        QCOMPARE(m_left->selectedItem->name, QString("Create"));
        QCOMPARE(MenusFixture::rowNames(tree),
                 QStringList({"Workouts", "Create", "Custom Workouts", "Workouts By Difficulty", "Workouts By Muscles"}));
    }

    void rootHoldsBothMenusWithoutWidths()
    {
        // The app's root container creates both menus itself and leaves both fixed widths at 0.
        m_fixture.start();
        MySidePanelController root;
        QVERIFY(qobject_cast<Left *>(root.leftPanel()));
        QVERIFY(qobject_cast<Right *>(root.rightPanel()));
        QCOMPARE(root.leftFixedWidth(), 0.0);
        QCOMPARE(root.rightFixedWidth(), 0.0);
    }

    void swipeDeletionRemovesARowOrAGroup()
    {
        // Deleting a child removes only that row and keeps its group expanded. Deleting a root
        // removes the whole group, so the top-level entries in data drop from four to three.
        m_fixture.start();
        TreeView *tree = openLeft();
        Button *deleteChild = MenusFixture::swipe(tree, "My Workouts");
        QVERIFY(deleteChild && deleteChild->isVisibleTo(tree));
        QTest::mouseClick(deleteChild, Qt::LeftButton);
        QCOMPARE(MenusFixture::rowNames(tree), QStringList({"Workouts", "All Routines", "Favorites", "Create",
                                                            "Workouts By Difficulty", "Workouts By Muscles"}));
        // data.first() is the Workouts root.
        QVERIFY(tree->isCellForItemExpanded(m_left->data.first().data()));

        Button *deleteGroup = MenusFixture::swipe(tree, "Create");
        QVERIFY(deleteGroup && deleteGroup->isVisibleTo(tree));
        QTest::mouseClick(deleteGroup, Qt::LeftButton);
        QCOMPARE(MenusFixture::rowNames(tree), QStringList({"Workouts", "All Routines", "Favorites",
                                                            "Workouts By Difficulty", "Workouts By Muscles"}));
        QCOMPARE(m_left->data.size(), 3);
    }

    void muscleRowOpensItsOwnListAfterASiblingWasSwipedAway_data()
    {
        // The removed row comes before, just before, or after the tapped one, so the tapped row's
        // position shifts in the first two cases and not in the third.
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("tapped");
        QTest::newRow("first removed, second tapped") << 0 << 1;
        QTest::newRow("second removed, third tapped") << 1 << 2;
        QTest::newRow("third removed, first tapped") << 2 << 0;
    }
    void muscleRowOpensItsOwnListAfterASiblingWasSwipedAway()
    {
        QFETCH(int, removed);
        QFETCH(int, tapped);
        m_fixture.start();
        TreeView *tree = openLeft();
        // Copied before the deletion, so it keeps the original order; the tapped row must open the
        // list named by its own title whether or not its position shifted.
        const QStringList titles = m_left->musclesRoutines;
        QVERIFY(titles.size() > 2);
        MenusFixture::tap(tree, "Workouts By Muscles");
        Button *deleteRow = MenusFixture::swipe(tree, titles.at(removed));
        QVERIFY(deleteRow);
        QTest::mouseClick(deleteRow, Qt::LeftButton);
        QVERIFY(!MenusFixture::row(tree, titles.at(removed)));

        MenusFixture::tap(tree, titles.at(tapped));
        QCOMPARE(centerCategory(), titles.at(tapped));
    }
};

QTEST_MAIN(LeftMenuTest)
#include "tst_leftmenu.moc"
