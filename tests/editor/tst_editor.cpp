/*
 * Drives the custom-routine editor through its flows with Qt Test. EditorStage builds a sandboxed
 * navigation stack with a catalogue of exercises, opens the chooser, types titles, sets per-row
 * codes through the picker sheet and taps buttons. Each slot then checks what the screens, alerts
 * and store show. The chooser tests cover the 5-to-8 limit and the badges. The first-step tests
 * cover validation, picker codes and row edits, the second-step tests cover saved choices,
 * identifiers and failing saves, and the edit-mode tests show that saving an edited routine adds a
 * new one. Every slot builds its own stage.
 */
#include "EditorStage.h"

#include "Categories.h"
#include "Exercise.h"
#include "Log.h"
#include "NotificationCenter.h"
#include "PlayedRoutine.h"
#include "Pozitions.h"
#include "SaveFaults.h"
#include "SegmentedControl.h"
#include "Sets.h"

#include <QLineEdit>

namespace {
// Identifiers 1 to 5, the smallest list the editor accepts as a routine. Tests pass it to
// chooseExercises and composeRoutine.
const QList<qint64> five{1, 2, 3, 4, 5};
// Row index in the picker's reps column. Row 0 reads "1 Rep", so row 11 stores "12 Reps".
constexpr int reps12 = 11;
// Row index in the timed column that stores "1MIN30SEC". In that column row 0 is "5SEC" and row 16
// is "30MIN", as the picker test rows show.
constexpr int timedMinuteAndHalf = 7;

// Titles of the editor's rows in row order, read from the exercise objects it holds. Copies of one
// exercise appear once per row.
QStringList rowTitles(CreateCustomRoutinesVC *editor)
{
    QStringList titles;
    for (const auto &exercise : editor->exerciseObjects())
        titles.append(exercise->titleText);
    return titles;
}

// Looks up a catalogue exercise by identifier. A missing identifier gives a null QString instead
// of dereferencing null, so comparisons with rowTitles fail visibly.
QString titleOf(qint64 identifier)
{
    Exercise *exercise = CoreDataHelper::getExerciseWithID(identifier);
    return exercise ? exercise->titleText() : QString();
}
} // namespace

// Each private slot is one Qt Test case, run in declaration order. A slot with a matching _data
// slot runs once per row that slot adds.
class TestEditor : public QObject
{
    Q_OBJECT

private slots:
    // Chooser
    void firstVisitExplainsTheLimitsAndShowsNothingChosen();
    void plusStopsAtEightExercises();
    void minusHidesTheBadgeAtZero();
    void secondVisitPreselectsTheRowsAndHandsThemBackUncoded();
    void exerciseChosenAgainMovesToTheEnd();
    void chooserListsTitlesInPlainOrder();
    void backFromTheChooserKeepsRowsAndCodes();

    // First step
    void nextReportsTheFirstFailure_data();
    void nextReportsTheFirstFailure();
    void pickerStoresTheCodeOfTheChosenKind_data();
    void pickerStoresTheCodeOfTheChosenKind();
    void switchingKindKeepsTheSecondColumnInRange();
    void cancellingThePickerChangesNothing();
    void copiesOfAnExerciseShareOneCodeButEachRowNeedsAMark();
    void deletingARowKeepsTheCodesAligned();
    void draggingARowCarriesItsCodeAndMark();
    void cancelStoresNothing();
    void helpButtonsStepThroughTheirTooltips();

    // Second step
    void savesTheChoices_data();
    void savesTheChoices();
    void savesCodesAndIdentifiersPerRow();
    void identifierFollowsTheCustomRoutines_data();
    void identifierFollowsTheCustomRoutines();
    void savingPostsOnceAndClosesTheEditor();
    void savingThatFailsKeepsTheEditorOpen_data();
    void savingThatFailsKeepsTheEditorOpen();
    void goingBackResetsTheChoices();

    // Edit mode
    void editModeStartsFromTheRoutine();
    void savingFromEditAddsANewRoutine();
};

// The first opening of the chooser shows the limits alert before anything else. Once it is
// dismissed, nothing is chosen, no cell badge is visible and the chooser lists every exercise in
// the stage's catalogue.
void TestEditor::firstVisitExplainsTheLimitsAndShowsNothingChosen()
{
    EditorStage stage;
    AddExercisesVC *chooser = stage.openChooser();
    QVERIFY(chooser);
    AlertView *alert = AlertView::shownOver(stage.mainScreen);
    QVERIFY(alert);
    QCOMPARE(alert->title(), QStringLiteral("Custom Workouts"));
    QCOMPARE(alert->message(),
             QStringLiteral("You need to select at least 5 exercises and a maximum of 8 exercises to create a routine"));
    QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("Got It")});
    stage.closeAlert();
    QCOMPARE(chooser->totalExercitiiSelected()->title(), QStringLiteral("0 exercises selected"));
    for (CollectionViewCell *cell : chooser->myCollectionView()->visibleCells())
        QVERIFY(!static_cast<AddExCell *>(cell)->multiplicatorEx()->isVisible());
    QCOMPARE(chooser->exercitii().size(), stage.catalogue.size());
}

