/*
 * Walks every screen of the app inside a sandbox and audits the window that each one leaves. A
 * Tour fills a store from the edition's seed files, may add a user's history, launches the
 * Application and drives it with taps, menu swipes and clock advances. stops lists named visits,
 * each a lambda on a Tour, with flags for dark-bar-only and new-user rows and an optional step run
 * before launch. The data function crosses each stop with phone and tablet and both bar editions.
 * The test then checks the catalogue, runs the visit and gathers layout, contrast and status bar
 * faults from ScreenCheck.
 */
#include "AddExCell.h"
#include "AddExercisesVC.h"
#include "AlertView.h"
#include "Bundle.h"
#include "Application.h"
#include "BodyResults.h"
#include "BodyTrackerVC.h"
#include "CalendarVC.h"
#include "CalendarView.h"
#include "Cells.h"
#include "CenterVC.h"
#include "CollectionView.h"
#include "CoreDataHelper.h"
#include "CreateCustomRoutinesVC.h"
#include "Device.h"
#include "EditProfileVC.h"
#include "Exercise.h"
#include "FaultVfs.h"
#include "MailComposeViewController.h"
#include "NavigationBar.h"
#include "NavigationController.h"
#include "NewRoutines.h"
#include "NextStepVC.h"
#include "PhotoPicker.h"
#include "PlayedRoutine.h"
#include "PlayerRoutine.h"
#include "RatingPrompt.h"
#include "ReorderTableView.h"
#include "Routine.h"
#include "Sandbox.h"
#include "ScrollView.h"
#include "ScreenCheck.h"
#include "SeedImport.h"
#include "SegmentedControl.h"
#include "TableView.h"
#include "TextField.h"
#include "SidePanelController.h"
#include "StoreNotices.h"
#include "Services.h"
#include "UserDefaults.h"
#include "Window.h"
#include "WorkoutDetailViewController.h"
#include "WorkoutPlayer.h"
#include "WorkoutsProgress.h"
#include "ZPCoreDataController.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <functional>
#include <memory>

#include <sqlite3.h>

namespace {

// The white-bar edition. Rows for stops marked darkBarOnly skip it.
const QString whiteBar = QStringLiteral("Ixor.Trelvo");
// A dark-bar edition, and the one whose right menu lists the tutorial.
const QString darkBar = QStringLiteral("com.Ixor.Quimb1");

// The app as a user meets it after a few days of use: the edition's catalogue, a
// profile with a photo, weighings and body measurements, and workouts in the history.
class Tour
{
public:
    // A new user has the catalogue and nothing else: no profile, no history.
    Tour(Device::Idiom idiom, const QString &edition, bool newUser, const std::function<void()> &beforeLaunch)
        : m_sandbox(options(idiom, edition))
    {
        // Both stacks are forgotten before anything reads the store, and again in the destructor,
        // so each row's store is built in its own sandbox and not one held from an earlier row.
        ZPCoreDataController::sharedInstance().forgetStackForTesting();
        CoreDataHelper::forgetStackForTesting();
        // Seeding comes before fillHistory, which reads the routines these imports stored. Both
        // come before launch, so the app opens on a filled store.
        SeedImport::importAllPicsInCoreData();
        SeedImport::importOnAppearance();
        if (!newUser)
            fillHistory();
        // beforeLaunch runs after the store is filled and before the Application exists, so a
        // notice it raises is one that the launch shows.
        if (beforeLaunch)
            beforeLaunch();
        m_app = std::make_unique<Application>();
        m_app->launch();
        // Lets the launch's timers and loads finish before any visit starts.
        settle();
    }

    ~Tour()
    {
        // An empty handler undoes openNothing, so a later tour is not left without a mail client.
        MailComposeViewController::setMailHandler({});
        // The prompt lives as long as the process: an unanswered question would keep
        // the next tour's from showing.
        if (RatingPrompt::shared().isPromptShowing())
            RatingPrompt::shared().remindLater();
        // The app goes first and its deferred deletes are then flushed. Objects queued with
        // deleteLater are therefore gone before the stacks are forgotten.
        m_app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ZPCoreDataController::sharedInstance().forgetStackForTesting();
        CoreDataHelper::forgetStackForTesting();
    }

    Window *window() const { return m_app->window(); }

    // Every save from now on fails, as on a full disk.
    void failSaves() { m_faults.failAt(FaultVfs::Write, 1, SQLITE_FULL, true); }

    // A desktop with no browser and no mail client.
    static void openNothing()
    {
        // Both handlers report failure, so the app takes its could-not-open path for links and
        // mail.
        UrlOpener::setHandler([](const QUrl &) { return false; });
        MailComposeViewController::setMailHandler([](const QUrl &) { return false; });
    }
    // Any state other than CenterVisible counts as open, whichever side is showing.
    bool sidePanelOpen() const { return m_app->root()->state() != SidePanelController::State::CenterVisible; }
    Sandbox &sandbox() { return m_sandbox; }

    // Lets timers, animations and pending loads run out.
    void settle(double seconds = 1)
    {
        // Three passes let events posted by earlier events run. The sandbox clock then moves by
        // the given seconds, and one more pass runs whatever came due. For example, settle(42)
        // moves 42 seconds.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        m_sandbox.advance(seconds);
        QCoreApplication::processEvents();
    }

    NavigationController *center() const
    {
        // Null when the centre panel is not a navigation controller.
        return qobject_cast<NavigationController *>(m_app->root()->centerPanel());
    }

    template<class Screen>
    Screen *topAs() const
    {
        // A presented screen wins over the centre panel. A navigation controller stands for its
        // top screen.
        ViewController *shown = presented() ? presented() : static_cast<ViewController *>(center());
        if (auto *navigation = qobject_cast<NavigationController *>(shown))
            shown = navigation->topViewController();
        auto *screen = qobject_cast<Screen *>(shown);
        // On a type mismatch a warning names the class found, and null comes back.
        if (!screen)
            qWarning("the top screen is a %s", shown ? shown->metaObject()->className() : "nothing");
        return screen;
    }

