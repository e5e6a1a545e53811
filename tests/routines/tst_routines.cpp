/*
 * Drives the main routine-list screen end to end through RoutinesFixture. Each test starts a fresh
 * sandbox and store stack, inserts routines with RoutinesFixture::addRoutine, shows the screen in
 * a window, then checks the fetched list, the cards, the alerts and the store. cleanup stops the
 * fixture after every test, dropping the window before the store stack and sandbox, so each test
 * must call start before adding routines. Data-driven tests pair a _data method, which names the
 * columns and rows, with the test that fetches them. The save-fault tests rerun their body once
 * per failing write or sync and restart the fixture inside each run.
 */
#include "AlertView.h"
#include "BarButtonItem.h"
#include "Button.h"
#include "Categories.h"
#include "CellDelegateLikeAndEdit.h"
#include "Cells.h"
#include "CenterVC.h"
#include "CollectionView.h"
#include "Image.h"
#include "ImageView.h"
#include "InnerShadow.h"
#include "Label.h"
#include "LoadingAnimation.h"
#include "NavigationItem.h"
#include "NewRoutines.h"
#include "NotificationCenter.h"
#include "PanelButtons.h"
#include "RoutinesFixture.h"
#include "SaveFaults.h"
#include "SidePanelController.h"

#include <QtTest>

namespace {
// Compares pixmap cache keys, so this holds only when the shown pixmap is the same cached image
// that Image::named hands out, not just one that looks alike. A name with no image never matches,
// because a null expected pixmap returns false first.
bool showsImage(const QPixmap &shown, const QString &name)
{
    const QPixmap expected = Image::named(name);
    return !expected.isNull() && shown.cacheKey() == expected.cacheKey();
}

// A card's picture is kept at the size its view shows it.
bool showsPicture(ImageView *view, const QString &name)
{
    // A throwaway view with the same size and content mode loads the picture the same way the card
    // should have. If the card's picture was loaded at its view's size, both cache keys then
    // match.
    ImageView same;
    same.resize(view->size());
    same.setContentMode(view->contentMode());
    same.setImageNamedAtViewSize(name);
    return !same.image().isNull() && view->image().cacheKey() == same.image().cacheKey();
}

// Searches only the window's direct children, and counts only alerts whose isShowing is true, so
// an alert that was dismissed but still exists is left out.
QStringList showingAlerts(QWidget *window)
{
    QStringList titles;
    for (AlertView *alert : window->findChildren<AlertView *>(Qt::FindDirectChildrenOnly))
        if (alert->isShowing())
            titles << alert->title();
    return titles;
}

QList<Routine *> favoritesOn(StoreOnDisk &disk)
{
    // Reads favourites from the store it is given, filtering on isFavorite equal to 1. Callers
    // pass a StoreOnDisk opened after the action, so the result reflects what reached the file
    // rather than in-memory state.
    return disk.context().fetch<Routine>(FetchRequest(Routine::entityName()).where(QStringLiteral("isFavorite"), 1));
}

// Looks up the row in section 0. The cast gives null when the view returns no cell or a cell of
// another class, which callers catch with QVERIFY or a pointer comparison.
Cells *card(CenterVC *screen, int row)
{
    return qobject_cast<Cells *>(screen->myCollectionView()->cellForItemAtIndexPath({0, row}));
}

// Records each delegate callback in order, with the arguments it received, so a test can check
// both how many calls came and which cell, routine and index path each one carried.
class DelegateSpy : public CellDelegateLikeAndEdit
{
public:
    struct Call
    {
        // Holds "like" or "edit", so that both callbacks can share one list and still be told
        // apart.
        QString button;
        Cells *cell;
        Routine *routine;
        IndexPath indexPath;
    };
    void didpressedLikeonRoutine(Cells *cell, Routine *routine, const IndexPath &indexPath) override
    {
        calls.append({QStringLiteral("like"), cell, routine, indexPath});
    }
    void didpressedEditonRoutine(Cells *cell, Routine *routine, const IndexPath &indexPath) override
    {
        calls.append({QStringLiteral("edit"), cell, routine, indexPath});
    }
    QList<Call> calls;
};

// The subtitles the screen shows when the own-workouts or the favourites list is empty.
// emptyListsAlert compares them after pseudo-translation, wrapped in one pair of brackets.
const QString myWorkoutsMessage = QStringLiteral(
    "Hey, looks like you haven't created any workouts yet. Go to create Custom Routines to Get Started");
const QString favoritesMessage = QStringLiteral(
    "To add a workout to your favorites just press the star that is on the right of the workout. When pressed, "
    "these workouts (custom & presets) will then appear here in your personal favorites collection");
} // namespace

// The main screen's lists, cards, star, edit-or-delete alerts and seed-import cover,
// the routine card on its own, and the panel buttons.
class TestRoutines : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and after each data row, so no window, store stack or sandbox
    // survives into the next test, even when a failed QCOMPARE returns early.
    void cleanup() { m_fixture.stop(); }

    void screenWithoutCategoryListsEveryRoutine();
    void titleChoosesTheList_data();
    void titleChoosesTheList();
    void categoryTitleIsLookedUpThenTranslated();
    void emptyListsAlert_data();
    void emptyListsAlert();
    void emptyMyWorkoutsAlertsOnEveryFetch();
    void reloadObserverIsRegisteredOnce();
    void cardsAlternateInTheEditionsLook_data();
    void cardsAlternateInTheEditionsLook();
    void cardFiguresFollowTheIdiom_data();
    void cardFiguresFollowTheIdiom();
    void longCardTitleEndsInAnEllipsisBeforeTheStar_data();
    void longCardTitleEndsInAnEllipsisBeforeTheStar();
    void cardShowsTheFirstEightSlots();
    void cardSlotShowsItsExercisesFirstCode_data();
    void cardSlotShowsItsExercisesFirstCode();
    void reusedCardKeepsItsOneShadow();
    void starElsewhereOnlyChangesTheImage();
    void starOnFavoritesRemovesTheCard();
    void deletingAPresetRoutineRemovesItEverywhere();
    void deletionCanBeRefusedAndEditLeavesTheRoutine();
    void starThatIsNotSavedGoesBack_data();
    void starThatIsNotSavedGoesBack();
    void deletionThatIsNotSavedKeepsTheRoutine_data();
    void deletionThatIsNotSavedKeepsTheRoutine();
    void cardReportsItsButtonsToItsDelegateOnly();
    void tappedCardOpensThePlayer();
    void panelButtonsSizeAndToggleThePanels();
    void firstAppearanceImportsUnderTheCover();