void TestEditor::plusStopsAtEightExercises()
{
    EditorStage stage;
    AddExercisesVC *chooser = stage.openChooser();
    stage.closeAlert();
    // Adds exercise 1 eight times, so the cap is reached with one distinct exercise and its badge
    // reads x8.
    EditorStage::plus(chooser, 1, 8);
    AddExCell *cell = EditorStage::cellOf(chooser, EditorStage::itemOf(chooser, 1));
    QCOMPARE(cell->multiplicatorEx()->text(), QStringLiteral("x8"));
    QVERIFY(cell->multiplicatorEx()->isVisible());
    QCOMPARE(chooser->totalExercitiiSelected()->title(), QStringLiteral("8 exercises selected"));

    // A ninth add on another exercise is refused with an alert. The total stays 8, exercise 2 does
    // not join the selection and its badge stays hidden.
    EditorStage::plus(chooser, 2);
    AlertView *alert = AlertView::shownOver(stage.mainScreen);
    QVERIFY(alert);
    QCOMPARE(alert->title(), QStringLiteral("Too many exercises"));
    QCOMPARE(alert->message(), QStringLiteral("You can add a maximum of 8 exercises to a routine"));
    QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("OK")});
    stage.closeAlert();
    QCOMPARE(chooser->totalExercitii(), 8);
    QCOMPARE(chooser->exSelected().size(), 1);
    QVERIFY(!EditorStage::cellOf(chooser, EditorStage::itemOf(chooser, 2))->multiplicatorEx()->isVisible());
}

void TestEditor::minusHidesTheBadgeAtZero()
{
    EditorStage stage;
    AddExercisesVC *chooser = stage.openChooser();
    stage.closeAlert();
    // Minus on an exercise that was never added leaves the total at 0 rather than going negative.
    EditorStage::minus(chooser, 3);
    QCOMPARE(chooser->totalExercitii(), 0);
    QCOMPARE(chooser->totalExercitiiSelected()->title(), QStringLiteral("0 exercises selected"));

    EditorStage::plus(chooser, 3);
    EditorStage::plus(chooser, 4);
    // Removing the only copy of 3 hides its badge and drops it from exSelected, leaving just 4.
    // The label keeps the plural form even for one.
    EditorStage::minus(chooser, 3);
    AddExCell *cell = EditorStage::cellOf(chooser, EditorStage::itemOf(chooser, 3));
    QVERIFY(!cell->multiplicatorEx()->isVisible());
    QCOMPARE(chooser->totalExercitiiSelected()->title(), QStringLiteral("1 exercises selected"));
    QCOMPARE(chooser->exSelected().size(), 1);
    QCOMPARE(chooser->exSelected().first()->entity_id, 4);
}

void TestEditor::secondVisitPreselectsTheRowsAndHandsThemBackUncoded()
{
    EditorStage stage;
    // Chosen out of file order: E, A, B, A, C, D.
    stage.chooseExercises({5, 1, 2, 1, 3, 4});
    for (int row = 0; row < 6; ++row)
        stage.chooseCode(row, 0, reps12);
    // Rows keep the choosing order, except that the second copy of 1 is placed next to the first.
    // So 5 leads and both copies of 1 follow.
    QCOMPARE(rowTitles(stage.editor), (QStringList{titleOf(5), titleOf(1), titleOf(1), titleOf(2), titleOf(3),
                                                   titleOf(4)}));

    // A second visit shows no limits alert and preselects the rows: 1, chosen twice, gets x2 and
    // the others get x1.
    AddExercisesVC *chooser = stage.openChooser();
    QVERIFY(!AlertView::shownOver(stage.mainScreen));
    QCOMPARE(chooser->totalExercitiiSelected()->title(), QStringLiteral("6 exercises selected"));
    QCOMPARE(EditorStage::cellOf(chooser, EditorStage::itemOf(chooser, 1))->multiplicatorEx()->text(),
             QStringLiteral("x2"));
    for (qint64 id : {2, 3, 4, 5})
        QCOMPARE(EditorStage::cellOf(chooser, EditorStage::itemOf(chooser, id))->multiplicatorEx()->text(),
                 QStringLiteral("x1"));

    // Saving from the chooser rebuilds the rows as 1,1,2,3,4,5 instead of the choosing order. It
    // also clears every code and all eight marks, so the earlier reps12 codes are gone.
    EditorStage::tap(chooser->saveButton());
    QCOMPARE(stage.closeAlert(), QStringLiteral("Editing Exercises"));
    QCOMPARE(rowTitles(stage.editor), (QStringList{titleOf(1), titleOf(1), titleOf(2), titleOf(3), titleOf(4),
                                                   titleOf(5)}));
    for (int row = 0; row < 6; ++row)
        QCOMPARE(stage.rowCode(row), QString());
    QCOMPARE(stage.editor->repsSelectedArray(), QList<int>(8, 0));
    // With a title but no codes, Next fails with the uncoded-rows alert titled Error.
    stage.typeTitle(QStringLiteral("Again"));
    EditorStage::tap(stage.editor->nextButton());
    QCOMPARE(stage.closeAlert(), QStringLiteral("Error"));
}

// Taking an exercise down to zero and adding it again puts it after the others. Choosing 1,2,3,
// then minus and plus on 1, gives rows 2,3,1.
void TestEditor::exerciseChosenAgainMovesToTheEnd()
{
    EditorStage stage;
    AddExercisesVC *chooser = stage.openChooser();
    stage.closeAlert();
    for (qint64 id : {1, 2, 3})
        EditorStage::plus(chooser, id);
    EditorStage::minus(chooser, 1);
    EditorStage::plus(chooser, 1);
    EditorStage::tap(chooser->saveButton());
    stage.closeAlert();
    QCOMPARE(rowTitles(stage.editor), (QStringList{titleOf(2), titleOf(3), titleOf(1)}));
}