    // What covers the whole window, presented over the side-panel root, if anything.
    ViewController *presented() const
    {
        // Follows the chain of presentations to its end: if the root presents A and A presents B,
        // the result is B. Null when nothing is presented.
        ViewController *screen = m_app->root()->presentedViewController();
        while (screen && screen->presentedViewController())
            screen = screen->presentedViewController();
        return screen;
    }

    // A finger on the view that shows the text, where the user sees it.
    bool tapText(const QString &text, int occurrence = 0)
    {
        // Only labels and buttons are matched, on their whole text, and only those visible to the
        // window.
        QWidget *root = window();
        const QList<QWidget *> widgets = root->findChildren<QWidget *>();
        for (QWidget *widget : widgets) {
            QString shown;
            if (auto *label = qobject_cast<QLabel *>(widget))
                shown = label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(widget))
                shown = button->text();
            if (shown != text || !widget->isVisibleTo(root))
                continue;
            scrollIntoSight(widget);
            // The finger goes on the text where it is drawn.
            const QPoint at = widget->mapTo(root, ScreenCheck::textFrame(widget).center());
            // The click goes to whatever widget lies at that point, even one covering the match. A
            // point outside the window makes the match pass.
            QWidget *hit = root->childAt(at);
            if (!hit || !root->rect().contains(at))
                continue;
            // occurrence counts only matches that could be tapped: occurrence 1 passes over the
            // first such match and taps the second.
            if (occurrence-- > 0)
                continue;
            QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(root, at));
            // Returns after the first tap. If no match could be tapped, it warns and returns
            // false.
            settle();
            return true;
        }
        qWarning("nothing shows \"%s\"", qPrintable(text));
        return false;
    }

    // Scrolls what holds the view, as a finger would, until the view is in its sight.
    void scrollIntoSight(QWidget *view)
    {
        // Only the nearest ScrollView ancestor moves, and only once. Any scroll view further up is
        // left alone.
        for (QWidget *up = view->parentWidget(); up; up = up->parentWidget()) {
            auto *scroll = qobject_cast<ScrollView *>(up);
            if (!scroll)
                continue;
            const QRect frame(view->mapTo(scroll, QPoint(0, 0)), view->size());
            if (scroll->rect().contains(frame))
                return;
            // Centres the view. With offset 100, frame top 600, scroll height 500 and view height
            // 40, top is 100 + 600 - 230 = 470. It is then clamped between 0 and the lowest
            // offset.
            const double top = scroll->contentOffset().y() + frame.top() - (scroll->height() - frame.height()) / 2;
            // The lowest offset is content height less view height, never below 0.
            const double lowest = std::max(0.0, scroll->contentSize().height() - scroll->height());
            scroll->setContentOffset(QPointF(scroll->contentOffset().x(), std::clamp(top, 0.0, lowest)));
            settle();
            return;
        }
    }

    void tap(QAbstractButton *button)
    {
        // QVERIFY returns only from this helper, so a null button ends the tap and marks the row
        // failed while the visit goes on.
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }

    CenterVC *mainScreen() const
    {
        // The main screen is the first controller in the navigation stack, whatever lies above it.
        // Null when there is no navigation controller.
        return center() ? qobject_cast<CenterVC *>(center()->viewControllers().value(0)) : nullptr;
    }

    void openLeftMenu()
    {
        QVERIFY(mainScreen());
        mainScreen()->openLeftMenu();
        settle();
    }

    void openRightMenu()
    {
        QVERIFY(mainScreen());
        mainScreen()->openRightMenu();
        settle();
    }

    // An item of a side menu: the menu swiped up when the item lies below its end, its
    // group opened first when the item is not listed.
    void menuItem(bool right, const QString &group, const QString &item)
    {
        right ? openRightMenu() : openLeftMenu();
        swipeMenusToShow(item);
        // The group is tapped only when it is named and the item still does not show after
        // swiping. The menus are then swiped again, because opening the group adds rows.
        if (!group.isEmpty() && !showsText(item)) {
            QVERIFY(tapText(group));
            swipeMenusToShow(item);
        }
        QVERIFY(tapText(item));
    }

    // Rows are made as they come into sight: a row below a menu's end has no text yet.
    void swipeMenusToShow(const QString &text)
    {
        // Nothing scrolls when the text already shows.
        if (showsText(text))
            return;
        // Each visible table goes to its lowest offset: content 900 high in a view 600 high moves
        // to 300, and shorter content stays at 0.
        for (TableView *menu : window()->findChildren<TableView *>()) {
            if (menu->isVisibleTo(window()))
                menu->setContentOffset(QPointF(0, std::max(0.0, menu->contentSize().height() - menu->height())));
        }
        settle();
    }

    bool showsText(const QString &text) const
    {
        const QList<QLabel *> labels = window()->findChildren<QLabel *>();
        // Only labels count here, while tapText also reads buttons, so a text shown only on a
        // button is not found.
        return std::any_of(labels.begin(), labels.end(), [&](QLabel *label) {
            return label->text() == text && label->isVisibleTo(window());
        });
    }

    AlertView *alert() const
    {
        // Returns the first showing alert in child order. Hidden alerts left in the window are
        // passed over.
        const QList<AlertView *> alerts = window()->findChildren<AlertView *>();
        for (AlertView *alert : alerts) {
            if (alert->isShowing())
                return alert;
        }
        return nullptr;
    }

    // The player on the routine of a card: the first, or the first whose routine has
    // a timed exercise.
    NewRoutines *openPlayer(bool timed = false)
    {
        CenterVC *screen = mainScreen();
        if (!screen)
            return nullptr;
        // Opens each card in turn. When timed is asked for, a routine with no SEC or MIN slot code
        // is popped without animation and the next card is tried.
        for (int card = 0; card < screen->arrayOfObjectsToShowOnScreen().size(); ++card) {
            screen->didSelectItemAtIndexPath(screen->myCollectionView(), {0, card});
            settle();
            NewRoutines *player = topAs<NewRoutines>();
            // Without timed, or when no player shows, the first card's result comes back at once.
            if (!player || !timed)
                return player;
            for (const PlayerSlot &slot : player->playerRoutine().positions) {
                if (slot.code.contains(QLatin1String("SEC")) || slot.code.contains(QLatin1String("MIN")))
                    return player;
            }
            center()->popViewController(false);
            settle();
        }
        // Null when no card's routine has a timed slot.
        return nullptr;
    }