private:
    // Shared by every test. sandbox() dereferences its pointer without a check, so it is usable
    // only between start and stop.
    RoutinesFixture m_fixture;
};

void TestRoutines::screenWithoutCategoryListsEveryRoutine()
{
    m_fixture.start();
    for (qint64 id : {1, 2, 3})
        RoutinesFixture::addRoutine({.id = id});
    CenterVC *screen = m_fixture.show();
    // With no category, the screen titles itself as the all-routines list and shows the three
    // routines. The ids are compared unsorted, so they must come back in insertion order, and no
    // alert appears because the list is not empty.
    QCOMPARE(screen->title(), QStringLiteral("All Routines"));
    QCOMPARE(RoutinesFixture::ids(screen->arrayOfObjectsToShowOnScreen()), (QList<qint64>{1, 2, 3}));
    QCOMPARE(screen->myCollectionView()->numberOfItemsInSection(0), 3);
    QVERIFY(showingAlerts(m_fixture.window()).isEmpty());
}

// The four routines inserted below are: 1, easy and in Chest; 2, medium and a favourite; 3, hard
// and in Chest; 4, the user's own, easy and a favourite. For example, "Easy Routines" gives 1 and
// 4, because the spec's default difficulty is "easy" and only 2 and 3 override it.
void TestRoutines::titleChoosesTheList_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QList<qint64>>("expected");
    QTest::newRow("all") << QStringLiteral("All Routines") << QList<qint64>{1, 2, 3, 4};
    QTest::newRow("own") << QStringLiteral("My Workouts") << QList<qint64>{4};
    QTest::newRow("favourites") << QStringLiteral("Favorites") << QList<qint64>{2, 4};
    QTest::newRow("easy") << QStringLiteral("Easy Routines") << QList<qint64>{1, 4};
    QTest::newRow("medium") << QStringLiteral("Medium Routines") << QList<qint64>{2};
    QTest::newRow("hard") << QStringLiteral("Hard Routines") << QList<qint64>{3};
    // The category list follows the order in which routines joined the category: 3 before 1,
    // because routine 3 is inserted first.
    QTest::newRow("category in its order") << QStringLiteral("Chest Routines") << QList<qint64>{3, 1};
    // A title that names no category gives an empty list, and the screen still takes that title as
    // its own.
    QTest::newRow("no such category") << QStringLiteral("Neck Routines") << QList<qint64>{};
}

void TestRoutines::titleChoosesTheList()
{
    QFETCH(QString, category);
    QFETCH(QList<qint64>, expected);
    m_fixture.start();
    // Routine 3 is inserted before routine 1, so the category's order differs from id order and
    // the unsorted comparison can tell the two apart.
    RoutinesFixture::addRoutine({.id = 3, .difficulty = QStringLiteral("hard"),
                                 .categories = {QStringLiteral("Chest Routines")}});
    RoutinesFixture::addRoutine({.id = 1, .categories = {QStringLiteral("Chest Routines")}});
    RoutinesFixture::addRoutine({.id = 2, .difficulty = QStringLiteral("medium"), .favorite = true});
    RoutinesFixture::addRoutine({.id = 4, .myWorkout = true, .favorite = true});
    CenterVC *screen = m_fixture.show(category);
    QList<qint64> shown = RoutinesFixture::ids(screen->arrayOfObjectsToShowOnScreen());
    // Every list except the category one is sorted before comparing, so order is checked only for
    // the category row.
    if (!category.endsWith(QLatin1String("Chest Routines")))
        std::sort(shown.begin(), shown.end());
    QCOMPARE(shown, expected);
    QCOMPARE(screen->title(), category);
}

void TestRoutines::categoryTitleIsLookedUpThenTranslated()
{
    Sandbox::Options options;
    // With pseudo-translation on, every translated string comes back wrapped in brackets, as the
    // expected titles below show.
    options.pseudoTranslate = true;
    m_fixture.start(options);
    RoutinesFixture::addRoutine({.id = 7, .categories = {QStringLiteral("Abs Routines")}});
    CenterVC *screen = m_fixture.show(QStringLiteral("Abs Routines"));

    // The first fetch looks the category up by the title as it was set.
    QCOMPARE(RoutinesFixture::ids(screen->arrayOfObjectsToShowOnScreen()), QList<qint64>{7});
    // After the first fetch the screen's title is already the translated form.
    QCOMPARE(screen->title(), QStringLiteral("[Abs Routines]"));
    // Every later fetch looks up the translation, which names no category.
    screen->reloadTable();
    QVERIFY(screen->arrayOfObjectsToShowOnScreen().isEmpty());
    // Each fetch translates the current title again, so the brackets nest one level deeper every
    // time.
    QCOMPARE(screen->title(), QStringLiteral("[[Abs Routines]]"));
}

// Only the own-workouts and favourites lists raise an alert when empty. The hard list is also
// empty here, because routine 1 is easy, and the unknown category is empty, yet neither shows a
// message.
void TestRoutines::emptyListsAlert_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("message");
    QTest::newRow("own") << QStringLiteral("My Workouts") << myWorkoutsMessage;
    QTest::newRow("favourites") << QStringLiteral("Favorites") << favoritesMessage;
    QTest::newRow("hard: no message") << QStringLiteral("Hard Routines") << QString();
    QTest::newRow("empty category: no message") << QStringLiteral("Neck Routines") << QString();
}

