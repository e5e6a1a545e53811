/*
 * Drives the weight progress screen through a staged profile store and checks what it shows,
 * stores and tells its delegate. Each test builds a fresh ProfileStage, optionally seeds weighings
 * with storeWeight, opens the screen with stage.show() and lets the graph load with settle before
 * reading labels, buttons and graph values. Picks go through the PickerSheet shown over the screen
 * and only reach the store when Save is tapped. The unit button changes what is shown, and the
 * failure test repeats one flow for each injected save fault.
 */
#include "AlertView.h"
#include "BodyResults.h"
#include "Button.h"
#include "Clock.h"
#include "Device.h"
#include "Label.h"
#include "LineGraphView.h"
#include "PickerSheet.h"
#include "PickerView.h"
#include "ProfileStage.h"
#include "SaveFaults.h"
#include "updateBMIAfterChangesinBodyResults.h"

#include <QtTest>

namespace {
// Counts delegate notifications so a test can check that a save told the delegate once, or not at
// all when it failed.
struct CountingDelegate : updateBMIAfterChangesinBodyResults
{
    int calls = 0;
    void updateBMIAfterChangesInBodyResults() override { ++calls; }
};

// One weighing as the profile editor stores it.
void storeWeight(const QString &unit, const QString &kg, const QString &grams, const QString &pounds,
                 const QString &comma, const QDate &day)
{
    // Kilograms and grams, and pounds and the part after the comma, are stored as separate
    // strings; the screen shows them joined by a point, so "70" and "5" read "70.5" and "155" and
    // "10" read "155.10".
    CoreDataHelper::insertUserWithDictionary({{"userWeightChoose", unit},
                                              {"userWeightKilograms", kg},
                                              {"userWeightGrams", grams},
                                              {"userWeightPounds", pounds},
                                              {"userWeightPoundsComma", comma},
                                              {"userDateAddWeight", QDateTime(day, QTime(9, 0))}});
    // Saved at once so a screen opened afterwards reads this entry from the store.
    CoreDataHelper::Save();
}

void tap(QAbstractButton *button)
{
    // Fails the test if the button is missing or hidden, so a click is never sent to a widget the
    // user could not reach.
    QVERIFY(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

// Lets a pending graph load run.
void settle(LineGraphView *graph)
{
    // Events are processed before the layout pass so that queued work has run and the graph values
    // and labels are filled in when the test reads them.
    QCoreApplication::processEvents();
    graph->layoutIfNeeded();
}
} // namespace

class TestBodyResults : public QObject
{
    Q_OBJECT

private slots:
    void opensInPoundsWithNoticeWithoutUser();
    void historyInKilogramsSwitchesToPounds();
    void savingWithoutAPickStoresTheUnitAlone();
    void savingTwiceAfterOnePickAddsTwoEntries();
    void saveThatFailsKeepsThePickedWeight_data();
    void saveThatFailsKeepsThePickedWeight();
    void firstEntryReplacesTheNoticeAndShowsInTheGraph_data();
    void firstEntryReplacesTheNoticeAndShowsInTheGraph();
    void pickerWheelFollowsTheUnit_data();
    void pickerWheelFollowsTheUnit();
    void touchShowsTheEntryAndReleaseReturnsToTheRange();
    void layoutFitsPhoneAndTablet_data();
    void layoutFitsPhoneAndTablet();
};

void TestBodyResults::opensInPoundsWithNoticeWithoutUser()
{
    ProfileStage<BodyResults> stage;
    BodyResults *screen = stage.show();
    settle(screen->lineGraphView());
    // With no stored user the screen opens in pounds, so the unit button reads "Pounds".
    QVERIFY(!screen->kilograms);
    QCOMPARE(screen->kilogramButton()->title(), "Pounds");
    QCOMPARE(screen->title(), "Weight Progress");
    QCOMPARE(screen->labelValues()->text(), QString());
    // With no history the dates label carries the notice and the value label stays empty.
    QCOMPARE(screen->labelDates()->text(), "There is no Weight entries.You have to enter your Weight from Edit Profile!");
    QVERIFY(screen->lineGraphView()->graphValuesForDataPoints().isEmpty());
    QCOMPARE(screen->weightButtonOutlet()->title(), "Enter New Weight");
    QCOMPARE(screen->saveButton()->title(), "Save New Weight");
}

void TestBodyResults::historyInKilogramsSwitchesToPounds()
{
    ProfileStage<BodyResults> stage;
    storeWeight("Kilograms", "70", "5", "155", "10", QDate(2026, 3, 3));
    storeWeight("Kilograms", "71", "0", "156", "20", QDate(2026, 4, 28));
    BodyResults *screen = stage.show();
    settle(screen->lineGraphView());
    // Both stored entries chose Kilograms, so the screen opens in that unit.
    QVERIFY(screen->kilograms);
    QCOMPARE(screen->kilogramButton()->title(), "Kilograms");
    QCOMPARE(screen->finalKgArray, (QStringList{"70.5", "71.0"}));
    QCOMPARE(screen->lineGraphView()->graphValuesForDataPoints(), (QList<double>{70.5, 71.0}));
    QCOMPARE(screen->lineGraphView()->graphLabelsForXAxis(), (QStringList{"03/03", "04/28"}));
    // The value label shows the latest entry and the dates label shows the span from the first
    // date to the last.
    QCOMPARE(screen->labelValues()->text(), "71.0");
    QCOMPARE(screen->labelDates()->text(), "between 03/03 and 04/28");

    // A weight stored elsewhere since the load shows at the next load, in either unit:
    // the pounds keep to the dates the screen holds.
    storeWeight("Kilograms", "72", "0", "158", "0", QDate(2026, 5, 2));
    // Tapping the unit button reloads in pounds; the result holds only the two entries the screen
    // loaded, not the one stored on 05/02.
    tap(screen->kilogramButton());
    settle(screen->lineGraphView());
    QCOMPARE(screen->kilogramButton()->title(), "Pounds");
    QCOMPARE(screen->finalKgArray, (QStringList{"155.10", "156.20"}));
    // Compared with a float, so the graph value only has to match 156.2 at single precision.
    QCOMPARE(screen->lineGraphView()->graphValuesForDataPoints().last(), 156.2f);
    QCOMPARE(screen->labelValues()->text(), "156.20");
    // Switching the unit on screen leaves the stored unit as it was.
    QCOMPARE(CoreDataHelper::getUser()->userWeightChoose(), "Kilograms");
}

void TestBodyResults::savingWithoutAPickStoresTheUnitAlone()
{
    ProfileStage<BodyResults> stage;
    BodyResults *screen = stage.show();
    CountingDelegate delegate;
    screen->setDelegate(&delegate);
    // The screen opens in pounds, so one tap switches to kilograms before saving.
    tap(screen->kilogramButton());
    tap(screen->saveButton());
    User *user = CoreDataHelper::getUser();
    QVERIFY(user);
    QCOMPARE(user->userWeightChoose(), "Kilograms");
    // With no weight picked, Save stores the chosen unit but adds no weight or date entry, and the
    // delegate is still told once.
    QVERIFY(stage.history(user->userWeightKilograms()).isEmpty());
    QVERIFY(stage.history(user->userDateAddWeight()).isEmpty());
    QCOMPARE(delegate.calls, 1);
}

void TestBodyResults::firstEntryReplacesTheNoticeAndShowsInTheGraph_data()
{
    QTest::addColumn<QString>("storedUnit"); // stored before any weight, or none
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("figure");
    // An empty unit means no user is stored first, so the screen opens in pounds; in kilograms,
    // rows 40 and 5 give 70.5.
    QTest::newRow("pounds") << QString() << QList<int>{89, 1} << "155.25";
    QTest::newRow("kilograms") << "Kilograms" << QList<int>{40, 5} << "70.5";
}

// The screen opened on an empty history; after the first save the figure, the dates
// line and the graph all tell that one entry.
void TestBodyResults::firstEntryReplacesTheNoticeAndShowsInTheGraph()
{
    QFETCH(QString, storedUnit);
    QFETCH(QList<int>, rows);
    QFETCH(QString, figure);
    ProfileStage<BodyResults> stage;
    // The unit alone is stored so the screen opens in that unit while the history stays empty.
    if (!storedUnit.isEmpty()) {
        CoreDataHelper::insertUserWithDictionary({{"userWeightChoose", storedUnit}});
        CoreDataHelper::Save();
    }
    BodyResults *screen = stage.show();
    settle(screen->lineGraphView());
    const QString notice = "There is no Weight entries.You have to enter your Weight from Edit Profile!";
    QCOMPARE(screen->labelDates()->text(), notice);

    tap(screen->weightButtonOutlet());
    PickerSheet *sheet = PickerSheet::shownOver(screen);
    QVERIFY(sheet);
    // The last argument is false for both wheels, and the pick reaches the screen only when Select
    // is tapped.
    sheet->picker()->selectRow(rows.at(0), 0, false);
    sheet->picker()->selectRow(rows.at(1), 1, false);
    tap(sheet->button("Select"));
    tap(screen->saveButton());
    settle(screen->lineGraphView());

    QCOMPARE(screen->labelValues()->text(), figure);
    // With one entry, the first and last dates are the same day.
    QCOMPARE(screen->labelDates()->text(), "between 03/10 and 03/10");
    // The graph holds exactly the one saved figure, read back as a number.
    QCOMPARE(screen->lineGraphView()->graphValuesForDataPoints(), QList<double>{figure.toDouble()});
}

void TestBodyResults::savingTwiceAfterOnePickAddsTwoEntries()
{
    ProfileStage<BodyResults> stage;
    BodyResults *screen = stage.show();
    tap(screen->weightButtonOutlet());
    PickerSheet *sheet = PickerSheet::shownOver(screen);
    QVERIFY(sheet);
    // The sheet offers Select first, then Cancel.
    QCOMPARE(sheet->buttonTitles(), (QStringList{"Select", "Cancel"}));
    sheet->picker()->selectRow(89, 0, false); // 155
    sheet->picker()->selectRow(1, 1, false);  // .25
    tap(sheet->button("Select"));
    QCOMPARE(screen->weightButtonOutlet()->title(), "155.25");
    // A pick in pounds also fills the kilogram and gram strings the screen keeps: 155.25 lbs gives
    // "70" and "57".
    QCOMPARE(screen->weightInKG, "70");
    QCOMPARE(screen->weightInGrams, "57");

    tap(screen->saveButton());
    // Saving resets the weight button's title, yet the second save below stores the same pick
    // again.
    QCOMPARE(screen->weightButtonOutlet()->title(), "Enter New Weight");
    // Moving the sandbox clock an hour ahead gives the second entry its own date.
    stage.sandbox.advance(3600);
    tap(screen->saveButton());

    User *user = CoreDataHelper::getUser();
    QCOMPARE(user->userWeightChoose(), "Pounds");
    QCOMPARE(stage.history(user->userWeightPounds()), (QVariantList{"155", "155"}));
    QCOMPARE(stage.history(user->userWeightGrams()), (QVariantList{"57", "57"}));
    const QVariantList dates = stage.history(user->userDateAddWeight());
    QCOMPARE(dates.size(), 2);
    QVERIFY(dates.first() != dates.last());
    // Both saves show on screen as 155.25, since the screen is in pounds.
    QCOMPARE(screen->finalKgArray, (QStringList{"155.25", "155.25"}));

    // A cancelled pick changes nothing.
    tap(screen->weightButtonOutlet());
    sheet = PickerSheet::shownOver(screen);
    // The log is cleared so that the only line left is the one the cancel writes.
    stage.sandbox.clearLog();
    tap(sheet->button("Cancel"));
    QCOMPARE(stage.sandbox.logLines(), QStringList{"Row selection was canceled"});
    // The earlier pick stays in place after the cancel.
    QCOMPARE(screen->weightInPounds, "155");
}

void TestBodyResults::saveThatFailsKeepsThePickedWeight_data()
{
    addSaveFaultColumns();
    addSaveFaultRows();
}

// The weight's save fails at each of its writes or syncs in turn: the screen says so
// and keeps the picked weight, the graph and the file hold the stored history, the
// file is sound, and the weight saved again is added once.
void TestBodyResults::saveThatFailsKeepsThePickedWeight()
{
    QFETCH(int, operation);
    QFETCH(int, code);
    // The lambda runs once for each injected fault position, each time on a fresh stage with one
    // stored entry of 70.5 kg.
    failAtEachPosition(operation, code, [](SaveFaultRun &run) {
        ProfileStage<BodyResults> stage;
        storeWeight("Kilograms", "70", "5", "155", "25", QDate(2026, 3, 1));
        BodyResults *screen = stage.show();
        CountingDelegate delegate;
        screen->setDelegate(&delegate);
        tap(screen->weightButtonOutlet());
        PickerSheet *sheet = PickerSheet::shownOver(screen);
        QVERIFY(sheet);
        sheet->picker()->selectRow(42, 0, false); // 72
        sheet->picker()->selectRow(3, 1, false);  // .3
        tap(sheet->button("Select"));
        // The rest of the lambda runs only when both calls return true for this fault.
        if (!run.fails([&] { tap(screen->saveButton()); }) || !run.saidAndKeptNothing(screen))
            return;
        QCOMPARE(screen->weightButtonOutlet()->title(), "72.3");
        QCOMPARE(screen->finalKgArray, QStringList{"70.5"});
        QCOMPARE(delegate.calls, 0);
        // Reads the user back from disk, so the check covers the file and not only the in-memory
        // store.
        QCOMPARE(stage.history(StoreOnDisk().all<User>().first()->userWeightKilograms()), QVariantList{"70"});

        // The same pick is saved again with no new selection, and this time it succeeds.
        tap(screen->saveButton());
        QVERIFY(!AlertView::shownOver(screen));
        QCOMPARE(screen->weightButtonOutlet()->title(), "Enter New Weight");
        QCOMPARE(screen->finalKgArray, (QStringList{"70.5", "72.3"}));
        QCOMPARE(delegate.calls, 1);
        StoreOnDisk disk;
        User *user = disk.all<User>().first();
        // The history on disk gains the retried weight once, after the stored one.
        QCOMPARE(stage.history(user->userWeightKilograms()), (QVariantList{"70", "72"}));
        QCOMPARE(stage.history(user->userDateAddWeight()).size(), 2);
    });
}

void TestBodyResults::pickerWheelFollowsTheUnit_data()
{
    QTest::addColumn<bool>("kilograms");
    QTest::addColumn<int>("rows0");
    QTest::addColumn<int>("rows1");
    QTest::addColumn<QString>("decimals");
    // In kilograms the wheels have 171 whole rows and 10 decimal rows, the last reading ".9 kg";
    // in pounds 595 and 4, the last ".75 lbs".
    QTest::newRow("kilograms") << true << 171 << 10 << ".9 kg";
    QTest::newRow("pounds") << false << 595 << 4 << ".75 lbs";
}

void TestBodyResults::pickerWheelFollowsTheUnit()
{
    QFETCH(bool, kilograms);
    ProfileStage<BodyResults> stage;
    BodyResults *screen = stage.show();
    // The unit flag is set directly, without the button, before the picker opens, so the wheel is
    // built from that flag.
    screen->kilograms = kilograms;
    tap(screen->weightButtonOutlet());
    PickerView *wheel = PickerSheet::shownOver(screen)->picker();
    // The picker carries tag 1 and has two wheels, the whole part and the decimal part.
    QCOMPARE(wheel->tag(), 1);
    QCOMPARE(wheel->numberOfComponents(), 2);
    QTEST(wheel->numberOfRowsInComponent(0), "rows0");
    QTEST(wheel->numberOfRowsInComponent(1), "rows1");
    // The last decimal row's title is read to check the unit suffix as well as the step.
    QTEST(wheel->titleForRow(wheel->numberOfRowsInComponent(1) - 1, 1), "decimals");
}

void TestBodyResults::touchShowsTheEntryAndReleaseReturnsToTheRange()
{
    ProfileStage<BodyResults> stage;
    storeWeight("Pounds", "70", "5", "155", "10", QDate(2026, 3, 3));
    storeWeight("Pounds", "71", "0", "156", "20", QDate(2026, 3, 20));
    storeWeight("Pounds", "72", "0", "158", "40", QDate(2026, 4, 28));
    BodyResults *screen = stage.show();
    LineGraphView *graph = screen->lineGraphView();
    settle(graph);

    const QPoint first = graph->positionOfPointAtIndex(0).toPoint();
    // Pressing on the first point shows that entry's value and a single date.
    QTest::mousePress(graph, Qt::LeftButton, {}, first);
    QCOMPARE(screen->labelValues()->text(), "155.10");
    QCOMPARE(screen->labelDates()->text(), "in 03/03");
    QTest::mouseRelease(graph, Qt::LeftButton, {}, first);
    // Releasing brings back the latest value and the full date range.
    QCOMPARE(screen->labelValues()->text(), "158.40");
    QCOMPARE(screen->labelDates()->text(), "between 03/03 and 04/28");
    // The value label ends fully opaque after the release.
    QCOMPARE(screen->labelValues()->layer()->opacity(), 1.0);
}

void TestBodyResults::layoutFitsPhoneAndTablet_data()
{
    QTest::addColumn<Device::Idiom>("idiom");
    QTest::newRow("phone") << Device::Idiom::Phone;
    QTest::newRow("tablet") << Device::Idiom::Pad;
}

void TestBodyResults::layoutFitsPhoneAndTablet()
{
    QFETCH(Device::Idiom, idiom);
    Sandbox::Options options;
    options.idiom = idiom;
    ProfileStage<BodyResults> stage(options);
    // Three kilogram entries give the graph enough points to lay out on both device sizes.
    storeWeight("Kilograms", "70", "5", "155", "10", QDate(2026, 3, 3));
    storeWeight("Kilograms", "69", "0", "151", "80", QDate(2026, 3, 20));
    storeWeight("Kilograms", "68", "2", "150", "04", QDate(2026, 4, 28));
    BodyResults *screen = stage.show();
    settle(screen->lineGraphView());
    const QRect inside = screen->view()->rect();
    const QList<QWidget *> outlets{screen->lineGraphView(), screen->labelValues(), screen->labelDates(),
                                   screen->kilogramButton(), screen->weightButtonOutlet(), screen->saveButton()};
    for (QWidget *outlet : outlets)
        QVERIFY(inside.contains(outlet->geometry()));
    // The screenshot is named after the data row, so the phone and tablet shots do not overwrite
    // each other.
    stage.keepScreenshot(QStringLiteral("bodyresults-%1").arg(QTest::currentDataTag()));
}

QTEST_MAIN(TestBodyResults)
#include "tst_bodyresults.moc"
