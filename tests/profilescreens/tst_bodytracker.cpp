/*
 * Drives the body measurement screen, which has ten typed measurement fields, a centimetre/inch
 * unit button, a Save button and a segmented control that scrolls between the entry panel and a
 * graph panel. Tests seed histories with storeMeasurements, open the screen through ProfileStage,
 * type into fields by index and read back field texts, the screen's text members, alerts and
 * stored histories. Measurement descriptors from BodyTrackerVC::measurements() tie each field to
 * its history key, display name and text member. Graph tests switch to segment 1 with
 * changeValueOf and call settle before reading the graph and labels.
 */
#include "AlertView.h"
#include "BodyTrackerVC.h"
#include "Button.h"
#include "Device.h"
#include "Label.h"
#include "LineGraphView.h"
#include "ProfileStage.h"
#include "SaveFaults.h"
#include "ScrollView.h"
#include "SegmentedControl.h"
#include "TextField.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>


namespace {
void tap(QAbstractButton *button)
{
    QVERIFY(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

// Focus is set first so the key clicks reach the field the way a user's typing would.
void type(BodyTrackerVC *screen, int index, const QString &text)
{
    screen->field(index)->setFocus();
    QTest::keyClicks(screen->field(index), text);
}

void fillAll(BodyTrackerVC *screen, const QString &text)
{
    // Fills the ten fields by index in order, 0 to 9.
    for (int i = 0; i < 10; ++i)
        type(screen, i, text);
}

void settle(LineGraphView *graph)
{
    QCoreApplication::processEvents();
    graph->layoutIfNeeded();
}

void storeMeasurements(const QString &value, const QDate &day)
{
    QVariantMap dictionary;
    // Every measurement history gets the same value, and all of them share one "dateCm" entry for
    // the day.
    for (const BodyTrackerVC::Measurement &m : BodyTrackerVC::measurements())
        dictionary.insert(m.historyKey, value);
    dictionary.insert("dateCm", QDateTime(day, QTime(9, 0)));
    CoreDataHelper::insertUserWithDictionary(dictionary);
    CoreDataHelper::Save();
}
} // namespace

class TestBodyTracker : public QObject
{
    Q_OBJECT

private slots:
    void unitFollowsStoredHeightUnit_data();
    void unitFollowsStoredHeightUnit();
    void emptyFieldNamesTheFirstMeasurement_data();
    void emptyFieldNamesTheFirstMeasurement();
    void typingTakesDigitsAndSinglePointsOnly();
    void placeholdersAreDrawnInTheirColour();
    void unitChangeConvertsTheTypedTexts();
    void savingInInchesStoresCentimetres();
    void twoSavesAppendTwoEntries();
    void saveThatFailsKeepsTheFields_data();
    void saveThatFailsKeepsTheFields();
    void savedMeasurementIsWhatTheFieldShows_data();
    void savedMeasurementIsWhatTheFieldShows();
    void progressLoadsTheShoulderGraph();
    void measurementsShowWhatTheLastLoadRead();
    void touchAndReleaseShowValueAndRange();
    void eachSegmentShowsItsOwnPanelOnly_data();
    void eachSegmentShowsItsOwnPanelOnly();
    void layoutFitsPhoneAndTablet_data();
    void layoutFitsPhoneAndTablet();
};

void TestBodyTracker::unitFollowsStoredHeightUnit_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("centimeters");
    QTest::addColumn<QString>("title");
    // A null stored value means nothing is inserted, while the "empty" row stores an empty string;
    // only "FT" switches the screen to inches.
    QTest::newRow("no record") << QString() << true << "Centimeters";
    QTest::newRow("feet") << "FT" << false << "Inches";
    QTest::newRow("metres") << "M" << true << "Centimeters";
    QTest::newRow("empty") << "" << true << "Centimeters";
}

void TestBodyTracker::unitFollowsStoredHeightUnit()
{
    QFETCH(QString, stored);
    ProfileStage<BodyTrackerVC> stage;
    // isNull, not isEmpty, so the "empty" row still stores a user whose height unit is "".
    if (!stored.isNull()) {
        CoreDataHelper::insertUserWithDictionary({{"userHeightChoose", stored}});
        CoreDataHelper::Save();
    }
    BodyTrackerVC *screen = stage.show();
    QTEST(screen->centimeters, "centimeters");
    QTEST(screen->cmButton()->title(), "title");
    QCOMPARE(screen->title(), "Body Tracker");
    // The screen always opens on the first segment.
    QCOMPARE(screen->mysegmentedCOntrol()->selectedSegmentIndex(), 0);
}

void TestBodyTracker::emptyFieldNamesTheFirstMeasurement_data()
{
    // -1 skips the typing loop, so every field stays empty and the alert names the first
    // measurement.
    QTest::addColumn<int>("emptyField"); // -1: every field empty
    QTest::addColumn<QString>("message");
    QTest::newRow("all empty") << -1 << "Shoulder text field is empty!";
    QTest::newRow("upper arm") << 1 << "Upper Arm text field is empty!";
    QTest::newRow("hip only") << 8 << "Hip text field is empty!";
}

void TestBodyTracker::emptyFieldNamesTheFirstMeasurement()
{
    QFETCH(int, emptyField);
    ProfileStage<BodyTrackerVC> stage;
    BodyTrackerVC *screen = stage.show();
    // All fields but the chosen one get text, so the alert must name that field even when it is
    // not the first.
    for (int i = 0; emptyField >= 0 && i < 10; ++i) {
        if (i != emptyField)
            type(screen, i, "12");
    }
    tap(screen->saveUser());
    AlertView *alert = AlertView::shownOver(screen);
    QVERIFY(alert);
    QCOMPARE(alert->title(), "Can't Save");
    QTEST(alert->message(), "message");
    QCOMPARE(alert->buttonTitles(), QStringList{"Ok"});
    // A refused save stores no user at all.
    QVERIFY(!CoreDataHelper::getUser());
}

void TestBodyTracker::placeholdersAreDrawnInTheirColour()
{
    ProfileStage<BodyTrackerVC> stage;
    BodyTrackerVC *screen = stage.show();
    // RGB 45, 255, 234 at alpha 0.65 on the field's RGB 54, 53, 53.
    const QColor expected = blended(QColor(45, 255, 234, 166), QColor(54, 53, 53));
    for (int i = 0; i < 10; ++i) {
        const QColor ink = placeholderInk(screen->field(i), QColor(54, 53, 53));
        // The failure message names the field by its placeholder and shows both colours.
        QVERIFY2(closeColours(ink, expected), qPrintable(QString("%1: %2 instead of %3")
                                                            .arg(screen->field(i)->placeholderText(), ink.name(),
                                                                 expected.name())));
    }
}

void TestBodyTracker::typingTakesDigitsAndSinglePointsOnly()
{
    ProfileStage<BodyTrackerVC> stage;
    BodyTrackerVC *screen = stage.show();
    TextField *field = screen->field(0);
    // The letter, comma and space are dropped; digits and the point are kept, giving "42.5".
    type(screen, 0, "4a, 2.5");
    QCOMPARE(field->text(), "42.5");
    QCOMPARE(screen->shoulderText, "42.5");
    // Return keeps the text and takes focus off the field.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->text(), "42.5");
    QVERIFY(!field->hasFocus());

    field->setFocus();
    field->clear();
    // The screen's text member is reset together with the field, so both start empty before the
    // paste checks.
    screen->shoulderText.clear();
    QGuiApplication::clipboard()->setText("12.5");
    QTest::keySequence(field, QKeySequence::Paste);
    // Pasting "12.5" leaves the field empty, while pasting "125" below is taken whole.
    QCOMPARE(field->text(), QString());
    QGuiApplication::clipboard()->setText("125");
    QTest::keySequence(field, QKeySequence::Paste);
    QCOMPARE(field->text(), "125");
    QCOMPARE(screen->shoulderText, "125");
}

void TestBodyTracker::unitChangeConvertsTheTypedTexts()
{
    ProfileStage<BodyTrackerVC> stage;
    BodyTrackerVC *screen = stage.show();
    type(screen, 0, "10");
    // A lone point in the thigh field checks how the conversion treats text with no digits.
    type(screen, 9, ".");
    tap(screen->cmButton());
    QCOMPARE(screen->cmButton()->title(), "Inches");
    // 10 cm divided by 2.54 is 3.937, shown to two decimals as "3.94".
    QCOMPARE(screen->field(0)->text(), "3.94");
    // The lone point converts as zero, giving "0.00".
    QCOMPARE(screen->thighText, "0.00");
    QCOMPARE(screen->field(1)->text(), QString());
    // An untouched field stays empty and its text member stays null, not empty.
    QVERIFY(screen->upperArmText.isNull());
    tap(screen->cmButton());
    // Converting back gives 3.94 times 2.54, 10.0076, shown as "10.01", so a round trip need not
    // restore the typed text.
    QCOMPARE(screen->field(0)->text(), "10.01");
}

void TestBodyTracker::savingInInchesStoresCentimetres()
{
    ProfileStage<BodyTrackerVC> stage;
    BodyTrackerVC *screen = stage.show();
    tap(screen->cmButton());
    fillAll(screen, "40");
    // The thigh field and its member are both emptied before the lone point is typed, so it holds
    // "." alone.
    screen->field(9)->clear();
    screen->thighText.clear();
    type(screen, 9, ".");
    tap(screen->saveUser());
    QVERIFY(!AlertView::shownOver(screen));
    User *user = CoreDataHelper::getUser();
    // 40 inches times 2.54 is 101.60, so the store always holds centimetres whatever unit the
    // screen shows.
    QCOMPARE(stage.history(user->shoulderCm()), QVariantList{"101.60"});
    QCOMPARE(stage.history(user->thigh()), QVariantList{"0.00"});
    QCOMPARE(stage.history(user->dateCm()).size(), 1);
    // Saving measurements leaves the weight history untouched.
    QVERIFY(stage.history(user->userWeightKilograms()).isEmpty());
    // After the save the field still shows the typed inch value.
    QCOMPARE(screen->field(0)->text(), "40");
}

void TestBodyTracker::twoSavesAppendTwoEntries()
{
    ProfileStage<BodyTrackerVC> stage;
    BodyTrackerVC *screen = stage.show();
    fillAll(screen, "30");
    // Typing "." after "30" makes the thigh field "30.", which is stored as typed in centimetres.
    type(screen, 9, ".");
    tap(screen->saveUser());
    // The clock moves a minute ahead so the two saves get distinct dates.
    stage.sandbox.advance(60);
    tap(screen->saveUser());
    User *user = CoreDataHelper::getUser();
    QCOMPARE(stage.history(user->thigh()), (QVariantList{"30.", "30."}));
    for (const BodyTrackerVC::Measurement &m : BodyTrackerVC::measurements())
        QCOMPARE(stage.history(user->dataValue(m.historyKey)).size(), 2);
    const QVariantList dates = stage.history(user->dateCm());
    QCOMPARE(dates.size(), 2);
    QVERIFY(dates.first() != dates.last());
}

void TestBodyTracker::saveThatFailsKeepsTheFields_data()
{
    addSaveFaultColumns();
    addSaveFaultRows();
}

// The measurements' save fails at each of its writes or syncs in turn: the screen says
// so and keeps the typed texts, the file is sound and unchanged, and Save tapped again
// adds one entry to each of the eleven histories.
void TestBodyTracker::saveThatFailsKeepsTheFields()
{
    QFETCH(int, operation);
    QFETCH(int, code);
    failAtEachPosition(operation, code, [](SaveFaultRun &run) {
        ProfileStage<BodyTrackerVC> stage;
        storeMeasurements("50", QDate(2026, 3, 1));
        BodyTrackerVC *screen = stage.show();
        fillAll(screen, "40");
        if (!run.fails([&] { tap(screen->saveUser()); }) || !run.saidAndKeptNothing(screen))
            return;
        for (int i = 0; i < 10; ++i)
            QCOMPARE(screen->field(i)->text(), "40");
        // The disk copy keeps only the seeded date after the failed save.
        QCOMPARE(stage.history(StoreOnDisk().all<User>().first()->dateCm()).size(), 1);

        tap(screen->saveUser());
        QVERIFY(!AlertView::shownOver(screen));
        StoreOnDisk disk;
        User *user = disk.all<User>().first();
        for (const BodyTrackerVC::Measurement &m : BodyTrackerVC::measurements())
            QCOMPARE(stage.history(user->dataValue(m.historyKey)), (QVariantList{"50", "40"}));
        QCOMPARE(stage.history(user->dateCm()).size(), 2);
    });
}

void TestBodyTracker::savedMeasurementIsWhatTheFieldShows_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("path");
    // Fields 0, 5 and 9 crossed with six edit paths give eighteen rows.
    for (int index : {0, 5, 9}) {
        for (const char *path : {"ctrl+backspace", "ctrl+delete", "cut", "undo", "menu cut", "menu delete"})
            QTest::addRow("field %d, %s", index, path) << index << QString::fromLatin1(path);
    }
}