void TestRoutines::emptyListsAlert()
{
    QFETCH(QString, category);
    QFETCH(QString, message);
    Sandbox::Options options;
    options.pseudoTranslate = true;
    m_fixture.start(options);
    RoutinesFixture::addRoutine({.id = 1});
    // The screen gets the title already bracketed, which is the form pseudo-translation produces.
    // The alert title expected below is that same string, not one wrapped a second time.
    CenterVC *screen = m_fixture.show(QStringLiteral("[%1]").arg(category));
    // shownOver returns null when no alert covers the screen, and the rows without a message rely
    // on that.
    AlertView *alert = AlertView::shownOver(screen);
    if (message.isEmpty()) {
        QVERIFY(!alert);
        return;
    }
    QVERIFY(alert);
    // Title and subtitle come from the string table, the button does not.
    QCOMPARE(alert->title(), QStringLiteral("[%1]").arg(category));
    QCOMPARE(alert->message(), QStringLiteral("[%1]").arg(message));
    QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("OK")});
    QVERIFY(alert->picture().isNull());
}

void TestRoutines::emptyMyWorkoutsAlertsOnEveryFetch()
{
    m_fixture.start();
    RoutinesFixture::addRoutine({.id = 1});
    CenterVC *screen = m_fixture.show(QStringLiteral("My Workouts"));
    // The alert's title is the list title. It is raised because routine 1 is not the user's own,
    // so the own-workouts list is empty.
    QCOMPARE(showingAlerts(m_fixture.window()), QStringList{QStringLiteral("My Workouts")});
    // Tapping OK dismisses the alert, which the empty result on the next line confirms.
    QTest::mouseClick(AlertView::shownOver(screen)->button(QStringLiteral("OK")), Qt::LeftButton);
    QVERIFY(showingAlerts(m_fixture.window()).isEmpty());

    // Shown again after a screen pushed over it is gone.
    m_fixture.navigation()->pushViewController(new ViewController, false);
    QVERIFY(showingAlerts(m_fixture.window()).isEmpty());
    // Popping the pushed screen makes this one appear again, which fetches again and raises the
    // alert a second time.
    m_fixture.navigation()->popViewController(false);
    QCOMPARE(showingAlerts(m_fixture.window()), QStringList{QStringLiteral("My Workouts")});
    QTest::mouseClick(AlertView::shownOver(screen)->button(QStringLiteral("OK")), Qt::LeftButton);

    // And on a fetch asked for by the notification.
    NotificationCenter::defaultCenter().post(CenterVC::reloadNotification);
    QCOMPARE(showingAlerts(m_fixture.window()), QStringList{QStringLiteral("My Workouts")});
}

void TestRoutines::reloadObserverIsRegisteredOnce()
{
    m_fixture.start();
    RoutinesFixture::addRoutine({.id = 1});
    CenterVC *screen = m_fixture.show();
    // Three push-and-pop cycles make the screen reappear three times. An observer count of exactly
    // 1 afterwards shows that appearing again adds no further observer.
    for (int i = 0; i < 3; ++i) {
        m_fixture.navigation()->pushViewController(new ViewController, false);
        m_fixture.navigation()->popViewController(false);
    }
    QCOMPARE(NotificationCenter::defaultCenter().observerCount(CenterVC::reloadNotification), 1);

    RoutinesFixture::addRoutine({.id = 2, .exercises = {4}});
    // Routine 2 is already in the store, but the list gains its card only when this post triggers
    // a fetch.
    NotificationCenter::defaultCenter().post(CenterVC::reloadNotification);
    QCOMPARE(screen->myCollectionView()->numberOfItemsInSection(0), 2);

    m_fixture.stop();
    // Stopping the fixture drops the window and the screen inside it, and the count of 0 shows the
    // screen's observer left with it.
    QCOMPARE(NotificationCenter::defaultCenter().observerCount(CenterVC::reloadNotification), 0);
}

// Each row pairs an edition with the card alpha and the bar-button images expected. The first
// edition gets translucent cards over an image background and black icon variants. The other gets
// opaque cards and the plain icons.
void TestRoutines::cardsAlternateInTheEditionsLook_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<double>("alpha");
    QTest::addColumn<QString>("leftImage");
    QTest::addColumn<QString>("rightImage");
    QTest::newRow("this edition") << QStringLiteral("Ixor.Trelvo") << 0.2 << QStringLiteral("menuOptions_black")
                                  << QStringLiteral("options_Test_black");
    QTest::newRow("other edition") << QStringLiteral("Ixor.TrelvoPRO") << 1.0 << QStringLiteral("menuOptions")
                                   << QStringLiteral("options_Test");
}

