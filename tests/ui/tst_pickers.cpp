/*
 * Tests the selection controls: a segmented control, a wheel picker driven by a data source and a
 * delegate, a picker sheet that wraps a wheel with two actions, and a photo picker that browses a
 * folder on disk. CodeWheel supplies two columns, and selecting in the first swaps the list shown
 * in the second and reloads it. Wheel shows a picker fed by a CodeWheel, Pictures writes a
 * temporary folder of images, and PhotoTaker records what the picker reports. Library presents a
 * picker over that folder with a PhotoTaker as its delegate. tapItem scrolls a grid cell into view
 * before clicking it, and centreOf gives a click point that rounds toward the true middle of a
 * rectangle.
 */
#include "Animation.h"
#include "Button.h"
#include "CollectionView.h"
#include "Label.h"
#include "NavigationController.h"
#include "PhotoPicker.h"
#include "PhotoPickerDelegate.h"
#include "PickerSheet.h"
#include "PickerView.h"
#include "PickerViewDataSource.h"
#include "PickerViewDelegate.h"
#include "Sandbox.h"
#include "SegmentedControl.h"
#include "Stage.h"
#include "Touch.h"
#include "UserDefaults.h"
#include "ViewController.h"
#include "ViewTag.h"
#include "Window.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A code wheel as the routine editor builds it: "Reps" or "Timed", then the captions
// of the kind chosen.
class CodeWheel : public PickerViewDataSource, public PickerViewDelegate
{
public:
    // "1 Rep" then "2 Reps" up to "50 Reps".
    QStringList reps;
    // "10 Sec" to "170 Sec" in steps of ten.
    QStringList times;
    // The list the second column shows now; it starts as reps and is swapped when the first column
    // changes.
    QStringList second;
    // One "component:row" entry per selection reported by the picker, e.g. "1:3".
    QStringList selections;
    // Counts every call to titleForRow.
    int titleRequests = 0;

    CodeWheel()
    {
        // Row 1 is singular ("1 Rep"); all others are plural.
        for (int n = 1; n <= 50; ++n)
            reps << (n == 1 ? QStringLiteral("1 Rep") : QStringLiteral("%1 Reps").arg(n));
        // Seventeen entries, from 1 × 10 = 10 to 17 × 10 = 170 seconds.
        for (int n = 1; n <= 17; ++n)
            times << QStringLiteral("%1 Sec").arg(n * 10);
        second = reps;
    }

    int numberOfComponentsInPickerView(PickerView *) override { return 2; }
    int numberOfRowsInComponent(PickerView *, int component) override
    {
        // The first column always has two rows; the second has as many as the current list.
        return component == 0 ? 2 : int(second.size());
    }
    QString titleForRow(PickerView *, int row, int component) override
    {
        ++titleRequests;
        if (component == 0)
            return row == 0 ? QStringLiteral("Reps") : QStringLiteral("Timed");
        // value() returns an empty string for a row outside the list instead of failing.
        return second.value(row);
    }
    void didSelectRow(PickerView *picker, int row, int component) override
    {
        selections << QStringLiteral("%1:%2").arg(component).arg(row);
        if (component == 0) {
            // Row 0 ("Reps") picks the 50 rep captions and row 1 ("Timed") the 17 durations; the
            // reload makes the picker ask for the new row count.
            second = row == 0 ? reps : times;
            picker->reloadComponent(1);
        }
    }
};

// A shown wheel turned by the code wheel.
struct Wheel
{
    Sandbox sandbox;
    CodeWheel codes;
    PickerView picker;

    // Showing the picker gives it a size and lets it receive simulated input.
    Wheel()
    {
        picker.setDelegate(&codes);
        picker.setDataSource(&codes);
        picker.show();
    }
};

// A Pictures folder: three pictures, a file that only looks like one, a text file and
// an album with a photo of its own.
struct Pictures
{
    // The folder and everything written into it are removed when this object is destroyed.
    QTemporaryDir dir;

