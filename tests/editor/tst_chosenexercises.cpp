#include "EditorStage.h"

#include "CalendarCells.h"
#include "CalendarVC.h"
#include "CenterVC.h"
#include "ManagedObjectContext.h"
#include "NewRoutineCollectionViewCell.h"
#include "NewRoutines.h"
#include "Pozitions.h"
#include "ScreenCheck.h"
#include "ScrollView.h"
#include "SegmentedControl.h"
#include "StringTable.h"
#include "Sets.h"
#include "TitleAndStatsCell.h"
#include "ViewTag.h"
#include "WorkoutDetailViewController.h"
#include "WorkoutPlayer.h"

Q_DECLARE_METATYPE(Device::Idiom)

// The exercise chooser lists the app's catalogue file in every edition, while an edition's
// store is filled from its own seed files: a routine saved from the chooser holds, plays
// and shows every exercise chosen, also those the edition's store did not hold.
class TestChosenExercises : public QObject
{
    Q_OBJECT

private slots:
    void aSavedRoutinePlaysAndShowsEveryChosenExercise_data();
    void aSavedRoutinePlaysAndShowsEveryChosenExercise();
};

namespace {
// Slots or code rows of any routine that link no exercise.
int rowsWithoutExercise(const QString &entity, const QString &link)
{
    return CoreDataHelper::ManagedObjectContext()->countForFetchRequest(FetchRequest(entity).whereRecord(link, nullptr));
}

void keepScreenshot(Window *window, const QString &screen)
{
    ScreenCheck::keepScreenshot(window, QStringLiteral("chosen-%1-%2").arg(QString::fromLatin1(QTest::currentDataTag()), screen));
}

// The cell of an item, scrolled into sight first.
CollectionViewCell *cellAt(CollectionView *list, const IndexPath &indexPath)
{
    const QRectF frame = list->frameForItemAtIndexPath(indexPath);
    const double bottom = list->contentSize().height() - list->height();
    list->setContentOffset(QPointF(0, qBound(0.0, frame.top(), qMax(0.0, bottom))), false);
    return list->cellForItemAtIndexPath(indexPath);
}
} // namespace

void TestChosenExercises::aSavedRoutinePlaysAndShowsEveryChosenExercise_data()
{
    QTest::addColumn<Device::Idiom>("idiom");
    QTest::addColumn<QString>("edition");
    // Chosen in this order; Band Pull-Apart twice.
    QTest::addColumn<QList<qint64>>("chosen");
    // How many of them the edition's store did not hold.
    QTest::addColumn<int>("missing");
    const QList<qint64> chosen{76, 38, 6, 67, 19, 76};
    for (const auto &[form, idiom] : {std::pair{"phone", Device::Idiom::Phone}, std::pair{"tablet", Device::Idiom::Pad}}) {
        // Band Pull-Apart, Bear Crawl, Bent-Over Dumbbell Row and Bird Dog are not in the
        // dark-bar edition's exercise file; Archer Push-Up is.
        QTest::addRow("dark-%s", form) << idiom << QStringLiteral("com.Ixor.Quimb1") << chosen << 4;
        QTest::addRow("white-%s", form) << idiom << QStringLiteral("Ixor.Trelvo") << chosen << 0;
    }
}