private:
    static Sandbox::Options options(Device::Idiom idiom, const QString &edition)
    {
        Sandbox::Options options;
        options.idiom = idiom;
        options.edition = edition;
        return options;
    }

    void fillHistory()
    {
        QVariantMap profile{{"username", "Alexandra Johnson"},
                            {"userSex", "Female"},
                            {"userAge", "31"},
                            {"userWeightChoose", "Kilograms"},
                            {"userHeightChoose", "M"},
                            {"userHeightMeters", "1"},
                            {"userHeightCentimeters", "68"},
                            {"userHeightFeet", "5"},
                            {"userHeightInches", "6"}};
        // A solid 120 by 120 image, saved as JPEG bytes into memory, serves as the profile photo.
        QImage photo(120, 120, QImage::Format_RGB32);
        photo.fill(QColor(200, 120, 80));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "JPEG");
        profile.insert("userImage", bytes);
        CoreDataHelper::insertUserWithDictionary(profile);
        const QList<Routine *> routines = CoreDataHelper::getAllRoutines();
        // Four days, each with a weighing, a set of measurements and up to three workouts, and the
        // sandbox clock moves one day after each. Day 2 records 68 kg 5 g, 151 pounds 25,
        // measurements of 32 and workouts 1620 seconds long.
        for (int day = 0; day < 4; ++day) {
            const QDateTime when = QDateTime(QDate(2026, 3, 6 + day), QTime(9, 0), Qt::UTC);
            CoreDataHelper::insertUserWithDictionary({{"userWeightKilograms", QString::number(70 - day)},
                                                      {"userWeightGrams", "5"},
                                                      {"userWeightPounds", QString::number(155 - 2 * day)},
                                                      {"userWeightPoundsComma", "25"},
                                                      {"userDateAddWeight", when}});
            QVariantMap measurements{{"dateCm", when}};
            // Every measurement key gets the same value, 30 plus the day.
            for (const char *key : {"shoulderCm", "upperArmCm", "lowerArm", "calfCm", "ankleCm", "neckCm",
                                    "chestCm", "waistCm", "hipCm", "thigh"})
                measurements.insert(QString::fromLatin1(key), QString::number(30 + day));
            CoreDataHelper::insertUserWithDictionary(measurements);
            // Weighing and measurements are saved before that day's workouts are added.
            CoreDataHelper::Save();
            for (int r = 0; r < std::min<qsizetype>(3, routines.size()); ++r) {
                // Routines are picked with a stride of 7: with ten routines, day 1 uses routines
                // 1, 8 and 5. With fewer than three routines, each day gets only that many
                // workouts.
                Routine *routine = routines.at((r * 7 + day) % routines.size());
                WorkoutResult result;
                result.workoutLength = 1500 + 60 * day;
                result.totalPause = 300;
                result.cyclesFinished = 3;
                result.calories = 255;
                // Twelve repetitions for each position of the routine.
                result.repsPerExercise = QList<int>(routine->havePositions().size(), 12);
                PlayedRoutine(routine).addElementsToSaveAndExitButton(result);
            }
            // Moves the sandbox clock on by a full day before the next day's entries.
            m_sandbox.advance(24 * 3600);
        }
    }

    // Before the store opens, so that its file goes through it.
    FaultVfs m_faults;
    Sandbox m_sandbox;
    std::unique_ptr<Application> m_app;
};

using Visit = std::function<void(Tour &)>;

// One row of the audit: a visit run on a fresh Tour, plus how that Tour is made.
struct Stop
{
    // Starts the data tag, as in main-phone-white.
    QString name;
    Visit visit;
    // When true, the stop runs only in dark-bar rows.
    bool darkBarOnly = false;
    // When true, the Tour skips fillHistory, so the store holds only the catalogue.
    bool newUser = false;
    // What happened before the app started, for notices the launch shows.
    std::function<void()> beforeLaunch = {};
};

// Declared ahead because the test class uses it before its definition further down.
QList<Stop> stops();

// The identifiers of an exercise seed file.
QSet<qint64> exercisesOfFile(const QString &resource)
{
    // A missing or unreadable file gives an empty set.
    QSet<qint64> identifiers;
    QFile file(Bundle::pathForResource(resource, QStringLiteral("json")));
    if (file.open(QIODevice::ReadOnly)) {
        // Each array element's entity_id. A missing one reads as 0.
        for (const QJsonValue &exercise : QJsonDocument::fromJson(file.readAll()).array())
            identifiers.insert(exercise[QStringLiteral("entity_id")].toInteger());
    }
    return identifiers;
}

QSet<qint64> storedExercises()
{
    QSet<qint64> identifiers;
    // An exercise without an identifier counts as 0.
    for (const Exercise *exercise : CoreDataHelper::getAllExercise())
        identifiers.insert(exercise->entity_id().value_or(0));
    return identifiers;
}

// Slots and code rows that link no exercise: the player, the calendar and the workout
// detail would show them without a name.
QStringList rowsWithoutExercise()
{
    QStringList faults;
    ManagedObjectContext *context = CoreDataHelper::ManagedObjectContext();
    // Each table is paired with its link to an exercise. A nonzero count of rows whose link is
    // null becomes one line, such as "2 Sets rows without an exercise".
    for (const auto &[entity, link] : {std::pair{"Pozitions", "containsExercise"}, std::pair{"Sets", "setsForExercise"}}) {
        if (const int rows = context->countForFetchRequest(FetchRequest(QLatin1String(entity)).whereRecord(QLatin1String(link), nullptr)))
            faults << QStringLiteral("%1 %2 rows without an exercise").arg(rows).arg(QLatin1String(entity));
    }
    return faults;
}

} // namespace