// Whatever way a field's text changes, the text checked and saved is the one it shows:
// an emptied field is refused, a shortened one is stored as shown.
void TestBodyTracker::savedMeasurementIsWhatTheFieldShows()
{
    QFETCH(int, index);
    QFETCH(QString, path);
    ProfileStage<BodyTrackerVC> stage;
    BodyTrackerVC *screen = stage.show();
    fillAll(screen, "30");
    const BodyTrackerVC::Measurement &measurement = BodyTrackerVC::measurements().at(index);
    TextField *field = screen->field(index);
    type(screen, index, "5");
    // Typing "5" after the filled "30" makes "305"; measurement.text is a pointer to the screen's
    // text member for this field.
    QCOMPARE(screen->*measurement.text, "305");

    if (path == "ctrl+backspace") {
        QTest::keyClick(field, Qt::Key_Backspace, Qt::ControlModifier);
    } else if (path == "ctrl+delete") {
        field->setCursorPosition(0);
        // The cursor is moved to the start so Ctrl+Delete removes text forward from there.
        QTest::keyClick(field, Qt::Key_Delete, Qt::ControlModifier);
    } else if (path == "cut") {
        // Selects one character from index 1, which is cut below.
        field->setSelection(1, 2);
        QTest::keySequence(field, QKeySequence::Cut);
    } else if (path == "undo") {
        QTest::keySequence(field, QKeySequence::Undo);
    } else {
        field->selectAll();
        // The whole text is selected before the menu entry is chosen, so both entries leave the
        // field empty; "Cu&t" includes its mnemonic marker.
        chooseFromContextMenu(field, path == "menu cut" ? "Cu&t" : "Delete");
    }
    const QString shown = field->text();
    // Whatever the path did, the field no longer shows "305", and the member must match what it
    // does show.
    QVERIFY(shown != "305");
    QCOMPARE(screen->*measurement.text, shown);

    tap(screen->saveUser());
    // An emptied field is refused by name and stores nothing; any other text is stored as the
    // field shows it.
    if (shown.isEmpty()) {
        AlertView *alert = AlertView::shownOver(screen);
        QVERIFY(alert);
        QCOMPARE(alert->message(), measurement.name + " text field is empty!");
        QVERIFY(!CoreDataHelper::getUser());
    } else {
        QVERIFY(!AlertView::shownOver(screen));
        User *user = CoreDataHelper::getUser();
        QVERIFY(user);
        QCOMPARE(stage.history(user->dataValue(measurement.historyKey)), QVariantList{shown});
    }
}