void TestChosenExercises::aSavedRoutinePlaysAndShowsEveryChosenExercise()
{
    QFETCH(Device::Idiom, idiom);
    QFETCH(QString, edition);
    QFETCH(QList<qint64>, chosen);
    QFETCH(int, missing);
    Sandbox::Options options;
    options.idiom = idiom;
    options.edition = edition;
    EditorStage stage(options, true, true);
    int notHeld = 0;
    for (qint64 identifier : QSet<qint64>(chosen.begin(), chosen.end()))
        notHeld += stage.catalogue.contains(identifier) ? 0 : 1;
    QCOMPARE(notHeld, missing);

    // The rows take the order in which exercises were first chosen, copies together.
    QHash<qint64, QString> titleOf;
    QFile file(Bundle::pathForResource(QStringLiteral("exercise"), QStringLiteral("json")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    for (const QJsonValue &value : QJsonDocument::fromJson(file.readAll()).array())
        titleOf.insert(value[QStringLiteral("entity_id")].toInteger(), value[QStringLiteral("titleText")].toString());
    QStringList names;
    for (qint64 identifier : {76, 76, 38, 6, 67, 19})
        names << titleOf.value(identifier);
    stage.composeRoutine(chosen, QStringLiteral("Mine"));
    stage.tap(stage.editor->nextButton());
    NextStepVC *next = stage.nextStep();
    QVERIFY(next);
    stage.tap(next->saveButton());
    QVERIFY(!stage.editorIsOpen());

    // What was chosen is what the routine holds, each exercise stored once.
    Routine *routine = CoreDataHelper::getRoutineWithID(NextStepVC::firstCustomIdentifier);
    QVERIFY(routine);
    QStringList held;
    for (const Pozitions *slot : routine->havePositions())
        held << (slot->containsExercise() ? slot->containsExercise()->titleText() : QStringLiteral("<none>"));
    QCOMPARE(held, names);
    QCOMPARE(rowsWithoutExercise(QStringLiteral("Pozitions"), QStringLiteral("containsExercise")), 0);
    QCOMPARE(rowsWithoutExercise(QStringLiteral("Sets"), QStringLiteral("setsForExercise")), 0);
    QCOMPARE(CoreDataHelper::getAllExercise().size(), stage.catalogue.size() + missing);

    // Played from the "My Workouts" card, as the main screen plays it.
    auto *list = new CenterVC;
    list->setCategory(localized(QStringLiteral("My Workouts")));
    auto *navigation = new NavigationController(list);
    stage.windowHolder->setRootViewController(navigation);
    QCOMPARE(list->arrayOfObjectsToShowOnScreen().size(), 1);
    list->didSelectItemAtIndexPath(list->myCollectionView(), {0, 0});
    auto *player = qobject_cast<NewRoutines *>(navigation->topViewController());
    QVERIFY(player);
    QStringList grid;
    for (int item = 0; item < player->imagesCollectionView()->numberOfItemsInSection(0); ++item) {
        auto *cell = static_cast<NewRoutineCollectionViewCell *>(player->imagesCollectionView()->cellForItemAtIndexPath({0, item}));
        QVERIFY(cell);
        grid << cell->exerciseName()->text();
    }
    QCOMPARE(grid, names);
    keepScreenshot(stage.windowHolder.get(), QStringLiteral("player"));
    QStringList played;
    for (int step = 0; step < 4000 && !AlertView::shownOver(player); ++step) {
        WorkoutPlayer *state = player->player();
        if (state->isResting() || state->isExerciseClockRunning()) {
            stage.sandbox.advance(0.5);
            continue;
        }
        if (state->currentNumberOfCycles() == 1 && state->stateOfExercise() == WorkoutPlayer::Repetition)
            played << player->bigTitle()->text().section(QLatin1Char(' '), 1);
        EditorStage::tap(player->nextButton());
    }
    QCOMPARE(played, names);
    AlertView *congratulations = AlertView::shownOver(player);
    QVERIFY(congratulations);
    QTest::mouseClick(congratulations->button(QStringLiteral("Save And Exit")), Qt::LeftButton);
    QCOMPARE(navigation->topViewController(), list);

    // The calendar's day lists the routine with each exercise by name.
    auto *calendar = new CalendarVC;
    stage.windowHolder->setRootViewController(new NavigationController(calendar));
    CollectionView *day = calendar->myCollectionView();
    QCOMPARE(day->numberOfSections(), 2);
    QCOMPARE(qobject_cast<TitleAndStatsCell *>(cellAt(day, {0, 0}))->titleLabel()->text(), QStringLiteral("Mine"));
    QStringList listed;
    for (int item = 0; item < day->numberOfItemsInSection(1); ++item) {
        auto *cell = qobject_cast<CalendarCells *>(cellAt(day, {1, item}));
        QVERIFY(cell);
        listed << cell->titleLabel()->text();
    }
    QCOMPARE(listed, names);
    cellAt(day, {0, 0});
    keepScreenshot(stage.windowHolder.get(), QStringLiteral("calendar"));

    // So does the workout detail's Exercises page, each with what was done of it.
    auto *below = new ViewController;
    stage.windowHolder->setRootViewController(below);
    auto *detail = new WorkoutDetailViewController;
    detail->setTotalTimesRoutine(CoreDataHelper::getTotalTimeForRoutines(routine));
    below->presentViewController(detail, true);
    QCOMPARE(detail->nameOfTheRoutine()->text(), QStringLiteral("Mine"));
    QCOMPARE(detail->howManyWorkouts()->text(), QStringLiteral("1 workouts"));
    SegmentedControl *pages = detail->mysegmentedCOntrol();
    QTest::mouseClick(pages, Qt::LeftButton, {}, pages->segmentFrame(1).center());
    QVERIFY(!detail->secondView()->isVisibleTo(detail->myView()));
    QStringList buttons;
    for (int slot = 0; slot < names.size(); ++slot) {
        auto *button = qobject_cast<Button *>(ViewTag::find(detail->myScrollview(), 1000 + slot));
        QVERIFY(button);
        // "<done> <name>"
        buttons << button->title().section(QLatin1Char(' '), 1);
    }
    QCOMPARE(buttons, names);
    keepScreenshot(stage.windowHolder.get(), QStringLiteral("detail-exercises"));
}

QTEST_MAIN(TestChosenExercises)
#include "tst_chosenexercises.moc"