void TestRoutines::cardsAlternateInTheEditionsLook()
{
    QFETCH(QString, edition);
    QFETCH(double, alpha);
    QFETCH(QString, leftImage);
    QFETCH(QString, rightImage);
    Sandbox::Options options;
    options.edition = edition;
    m_fixture.start(options);
    RoutinesFixture::addRoutine({.id = 1});
    RoutinesFixture::addRoutine({.id = 2});
    CenterVC *screen = m_fixture.show();
    // True only for the first row's edition. It selects the text colours, the frame greys and the
    // orange shade checked below.
    const bool translucent = edition == QLatin1String("Ixor.Trelvo");
    QCOMPARE(screen->hasImageBackground(), translucent);

    // The cards alternate by row: row 0 uses the "Cells2" identifier and blue, row 1 uses "Cells"
    // and orange. The rgb and alpha parts are checked separately.
    const struct
    {
        int row;
        QString identifier;
        QColor colour;
    } expected[] = {{0, QStringLiteral("Cells2"), QColor(0, 122, 255)},
                    // Under white titles the orange is darkened until they stand out 3:1.
                    {1, QStringLiteral("Cells"), translucent ? QColor(255, 149, 0) : QColor(206, 120, 0)}};
    for (const auto &row : expected) {
        Cells *cell = card(screen, row.row);
        QVERIFY(cell);
        QCOMPARE(cell->reuseIdentifier(), row.identifier);
        const QColor background = cell->backgroundColor();
        QCOMPARE(background.rgb(), row.colour.rgb());
        // The alpha is compared fuzzily because the colour stores it as a float.
        QVERIFY(qFuzzyCompare(background.alphaF(), float(alpha)));
        // Title, cycle and difficulty labels are black only in the translucent look.
        for (Label *label : {cell->titleName(), cell->cycleNumbers(), cell->difficulty()})
            QCOMPARE(label->textColor() == QColor(Qt::black), translucent);
        if (translucent) {
            // Grey 105/255 at 40% opacity lies behind the picture strip and behind each of the
            // eight picture frames.
            const QColor grey = QColor::fromRgbF(105 / 255.0, 105 / 255.0, 105 / 255.0, 0.4);
            QCOMPARE(cell->backGroundWithPics()->backgroundColor(), grey);
            for (View *frame : {cell->firstShapeView(), cell->secondShapeView(), cell->thirdShapeView(),
                                cell->fourthShapeView(), cell->fifthShapeView(), cell->sixthShapeView(),
                                cell->seventhView(), cell->eightthView()})
                QCOMPARE(frame->backgroundColor(), grey);
        }
    }

    auto *left = qobject_cast<Button *>(screen->navigationItem()->leftBarButtonItem()->customView());
    auto *right = qobject_cast<Button *>(screen->navigationItem()->rightBarButtonItem()->customView());
    // The bar buttons have fixed sizes in both editions; only their images differ.
    QCOMPARE(left->size(), QSize(17, 15));
    QCOMPARE(right->size(), QSize(24, 24));
    QVERIFY(showsImage(left->image(), leftImage));
    QVERIFY(showsImage(right->image(), rightImage));
}

// The idiom changes only the difficulty label. Phone and unspecified both give the label prefixed
// with the translated word "Difficulty", while a tablet shows the value alone.
void TestRoutines::cardFiguresFollowTheIdiom_data()
{
    QTest::addColumn<Device::Idiom>("idiom");
    QTest::addColumn<QString>("difficulty");
    QTest::newRow("phone") << Device::Idiom::Phone << QStringLiteral("[Difficulty]: [medium]");
    QTest::newRow("unspecified counts as phone") << Device::Idiom::Unspecified << QStringLiteral("[Difficulty]: [medium]");
    QTest::newRow("tablet") << Device::Idiom::Pad << QStringLiteral("[medium]");
}

void TestRoutines::cardFiguresFollowTheIdiom()
{
    QFETCH(Device::Idiom, idiom);
    QFETCH(QString, difficulty);
    Sandbox::Options options;
    options.idiom = idiom;
    options.pseudoTranslate = true;
    m_fixture.start(options);
    RoutinesFixture::addRoutine({.id = 1, .difficulty = QStringLiteral("medium")});
    // Given the bracketed title, the form a translated title takes, so the all-routines list is
    // chosen.
    CenterVC *screen = m_fixture.show(QStringLiteral("[All Routines]"));
    Cells *cell = card(screen, 0);
    QCOMPARE(cell->titleName()->text(), QStringLiteral("[Routine 1]"));
    // The 3 is the fixture's fixed "cycles" value. Only the word before it goes through
    // translation.
    QCOMPARE(cell->cycleNumbers()->text(), QStringLiteral("[Cycles]: 3"));
    QCOMPARE(cell->difficulty()->text(), difficulty);
    // The card is as wide as the screen's view.
    QCOMPARE(cell->width(), screen->view()->width());
}

// On a phone, one title fits and one is cut. The tablet row needs an even longer title before it
// is cut.
void TestRoutines::longCardTitleEndsInAnEllipsisBeforeTheStar_data()
{
    QTest::addColumn<Device::Idiom>("idiom");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("whole");
    QTest::newRow("phone, fits") << Device::Idiom::Phone << QStringLiteral("Abs Starter") << true;
    QTest::newRow("phone, too long") << Device::Idiom::Phone
                                     << QStringLiteral("Front Lever Foundation And Back Lever Progressions") << false;
    QTest::newRow("tablet, too long")
        << Device::Idiom::Pad
        << QStringLiteral("Front Lever Foundation And Back Lever Progressions For The Whole Upper Body Strength")
        << false;
}

void TestRoutines::longCardTitleEndsInAnEllipsisBeforeTheStar()
{
    QFETCH(Device::Idiom, idiom);
    QFETCH(QString, title);
    QFETCH(bool, whole);
    Sandbox::Options options;
    options.idiom = idiom;
    m_fixture.start(options);
    RoutinesFixture::addRoutine({.id = 1, .title = title});
    Cells *cell = card(m_fixture.show(), 0);
    Label *label = cell->titleName();
    // text keeps the whole title, while shownText is what is actually drawn after eliding.
    QCOMPARE(label->text(), title);
    const QString shown = label->shownText();
    QCOMPARE(shown == title, whole);
    if (!whole) {
        // U+2026 is the horizontal ellipsis character, which must end a cut title.
        QVERIFY(shown.endsWith(QChar(0x2026)));
        // chopped(1) drops the ellipsis, and what remains must be a prefix of the title, so only
        // the end is cut.
        QVERIFY(title.startsWith(shown.chopped(1)));
    }
    // The drawn text, measured in the font it is drawn with, fits within the label's width.
    QVERIFY(QFontMetrics(label->shownFont()).horizontalAdvance(shown) <= label->width());
    // The label ends strictly to the left of the star, so the two never overlap.
    QVERIFY(label->geometry().right() < cell->favoriteImageView()->geometry().left());
}

void TestRoutines::cardSlotShowsItsExercisesFirstCode_data()
{
    QTest::addColumn<QList<qint64>>("exercises");
    QTest::addColumn<QStringList>("shown");
    // The fixture gives slot i the code (i + 1) * 10, so each exercise used once shows 10, 20, 30.
    QTest::newRow("each exercise once") << QList<qint64>{1, 2, 3} << QStringList{"10", "20", "30"};
    // The code row found for an exercise is its first in the routine.
    QTest::newRow("an exercise twice") << QList<qint64>{1, 2, 1} << QStringList{"10", "20", "10"};
}