void TestBodyTracker::progressLoadsTheShoulderGraph()
{
    ProfileStage<BodyTrackerVC> stage;
    storeMeasurements("101.60", QDate(2026, 3, 3));
    storeMeasurements("99.00", QDate(2026, 4, 28));
    BodyTrackerVC *screen = stage.show();
    // The date list stays empty until the graph segment is chosen.
    QVERIFY(screen->datesArray.isEmpty());

    screen->changeValueOf(1);
    settle(screen->lineGraphView());
    // Choosing the graph segment scrolls the scroll view down by half its height.
    QCOMPARE(screen->myView()->contentOffset(), QPointF(0, screen->myView()->height() / 2.0));
    QCOMPARE(screen->graphTitle()->text(), "Shoulder");
    QCOMPARE(screen->lineGraphView()->graphLabelsForXAxis(), (QStringList{"03/03", "04/28"}));
    QCOMPARE(screen->labelValues()->text(), "99.00 cm");
    QCOMPARE(screen->labelDates()->text(), "between 03/03 and 04/28");

    // Button 6 shows the chest graph, and choosing segment 1 again returns the title to Shoulder.
    tap(screen->measurementButton(6));
    QCOMPARE(screen->graphTitle()->text(), "Chest");
    screen->changeValueOf(1);
    QCOMPARE(screen->graphTitle()->text(), "Shoulder");

    screen->centimeterAction();
    screen->changeValueOf(1);
    settle(screen->lineGraphView());
    // After the unit change the reload shows inches: 101.60 divided by 2.54 is 40.00, and the
    // graph formats that value with one decimal.
    QCOMPARE(screen->finalKgArray.first(), "40.00");
    QCOMPARE(screen->lineGraphView()->formattedValue(screen->lineGraphView()->graphValuesForDataPoints().first()), "40.0");
    // 99.00 divided by 2.54 is 38.976, shown as "38.98" with an inch mark in place of "cm".
    QCOMPARE(screen->labelValues()->text(), "38.98\"");

    screen->changeValueOf(0);
    // Back on segment 0 the scroll offset returns to the top.
    QCOMPARE(screen->myView()->contentOffset(), QPointF(0, 0));
}