    Pictures()
    {
        write(QStringLiteral("beach.png"), QSize(40, 30), Qt::blue);
        // The upper-case extension checks that pictures are recognised whatever the case of their
        // suffix.
        write(QStringLiteral("Avatar.PNG"), QSize(60, 60), Qt::red);
        write(QStringLiteral("large.jpg"), QSize(2400, 1600), Qt::green);
        // Named like a picture but holding text, so it is listed yet cannot be decoded.
        QFile broken(dir.filePath(QStringLiteral("broken.png")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        // Opening for writing creates an empty file, enough for a non-picture entry.
        QFile notes(dir.filePath(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Holiday")));
        // The album's own photo, reachable only by opening "Holiday".
        write(QStringLiteral("Holiday/sea.png"), QSize(20, 20), Qt::cyan);
    }
    void write(const QString &name, const QSize &size, const QColor &color)
    {
        // QImage::save chooses the format from the file suffix, so the names above decide PNG or
        // JPEG.
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        QVERIFY(image.save(dir.filePath(name)));
    }
};

// A profile editor's part in picking its photo: it keeps the picture and closes the
// picker without animation.
class PhotoTaker : public PhotoPickerDelegate
{
public:
    QStringList reports;
    QImage picked;
    // When false, a pick leaves the picker open.
    bool closes = true;

    void imagePickerDidFinishPicking(PhotoPicker *picker, const QImage &originalImage) override
    {
        picked = originalImage;
        reports << QStringLiteral("picked");
        if (closes)
            picker->dismiss(false, [this] { reports << QStringLiteral("closed"); });
    }
    void imagePickerDidCancel(PhotoPicker *picker) override
    {
        reports << QStringLiteral("cancelled");
        picker->dismiss(false, [this] { reports << QStringLiteral("closed"); });
    }
};

// A picker over a screen showing the Pictures folder, its delegate the photo taker.
struct Library
{
    Stage stage;
    Pictures pictures;
    PhotoTaker taker;
    // Initialised after stage, pictures and taker, which are declared first, and held in a
    // QPointer so tests can see its deferred deletion.
    QPointer<PhotoPicker> picker = new PhotoPicker;

    Library()
    {
        picker->setDirectory(pictures.dir.path());
        picker->setDelegate(&taker);
        // Listing the folder happens on presentation, after setDirectory.
        picker->presentOver(stage.screen, true);
    }
};

// Item numbers follow the grid order: albums first, then photos, e.g. in the Pictures folder 0 is
// "Holiday" and 4 is "large.jpg".
void tapItem(PhotoPicker *picker, int item)
{
    CollectionView *grid = picker->collectionView();
    const QRectF frame = grid->frameForItemAtIndexPath({0, item});
    // Scrolls so the item's top is 10 pixels below the grid's top, clamped at 0 for items in the
    // first row, e.g. a top of 200 gives an offset of 190 and a top of 4 gives 0.
    grid->setContentOffset(QPointF(0, std::max(0.0, frame.top() - 10)));
    // Only cells in view exist, so the scroll above must come first.
    CollectionViewCell *cell = grid->cellForItemAtIndexPath({0, item});
    QVERIFY(cell);
    QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
}

QPoint centreOf(const QRect &rect)
{
    // QRect::center() rounds down for even sizes because right() is left + width - 1; the extra
    // half point rounds to one. E.g. a 100-wide rect at 0 gives 49 + 1 = 50, and a 101-wide one
    // gives 50 + 0.
    return rect.center() + QPoint(rect.width() % 2 ? 0 : 1, rect.height() % 2 ? 0 : 1) / 2;
}
} // namespace

class TestPickers : public QObject
{
    Q_OBJECT

private slots:
    void segmentTapReportsTheNewIndexOnce();
    void segmentSetFromCodeReportsNothing();
    void segmentTouchEndingElsewhereChoosesNothing();
    void segmentedControlSizesToFitAndFollowsItsFrame();
    void segmentTitlesTakeTheirColours();

    void wheelAsksForColumnsRowsAndTitles();
    void wheelDragTurnsAColumnAndReportsWhereItRests();
    void wheelTapOnARowTurnsToIt();
    void wheelSelectionFromCodeIsNotReported();
    void reloadedColumnKeepsItsSelectionWithinItsRows();
    void wheelWithoutRowsSelectsNothing();
    void mouseWheelStepsOneRowPerNotch();

    void sheetShowsItsWheelAndBothActions();
    void selectHandsTheSheetWithItsWheelToTheClosure();
    void cancelRunsOnlyTheCancelClosure();
    void tapBesideTheSheetCancels();
    void sheetIsModal();
    void sheetSlidesUpWhenAnimationsRun();

    void photoLibraryListsAlbumsAndPicturesOfItsFolder();
    void pickedPictureIsHandedOverWhole();
    void unreadablePictureIsPassedOver();
    void cancelIsReported();
    void albumOpensAndBackReturns();
    void missingFolderShowsNoPhotos();
    void anotherFolderChosenInThePickerIsShownAndKept();
    void pickerWithoutDelegateClosesItself();
};

void TestPickers::segmentTapReportsTheNewIndexOnce()
{
    Sandbox sandbox;
    SegmentedControl control({QStringLiteral("General"), QStringLiteral("Exercises")});
    // Setting the index from code emits nothing, so the spy starts counting from zero.
    control.setSelectedSegmentIndex(0);
    QSignalSpy changed(&control, &SegmentedControl::valueChanged);
    QTest::mouseClick(&control, Qt::LeftButton, {}, centreOf(control.segmentFrame(1)));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 1);
    QCOMPARE(control.selectedSegmentIndex(), 1);
    // The selection indicator moves under the tapped segment.
    QCOMPARE(control.indicatorFrame().center().x(), control.segmentFrame(1).center().x());
    // Tapping the chosen segment again changes nothing.
    QTest::mouseClick(&control, Qt::LeftButton, {}, centreOf(control.segmentFrame(1)));
    QCOMPARE(changed.count(), 1);
    QTest::mouseClick(&control, Qt::LeftButton, {}, centreOf(control.segmentFrame(0)));
    // Only a change of segment emits, and each change emits once with the new index.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).toInt(), 0);
}

void TestPickers::segmentSetFromCodeReportsNothing()
{
    Sandbox sandbox;
    SegmentedControl control({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
    // A new control has no selected segment and reports -1.
    QCOMPARE(control.selectedSegmentIndex(), -1);
    QSignalSpy changed(&control, &SegmentedControl::valueChanged);
    control.setSelectedSegmentIndex(1);
    QCOMPARE(control.selectedSegmentIndex(), 1);
    // An index beyond the four segments clears the selection to -1 rather than clamping it.
    control.setSelectedSegmentIndex(7);
    QCOMPARE(control.selectedSegmentIndex(), -1);
    QCOMPARE(changed.count(), 0);
}

void TestPickers::segmentTouchEndingElsewhereChoosesNothing()
{
    Sandbox sandbox;
    SegmentedControl control({QStringLiteral("Update"), QStringLiteral("Progress")});
    control.setSelectedSegmentIndex(0);
    QSignalSpy changed(&control, &SegmentedControl::valueChanged);
    // The press lands on segment 1 and the release on segment 0; a tap only chooses when both
    // happen on the same segment.
    QTest::mousePress(&control, Qt::LeftButton, {}, centreOf(control.segmentFrame(1)));
    QTest::mouseRelease(&control, Qt::LeftButton, {}, centreOf(control.segmentFrame(0)));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(control.selectedSegmentIndex(), 0);
}

void TestPickers::segmentedControlSizesToFitAndFollowsItsFrame()
{
    Sandbox sandbox;
    SegmentedControl control({QStringLiteral("0 Sec"), QStringLiteral("30 Sec"), QStringLiteral("1 Min")});
    // Starts too small so that sizeToFit has to grow the control.
    control.resize(10, 10);
    control.sizeToFit();
    const int widest = control.fontMetrics().horizontalAdvance(QStringLiteral("30 Sec"));
    // All segments share one width, each wider than the widest title.
    QCOMPARE(control.segmentFrame(0).width(), control.segmentFrame(2).width());
    QVERIFY(control.segmentFrame(1).width() > widest);
    // The last segment ends at the control's last pixel column.
    QCOMPARE(control.segmentFrame(2).right(), control.width() - 1);

    control.setSelectedSegmentIndex(1);
    // With no inset, the indicator fills the selected segment exactly.
    control.setSegmentIndicatorInset(0);
    QCOMPARE(control.indicatorFrame(), control.segmentFrame(1));
    // Made larger, as on a tablet: the segments and the indicator stretch with it.
    const QSize fitted = control.size();
    // Scaled by 1.3 and truncated to whole pixels.
    control.resize(int(fitted.width() * 1.3), int(fitted.height() * 1.3));
    QCOMPARE(control.segmentFrame(2).right(), control.width() - 1);
    QCOMPARE(control.indicatorFrame(), control.segmentFrame(1));
    control.setSegmentIndicatorInset(3);
    // An inset of 3 shrinks the indicator by 3 pixels on every side of the segment.
    QCOMPARE(control.indicatorFrame(), control.segmentFrame(1).adjusted(3, 3, -3, -3));
}

void TestPickers::segmentTitlesTakeTheirColours()
{
    Sandbox sandbox;
    SegmentedControl control({QStringLiteral("General"), QStringLiteral("Exercises")});
    control.setTitleTextColor(Qt::lightGray);
    control.setSelectedTitleTextColor(Qt::darkGray);
    control.setSegmentIndicatorBackgroundColor(Qt::white);
    control.setSelectedSegmentIndex(0);
    // The test expects one title label per segment, found in segment order.
    const auto titles = control.findChildren<Label *>();
    QCOMPARE(titles.size(), 2);
    QCOMPARE(titles.at(0)->text(), QStringLiteral("General"));
    // The selected segment's title takes the selected colour and the other the plain one; a tap
    // swaps them.
    QCOMPARE(titles.at(0)->textColor(), QColor(Qt::darkGray));
    QCOMPARE(titles.at(1)->textColor(), QColor(Qt::lightGray));
    QTest::mouseClick(&control, Qt::LeftButton, {}, centreOf(control.segmentFrame(1)));
    QCOMPARE(titles.at(0)->textColor(), QColor(Qt::lightGray));
    QCOMPARE(titles.at(1)->textColor(), QColor(Qt::darkGray));
    QCOMPARE(control.segmentIndicatorBackgroundColor(), QColor(Qt::white));
}

void TestPickers::wheelAsksForColumnsRowsAndTitles()
{
    Sandbox sandbox;
    CodeWheel codes;
    PickerView picker;
    // The tag only needs to read back unchanged.
    picker.setTag(1);
    picker.setDelegate(&codes);
    picker.setDataSource(&codes);
    QCOMPARE(picker.tag(), 1);
    QCOMPARE(picker.numberOfComponents(), 2);
    QCOMPARE(picker.numberOfRowsInComponent(0), 2);
    // Fifty rows because the second column starts with the rep captions.
    QCOMPARE(picker.numberOfRowsInComponent(1), 50);
    QCOMPARE(picker.titleForRow(1, 0), QStringLiteral("Timed"));
    // Rows count from 0, so row 11 is "12 Reps".
    QCOMPARE(picker.titleForRow(11, 1), QStringLiteral("12 Reps"));
    // Before any selection, each column sits on row 0.
    QCOMPARE(picker.selectedRowInComponent(0), 0);
    QCOMPARE(picker.selectedRowInComponent(1), 0);
    QVERIFY(picker.componentFrame(0).right() < picker.componentFrame(1).left());
    // The selected row sits in the band across the middle.
    QCOMPARE(picker.rowFrame(0, 1).top(), (picker.height() - PickerView::RowHeight) / 2);
}

void TestPickers::wheelDragTurnsAColumnAndReportsWhereItRests()
{
    Wheel wheel;
    CodeWheel &codes = wheel.codes;
    PickerView &picker = wheel.picker;
    const int x = picker.componentFrame(1).center().x();
    const int y = picker.height() / 2;
    // Slow steps: the finger rests before it lifts, so the wheel does not glide on.
    Touch::drag(&picker, QPoint(x, y), QPoint(x, y - 3 * PickerView::RowHeight), 6, 200);
    QCOMPARE(codes.selections, QStringList{QStringLiteral("1:3")});
    QCOMPARE(picker.selectedRowInComponent(1), 3);
    QCOMPARE(picker.selectedRowInComponent(0), 0);
    // Dragging past the end stops at the last row.
    Touch::drag(&picker, QPoint(x, y), QPoint(x, y - 80 * PickerView::RowHeight), 10, 200);
    QCOMPARE(picker.selectedRowInComponent(1), 49);
    QCOMPARE(codes.selections.last(), QStringLiteral("1:49"));
}

void TestPickers::wheelTapOnARowTurnsToIt()
{
    Wheel wheel;
    CodeWheel &codes = wheel.codes;
    PickerView &picker = wheel.picker;
    // "Timed" lies one row below the band; the second column shows the durations then.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.rowFrame(1, 0).center());
    QCOMPARE(codes.selections, QStringList{QStringLiteral("0:1")});
    QCOMPARE(picker.selectedRowInComponent(0), 1);
    // The delegate swapped the second column to the 17 durations and reloaded it.
    QCOMPARE(picker.numberOfRowsInComponent(1), 17);
    QCOMPARE(picker.titleForRow(0, 1), QStringLiteral("10 Sec"));
    // A tap two rows below the band turns the column to row 2.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.rowFrame(2, 1).center());
    QCOMPARE(picker.selectedRowInComponent(1), 2);
}

void TestPickers::wheelSelectionFromCodeIsNotReported()
{
    Wheel wheel;
    CodeWheel &codes = wheel.codes;
    PickerView &picker = wheel.picker;
    // Selection from code takes effect at once, with or without animation, and is never reported
    // to the delegate.
    picker.selectRow(40, 1, true);
    QCOMPARE(picker.selectedRowInComponent(1), 40);
    // Row 99 is past the 50 rows, so the selection clamps to 49.
    picker.selectRow(99, 1, false);
    QCOMPARE(picker.selectedRowInComponent(1), 49);
    QVERIFY(codes.selections.isEmpty());
}

void TestPickers::reloadedColumnKeepsItsSelectionWithinItsRows()
{
    Wheel wheel;
    CodeWheel &codes = wheel.codes;
    PickerView &picker = wheel.picker;
    picker.selectRow(40, 1, false);
    codes.second = codes.times;
    // After the reload the column has 17 rows, so the old selection of 40 clamps to the last row,
    // 16 ("170 Sec"), which is centred in the band.
    picker.reloadComponent(1);
    QCOMPARE(picker.numberOfRowsInComponent(1), 17);
    QCOMPARE(picker.selectedRowInComponent(1), 16);
    QCOMPARE(picker.titleForRow(16, 1), QStringLiteral("170 Sec"));
    QCOMPARE(picker.rowFrame(16, 1).top(), (picker.height() - PickerView::RowHeight) / 2);
    codes.second = codes.reps;
    // Going back to 50 rows keeps row 16; the earlier row 40 is not restored.
    picker.reloadComponent(1);
    QCOMPARE(picker.selectedRowInComponent(1), 16);
}

void TestPickers::wheelWithoutRowsSelectsNothing()
{
    Sandbox sandbox;
    PickerView picker;
    // Without a data source there are no columns, and any selection query gives -1.
    QCOMPARE(picker.numberOfComponents(), 0);
    QCOMPARE(picker.selectedRowInComponent(0), -1);
    CodeWheel codes;
    // An empty second list gives the second column zero rows.
    codes.second.clear();
    picker.setDataSource(&codes);
    // Without a delegate the rows have empty titles.
    QCOMPARE(picker.numberOfRowsInComponent(0), 2);
    // Titles come from the delegate, so with only a data source every row has an empty title.
    QCOMPARE(picker.titleForRow(0, 0), QString());
    QCOMPARE(picker.selectedRowInComponent(1), -1);
    // Selecting in an empty column, from code or by tapping, leaves it at -1.
    picker.selectRow(3, 1, false);
    QCOMPARE(picker.selectedRowInComponent(1), -1);
    picker.show();
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.componentFrame(1).center());
    QCOMPARE(picker.selectedRowInComponent(1), -1);
}

void TestPickers::mouseWheelStepsOneRowPerNotch()
{
    Wheel wheel;
    CodeWheel &codes = wheel.codes;
    PickerView &picker = wheel.picker;
    picker.selectRow(5, 1, false);
    const QPointF at = picker.componentFrame(1).center();
    // An angle delta of -240 is two notches of 120 in the downward direction.
    QWheelEvent down(at, picker.mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(&picker, &down);
    // Two notches move two rows further down the list, 5 to 7, and this one change is reported
    // once.
    QCOMPARE(picker.selectedRowInComponent(1), 7);
    QCOMPARE(codes.selections, QStringList{QStringLiteral("1:7")});
}

void TestPickers::sheetShowsItsWheelAndBothActions()
{
    Stage stage;
    auto *sheet = new PickerSheet({QStringLiteral("Select"), PickerAction::Style::Done, {}},
                                  {QStringLiteral("Cancel"), PickerAction::Style::Cancel, {}});
    CodeWheel codes;
    // The tag makes the wheel findable through ViewTag::find from the window.
    sheet->picker()->setTag(2);
    sheet->picker()->setDelegate(&codes);
    sheet->picker()->setDataSource(&codes);
    sheet->presentOver(stage.screen, true);
    QCOMPARE(PickerSheet::shownOver(stage.screen), sheet);
    // The sheet covers the whole window.
    QCOMPARE(sheet->geometry(), stage.window.rect());
    QCOMPARE(sheet->buttonTitles(), (QStringList{QStringLiteral("Select"), QStringLiteral("Cancel")}));
    QVERIFY(sheet->picker()->isVisible());
    QCOMPARE(qobject_cast<PickerView *>(ViewTag::find(&stage.window, 2)), sheet->picker());
    const QRect wheel(sheet->picker()->mapTo(&stage.window, QPoint()), sheet->picker()->size());
    const QRect select(sheet->button(QStringLiteral("Select"))->mapTo(&stage.window, QPoint()),
                       sheet->button(QStringLiteral("Select"))->size());
    const QRect cancel(sheet->button(QStringLiteral("Cancel"))->mapTo(&stage.window, QPoint()),
                       sheet->button(QStringLiteral("Cancel"))->size());
    // Wheel, select under it, cancel apart at the bottom of the window.
    QVERIFY(wheel.bottom() < select.top());
    QVERIFY(select.bottom() < cancel.top());
    QVERIFY(cancel.bottom() < stage.window.height());
    QVERIFY(cancel.bottom() > stage.window.height() - 20);
    QVERIFY(stage.window.rect().contains(wheel));
}

void TestPickers::selectHandsTheSheetWithItsWheelToTheClosure()
{
    Stage stage;
    QStringList ran;
    CodeWheel codes;
    // Declared before assignment so the Select closure can compare the sheet it is given with this
    // one.
    QPointer<PickerSheet> sheet;
    sheet = new PickerSheet({QStringLiteral("Select"), PickerAction::Style::Done,
                             [&](PickerSheet *given) {
                                 QCOMPARE(given, sheet.data());
                                 PickerView *wheel = given->picker();
                                 ran << QStringLiteral("select %1 %2")
                                            .arg(wheel->selectedRowInComponent(0))
                                            .arg(wheel->selectedRowInComponent(1));
                             }},
                            {QStringLiteral("Cancel"), PickerAction::Style::Cancel,
                             [&](PickerSheet *) { ran << QStringLiteral("cancel"); }});
    sheet->picker()->setDelegate(&codes);
    sheet->picker()->setDataSource(&codes);
    sheet->presentOver(stage.screen, true);
    // A tap on "Timed" is reported and swaps the second column to durations; the selection from
    // code then sets row 11 of that column.
    QTest::mouseClick(sheet->picker(), Qt::LeftButton, {}, sheet->picker()->rowFrame(1, 0).center());
    sheet->picker()->selectRow(11, 1, false);
    QTest::mouseClick(sheet->button(QStringLiteral("Select")), Qt::LeftButton);
    // The closure reads the wheel before the sheet closes, seeing column 0 at 1 and column 1 at
    // 11.
    QCOMPARE(ran, QStringList{QStringLiteral("select 1 11")});
    QVERIFY(!PickerSheet::shownOver(stage.screen));
    flushDeletions();
    QVERIFY(!sheet);
}

void TestPickers::cancelRunsOnlyTheCancelClosure()
{
    Stage stage;
    QStringList ran;
    QPointer<PickerSheet> sheet = new PickerSheet(
        {QStringLiteral("Select"), PickerAction::Style::Done, [&](PickerSheet *) { ran << QStringLiteral("select"); }},
        {QStringLiteral("Cancel"), PickerAction::Style::Cancel,
         [&](PickerSheet *given) { ran << (given == sheet ? QStringLiteral("cancel") : QStringLiteral("?")); }});
    sheet->presentOver(stage.screen, true);
    QTest::mouseClick(sheet->button(QStringLiteral("Cancel")), Qt::LeftButton);
    QCOMPARE(ran, QStringList{QStringLiteral("cancel")});
    // A second tap while it goes runs nothing more.
    if (sheet)
        QTest::mouseClick(sheet->button(QStringLiteral("Select")), Qt::LeftButton);
    QCOMPARE(ran, QStringList{QStringLiteral("cancel")});
    flushDeletions();
    QVERIFY(!sheet);
}

void TestPickers::tapBesideTheSheetCancels()
{
    Stage stage;
    QStringList ran;
    auto *sheet = new PickerSheet(
        {QStringLiteral("Select"), PickerAction::Style::Done, [&](PickerSheet *) { ran << QStringLiteral("select"); }},
        {QStringLiteral("Cancel"), PickerAction::Style::Cancel, [&](PickerSheet *) { ran << QStringLiteral("cancel"); }});
    sheet->presentOver(stage.screen, false);
    // A point near the top of the full-window sheet, away from its wheel and buttons, counts as a
    // tap beside the sheet and runs the Cancel closure.
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(160, 40));
    QCOMPARE(ran, QStringList{QStringLiteral("cancel")});
    QVERIFY(!PickerSheet::shownOver(stage.screen));
}

void TestPickers::sheetIsModal()
{
    Stage stage;
    auto *behind = new Button(QStringLiteral("Age"), stage.screen->view());
    behind->setGeometry(20, 100, 100, 40);
    behind->show();
    auto *sheet = new PickerSheet({QStringLiteral("Select"), PickerAction::Style::Done, {}},
                                  {QStringLiteral("Cancel"), PickerAction::Style::Cancel, {}});
    sheet->presentOver(stage.screen, true);
    // The middle of the button behind, in window coordinates; the sheet must receive that touch
    // instead of the button.
    const QPoint at = behind->mapTo(&stage.window, QPoint(50, 20));
    QWidget *hit = stage.window.childAt(at);
    QVERIFY(hit == sheet || sheet->isAncestorOf(hit));
}

void TestPickers::sheetSlidesUpWhenAnimationsRun()
{
    Stage stage;
    // With scale 1 the sheet slides in over real time; the scale is reset to 0 at the end.
    Animation::setScale(1);
    auto *sheet = new PickerSheet({QStringLiteral("Select"), PickerAction::Style::Done, {}},
                                  {QStringLiteral("Cancel"), PickerAction::Style::Cancel, {}});
    sheet->presentOver(stage.screen, true);
    Button *cancel = sheet->button(QStringLiteral("Cancel"));
    // At rest, Cancel's bottom lies 10 pixels above the window's bottom.
    const int shownBottom = stage.window.height() - 10;
    // Just after presentOver, the sheet starts more than 100 pixels below its resting place, then
    // QTRY_COMPARE waits until it arrives.
    QVERIFY(cancel->mapTo(&stage.window, QPoint(0, cancel->height())).y() > shownBottom + 100);
    QTRY_COMPARE(cancel->mapTo(&stage.window, QPoint(0, cancel->height())).y(), shownBottom);
    Animation::setScale(0);
}

void TestPickers::photoLibraryListsAlbumsAndPicturesOfItsFolder()
{
    Stage stage;
    // Only the photo library is offered as a source, not the camera.
    QVERIFY(PhotoPicker::isSourceTypeAvailable(PhotoPicker::SourceType::PhotoLibrary));
    QVERIFY(!PhotoPicker::isSourceTypeAvailable(PhotoPicker::SourceType::Camera));
    Pictures pictures;
    auto *picker = new PhotoPicker;
    // The default folder is the cleaned Pictures location.
    QCOMPARE(picker->directory(),
             QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)));
    picker->setDirectory(pictures.dir.path());
    picker->presentOver(stage.screen, true);
    QCOMPARE(PhotoPicker::shownOver(stage.screen), picker);
    QCOMPARE(picker->geometry(), stage.window.rect());
    QCOMPARE(picker->albumNames(), QStringList{QStringLiteral("Holiday")});
    // Only subfolders are albums; photos are listed by name regardless of case and by picture
    // suffix, so broken.png is listed and notes.txt is not.
    QCOMPARE(picker->photoNames(), (QStringList{QStringLiteral("Avatar.PNG"), QStringLiteral("beach.png"),
                                                QStringLiteral("broken.png"), QStringLiteral("large.jpg")}));
    // One album plus four photos, with the album first in the grid.
    QCOMPARE(picker->collectionView()->numberOfItemsInSection(0), 5);
    QVERIFY(!picker->backButton()->isVisible());
    QVERIFY(!picker->showsNoPhotosNotice());
    // Four square thumbnails to a row on a phone.
    const QRectF first = picker->collectionView()->frameForItemAtIndexPath({0, 0});
    QCOMPARE(first.width(), first.height());
    // Item 4 starts the second row two pixels below the first, so a row holds four square
    // thumbnails.
    QCOMPARE(picker->collectionView()->frameForItemAtIndexPath({0, 4}).top(), first.bottom() + 2);
    // It covers the window and takes every touch.
    QWidget *hit = stage.window.childAt(160, 300);
    QVERIFY(hit == picker || picker->isAncestorOf(hit));
}

void TestPickers::pickedPictureIsHandedOverWhole()
{
    Library library;
    PhotoTaker &taker = library.taker;
    QPointer<PhotoPicker> &picker = library.picker;
    // Item 4 is large.jpg; the delegate gets the full 2400 × 1600 image, not a thumbnail.
    tapItem(picker, 4);
    QCOMPARE(taker.reports, (QStringList{QStringLiteral("picked"), QStringLiteral("closed")}));
    QCOMPARE(taker.picked.size(), QSize(2400, 1600));
    // A JPEG comes back within its compression.
    const QColor middle = taker.picked.pixelColor(1200, 800);
    // JPEG compression may shift the colours slightly, so pure green is accepted within 8 levels
    // on each channel.
    QVERIFY(middle.red() < 8 && middle.green() > 247 && middle.blue() < 8);
    QVERIFY(!PhotoPicker::shownOver(library.stage.screen));
    flushDeletions();
    QVERIFY(!picker);
}

void TestPickers::unreadablePictureIsPassedOver()
{
    Library library;
    PhotoTaker &taker = library.taker;
    QPointer<PhotoPicker> &picker = library.picker;
    // Item 3 is broken.png: it cannot be decoded, so nothing is reported and the picker stays
    // open.
    tapItem(picker, 3);
    QVERIFY(taker.reports.isEmpty());
    QCOMPARE(PhotoPicker::shownOver(library.stage.screen), picker);
    // The delegate may keep the picker open after a pick.
    taker.closes = false;
    // Item 1 is Avatar.PNG, the red 60 × 60 picture; with closes false the picker stays shown.
    tapItem(picker, 1);
    QCOMPARE(taker.reports, QStringList{QStringLiteral("picked")});
    QCOMPARE(taker.picked.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(PhotoPicker::shownOver(library.stage.screen), picker);
}

void TestPickers::cancelIsReported()
{
    Library library;
    PhotoTaker &taker = library.taker;
    QPointer<PhotoPicker> &picker = library.picker;
    // Cancelling reports to the delegate, which then dismisses the picker, and no picture is
    // passed.
    QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
    QCOMPARE(taker.reports, (QStringList{QStringLiteral("cancelled"), QStringLiteral("closed")}));
    QVERIFY(taker.picked.isNull());
    QVERIFY(!PhotoPicker::shownOver(library.stage.screen));
}

void TestPickers::albumOpensAndBackReturns()
{
    Library library;
    PhotoTaker &taker = library.taker;
    QPointer<PhotoPicker> &picker = library.picker;
    tapItem(picker, 0);
    // Comparing QDir objects avoids differences in how the two paths are written.
    QCOMPARE(QDir(picker->currentFolder()), QDir(library.pictures.dir.filePath(QStringLiteral("Holiday"))));
    QCOMPARE(picker->photoNames(), QStringList{QStringLiteral("sea.png")});
    QVERIFY(picker->albumNames().isEmpty());
    QVERIFY(picker->backButton()->isVisible());
    // Back returns to the folder above, lists it again and hides the back button; browsing reports
    // nothing to the delegate.
    QTest::mouseClick(picker->backButton(), Qt::LeftButton);
    QCOMPARE(QDir(picker->currentFolder()), QDir(library.pictures.dir.path()));
    QVERIFY(!picker->backButton()->isVisible());
    QVERIFY(taker.reports.isEmpty());
    tapItem(picker, 0);
    // Item 0 opens "Holiday" again, then item 0 inside it is sea.png, the cyan photo.
    tapItem(picker, 0);
    QCOMPARE(taker.picked.pixelColor(0, 0), QColor(Qt::cyan));
}

void TestPickers::missingFolderShowsNoPhotos()
{
    Stage stage;
    QTemporaryDir dir;
    PhotoTaker taker;
    auto *picker = new PhotoPicker;
    // A folder that does not exist shows the no-photos notice with an empty grid, and cancelling
    // still works.
    picker->setDirectory(dir.filePath(QStringLiteral("missing")));
    picker->setDelegate(&taker);
    picker->presentOver(stage.screen, false);
    QVERIFY(picker->showsNoPhotosNotice());
    QCOMPARE(picker->collectionView()->numberOfItemsInSection(0), 0);
    QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
    QCOMPARE(taker.reports, (QStringList{QStringLiteral("cancelled"), QStringLiteral("closed")}));
}

void TestPickers::anotherFolderChosenInThePickerIsShownAndKept()
{
    Stage stage;
    QTemporaryDir empty;
    Pictures pictures;
    PhotoTaker taker;
    auto *picker = new PhotoPicker;
    picker->setDirectory(empty.path());
    picker->setDelegate(&taker);
    picker->presentOver(stage.screen, false);
    QVERIFY(picker->showsNoPhotosNotice());
    Button *choose = picker->chooseFolderButton();
    QVERIFY(choose->isVisible());
    // The choose-folder button is wide enough for its whole title.
    QVERIFY(choose->fontMetrics().horizontalAdvance(choose->title()) <= choose->width());

    // Cancelling the folder dialog changes nothing.
    QTest::mouseClick(picker->chooseFolderButton(), Qt::LeftButton);
    // The picker exposes the open dialog, and it must ask for a folder.
    QPointer<QFileDialog> dialog = picker->folderDialog();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
    dialog->reject();
    // The dialog is dropped asynchronously, so QTRY_VERIFY waits until the picker no longer holds
    // it.
    QTRY_VERIFY(!picker->folderDialog());
    QCOMPARE(picker->directory(), QDir::cleanPath(empty.path()));

    QTest::mouseClick(picker->chooseFolderButton(), Qt::LeftButton);
    dialog = picker->folderDialog();
    QVERIFY(dialog);
    dialog->selectFile(pictures.dir.path());
    // accept is a slot, so it can be invoked by name; the picker then switches to the selected
    // folder and lists it again.
    QMetaObject::invokeMethod(dialog, "accept");
    QCOMPARE(picker->directory(), QDir::cleanPath(pictures.dir.path()));
    QVERIFY(!picker->showsNoPhotosNotice());
    QCOMPARE(picker->albumNames(), QStringList{QStringLiteral("Holiday")});
    QCOMPARE(picker->photoNames().size(), 4);
    // Inside an album the back button takes the choice's place.
    tapItem(picker, 0);
    QVERIFY(picker->backButton()->isVisible());
    QVERIFY(!picker->chooseFolderButton()->isVisible());
    // Item 0 inside the album is sea.png; the pick is reported and the taker closes the picker.
    tapItem(picker, 0);
    QCOMPARE(taker.reports, (QStringList{QStringLiteral("picked"), QStringLiteral("closed")}));

    // The next picker starts in the chosen folder, and in Pictures once it is gone.
    auto *next = new PhotoPicker;
    // The folder chosen in the dialog is stored and becomes the next picker's starting folder.
    QCOMPARE(next->directory(), QDir::cleanPath(pictures.dir.path()));
    delete next;
    // Storing a path that does not exist under the picker's key makes a new picker fall back to
    // the Pictures location.
    UserDefaults::standard().setValue(PhotoPicker::chosenFolderKey, empty.filePath(QStringLiteral("gone")));
    next = new PhotoPicker;
    QCOMPARE(next->directory(), QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)));
    delete next;
}

void TestPickers::pickerWithoutDelegateClosesItself()
{
    Stage stage;
    Pictures pictures;
    auto *picker = new PhotoPicker;
    picker->setDirectory(pictures.dir.path());
    picker->presentOver(stage.screen, true);
    // Item 2 is beach.png, a readable picture: with no delegate, the picker closes itself after
    // the pick.
    tapItem(picker, 2);
    QVERIFY(!PhotoPicker::shownOver(stage.screen));
    picker = new PhotoPicker;
    picker->presentOver(stage.screen, true);
    // Cancelling with no delegate also closes the picker.
    QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
    QVERIFY(!PhotoPicker::shownOver(stage.screen));
}

QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