void TestRoutines::cardSlotShowsItsExercisesFirstCode()
{
    QFETCH(QList<qint64>, exercises);
    QFETCH(QStringList, shown);
    m_fixture.start();
    RoutinesFixture::addRoutine({.id = 1, .exercises = exercises});
    Cells *cell = card(m_fixture.show(), 0);
    // In the "an exercise twice" row, exercise 1 fills slots 0 and 2. Slot 2 shows "10", the code
    // of exercise 1's first slot, rather than the "30" the fixture stored for slot 2.
    for (int i = 0; i < shown.size(); ++i)
        QCOMPARE(cell->shapeNumber(i)->text(), shown.at(i));
}

void TestRoutines::cardShowsTheFirstEightSlots()
{
    m_fixture.start();
    // Ten exercises are more than the card has slots, so only the first ThumbnailCount are shown.
    RoutinesFixture::addRoutine({.id = 1, .exercises = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}});
    RoutinesFixture::addRoutine({.id = 2, .exercises = {11, 12, 13, 14, 15}});
    CenterVC *screen = m_fixture.show();

    Cells *ten = card(screen, 0);
    // For slot i the card shows "Exercise i+1", code (i + 1) * 10 (slot 0 shows "10"), and the
    // bundle picture at its view's size.
    for (int i = 0; i < Cells::ThumbnailCount; ++i) {
        QCOMPARE(ten->shapeName(i)->text(), QStringLiteral("Exercise %1").arg(i + 1));
        QCOMPARE(ten->shapeNumber(i)->text(), QString::number((i + 1) * 10));
        QVERIFY(showsPicture(ten->shapeImage(i), QStringLiteral("ex_push_up")));
    }
    // The eighth slot is also reached through its own named accessors, which must agree with the
    // indexed ones.
    QCOMPARE(ten->eightShapeName()->text(), QStringLiteral("Exercise 8"));
    QVERIFY(!ten->eigthImageView()->image().isNull());

    Cells *five = card(screen, 1);
    for (int i = 0; i < Cells::ThumbnailCount; ++i) {
        // With five exercises, slots 5 and up stay blank: no name, no code and no picture.
        QCOMPARE(five->shapeName(i)->text().isEmpty(), i >= 5);
        QCOMPARE(five->shapeNumber(i)->text().isEmpty(), i >= 5);
        QCOMPARE(five->shapeImage(i)->image().isNull(), i >= 5);
    }

    // A card handed out again for a shorter routine keeps nothing of the longer one.
    screen->setArrayOfObjectsToShowOnScreen({CoreDataHelper::getRoutineWithID(2), CoreDataHelper::getRoutineWithID(2)});
    screen->myCollectionView()->reloadData();
    Cells *again = card(screen, 0);
    // Slots past routine 2's fifth exercise are cleared, while slot 4 still shows its own code,
    // 50.
    QCOMPARE(again->sixthShapeName()->text(), QString());
    QVERIFY(again->seventhImageView()->image().isNull());
    QCOMPARE(again->fifthShapeNumber()->text(), QStringLiteral("50"));
}

void TestRoutines::reusedCardKeepsItsOneShadow()
{
    m_fixture.start();
    RoutinesFixture::addRoutine({.id = 1});
    CenterVC *screen = m_fixture.show();
    Cells *cell = card(screen, 0);
    // A card set up by the screen has a shadow; a bare Cells made directly has none, as a later
    // test checks.
    QVERIFY(cell->hasShadow());
    for (int i = 0; i < 3; ++i)
        screen->reloadTable();
    QCOMPARE(card(screen, 0), cell);
    const QList<InnerShadow *> shadows =
        cell->backGroundWithPics()->findChildren<InnerShadow *>(Qt::FindDirectChildrenOnly);
    // After repeated setup there is still exactly one inner shadow, of depth 17.5 on every side,
    // in black at 27% opacity.
    QCOMPARE(shadows.size(), 1);
    QCOMPARE(shadows.first()->depth(), 17.5);
    QCOMPARE(shadows.first()->sides(), InnerShadow::Sides(InnerShadow::AllSides));
    QCOMPARE(shadows.first()->color(), QColor::fromRgbF(0, 0, 0, 0.27));
}

void TestRoutines::starElsewhereOnlyChangesTheImage()
{
    m_fixture.start();
    RoutinesFixture::addRoutine({.id = 1});
    RoutinesFixture::addRoutine({.id = 2, .favorite = true});
    CenterVC *screen = m_fixture.show();
    // The unstarred routine shows the "favorite_Off_Testing" image and the starred one shows
    // "favorite_On_Testing".
    QVERIFY(showsImage(card(screen, 0)->favoriteImageView()->image(), QStringLiteral("favorite_Off_Testing")));
    QVERIFY(showsImage(card(screen, 1)->favoriteImageView()->image(), QStringLiteral("favorite_On_Testing")));

    Cells *cell = card(screen, 0);
    // On the all-routines list, a star tap sets isFavorite to 1 and swaps the image in place. The
    // row count and the cell itself stay the same.
    QTest::mouseClick(cell->likeAction(), Qt::LeftButton);
    QCOMPARE(CoreDataHelper::getRoutineWithID(1)->isFavorite(), std::optional<qint64>(1));
    QVERIFY(showsImage(cell->favoriteImageView()->image(), QStringLiteral("favorite_On_Testing")));
    QCOMPARE(screen->myCollectionView()->numberOfItemsInSection(0), 2);
    QCOMPARE(card(screen, 0), cell);
    // Saved: a new store stack reads the mark back.
    CoreDataHelper::forgetStackForTesting();
    QCOMPARE(CoreDataHelper::getRoutineWithID(1)->isFavorite(), std::optional<qint64>(1));
}