void TestEditor::chooserListsTitlesInPlainOrder()
{
    EditorStage stage;
    AddExercisesVC *chooser = stage.openChooser();
    stage.closeAlert();
    QStringList titles;
    for (const auto &exercise : chooser->exercitii())
        titles.append(exercise->titleText);
    // std::sort uses QString's operator<, which compares UTF-16 code units rather than a locale
    // collation. So this checks the chooser's list against that order.
    QStringList sorted = titles;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(titles, sorted);
    // A plain comparison puts every capital before any small letter.
    QVERIFY(QStringLiteral("Zebra") < QStringLiteral("apple"));
}

// Leaving the chooser with Back discards what was added there (exercise 9). The editor keeps its
// five rows, the code on row 2 and that row's mark.
void TestEditor::backFromTheChooserKeepsRowsAndCodes()
{
    EditorStage stage;
    stage.chooseExercises(five);
    stage.chooseCode(2, 1, timedMinuteAndHalf);
    AddExercisesVC *chooser = stage.openChooser();
    EditorStage::plus(chooser, 9);
    EditorStage::tap(stage.navigation->navigationBar()->backButton());
    QCOMPARE(stage.navigation->topViewController(), stage.editor.data());
    QCOMPARE(stage.editor->exerciseObjects().size(), 5);
    QCOMPARE(stage.rowCode(2), QStringLiteral("1MIN30SEC"));
    // Eight slots, one per possible row, and only row 2 has been coded.
    QCOMPARE(stage.editor->repsSelectedArray(), (QList<int>{0, 0, 1, 0, 0, 0, 0, 0}));
    QCOMPARE(stage.editor->repsArrayWithElements().at(2), QStringLiteral("1MIN30SEC"));
}

// Each row gives the exercise count, the title to type (null means none is typed), whether every
// row gets a code, and the expected alert. An empty alert means Next opens the second step.
void TestEditor::nextReportsTheFirstFailure_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("coded");
    QTest::addColumn<QString>("alert");
    QTest::addColumn<QString>("message");
    const QString few = QStringLiteral("You should select at least 5 exercises for this routine. Tap on Add Exercises");
    const QString noTitle = QStringLiteral(
        "Your Routine should have a title. Please tap on Enter Routine Name textfield and add a title");
    const QString uncoded = QStringLiteral("All your exercises should have selected a number of reps/time. Please tap "
                                           "on the exercises that don't have the number of reps set.");
    // Four rows with no title report the count, so the count is checked before the title.
    QTest::newRow("four rows, no title") << 4 << QString() << true << "Not Enough Exercises" << few;
    QTest::newRow("five rows, no title") << 5 << QString() << true << "No Title" << noTitle;
    QTest::newRow("five rows uncoded") << 5 << "Legs" << false << "Error" << uncoded;
    // A title of only blanks is accepted, so the title check does not trim.
    QTest::newRow("title of blanks passes") << 5 << "   " << true << QString() << QString();
    QTest::newRow("eight rows pass") << 8 << "Full" << true << QString() << QString();
}

void TestEditor::nextReportsTheFirstFailure()
{
    QFETCH(int, rows);
    QFETCH(QString, title);
    QFETCH(bool, coded);
    QFETCH(QString, alert);
    QFETCH(QString, message);
    Sandbox::Options options;
    // Pseudo-translation wraps translated strings in brackets, which is why the alert title and
    // message below are compared as "[...]".
    options.pseudoTranslate = true;
    EditorStage stage(options);
    QList<qint64> ids;
    for (int i = 1; i <= rows; ++i)
        ids.append(i);
    AddExercisesVC *chooser = stage.openChooser();
    stage.closeAlert();
    for (qint64 id : ids)
        EditorStage::plus(chooser, id);
    EditorStage::tap(chooser->saveButton());
    // Dismisses the alert shown by saving from the chooser, before any codes are set.
    stage.closeAlert();
    if (coded) {
        for (int row = 0; row < rows; ++row)
            stage.chooseCode(row, 0, reps12);
    }
    // A null title skips typing, while the blank-title row does type its spaces.
    if (!title.isNull())
        stage.typeTitle(title);
    EditorStage::tap(stage.editor->nextButton());
    AlertView *shown = AlertView::shownOver(stage.mainScreen);
    // An empty expected alert means success: no alert appears, and the second step holds the typed
    // title and every row.
    if (alert.isEmpty()) {
        QVERIFY(!shown);
        QVERIFY(stage.nextStep());
        QCOMPARE(stage.nextStep()->rutina().titleName, title);
        QCOMPARE(stage.nextStep()->rutina().exercises.size(), rows);
        return;
    }
    QVERIFY(shown);
    QCOMPARE(shown->title(), QStringLiteral("[%1]").arg(alert));
    QCOMPARE(shown->message(), QStringLiteral("[%1]").arg(message));
    QCOMPARE(shown->buttonTitles(), QStringList{QStringLiteral("Ok")});
    stage.closeAlert();
    // After a failure, the editor stays on top with all its rows.
    QCOMPARE(stage.navigation->topViewController(), stage.editor.data());
    QCOMPARE(stage.editor->exerciseObjects().size(), rows);
}

// kind picks the first column (0 reps, 1 timed) and caption the row in the second column. shown is
// the code the row then holds. Reps rows read index plus one, so 0 gives "1 Rep" and 49 gives "50
// Reps".
void TestEditor::pickerStoresTheCodeOfTheChosenKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("caption");
    QTest::addColumn<QString>("shown");
    QTest::newRow("12 Reps") << 0 << reps12 << "12 Reps";
    QTest::newRow("1 Rep") << 0 << 0 << "1 Rep";
    QTest::newRow("50 Reps") << 0 << 49 << "50 Reps";
    QTest::newRow("1 Min 30 Sec") << 1 << timedMinuteAndHalf << "1MIN30SEC";
    QTest::newRow("5 Sec") << 1 << 0 << "5SEC";
    QTest::newRow("30 Min") << 1 << 16 << "30MIN";
}