void TestBodyTracker::measurementsShowWhatTheLastLoadRead()
{
    // A measurement shown first after a save and a change of unit still shows the
    // history and the unit of the load before them.
    ProfileStage<BodyTrackerVC> stage;
    storeMeasurements("101.60", QDate(2026, 3, 3));
    BodyTrackerVC *screen = stage.show();
    screen->changeValueOf(1);
    storeMeasurements("99.00", QDate(2026, 4, 28));
    // The unit change and the second stored entry both come after the last load.
    screen->centimeterAction();
    tap(screen->measurementButton(6));
    QCOMPARE(screen->graphTitle()->text(), "Chest");
    // Only the 101.60 cm entry the earlier load read is shown, still in centimetres.
    QCOMPARE(screen->finalKgArray, QStringList{"101.60"});

    screen->changeValueOf(1);
    tap(screen->measurementButton(6));
    // A fresh load of segment 1 picks up both entries, now in inches.
    QCOMPARE(screen->finalKgArray, (QStringList{"40.00", "38.98"}));
}

void TestBodyTracker::touchAndReleaseShowValueAndRange()
{
    ProfileStage<BodyTrackerVC> stage;
    storeMeasurements("100", QDate(2026, 3, 3));
    storeMeasurements("101", QDate(2026, 3, 20));
    storeMeasurements("102", QDate(2026, 4, 28));
    BodyTrackerVC *screen = stage.show();
    screen->changeValueOf(1);
    LineGraphView *graph = screen->lineGraphView();
    settle(graph);
    const QPoint third = graph->positionOfPointAtIndex(2).toPoint();
    // Pressing on the third point shows its value and its own date.
    QTest::mousePress(graph, Qt::LeftButton, {}, third);
    QCOMPARE(screen->labelValues()->text(), "102 cm");
    QCOMPARE(screen->labelDates()->text(), "in 04/28");
    const QPoint first = graph->positionOfPointAtIndex(0).toPoint();
    // Moving to the first point before the release still ends with the latest value and the full
    // range.
    QTest::mouseMove(graph, first);
    QTest::mouseRelease(graph, Qt::LeftButton, {}, first);
    QCOMPARE(screen->labelValues()->text(), "102 cm");
    QCOMPARE(screen->labelDates()->text(), "between 03/03 and 04/28");
}