void TestRoutines::starOnFavoritesRemovesTheCard()
{
    m_fixture.start();
    RoutinesFixture::addRoutine({.id = 1, .favorite = true});
    RoutinesFixture::addRoutine({.id = 2, .favorite = true});
    CenterVC *screen = m_fixture.show(QStringLiteral("Favorites"));
    QCOMPARE(screen->myCollectionView()->numberOfItemsInSection(0), 2);
    // On the favourites list, unstarring removes the card and sets isFavorite to 0, and routine 2
    // moves up to row 0.
    QTest::mouseClick(card(screen, 0)->likeAction(), Qt::LeftButton);
    QCOMPARE(RoutinesFixture::ids(screen->arrayOfObjectsToShowOnScreen()), QList<qint64>{2});
    QCOMPARE(screen->myCollectionView()->numberOfItemsInSection(0), 1);
    QCOMPARE(card(screen, 0)->routine(), CoreDataHelper::getRoutineWithID(2));
    QCOMPARE(CoreDataHelper::getRoutineWithID(1)->isFavorite(), std::optional<qint64>(0));
}

void TestRoutines::deletingAPresetRoutineRemovesItEverywhere()
{
    m_fixture.start();
    // Routine 1 is a favourite, easy and in Chest, so its deletion can be checked in the
    // favourites, easy and category lists.
    RoutinesFixture::addRoutine({.id = 1, .categories = {QStringLiteral("Chest Routines")}, .favorite = true});
    RoutinesFixture::addRoutine({.id = 2, .categories = {QStringLiteral("Chest Routines")}});
    CenterVC *screen = m_fixture.show();

    // The card's edit button opens a three-choice alert; Delete leads to a second, confirming
    // alert.
    QTest::mouseClick(card(screen, 0)->editAction(), Qt::LeftButton);
    AlertView *choice = AlertView::shownOver(screen);
    QVERIFY(choice);
    QCOMPARE(choice->title(), QStringLiteral("Edit or Delete"));
    QCOMPARE(choice->message(), QStringLiteral("Please select an option"));
    QCOMPARE(choice->buttonTitles(),
             (QStringList{QStringLiteral("Edit"), QStringLiteral("Delete"), QStringLiteral("Close")}));
    QTest::mouseClick(choice->button(QStringLiteral("Delete")), Qt::LeftButton);

    AlertView *confirm = AlertView::shownOver(screen);
    QVERIFY(confirm);
    QCOMPARE(confirm->title(), QStringLiteral("Delete Routine"));
    QCOMPARE(confirm->message(), QStringLiteral("Are you sure you want to delete this routine?"));
    QCOMPARE(confirm->buttonTitles(), (QStringList{QStringLiteral("YES"), QStringLiteral("No")}));
    QTest::mouseClick(confirm->button(QStringLiteral("YES")), Qt::LeftButton);

    QCOMPARE(RoutinesFixture::ids(screen->arrayOfObjectsToShowOnScreen()), QList<qint64>{2});
    QCOMPARE(screen->myCollectionView()->numberOfItemsInSection(0), 1);
    QCOMPARE(RoutinesFixture::ids(CoreDataHelper::getAllRoutines()), QList<qint64>{2});
    QVERIFY(CoreDataHelper::getFavoriteRoutines().isEmpty());
    // Both routines are easy by the spec default, so exactly one remains in the easy list.
    QVERIFY(CoreDataHelper::getEasyRoutines().size() == 1);
    QCOMPARE(RoutinesFixture::ids(CoreDataHelper::GetCategoriesWithName(QStringLiteral("Chest Routines"))->haveRoutines()),
             QList<qint64>{2});
    // Saved: a new run finds it gone too.
    CoreDataHelper::forgetStackForTesting();
    QVERIFY(!CoreDataHelper::getRoutineWithID(1));
}

void TestRoutines::deletionCanBeRefusedAndEditLeavesTheRoutine()
{
    m_fixture.start();
    RoutinesFixture::addRoutine({.id = 1});
    CenterVC *screen = m_fixture.show();

    QTest::mouseClick(card(screen, 0)->editAction(), Qt::LeftButton);
    // Delete followed by No dismisses both alerts and deletes nothing.
    QTest::mouseClick(AlertView::shownOver(screen)->button(QStringLiteral("Delete")), Qt::LeftButton);
    QTest::mouseClick(AlertView::shownOver(screen)->button(QStringLiteral("No")), Qt::LeftButton);
    QVERIFY(!AlertView::shownOver(screen));

    QTest::mouseClick(card(screen, 0)->editAction(), Qt::LeftButton);
    QTest::mouseClick(AlertView::shownOver(screen)->button(QStringLiteral("Close")), Qt::LeftButton);
    QVERIFY(!AlertView::shownOver(screen));

    QTest::mouseClick(card(screen, 0)->editAction(), Qt::LeftButton);
    // Edit also leaves no alert over this screen, and the routine is still there afterwards.
    QTest::mouseClick(AlertView::shownOver(screen)->button(QStringLiteral("Edit")), Qt::LeftButton);
    QVERIFY(!AlertView::shownOver(screen));

    QCOMPARE(RoutinesFixture::ids(CoreDataHelper::getAllRoutines()), QList<qint64>{1});
    QCOMPARE(screen->myCollectionView()->numberOfItemsInSection(0), 1);
}

void TestRoutines::starThatIsNotSavedGoesBack_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("favorite");
    // Adds the operation and code columns fetched in the test. Each addSaveFaultRows call then
    // generates rows for one case, and its lambda appends that case's list title and starting
    // favourite value to every row.
    addSaveFaultColumns();
    // Starring happens on the all-routines list with routine 1 not a favourite; unstarring happens
    // on the favourites list with routine 1 already a favourite.
    addSaveFaultRows(QStringLiteral("starring on all routines"), [](QTestData &row) { row << QString() << false; });
    addSaveFaultRows(QStringLiteral("unstarring on favorites"),
                     [](QTestData &row) { row << QStringLiteral("Favorites") << true; });
}