// Lets the test column and QFETCH carry the idiom.
Q_DECLARE_METATYPE(Device::Idiom)

// Every screen of the app, with its alerts and sheets open, in both forms and both bar
// looks: nothing leaves the window, no text is cut that would fit the screen, and every
// control stands out from what lies behind it.
class TestScreenAudit : public QObject
{
    Q_OBJECT

private slots:
    void everyScreenIsWholeAndReadable_data();
    void everyScreenIsWholeAndReadable();
};

void TestScreenAudit::everyScreenIsWholeAndReadable_data()
{
    // Each row carries the stop's index, not the Stop itself; the test function rebuilds stops()
    // and picks by index.
    QTest::addColumn<int>("stop");
    QTest::addColumn<Device::Idiom>("idiom");
    QTest::addColumn<QString>("edition");
    const QList<Stop> all = stops();
    // Each stop gets four rows, phone and tablet each with white and dark, or two when darkBarOnly
    // drops white.
    for (int i = 0; i < all.size(); ++i) {
        for (const auto &[form, idiom] : {std::pair{"phone", Device::Idiom::Phone}, std::pair{"tablet", Device::Idiom::Pad}}) {
            for (const auto &[look, edition] : {std::pair{"white", whiteBar}, std::pair{"dark", darkBar}}) {
                if (all.at(i).darkBarOnly && edition == whiteBar)
                    continue;
                QTest::addRow("%s-%s-%s", qPrintable(all.at(i).name), form, look) << i << idiom << edition;
            }
        }
    }
}

void TestScreenAudit::everyScreenIsWholeAndReadable()
{
    QFETCH(int, stop);
    QFETCH(Device::Idiom, idiom);
    QFETCH(QString, edition);
    // The data tag names the kept screenshot.
    const QString row = QString::fromLatin1(QTest::currentDataTag());
    const Stop visited = stops().at(stop);
    // Each row builds and tears down its own Tour.
    Tour tour(idiom, edition, visited.newUser, visited.beforeLaunch);
    // The tour walks the edition's own catalogue, the one its seed files gave the store.
    QCOMPARE(storedExercises(), exercisesOfFile(SeedImport::exerciseResourceName(edition)));
    visited.visit(tour);
    // A visit that failed stops the row here, so the audit does not report on a screen the visit
    // never reached.
    if (QTest::currentTestFailed())
        return;
    // Checked after the visit, since visits can save routines and workouts.
    const QStringList unnamed = rowsWithoutExercise();
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String("\n  "))));
    tour.settle();
    Window *window = tour.window();
    // The screenshot is kept before any check, so one exists even for a row with faults.
    ScreenCheck::keepScreenshot(window, row);

    QStringList faults;
    // An open side menu slides the centre panel partly out of the window on purpose.
    QList<QWidget *> aside;
    if (tour.sidePanelOpen()) {
        QWidget *center = tour.center()->view();
        const QRect slid(center->mapTo(window, QPoint(0, 0)), center->size());
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            // Widgets whose window frame equals the slid centre view's frame are handed to
            // viewFaults as aside.
            if (QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()) == slid)
                aside << widget;
        }
    }
    for (const ScreenCheck::Fault &fault : ScreenCheck::viewFaults(window, aside)) {
        // A text longer than the whole screen may end in an ellipsis; a text under
        // another view is not shown.
        if (fault.textWidth > window->width())
            continue;
        if (fault.textWidth > 0 && !ScreenCheck::isUncovered(fault.view, window))
            continue;
        faults << fault.description;
    }
    // Contrast and status bar faults are never filtered.
    faults << ScreenCheck::contrastFaults(window);
    faults << ScreenCheck::statusBarFaults(window);
    // Any fault fails the row, and all of them are listed, one per line.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("\n  "))));
}