void TestBodyTracker::eachSegmentShowsItsOwnPanelOnly_data()
{
    QTest::addColumn<Device::Idiom>("idiom");
    QTest::newRow("phone") << Device::Idiom::Phone;
    QTest::newRow("tablet") << Device::Idiom::Pad;
}

void TestBodyTracker::eachSegmentShowsItsOwnPanelOnly()
{
    QFETCH(Device::Idiom, idiom);
    Sandbox::Options options;
    options.idiom = idiom;
    ProfileStage<BodyTrackerVC> stage(options);
    storeMeasurements("100", QDate(2026, 3, 3));
    storeMeasurements("102", QDate(2026, 4, 28));
    BodyTrackerVC *screen = stage.show();
    ScrollView *scroll = screen->myView();
    // What of a view inside the scroll view is in sight.
    auto inSight = [scroll](QWidget *view) {
        // A view hidden inside the scroll view does not count, even when its frame overlaps the
        // visible area.
        if (!view->isVisibleTo(scroll))
            return false;
        const QRect frame(view->mapTo(scroll, QPoint()), view->size());
        return scroll->rect().intersects(frame);
    };
    SegmentedControl *segments = screen->mysegmentedCOntrol();
    auto choose = [segments](int index) {
        const QRect segment = segments->rect();
        // Clicks the middle of one of two equal segments: for a 200-wide control, index 0 gives x
        // 50 and index 1 gives x 150.
        const int x = segment.width() / 4 + index * segment.width() / 2;
        QTest::mouseClick(segments, Qt::LeftButton, {}, QPoint(x, segment.height() / 2));
    };
    // Two rounds check that switching back to the entry panel restores it fully and that the
    // switch repeats.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 10; ++i)
            QVERIFY(inSight(screen->field(i)));
        // No graph panel view may be in sight while the entry panel is shown; a failure names the
        // view's class.
        for (QWidget *view : screen->graphPanelViews())
            QVERIFY2(!inSight(view), view->metaObject()->className());
        stage.keepScreenshot(QStringLiteral("bodytracker-update-%1").arg(QTest::currentDataTag()));

        choose(1);
        QCOMPARE(segments->selectedSegmentIndex(), 1);
        settle(screen->lineGraphView());
        QVERIFY(inSight(screen->lineGraphView()));
        QVERIFY(inSight(screen->graphTitle()));
        for (int i = 0; i < 10; ++i)
            QVERIFY(inSight(screen->measurementButton(i)));
        choose(0);
        QCOMPARE(segments->selectedSegmentIndex(), 0);
    }
}