// The star's save fails at each of its writes or syncs in turn: the screen says so, the
// star and the list show what the store holds, the file is sound and unchanged, and
// the star tapped again is saved once.
void TestRoutines::starThatIsNotSavedGoesBack()
{
    QFETCH(QString, list);
    QFETCH(bool, favorite);
    QFETCH(int, operation);
    QFETCH(int, code);
    // stored is the star image that matches routine 1's value before the tap, and tapped is the
    // image after a tap that saves.
    const QString stored = favorite ? QStringLiteral("favorite_On_Testing") : QStringLiteral("favorite_Off_Testing");
    const QString tapped = favorite ? QStringLiteral("favorite_Off_Testing") : QStringLiteral("favorite_On_Testing");
    // The body restarts the fixture, so every run begins from the same two routines whatever an
    // earlier run left behind.
    failAtEachPosition(operation, code, [&](SaveFaultRun &run) {
        m_fixture.stop();
        m_fixture.start();
        RoutinesFixture::addRoutine({.id = 1, .favorite = favorite});
        RoutinesFixture::addRoutine({.id = 2, .favorite = true});
        CenterVC *screen = m_fixture.show(list);
        Cells *cell = card(screen, 0);
        // Routine 1 is in row 0 on both lists: on the favourites list it is there because it
        // starts as a favourite.
        QCOMPARE(cell->routine()->entity_id(), std::optional<qint64>(1));
        // If run.fails or run.saidAndKeptNothing returns false, the body returns and the checks
        // below are skipped.
        if (!run.fails([&] { QTest::mouseClick(cell->likeAction(), Qt::LeftButton); })
            || !run.saidAndKeptNothing(screen))
            return;
        // After the failure, the image, the list and the in-memory routine all match the store.
        // With favorite false, the image is off, isFavorite is 0, and the file's favourites are
        // {2}.
        QVERIFY(showsImage(cell->favoriteImageView()->image(), stored));
        QCOMPARE(card(screen, 0), cell);
        QCOMPARE(screen->myCollectionView()->numberOfItemsInSection(0), 2);
        QCOMPARE(CoreDataHelper::getRoutineWithID(1)->isFavorite(), std::optional<qint64>(favorite ? 1 : 0));
        // Opened fresh, so it reads what is on file rather than the in-memory context.
        StoreOnDisk kept;
        QCOMPARE(RoutinesFixture::ids(favoritesOn(kept)), favorite ? (QList<qint64>{1, 2}) : QList<qint64>{2});

        // The second tap saves and raises no alert. On favourites the card goes and the list is
        // {2}; otherwise the star turns on, and the file then holds {1, 2}.
        QTest::mouseClick(cell->likeAction(), Qt::LeftButton);
        QVERIFY(!AlertView::shownOver(screen));
        if (favorite)
            QCOMPARE(RoutinesFixture::ids(screen->arrayOfObjectsToShowOnScreen()), QList<qint64>{2});
        else
            QVERIFY(showsImage(cell->favoriteImageView()->image(), tapped));
        StoreOnDisk saved;
        QCOMPARE(RoutinesFixture::ids(favoritesOn(saved)), favorite ? QList<qint64>{2} : (QList<qint64>{1, 2}));
    });
}

void TestRoutines::deletionThatIsNotSavedKeepsTheRoutine_data()
{
    addSaveFaultColumns();
    // Called with no arguments, this gives rows that carry only the fault columns.
    addSaveFaultRows();
}

// The deletion's save fails at each of its writes or syncs in turn: the screen says so
// and still lists the routine, the file is sound and unchanged, and the deletion
// confirmed again takes the routine away.
void TestRoutines::deletionThatIsNotSavedKeepsTheRoutine()
{
    QFETCH(int, operation);
    QFETCH(int, code);
    failAtEachPosition(operation, code, [this](SaveFaultRun &run) {
        m_fixture.stop();
        m_fixture.start();
        // Routine 1 is in a category, so its deletion also touches the category's links. Routine 2
        // uses exercises 4 and 5.
        RoutinesFixture::addRoutine({.id = 1, .categories = {QStringLiteral("Chest Routines")}});
        RoutinesFixture::addRoutine({.id = 2, .exercises = {4, 5}});
        CenterVC *screen = m_fixture.show();
        // Runs the full sequence: edit button, then Delete, then YES on the confirmation.
        const auto deleteFirstCard = [&] {
            QTest::mouseClick(card(screen, 0)->editAction(), Qt::LeftButton);
            QTest::mouseClick(AlertView::shownOver(screen)->button(QStringLiteral("Delete")), Qt::LeftButton);
            QTest::mouseClick(AlertView::shownOver(screen)->button(QStringLiteral("YES")), Qt::LeftButton);
        };
        if (!run.fails(deleteFirstCard) || !run.saidAndKeptNothing(screen))
            return;
        QCOMPARE(RoutinesFixture::ids(screen->arrayOfObjectsToShowOnScreen()), (QList<qint64>{1, 2}));
        QCOMPARE(screen->myCollectionView()->numberOfItemsInSection(0), 2);
        QCOMPARE(card(screen, 0)->titleName()->text(), QStringLiteral("Routine 1"));
        // Routine 1 keeps all three of its positions, one for each default exercise, so nothing
        // was partly removed.
        QCOMPARE(CoreDataHelper::getRoutineWithID(1)->havePositions().size(), 3);

        // Deleting again now saves: no alert appears, and both the screen and the file keep only
        // routine 2.
        deleteFirstCard();
        QVERIFY(!AlertView::shownOver(screen));
        QCOMPARE(RoutinesFixture::ids(screen->arrayOfObjectsToShowOnScreen()), QList<qint64>{2});
        QCOMPARE(RoutinesFixture::ids(StoreOnDisk().all<Routine>()), QList<qint64>{2});
    });
}