namespace {

// Plays on until the player congratulates: "Done" for repetitions, the clock run out
// for a timed exercise, rests run out.
void playToCongratulations(Tour &t, NewRoutines *player)
{
    // At most 4000 steps, ending as soon as any alert shows. During a rest or a running clock the
    // sandbox moves 0.5 seconds; otherwise Next is clicked. Events are processed directly, without
    // settle, so no extra second passes per step.
    for (int step = 0; step < 4000 && !t.alert(); ++step) {
        WorkoutPlayer *state = player->player();
        if (state->isResting() || state->isExerciseClockRunning())
            t.sandbox().advance(0.5);
        else
            QTest::mouseClick(player->nextButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    QVERIFY(t.alert());
}

Cells *firstCard(Tour &t)
{
    // The card at index 0. Null when the collection has not made it.
    return static_cast<Cells *>(t.mainScreen()->myCollectionView()->cellForItemAtIndexPath({0, 0}));
}

void openEditorFromCard(Tour &t)
{
    Cells *card = firstCard(t);
    QVERIFY(card);
    // The edit action brings up a choice, and its Edit leads to the editor.
    t.tap(card->editAction());
    QVERIFY(t.tapText("Edit"));
    QVERIFY(t.topAs<CreateCustomRoutinesVC>());
}

void openNewEditor(Tour &t)
{
    // Custom Workouts in the left menu, under Create when that group is closed.
    t.menuItem(false, "Create", "Custom Workouts");
    QVERIFY(t.topAs<CreateCustomRoutinesVC>());
}

AddExercisesVC *openChooser(Tour &t)
{
    openNewEditor(t);
    auto *editor = t.topAs<CreateCustomRoutinesVC>();
    if (!editor)
        return nullptr;
    t.tap(editor->addExercises());
    return t.topAs<AddExercisesVC>();
}

// The chooser's first five exercises, each coded, titled and saved with the second
// step's choices; the left menu then lists "My Workouts". In the dark-bar edition two
// of the five are not in the store its seed files filled.
void saveRoutineFromChooser(Tour &t)
{
    AddExercisesVC *chooser = openChooser(t);
    QVERIFY(chooser);
    // Got It is tapped once when the chooser opens and once after saving; each tap must find the
    // text.
    QVERIFY(t.tapText("Got It"));
    for (int item = 0; item < 5; ++item) {
        auto *cell = static_cast<AddExCell *>(chooser->myCollectionView()->cellForItemAtIndexPath({0, item}));
        QVERIFY(cell);
        t.tap(cell->plusButton());
    }
    t.tap(chooser->saveButton());
    QVERIFY(t.tapText("Got It"));
    auto *editor = t.topAs<CreateCustomRoutinesVC>();
    QVERIFY(editor);
    for (int row = 0; row < 5; ++row) {
        // Each of the five rows is opened and Select is chosen in its picker, giving every slot a
        // code.
        editor->didSelectRowAtIndexPath(editor->myTableView(), {0, row});
        t.settle();
        QVERIFY(t.tapText("Select"));
    }
    QTest::keyClicks(editor->titleTextField(), "Chosen Five");
    // Return ends the typing, so the title is taken.
    QTest::keyClick(editor->titleTextField(), Qt::Key_Return);
    t.tap(editor->nextButton());
    auto *next = t.topAs<NextStepVC>();
    QVERIFY(next);
    t.tap(next->saveButton());
    // No screen is presented once the routine is saved.
    QVERIFY(!t.presented());
}

void rightItem(Tour &t, const QString &item)
{
    // Feedback items sit under Feedback and the tutorial under no group. Every other item is under
    // Progress & Stats.
    const bool feedback = item == "Send Feedback" || item == "Credits" || item == "Review on Appstore";
    t.menuItem(true, feedback ? "Feedback" : (item == "Tutorial" ? QString() : "Progress & Stats"), item);
}

// The screen a right menu item puts in the centre.
template<class Screen>
Screen *fromRightMenu(Tour &t, const QString &item)
{
    rightItem(t, item);
    return t.topAs<Screen>();
}

EditProfileVC *openProfile(Tour &t)
{
    t.openRightMenu();
    if (!t.tapText("Edit Profile"))
        return nullptr;
    return t.topAs<EditProfileVC>();
}

void tapSegment(Tour &t, SegmentedControl *segments, int index)
{
    QVERIFY(segments);
    // Treats the segments as equal widths: 300 wide with three items puts index 1 at x 150.
    const double width = double(segments->width()) / segments->items().size();
    QTest::mouseClick(segments, Qt::LeftButton, {}, QPoint(int(width * (index + 0.5)), segments->height() / 2));
    t.settle();
}

WorkoutDetailViewController *openDetail(Tour &t)
{
    // Opens the first workout of the progress list.
    auto *screen = fromRightMenu<WorkoutsProgress>(t, "Workouts Progress");
    if (!screen)
        return nullptr;
    screen->didSelectItemAtIndexPath(screen->myCollectionView(), {0, 0});
    t.settle();
    return t.topAs<WorkoutDetailViewController>();
}

NewRoutines *playFirstRest(Tour &t)
{
    // Two taps on Next from the ready player. The player-rest stop relies on this reaching the
    // first rest.
    NewRoutines *player = t.openPlayer();
    if (!player)
        return nullptr;
    t.tap(player->nextButton());
    t.tap(player->nextButton());
    return player;
}

void tapDay(Tour &t, const QDate &day)
{
    auto *screen = t.topAs<CalendarVC>();
    QVERIFY(screen);
    // A null frame means the calendar shows no cell for that day.
    const QRect frame = screen->calendar()->frameForDate(day);
    QVERIFY(!frame.isNull());
    QTest::mouseClick(screen->calendar(), Qt::LeftButton, {}, frame.center());
    t.settle();
}

// The edit button of the first card whose routine holds more exercises than the editor.
void editLongRoutine(Tour &t)
{
    CenterVC *screen = t.mainScreen();
    QVERIFY(screen);
    const QList<Routine *> routines = screen->arrayOfObjectsToShowOnScreen();
    const auto longer = std::find_if(routines.begin(), routines.end(), [](Routine *routine) {
        // Routines with more positions than the editor's slotCount.
        return routine->havePositions().size() > CreateCustomRoutinesVC::slotCount;
    });
    QVERIFY(longer != routines.end());
    const IndexPath at{0, int(longer - routines.begin())};
    CollectionView *cards = screen->myCollectionView();
    const double lowest = std::max(0.0, cards->contentSize().height() - cards->height());
    // The offset is set to the card's frame top, clamped to the range the collection can scroll,
    // so the card is made before it is fetched.
    cards->setContentOffset(QPointF(0, std::clamp(cards->frameForItemAtIndexPath(at).top(), 0.0, lowest)));
    t.settle();
    auto *card = static_cast<Cells *>(cards->cellForItemAtIndexPath(at));
    QVERIFY(card);
    t.tap(card->editAction());
    QVERIFY(t.tapText("Edit"));
}

// The store's files in a data folder deep in a user's home: far wider than an alert.
QString storePath()
{
    // Deliberately long, so the notices must wrap or scroll a path that no alert can show on one
    // line.
    return QStringLiteral("/home/alexandra-margarethe-johnson/Documents/Synchronised with the laptop/"
                          "Application data/.local/share/Trelvo/Shared/AppGroup/group.Ixor.Trelvo.documents/"
                          "Model.sqlite");
}

QString keptAsidePath()
{
    // The kept-aside copy's name is the store path plus a suffix.
    return storePath() + QStringLiteral(".backup-20260310-100000");
}

// The notice names the file whole, for the user to find or copy; the audit then sees
// whether all of it shows.
void showsWhole(Tour &t, const QString &path)
{
    QVERIFY(t.alert());
    QCOMPARE(t.alert()->selectableText(), path);
}

QList<Stop> stops()
{
    // Stops that raise store notices do it in beforeLaunch, so the alert is the launch's own. Each
    // alert stop's visit ends by asking for a showing alert.
    return {
        // Main screen, its lists and the routine card's alerts.
        {"main", [](Tour &) {}},
        {"store-kept-aside-alert", [](Tour &t) { showsWhole(t, keptAsidePath()); }, false, false,
         [] { StoreNotices::keptAside(keptAsidePath()); }},
        {"store-cannot-save-alert", [](Tour &t) { showsWhole(t, storePath()); }, false, false,
         [] { StoreNotices::cannotSave(storePath(), QStringLiteral("disk I/O error")); }},
        {"store-update-no-room-alert", [](Tour &t) { showsWhole(t, QFileInfo(storePath()).path()); }, false, false,
         [] { StoreNotices::notEnoughRoomToUpdate(QFileInfo(storePath()).path(), 5'000'000, 2'700'000); }},
        {"store-update-stopped-alert", [](Tour &t) { showsWhole(t, storePath()); }, false, false,
         [] { StoreNotices::updateStopped(storePath(), QStringLiteral("ModelModel 5.sqlite.migrating: disk I/O error")); }},
        {"save-failed-alert",
         [](Tour &t) {
             // The notice is built and shown by hand over the main screen, using the notice's
             // title and message.
             const StoreNotices::Notice notice = StoreNotices::saveFailed();
             (new AlertView)->showOver(t.mainScreen(), notice.title, notice.message, QStringLiteral("OK"));
             t.settle();
             QVERIFY(t.alert());
         }},
        {"rating-question-alert",
         [](Tour &t) {
             // Debug is set only around the one foreground call, then cleared.
             RatingPrompt::shared().setDebug(true);
             RatingPrompt::shared().appEnteredForeground(true);
             RatingPrompt::shared().setDebug(false);
             t.settle();
             QVERIFY(t.alert());
         }},
        {"hard-routines", [](Tour &t) { t.menuItem(false, "Workouts By Difficulty", "Hard Routines"); }},
        {"my-workouts-empty-alert", [](Tour &t) { t.menuItem(false, "Workouts", "My Workouts"); }},
        {"favorites-empty-alert", [](Tour &t) { t.menuItem(false, "Workouts", "Favorites"); }},
        {"card-edit-or-delete-alert",
         [](Tour &t) {
             // QVERIFY comes before each use of the card, since firstCard is null when no card is
             // made.
             QVERIFY(firstCard(t));
             t.tap(firstCard(t)->editAction());
             QVERIFY(t.alert());
         }},
        {"card-too-many-exercises-alert",
         [](Tour &t) {
             editLongRoutine(t);
             QVERIFY(t.alert());
         }},
        {"card-delete-alert",
         [](Tour &t) {
             QVERIFY(firstCard(t));
             t.tap(firstCard(t)->editAction());
             QVERIFY(t.tapText("Delete"));
             QVERIFY(t.alert());
         }},
        {"card-star-not-saved-alert",
         [](Tour &t) {
             QVERIFY(firstCard(t));
             // Saves fail from before the star tap, so the like is what cannot be saved.
             t.failSaves();
             t.tap(firstCard(t)->likeAction());
             QVERIFY(t.alert());
         }},
        {"card-delete-not-saved-alert",
         [](Tour &t) {
             QVERIFY(firstCard(t));
             t.tap(firstCard(t)->editAction());
             QVERIFY(t.tapText("Delete"));
             // Saves start failing after Delete brings up its question and before YES, so only the
             // deletion fails to save.
             t.failSaves();
             QVERIFY(t.tapText("YES"));
             QVERIFY(t.alert());
         }},
        // Side menus.
        {"left-menu", [](Tour &t) { t.openLeftMenu(); }},
        {"left-menu-muscles", [](Tour &t) { t.menuItem(false, QString(), "Workouts By Muscles"); }},
        {"right-menu", [](Tour &t) { t.openRightMenu(); }},
        {"right-menu-feedback", [](Tour &t) { t.menuItem(true, QString(), "Feedback"); }},
        // Custom routine editor.
        {"editor", [](Tour &t) { openNewEditor(t); }},
        {"editor-typed-title",
         [](Tour &t) {
             openNewEditor(t);
             auto *editor = t.topAs<CreateCustomRoutinesVC>();
             QVERIFY(editor);
             QTest::keyClicks(editor->titleTextField(), "My Test Routine");
             QTest::keyClick(editor->titleTextField(), Qt::Key_Return);
             t.settle();
         }},
        {"editor-help",
         [](Tour &t) {
             openNewEditor(t);
             QVERIFY(t.topAs<CreateCustomRoutinesVC>());
             t.tap(t.topAs<CreateCustomRoutinesVC>()->helpButton());
         }},
        {"editor-not-enough-alert",
         [](Tour &t) {
             openNewEditor(t);
             QVERIFY(t.topAs<CreateCustomRoutinesVC>());
             t.tap(t.topAs<CreateCustomRoutinesVC>()->nextButton());
             QVERIFY(t.alert());
         }},
        {"editor-chooser", [](Tour &t) { QVERIFY(openChooser(t)); }},
        {"editor-chooser-picked",
         [](Tour &t) {
             AddExercisesVC *chooser = openChooser(t);
             QVERIFY(chooser);
             // Three exercises, each from its own cell.
             for (int item = 0; item < 3; ++item) {
                 auto *cell = static_cast<AddExCell *>(chooser->myCollectionView()->cellForItemAtIndexPath({0, item}));
                 QVERIFY(cell);
                 t.tap(cell->plusButton());
             }
         }},
        {"editor-chooser-too-many-alert",
         [](Tour &t) {
             AddExercisesVC *chooser = openChooser(t);
             QVERIFY(chooser);
             auto *cell = static_cast<AddExCell *>(chooser->myCollectionView()->cellForItemAtIndexPath({0, 0}));
             QVERIFY(cell);
             // slotCount plus one taps on the same cell, one more than the editor holds.
             for (int tap = 0; tap <= CreateCustomRoutinesVC::slotCount; ++tap)
                 t.tap(cell->plusButton());
             QVERIFY(t.alert());
         }},
        {"editor-chooser-saved-alert",
         [](Tour &t) {
             AddExercisesVC *chooser = openChooser(t);
             QVERIFY(chooser);
             auto *cell = static_cast<AddExCell *>(chooser->myCollectionView()->cellForItemAtIndexPath({0, 0}));
             QVERIFY(cell);
             // One exercise and then Save, which should raise an alert.
             t.tap(cell->plusButton());
             t.tap(chooser->saveButton());
             QVERIFY(t.alert());
         }},
        {"editor-from-card", [](Tour &t) { openEditorFromCard(t); }},
        {"editor-rows-help",
         [](Tour &t) {
             AddExercisesVC *chooser = openChooser(t);
             QVERIFY(chooser);
             QVERIFY(t.tapText("Got It"));
             auto *cell = static_cast<AddExCell *>(chooser->myCollectionView()->cellForItemAtIndexPath({0, 0}));
             QVERIFY(cell);
             // Five copies of the first exercise give the editor rows, so its second help button
             // exists.
             for (int tap = 0; tap < 5; ++tap)
                 t.tap(cell->plusButton());
             t.tap(chooser->saveButton());
             QVERIFY(t.tapText("Got It"));
             auto *editor = t.topAs<CreateCustomRoutinesVC>();
             QVERIFY(editor);
             QVERIFY(editor->helpButton2());
             t.tap(editor->helpButton2());
         }},
        {"editor-code-picker",
         [](Tour &t) {
             openEditorFromCard(t);
             auto *editor = t.topAs<CreateCustomRoutinesVC>();
             QVERIFY(editor);
             // Row 0 of the editor, filled from a card, should open the code picker.
             editor->didSelectRowAtIndexPath(editor->myTableView(), {0, 0});
             t.settle();
             QVERIFY(editor->myPickerView());
         }},
        {"editor-cycles",
         [](Tour &t) {
             openEditorFromCard(t);
             QVERIFY(t.topAs<CreateCustomRoutinesVC>());
             t.tap(t.topAs<CreateCustomRoutinesVC>()->nextButton());
             QVERIFY(t.topAs<NextStepVC>());
         }},
        {"editor-not-saved-alert",
         [](Tour &t) {
             openEditorFromCard(t);
             QVERIFY(t.topAs<CreateCustomRoutinesVC>());
             t.tap(t.topAs<CreateCustomRoutinesVC>()->nextButton());
             auto *next = t.topAs<NextStepVC>();
             QVERIFY(next);
             // Failing starts after the second step opens, so only its save fails.
             t.failSaves();
             t.tap(next->saveButton());
             QVERIFY(t.alert());
         }},
        {"editor-chooser-routine-saved", [](Tour &t) { saveRoutineFromChooser(t); }},
        // Workout player.
        {"player-ready", [](Tour &t) { QVERIFY(t.openPlayer()); }},
        {"player-chosen-routine",
         [](Tour &t) {
             saveRoutineFromChooser(t);
             // A failed save ends the stop here, since the player step needs the saved routine.
             if (QTest::currentTestFailed())
                 return;
             NewRoutines *player = t.openPlayer();
             QVERIFY(player);
             // The saved routine must be the first card's, since openPlayer plays the first card.
             QCOMPARE(player->obiectRutina()->titleName(), QStringLiteral("Chosen Five"));
             t.tap(player->nextButton());
         }},
        {"player-exercise",
         [](Tour &t) {
             NewRoutines *player = t.openPlayer();
             QVERIFY(player);
             t.tap(player->nextButton());
             // Runs 42 seconds of sandbox clock into the exercise.
             t.settle(42);
         }},
        {"player-rest", [](Tour &t) { QVERIFY(playFirstRest(t)); }},
        {"player-timed",
         [](Tour &t) {
             NewRoutines *player = t.openPlayer(true);
             QVERIFY(player);
             t.tap(player->nextButton());
             // Repetition exercises are passed with Next and rests run out in half-second steps,
             // until an exercise in the Timed state shows, within at most 4000 steps.
             for (int step = 0; step < 4000 && player->player()->stateOfExercise() != WorkoutPlayer::Timed; ++step) {
                 if (player->player()->isResting())
                     t.sandbox().advance(0.5);
                 else
                     QTest::mouseClick(player->nextButton(), Qt::LeftButton);
             }
             QCOMPARE(player->player()->stateOfExercise(), WorkoutPlayer::Timed);
             // Next is tapped on the timed exercise, and 7 seconds of clock run before the audit.
             t.tap(player->nextButton());
             t.settle(7);
         }},
        {"player-help",
         [](Tour &t) {
             NewRoutines *player = t.openPlayer();
             QVERIFY(player);
             t.tap(player->helpButton());
         }},
        {"player-video-alert",
         [](Tour &t) {
             // openNothing goes before the player opens, so the video link cannot open.
             Tour::openNothing();
             NewRoutines *player = t.openPlayer();
             QVERIFY(player);
             t.tap(player->videoButton());
             QVERIFY(t.alert());
         }},
        {"player-exit-alert",
         [](Tour &t) {
             NewRoutines *player = playFirstRest(t);
             QVERIFY(player);
             // The rest and any running exercise clock are run out before back is tapped.
             while (player->player()->isResting() || player->player()->isExerciseClockRunning())
                 t.sandbox().advance(0.5);
             t.tap(t.center()->navigationBar()->backButton());
             QVERIFY(t.alert());
         }},
        {"player-congratulations",
         [](Tour &t) {
             NewRoutines *player = t.openPlayer();
             QVERIFY(player);
             playToCongratulations(t, player);
         }},
        // Progress, body tracking and profile, from the right menu.
        {"overview", [](Tour &t) { rightItem(t, "Overview Progress"); }},
        {"workouts", [](Tour &t) { rightItem(t, "Workouts Progress"); }},
        {"workout-detail", [](Tour &t) { QVERIFY(openDetail(t)); }},
        {"workout-detail-exercises",
         [](Tour &t) {
             WorkoutDetailViewController *detail = openDetail(t);
             QVERIFY(detail);
             tapSegment(t, detail->mysegmentedCOntrol(), 1);
         }},
        {"exercises", [](Tour &t) { rightItem(t, "Exercises Progress"); }},
        {"calendar", [](Tour &t) { rightItem(t, "Calendar"); }},
        {"calendar-workout-day",
         [](Tour &t) {
             rightItem(t, "Calendar");
             tapDay(t, QDate(2026, 3, 10));
         }},
        {"calendar-rest-day",
         [](Tour &t) {
             rightItem(t, "Calendar");
             tapDay(t, QDate(2026, 3, 3));
         }},
        {"weight", [](Tour &t) { rightItem(t, "Weight Progress"); }},
        {"weight-picker",
         [](Tour &t) {
             auto *screen = fromRightMenu<BodyResults>(t, "Weight Progress");
             QVERIFY(screen);
             t.tap(screen->weightButtonOutlet());
         }},
        {"weight-not-saved-alert",
         [](Tour &t) {
             auto *screen = fromRightMenu<BodyResults>(t, "Weight Progress");
             QVERIFY(screen);
             t.tap(screen->weightButtonOutlet());
             // Select in the picker sets a weight, so saving has a value to write.
             QVERIFY(t.tapText("Select"));
             t.failSaves();
             t.tap(screen->saveButton());
             QVERIFY(t.alert());
         }},
        {"body-update", [](Tour &t) { rightItem(t, "Body Tracker"); }},
        {"body-not-saved-alert",
         [](Tour &t) {
             auto *screen = fromRightMenu<BodyTrackerVC>(t, "Body Tracker");
             QVERIFY(screen);
             // Each measurement field gets focus first and then the keys 42.
             for (int i = 0; i < BodyTrackerVC::measurements().size(); ++i) {
                 screen->field(i)->setFocus();
                 QTest::keyClicks(screen->field(i), "42");
             }
             t.failSaves();
             t.tap(screen->saveUser());
             QVERIFY(t.alert());
         }},
        {"body-cant-save-alert",
         [](Tour &t) {
             auto *screen = fromRightMenu<BodyTrackerVC>(t, "Body Tracker");
             QVERIFY(screen);
             // Saving with nothing typed should raise an alert.
             t.tap(screen->saveUser());
             QVERIFY(t.alert());
         }},
        {"body-progress",
         [](Tour &t) {
             auto *screen = fromRightMenu<BodyTrackerVC>(t, "Body Tracker");
             QVERIFY(screen);
             tapSegment(t, screen->mysegmentedCOntrol(), 1);
         }},
        {"bmi-info-alert",
         [](Tour &t) {
             t.openRightMenu();
             // BMI is tapped in the right menu itself.
             QVERIFY(t.tapText("BMI"));
             QVERIFY(t.alert());
         }},
        {"profile", [](Tour &t) { QVERIFY(openProfile(t)); }},
        {"profile-cant-save-alert",
         [](Tour &t) {
             EditProfileVC *profile = openProfile(t);
             QVERIFY(profile);
             // A new user's tour, so the profile has no details when it is saved.
             t.tap(profile->saveButton());
             QVERIFY(t.alert());
         },
         false, true},
        {"profile-not-saved-alert",
         [](Tour &t) {
             EditProfileVC *profile = openProfile(t);
             QVERIFY(profile);
             t.failSaves();
             t.tap(profile->saveButton());
             QVERIFY(t.alert());
         }},
        {"profile-photo-picker-photos",
         [](Tour &t) {
             // Five 640 by 480 photos in hues 0, 60, 120, 180 and 240 go into a folder under the
             // sandbox data root.
             const QString folder = QDir(t.sandbox().dataRoot()).filePath(QStringLiteral("Holiday photos"));
             QVERIFY(QDir().mkpath(folder));
             for (int i = 0; i < 5; ++i) {
                 QImage photo(640, 480, QImage::Format_RGB32);
                 photo.fill(QColor::fromHsv(i * 60, 160, 200));
                 QVERIFY(photo.save(QDir(folder).filePath(QStringLiteral("beach %1.jpg").arg(i))));
             }
             // The picker's chosen-folder setting points at that folder before the profile opens.
             UserDefaults::standard().setValue(PhotoPicker::chosenFolderKey, folder);
             EditProfileVC *profile = openProfile(t);
             QVERIFY(profile);
             t.tap(profile->selectPicture());
         }},
        {"profile-age-picker",
         [](Tour &t) {
             EditProfileVC *profile = openProfile(t);
             QVERIFY(profile);
             t.tap(profile->ageButton());
         }},
        {"profile-weight-picker",
         [](Tour &t) {
             EditProfileVC *profile = openProfile(t);
             QVERIFY(profile);
             t.tap(profile->weightButton());
         }},
        {"profile-height-picker",
         [](Tour &t) {
             EditProfileVC *profile = openProfile(t);
             QVERIFY(profile);
             t.tap(profile->heightButton());
         }},
        {"profile-photo-picker",
         [](Tour &t) {
             EditProfileVC *profile = openProfile(t);
             QVERIFY(profile);
             t.tap(profile->selectPicture());
         }},
        // Shell screens.
        {"credits", [](Tour &t) { rightItem(t, "Credits"); }},
        {"feedback", [](Tour &t) { rightItem(t, "Send Feedback"); }},
        {"feedback-not-sent-alert",
         [](Tour &t) {
             Tour::openNothing();
             // The form's send goes through the mail handler that openNothing made fail.
             auto *form = fromRightMenu<MailComposeViewController>(t, "Send Feedback");
             QVERIFY(form);
             t.tap(form->sendButton());
             QVERIFY(t.alert());
         }},
        {"review-alert",
         [](Tour &t) {
             Tour::openNothing();
             rightItem(t, "Review on Appstore");
             QVERIFY(t.alert());
         }},
        {"workouts-empty-alert",
         [](Tour &t) {
             // A new user's tour has no history, so the progress screen should raise an alert.
             rightItem(t, "Workouts Progress");
             QVERIFY(t.alert());
         },
         false, true},
        {"exercises-empty-alert",
         [](Tour &t) {
             rightItem(t, "Exercises Progress");
             QVERIFY(t.alert());
         },
         false, true},
        {"tutorial", [](Tour &t) { rightItem(t, "Tutorial"); }, true},
    };
}

} // namespace

// Makes the QApplication and runs every data row of the test.
QTEST_MAIN(TestScreenAudit)
#include "tst_screenaudit.moc"