void TestBodyTracker::layoutFitsPhoneAndTablet_data()
{
    QTest::addColumn<Device::Idiom>("idiom");
    QTest::newRow("phone") << Device::Idiom::Phone;
    QTest::newRow("tablet") << Device::Idiom::Pad;
}

void TestBodyTracker::layoutFitsPhoneAndTablet()
{
    QFETCH(Device::Idiom, idiom);
    Sandbox::Options options;
    options.idiom = idiom;
    ProfileStage<BodyTrackerVC> stage(options);
    storeMeasurements("100", QDate(2026, 3, 3));
    storeMeasurements("104", QDate(2026, 3, 20));
    storeMeasurements("102", QDate(2026, 4, 28));
    BodyTrackerVC *screen = stage.show();
    fillAll(screen, "36");
    // The check uses the scroll view's whole content size, so views below the visible area still
    // pass.
    const QRect content(QPoint(0, 0), screen->myView()->contentSize().toSize());
    for (int i = 0; i < 10; ++i) {
        QVERIFY(content.contains(screen->field(i)->geometry()));
        QVERIFY(content.contains(screen->measurementButton(i)->geometry()));
    }
    QVERIFY(content.contains(screen->lineGraphView()->geometry()));
    stage.keepScreenshot(QStringLiteral("bodytracker-entry-%1").arg(QTest::currentDataTag()));
    // The graph screenshot is taken after switching to the graph segment and letting the graph
    // load.
    screen->changeValueOf(1);
    settle(screen->lineGraphView());
    stage.keepScreenshot(QStringLiteral("bodytracker-graph-%1").arg(QTest::currentDataTag()));
}

QTEST_MAIN(TestBodyTracker)
#include "tst_bodytracker.moc"