void TestRoutines::cardReportsItsButtonsToItsDelegateOnly()
{
    m_fixture.start();
    Cells cell;
    // A card made directly rather than by the screen has no shadow.
    QVERIFY(!cell.hasShadow());
    // Without a delegate nothing happens.
    QTest::mouseClick(cell.likeAction(), Qt::LeftButton);
    QTest::mouseClick(cell.editAction(), Qt::LeftButton);

    DelegateSpy spy;
    cell.setDelegate(&spy);
    // Tapped before any routine is set, so the delegate receives a null routine.
    QTest::mouseClick(cell.likeAction(), Qt::LeftButton);
    Routine *routine = RoutinesFixture::addRoutine({.id = 5});
    cell.setRoutine(routine);
    cell.setIndexPathOfCell({0, 3});
    QTest::mouseClick(cell.editAction(), Qt::LeftButton);

    // Exactly two calls: the taps made before setDelegate reported nothing.
    QCOMPARE(spy.calls.size(), 2);
    QCOMPARE(spy.calls.at(0).button, QStringLiteral("like"));
    QCOMPARE(spy.calls.at(0).cell, &cell);
    QCOMPARE(spy.calls.at(0).routine, nullptr);
    QCOMPARE(spy.calls.at(1).button, QStringLiteral("edit"));
    QCOMPARE(spy.calls.at(1).routine, routine);
    QCOMPARE(spy.calls.at(1).indexPath, (IndexPath{0, 3}));
}

void TestRoutines::tappedCardOpensThePlayer()
{
    m_fixture.start();
    RoutinesFixture::addRoutine({.id = 1});
    RoutinesFixture::addRoutine({.id = 2});
    CenterVC *screen = m_fixture.show();
    // A click inside the second card opens the player for routine 2, not routine 1.
    QTest::mouseClick(card(screen, 1), Qt::LeftButton, {}, QPoint(150, 20));
    auto *player = qobject_cast<NewRoutines *>(m_fixture.navigation()->topViewController());
    QVERIFY(player);
    QCOMPARE(player->obiectRutina(), CoreDataHelper::getRoutineWithID(2));
}

void TestRoutines::panelButtonsSizeAndToggleThePanels()
{
    m_fixture.start();
    // Uses its own window with a side-panel container instead of the fixture's window, because the
    // panel buttons act on the container around the screen.
    Window window;
    auto *container = new SidePanelController;
    container->setLeftPanel(new ViewController);
    container->setRightPanel(new ViewController);
    auto *screen = new CenterVC;
    container->setCenterPanel(new NavigationController(screen));
    window.setRootViewController(container);
    window.makeKeyAndVisible();
    // Both fixed widths start at 0 before any button is pressed.
    QCOMPARE(container->leftFixedWidth(), 0.0);
    QCOMPARE(container->rightFixedWidth(), 0.0);

    auto *right = qobject_cast<Button *>(screen->navigationItem()->rightBarButtonItem()->customView());
    auto *left = qobject_cast<Button *>(screen->navigationItem()->leftBarButtonItem()->customView());
    QTest::mouseClick(right, Qt::LeftButton);
    // The right button sets the right fixed width to the screen's width minus 60 and shows the
    // right panel at a visible width of 260. A second tap returns to the centre.
    QCOMPARE(container->rightFixedWidth(), screen->view()->width() - 60.0);
    QCOMPARE(container->rightVisibleWidth(), 260.0);
    QCOMPARE(container->state(), SidePanelController::State::RightVisible);
    QTest::mouseClick(right, Qt::LeftButton);
    QCOMPARE(container->state(), SidePanelController::State::CenterVisible);

    QTest::mouseClick(left, Qt::LeftButton);
    QCOMPARE(container->leftVisibleWidth(), 260.0);
    QCOMPARE(container->state(), SidePanelController::State::LeftVisible);
    // openLeftMenu toggles the left panel closed again, returning to the centre.
    screen->openLeftMenu();
    QCOMPARE(container->state(), SidePanelController::State::CenterVisible);

    // The toggle alone keeps the width last set.
    container->setLeftFixedWidth(0);
    PanelButtons::toggleLeftPanel(screen);
    QCOMPARE(container->state(), SidePanelController::State::LeftVisible);
    QCOMPARE(container->leftFixedWidth(), 0.0);
    // With the fixed width left at 0, the left panel opens at a visible width of 256.
    QCOMPARE(container->leftVisibleWidth(), 256.0);
}

void TestRoutines::firstAppearanceImportsUnderTheCover()
{
    // Starting with seeded set to false leaves the store unmarked, so showing the screen starts
    // the seed import.
    m_fixture.start({}, false);
    // Inserted before the screen appears. The check below finds it gone once the screen has
    // loaded.
    RoutinesFixture::addRoutine({.id = 900});
    CenterVC *screen = m_fixture.show();

    // Loading wiped the catalogue and covered the screen.
    QVERIFY(screen->imageViewOf());
    QVERIFY(screen->loadingAnimationView());
    const int width = screen->view()->width();
    // The cover picture is a square as wide as the screen, placed at the top left. The spinner
    // fills the whole view, is red and is animating.
    QCOMPARE(screen->imageViewOf()->geometry(), QRect(0, 0, width, width));
    QVERIFY(showsImage(screen->imageViewOf()->image(), QStringLiteral("640")));
    QCOMPARE(screen->loadingAnimationView()->geometry(), screen->view()->rect());
    QCOMPARE(screen->loadingAnimationView()->tintColor(), QColor(Qt::red));
    QVERIFY(screen->loadingAnimationView()->isAnimating());
    QVERIFY(!CoreDataHelper::getRoutineWithID(900));

    // Once the cover is on screen the import runs, then the list comes and the cover goes.
    QTRY_VERIFY(!screen->imageViewOf());
    QVERIFY(!screen->loadingAnimationView());
    QVERIFY(SeedImport::isSeeded());
    const qsizetype routines = CoreDataHelper::getAllRoutines().size();
    // The import brings in more than eight routines, and every one of them is listed.
    QVERIFY(routines > 8);
    QCOMPARE(screen->myCollectionView()->numberOfItemsInSection(0), int(routines));

    // A later main screen finds the store seeded: no cover, no wipe.
    CenterVC *later = m_fixture.show(QStringLiteral("Hard Routines"));
    // With the store now marked as seeded, the later screen shows no cover and keeps the same
    // number of routines.
    QVERIFY(!later->imageViewOf());
    QCOMPARE(CoreDataHelper::getAllRoutines().size(), routines);
}

QTEST_MAIN(TestRoutines)
#include "tst_routines.moc"