void TestEditor::pickerStoresTheCodeOfTheChosenKind()
{
    QFETCH(int, kind);
    QFETCH(int, caption);
    QFETCH(QString, shown);
    EditorStage stage;
    stage.chooseExercises(five);
    PickerSheet *sheet = stage.tapRow(1);
    QVERIFY(sheet);
    // The sheet opens with Select and Cancel. Its first column lists Reps then Timed, and its
    // second starts on "1 Rep". titleForRow takes the row first, then the component.
    QCOMPARE(sheet->buttonTitles(), (QStringList{QStringLiteral("Select"), QStringLiteral("Cancel")}));
    QCOMPARE(sheet->picker()->titleForRow(0, 0), QStringLiteral("Reps"));
    QCOMPARE(sheet->picker()->titleForRow(1, 0), QStringLiteral("Timed"));
    QCOMPARE(sheet->picker()->selectedRowInComponent(1), 0);
    QCOMPARE(sheet->picker()->titleForRow(0, 1), QStringLiteral("1 Rep"));
    // turn takes the component first, then the row, which is the reverse of titleForRow's order.
    EditorStage::turn(sheet, 0, kind);
    EditorStage::turn(sheet, 1, caption);
    QTest::mouseClick(sheet->button(QStringLiteral("Select")), Qt::LeftButton);
    // Select stores the same code in four places: the row's display, the exercise's
    // numberOfRepetitions, the mark at index 1 and repsArrayWithElements at index 1. Row 0 stays
    // empty.
    QCOMPARE(stage.rowCode(1), shown);
    QCOMPARE(stage.editor->exerciseObjects().at(1)->numberOfRepetitions, shown);
    QCOMPARE(stage.editor->repsSelectedArray(), (QList<int>{0, 1, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(stage.editor->repsArrayWithElements().at(1), shown);
    QCOMPARE(stage.rowCode(0), QString());

    // The sheet opens on "Reps" and "1 Rep" whatever the row holds.
    sheet = stage.tapRow(1);
    QCOMPARE(sheet->picker()->selectedRowInComponent(0), 0);
    QCOMPARE(sheet->picker()->selectedRowInComponent(1), 0);
    QCOMPARE(sheet->picker()->titleForRow(1, 1), QStringLiteral("2 Reps"));
}

// Row 40 exists only in the reps column. Switching to Timed shrinks the second column to 17 rows.
// Whatever row the selection lands on must be in range, and it is what Select stores, looked up in
// arrayWithTimes.
void TestEditor::switchingKindKeepsTheSecondColumnInRange()
{
    EditorStage stage;
    stage.chooseExercises(five);
    PickerSheet *sheet = stage.tapRow(0);
    EditorStage::turn(sheet, 1, 40);
    QCOMPARE(sheet->picker()->titleForRow(40, 1), QStringLiteral("41 Reps"));
    EditorStage::turn(sheet, 0, 1);
    QCOMPARE(sheet->picker()->numberOfRowsInComponent(1), 17);
    const int selected = sheet->picker()->selectedRowInComponent(1);
    QVERIFY(selected >= 0 && selected < 17);
    QTest::mouseClick(sheet->button(QStringLiteral("Select")), Qt::LeftButton);
    QCOMPARE(stage.rowCode(0), stage.editor->arrayWithTimes().at(selected));
}

void TestEditor::cancellingThePickerChangesNothing()
{
    EditorStage stage;
    stage.chooseExercises(five);
    stage.chooseCode(3, 0, 4);
    PickerSheet *sheet = stage.tapRow(3);
    EditorStage::turn(sheet, 0, 1);
    // The log is cleared so the single expected line can only come from Cancel.
    stage.sandbox.clearLog();
    QTest::mouseClick(sheet->button(QStringLiteral("Cancel")), Qt::LeftButton);
    QCOMPARE(stage.sandbox.logLines(), QStringList{QStringLiteral("Row selection was canceled")});
    // Row 3 keeps "5 Reps" from reps row 4, even though the sheet was turned to Timed before
    // cancelling.
    QCOMPARE(stage.rowCode(3), QStringLiteral("5 Reps"));
    QCOMPARE(stage.editor->repsArrayWithElements().at(3), QStringLiteral("5 Reps"));
}

void TestEditor::copiesOfAnExerciseShareOneCodeButEachRowNeedsAMark()
{
    EditorStage stage;
    stage.chooseExercises({1, 1, 2, 3, 4, 5});
    for (int row = 2; row < 6; ++row)
        stage.chooseCode(row, 0, reps12);
    stage.typeTitle(QStringLiteral("Twice"));
    // Rows 0 and 1 share one exercise object, so the code set on row 0 shows on row 1 too. Next
    // still fails because row 1 has no mark of its own.
    stage.chooseCode(0, 0, 9);
    QCOMPARE(stage.rowCode(0), QStringLiteral("10 Reps"));
    QCOMPARE(stage.rowCode(1), QStringLiteral("10 Reps"));
    EditorStage::tap(stage.editor->nextButton());
    QCOMPARE(stage.closeAlert(), QStringLiteral("Error"));

    // Coding row 1 marks it and overwrites the shared code: timed row 5 gives "30SEC" on both
    // rows, and the saved first exercise carries it.
    stage.chooseCode(1, 1, 5);
    QCOMPARE(stage.rowCode(0), QStringLiteral("30SEC"));
    EditorStage::tap(stage.editor->nextButton());
    QVERIFY(stage.nextStep());
    QCOMPARE(stage.nextStep()->rutina().exercises.at(0)->numberOfRepetitions, QStringLiteral("30SEC"));
}

void TestEditor::deletingARowKeepsTheCodesAligned()
{
    EditorStage stage;
    stage.chooseExercises({1, 2, 3, 4, 5, 6});
    const QStringList codes{"1 Rep", "2 Reps", "3 Reps", "4 Reps", "5 Reps", "6 Reps"};
    for (int row = 0; row < 6; ++row)
        stage.chooseCode(row, 0, row);
    stage.typeTitle(QStringLiteral("Five left"));
    // Deleting row 2 (exercise 3) shifts the later codes and marks down one slot and leaves the
    // freed slot empty, so both arrays stay eight long. The table shrinks to five rows of 40.
    stage.deleteRow(2);
    QCOMPARE(rowTitles(stage.editor), (QStringList{titleOf(1), titleOf(2), titleOf(4), titleOf(5), titleOf(6)}));
    QCOMPARE(stage.editor->repsArrayWithElements(),
             (QStringList{"1 Rep", "2 Reps", "4 Reps", "5 Reps", "6 Reps", QString(), QString(), QString()}));
    QCOMPARE(stage.editor->repsSelectedArray(), (QList<int>{1, 1, 1, 1, 1, 0, 0, 0}));
    QCOMPARE(stage.editor->myTableView()->height(), 5 * 40);
    QCOMPARE(stage.rowCode(2), QStringLiteral("4 Reps"));
    EditorStage::tap(stage.editor->nextButton());
    QVERIFY(stage.nextStep());
}

void TestEditor::draggingARowCarriesItsCodeAndMark()
{
    EditorStage stage;
    stage.chooseExercises(five);
    for (int row = 0; row < 5; ++row)
        stage.chooseCode(row, 0, row);
    stage.typeTitle(QStringLiteral("Reordered"));
    // Dragging row 0 to the end moves its code with it: "1 Rep" ends at index 4 and the other
    // codes move up one.
    stage.dragRow(0, 4);
    QCOMPARE(rowTitles(stage.editor), (QStringList{titleOf(2), titleOf(3), titleOf(4), titleOf(5), titleOf(1)}));
    QCOMPARE(stage.editor->repsArrayWithElements().mid(0, 5),
             (QStringList{"2 Reps", "3 Reps", "4 Reps", "5 Reps", "1 Rep"}));
    EditorStage::tap(stage.editor->nextButton());
    QVERIFY(stage.nextStep());
    QCOMPARE(stage.nextStep()->rutina().exercises.constLast()->titleText, titleOf(1));
}

void TestEditor::cancelStoresNothing()
{
    EditorStage stage;
    stage.composeRoutine(five);
    const qsizetype before = CoreDataHelper::getAllRoutines().size();
    // Cancel closes the editor without writing, so the routine count before and after matches.
    EditorStage::tap(stage.editor->cancelButton());
    QVERIFY(!stage.editorIsOpen());
    QCOMPARE(CoreDataHelper::getAllRoutines().size(), before);
}

void TestEditor::helpButtonsStepThroughTheirTooltips()
{
    Sandbox::Options options;
    options.pseudoTranslate = true;
    EditorStage stage(options);
    // The second help button does not exist until exercises are chosen.
    QVERIFY(!stage.editor->helpButton2());
    EditorStage::tap(stage.editor->helpButton());
    TooltipSequence *tooltips = stage.editor->tooltipManager();
    QVERIFY(tooltips);
    QVERIFY(tooltips->showsBackdrop());
    QCOMPARE(tooltips->count(), 2);
    QCOMPARE(tooltips->currentText(),
             QStringLiteral("[Think about an awesome title for your workout and type it here!]"));
    const QRect field = stage.editor->titleTextField()->geometry();
    // QRect::bottom() is top plus height minus one, so bottom()+1 is the first pixel row under the
    // title field, where the arrow tip sits.
    QCOMPARE(tooltips->currentArrowTip().y(), field.bottom() + 1);
    tooltips->showNextTooltip();
    QCOMPARE(tooltips->currentText(), QStringLiteral("[Add exercises to your workout taping this button.]"));
    QCOMPARE(tooltips->currentArrowTip().y(), stage.editor->addExercises()->geometry().top());
    // Stepping past the last of the two tooltips ends the sequence.
    tooltips->showNextTooltip();
    QVERIFY(!tooltips->isShowing());

    stage.chooseExercises(five);
    QCOMPARE(stage.editor->helpButton2()->title(), QStringLiteral("[What now?]"));
    EditorStage::tap(stage.editor->helpButton2());
    // Read again after the tap, which starts the three-tooltip sequence for the second button.
    tooltips = stage.editor->tooltipManager();
    QCOMPARE(tooltips->count(), 3);
    QStringList texts;
    for (int i = 0; i < 3; ++i) {
        texts.append(tooltips->currentText());
        tooltips->showNextTooltip();
    }
    QCOMPARE(texts,
             (QStringList{"You have to add how many reps or time to each exercise you added. Tap on every exercise and "
                          "add reps/time!",
                          "If you change your mind with one of the exercise just swipe Left and Delete It.",
                          "If you want to change the order of the exercises just tap long on a an exercise to drag "
                          "and drop wherever you want."}));
    // Each list from the chooser keeps to the one button.
    stage.chooseExercises(five);
    // count(pointer) counts that button among all Button children of the view, so 1 means choosing
    // again added no second copy.
    QCOMPARE(stage.editor->view()->findChildren<Button *>().count(stage.editor->helpButton2()), 1);
}

// A segment of -1 leaves the control untouched. Cycles segment i gives i+2 cycles (default index 1
// gives 3). Exercise-rest segments 0, 1, 2 give 10, 30, 60. Cycle-rest segments 0, 1, 2 give 20,
// 60, 120, and the untouched default gives 180.
void TestEditor::savesTheChoices_data()
{
    QTest::addColumn<int>("cyclesSegment");
    QTest::addColumn<int>("exerciseRestSegment");
    QTest::addColumn<int>("cycleRestSegment");
    QTest::addColumn<int>("cycles");
    QTest::addColumn<int>("restExercises");
    QTest::addColumn<int>("restCycles");
    QTest::newRow("untouched") << -1 << -1 << -1 << 3 << 30 << 180;
    QTest::newRow("zero rests keep a short rest") << 0 << 0 << 0 << 2 << 10 << 20;
    QTest::newRow("longest") << 3 << 2 << 2 << 5 << 60 << 120;
    QTest::newRow("one minute between cycles") << 2 << 1 << 1 << 4 << 30 << 60;
}

void TestEditor::savesTheChoices()
{
    QFETCH(int, cyclesSegment);
    QFETCH(int, exerciseRestSegment);
    QFETCH(int, cycleRestSegment);
    QFETCH(int, cycles);
    QFETCH(int, restExercises);
    QFETCH(int, restCycles);
    Sandbox::Options options;
    options.pseudoTranslate = true;
    EditorStage stage(options);
    stage.composeRoutine(five);
    EditorStage::tap(stage.editor->nextButton());
    NextStepVC *next = stage.nextStep();
    QVERIFY(next);
    // Taps the centre of the segment's frame so the control's own hit testing picks the index.
    const auto tapSegment = [](SegmentedControl *control, int index) {
        if (index >= 0)
            QTest::mouseClick(control, Qt::LeftButton, {}, control->segmentFrame(index).center());
    };
    tapSegment(next->numberOfCyclesSegmentControl(), cyclesSegment);
    tapSegment(next->pauseBetweenExercises(), exerciseRestSegment);
    tapSegment(next->pauseBetweenCycles(), cycleRestSegment);
    EditorStage::tap(next->saveButton());

    // With no custom routines stored, the new routine gets identifier 10000.
    Routine *routine = CoreDataHelper::getRoutineWithID(10000);
    QVERIFY(routine);
    QCOMPARE(routine->cyclesNumber(), cycles);
    QCOMPARE(routine->rest_Exercises_Number(), restExercises);
    QCOMPARE(routine->rest_Cycles_Number(), restCycles);
    // Morning is the title composeRoutine types when none is passed here.
    QCOMPARE(routine->titleName(), QStringLiteral("Morning"));
    QCOMPARE(routine->difficultyLevel(), QStringLiteral("easy"));
    QCOMPARE(routine->isMyWorkout(), 1);
    QStringList categories;
    for (Categories *category : routine->partOfCategories())
        categories.append(category->titleName());
    // Sorted so the comparison does not depend on the order partOfCategories returns;
    // pseudo-translation brackets the names.
    categories.sort();
    QCOMPARE(categories, (QStringList{"[All Routines]", "[My Workouts]"}));
    QCOMPARE(CoreDataHelper::getAllCustomRoutines().size(), 1);
}

void TestEditor::savesCodesAndIdentifiersPerRow()
{
    EditorStage stage;
    // Rows 0 and 1 are copies of 7 and share one code. Row 1 is coded last, so the shared code is
    // set twice.
    stage.chooseExercises({7, 7, 2, 3, 4});
    stage.chooseCode(0, 0, reps12);
    stage.chooseCode(2, 1, timedMinuteAndHalf);
    stage.chooseCode(3, 0, 0);
    stage.chooseCode(4, 1, 6);
    stage.chooseCode(1, 0, reps12);
    stage.typeTitle(QStringLiteral("Codes"));
    EditorStage::tap(stage.editor->nextButton());
    EditorStage::tap(stage.nextStep()->saveButton());

    const PlayedRoutine played(CoreDataHelper::getRoutineWithID(10000));
    QList<qint64> ids;
    // A missing exercise or identifier becomes -1 so it shows up in the comparison.
    for (Exercise *exercise : played.exerciseArray())
        ids.append(exercise ? exercise->entity_id().value_or(-1) : -1);
    QCOMPARE(ids, (QList<qint64>{7, 7, 2, 3, 4}));
    // Reps codes are stored as the bare number ("12 Reps" becomes "12", "1 Rep" becomes "1"),
    // while timed codes keep their text. Timed row 6 stores "1MIN".
    QCOMPARE(played.eachRepetitionArray(), (QStringList{"12", "12", "1MIN30SEC", "1", "1MIN"}));
}

void TestEditor::identifierFollowsTheCustomRoutines_data()
{
    QTest::addColumn<QList<qint64>>("stored");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("none") << QList<qint64>{} << qint64(10000);
    QTest::newRow("three") << QList<qint64>{10000, 10001, 10002} << qint64(10003);
    // Custom routines were deleted, so 10000 plus the count is held: the next free one is taken.
    QTest::newRow("count taken") << QList<qint64>{10002, 10003, 10005} << qint64(10004);
    // The count is 3: 10003 is taken, then 10004 is taken, so the new routine gets 10005.
    QTest::newRow("count and the next taken") << QList<qint64>{10002, 10003, 10004} << qint64(10005);
}

void TestEditor::identifierFollowsTheCustomRoutines()
{
    QFETCH(QList<qint64>, stored);
    QFETCH(qint64, expected);
    EditorStage stage;
    // Stored routines are inserted as custom ones (myWorkout 1) and saved before composing, so the
    // new identifier is picked with them present. Afterwards each keeps its title, so none was
    // overwritten.
    for (qint64 id : stored) {
        CoreDataHelper::insertRoutineWithDictionary({{"entity_id", id},
                                                     {"titleName", QStringLiteral("Kept %1").arg(id)},
                                                     {"exercises", QVariantList{1, 2, 3, 4, 5}},
                                                     {"eachRepetitionForExercise", QStringList{"1", "2", "3", "4", "5"}},
                                                     {"myWorkout", 1}});
    }
    CoreDataHelper::Save();
    stage.composeRoutine(five, QStringLiteral("Newest"));
    EditorStage::tap(stage.editor->nextButton());
    EditorStage::tap(stage.nextStep()->saveButton());
    Routine *routine = CoreDataHelper::getRoutineWithID(expected);
    QVERIFY(routine);
    QCOMPARE(routine->titleName(), QStringLiteral("Newest"));
    QCOMPARE(CoreDataHelper::getAllCustomRoutines().size(), stored.size() + 1);
    for (qint64 id : stored)
        QCOMPARE(CoreDataHelper::getRoutineWithID(id)->titleName(), QStringLiteral("Kept %1").arg(id));
}

void TestEditor::savingPostsOnceAndClosesTheEditor()
{
    EditorStage stage;
    int posts = 0;
    NotificationCenter::defaultCenter().addObserver(this, NextStepVC::newRoutineNotification, nullptr,
                                                    [&posts](const Notification &n) {
                                                        // The notification carries no object.
                                                        QCOMPARE(n.object, nullptr);
                                                        ++posts;
                                                    });
    stage.composeRoutine(five);
    EditorStage::tap(stage.editor->nextButton());
    EditorStage::tap(stage.nextStep()->saveButton());
    // The observer is removed before the assertions, so a failing compare cannot leave it
    // registered for later slots.
    NotificationCenter::defaultCenter().removeObserver(this);
    QCOMPARE(posts, 1);
    QVERIFY(!stage.editorIsOpen());
    // Flushes deferred deletes so the closed editor is destroyed. stage.editor must then be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!stage.editor);
}

void TestEditor::savingThatFailsKeepsTheEditorOpen_data()
{
    // Columns and rows come from the shared save-fault helpers, giving each operation and error
    // code to inject.
    addSaveFaultColumns();
    addSaveFaultRows();
}

// The routine's save fails at each of its writes or syncs in turn: the editor says so
// and stays with the routine and the choices, announces nothing, the file is sound and
// unchanged, and "Save" tapped again stores the routine once and closes the editor.
void TestEditor::savingThatFailsKeepsTheEditorOpen()
{
    QFETCH(int, operation);
    QFETCH(int, code);
    // Each run builds a fresh stage inside the lambda, so no state carries from one fault position
    // to the next.
    failAtEachPosition(operation, code, [this](SaveFaultRun &run) {
        EditorStage stage;
        // The store lacks two of them, as an edition's store lacks some of the chooser's
        // file: their records are part of the routine's save.
        for (qint64 identifier : {five[0], five[3]})
            CoreDataHelper::ManagedObjectContext()->deleteObject(CoreDataHelper::getExerciseWithID(identifier));
        // Saved so the two exercises are already gone from the store before the routine's save
        // begins.
        CoreDataHelper::Save();
        int posts = 0;
        NotificationCenter::defaultCenter().addObserver(this, NextStepVC::newRoutineNotification, nullptr,
                                                        [&posts](const Notification &) { ++posts; });
        // The guard removes the observer on every exit from the lambda, including the early return
        // and a failing compare.
        const auto observed = qScopeGuard([this] { NotificationCenter::defaultCenter().removeObserver(this); });
        stage.composeRoutine(five, QStringLiteral("Kept"));
        EditorStage::tap(stage.editor->nextButton());
        NextStepVC *next = stage.nextStep();
        // Segment 2 means 4 cycles, which is checked on disk after the retry succeeds.
        QTest::mouseClick(next->numberOfCyclesSegmentControl(), Qt::LeftButton, {},
                          next->numberOfCyclesSegmentControl()->segmentFrame(2).center());
        // The run ends here if the save did not fail at this position, or if saidAndKeptNothing
        // reports false for the second step.
        if (!run.fails([&] { EditorStage::tap(next->saveButton()); }) || !run.saidAndKeptNothing(next))
            return;
        // Nothing announced; the editor stays with the routine and the choices.
        QCOMPARE(posts, 0);
        QVERIFY(stage.editorIsOpen());
        QCOMPARE(stage.nextStep(), next);
        QCOMPARE(next->numberOfCyclesSegmentControl()->selectedSegmentIndex(), 2);
        QCOMPARE(next->rutina().titleName, QStringLiteral("Kept"));
        QCOMPARE(next->rutina().exercises.size(), 5);
        QVERIFY(CoreDataHelper::getAllCustomRoutines().isEmpty());

        EditorStage::tap(next->saveButton());
        QCOMPARE(posts, 1);
        QVERIFY(!stage.editorIsOpen());
        // The checks below read through StoreOnDisk's own context rather than CoreDataHelper's.
        StoreOnDisk disk;
        const QList<Routine *> stored =
            disk.context().fetch<Routine>(FetchRequest(Routine::entityName()).where(QStringLiteral("isMyWorkout"), 1));
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first()->entity_id(), std::optional<qint64>(10000));
        QCOMPARE(stored.first()->cyclesNumber(), std::optional<qint64>(4));
        QCOMPARE(stored.first()->havePositions().size(), 5);
        for (const Pozitions *slot : stored.first()->havePositions())
            QVERIFY(slot->containsExercise());
        QCOMPARE(disk.all<Sets>().size(), 5);
        // The two deleted exercises are back, so the exercise count again equals the catalogue's.
        QCOMPARE(disk.all<Exercise>().size(), stage.catalogue.size());
        QCOMPARE(stored.first()->partOfCategories().size(), 2);
    });
}

void TestEditor::goingBackResetsTheChoices()
{
    EditorStage stage;
    // Back from the second step keeps the editor's five marks but discards the segment choice. The
    // second step opened again shows cycles index 1, exercise rest 1 and cycle rest 3.
    stage.composeRoutine(five);
    EditorStage::tap(stage.editor->nextButton());
    NextStepVC *next = stage.nextStep();
    QTest::mouseClick(next->numberOfCyclesSegmentControl(), Qt::LeftButton, {},
                      next->numberOfCyclesSegmentControl()->segmentFrame(3).center());
    EditorStage::tap(stage.navigation->navigationBar()->backButton());
    QCOMPARE(stage.navigation->topViewController(), stage.editor.data());
    QCOMPARE(stage.editor->repsSelectedArray().count(1), 5);
    EditorStage::tap(stage.editor->nextButton());
    next = stage.nextStep();
    QCOMPARE(next->numberOfCyclesSegmentControl()->selectedSegmentIndex(), 1);
    QCOMPARE(next->pauseBetweenExercises()->selectedSegmentIndex(), 1);
    QCOMPARE(next->pauseBetweenCycles()->selectedSegmentIndex(), 3);
}

void TestEditor::editModeStartsFromTheRoutine()
{
    // Here the editor is opened later by presentEditor on a stored routine, after that routine is
    // inserted.
    EditorStage stage({}, false);
    CoreDataHelper::insertRoutineWithDictionary({{"entity_id", 5},
                                                 {"titleName", QStringLiteral("Catalogue Abs")},
                                                 {"exercises", QVariantList{3, 1, 3, 2, 4}},
                                                 {"eachRepetitionForExercise",
                                                  QStringList{"30SEC", "12", "30SEC", "MAX", "8"}}});
    CoreDataHelper::Save();
    // Edit mode fills the title and builds one row per stored exercise, in order, with its stored
    // code. All five rows are marked.
    stage.presentEditor(CoreDataHelper::getRoutineWithID(5));
    QCOMPARE(stage.editor->titleTextField()->text(), QStringLiteral("Catalogue Abs"));
    QCOMPARE(stage.editor->titleRoutineName(), QStringLiteral("Catalogue Abs"));
    QCOMPARE(rowTitles(stage.editor), (QStringList{titleOf(3), titleOf(1), titleOf(3), titleOf(2), titleOf(4)}));
    QCOMPARE(stage.rowCode(3), QStringLiteral("MAX"));
    QCOMPARE(stage.editor->repsSelectedArray(), (QList<int>{1, 1, 1, 1, 1, 0, 0, 0}));
    // Both copies of 3 are the same object, which is the sharing that makes copies show one code.
    QCOMPARE(stage.editor->exerciseObjects().at(0), stage.editor->exerciseObjects().at(2));
    QCOMPARE(stage.editor->myTableView()->height(), 5 * 40);
}

void TestEditor::savingFromEditAddsANewRoutine()
{
    EditorStage stage({}, false);
    CoreDataHelper::insertRoutineWithDictionary({{"entity_id", 10000},
                                                 {"titleName", QStringLiteral("Mine")},
                                                 {"exercises", QVariantList{1, 2, 3, 4, 5}},
                                                 {"eachRepetitionForExercise", QStringList{"1", "2", "3", "4", "5"}},
                                                 {"cycles", 2},
                                                 {"myWorkout", 1}});
    CoreDataHelper::Save();
    Routine *edited = CoreDataHelper::getRoutineWithID(10000);
    // The favourite flag is set after insertion to check that the edited routine keeps it.
    edited->setIsFavorite(1);
    CoreDataHelper::Save();

    stage.presentEditor(edited);
    stage.chooseCode(0, 1, 0);
    stage.typeTitle(QStringLiteral("Mine, changed"));
    EditorStage::tap(stage.editor->nextButton());
    // The second step still holds the edited routine, yet Save writes a new one and leaves the
    // edited one as it was.
    QCOMPARE(stage.nextStep()->routine(), edited);
    EditorStage::tap(stage.nextStep()->saveButton());

    QCOMPARE(edited->titleName(), QStringLiteral("Mine"));
    QCOMPARE(edited->isFavorite(), 1);
    QCOMPARE(edited->cyclesNumber(), 2);
    const PlayedRoutine before(edited);
    QCOMPARE(before.eachRepetitionArray(), (QStringList{"1", "2", "3", "4", "5"}));
    // The new routine gets 10001 because one custom routine already exists.
    Routine *added = CoreDataHelper::getRoutineWithID(10001);
    QVERIFY(added);
    // Timed row 0 gives "5SEC" on row 0; the other codes carry over unchanged.
    QCOMPARE(PlayedRoutine(added).eachRepetitionArray(), (QStringList{"5SEC", "2", "3", "4", "5"}));
    QCOMPARE(added->titleName(), QStringLiteral("Mine, changed"));
    QCOMPARE(added->isFavorite(), 0);
    QCOMPARE(CoreDataHelper::getAllCustomRoutines().size(), 2);
}

// QTEST_MAIN supplies main, creating the application object and running the slots. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
