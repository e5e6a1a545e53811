/*
 * Tests the collection view's flow layout, cell reuse, content offset, dragging, gliding,
 * snapping, selection, wheel scrolling and paging. Picker builds a view of 300 cells, each 64×60,
 * with no spacing, wired to Numbers. Numbers makes NumberCells through a registered factory,
 * counted in made, and records selections and scroll ends in reports. Outside paging, drags with
 * 200 ms steps end without gliding and 16 ms steps make a flick. With snaps set, Numbers moves the
 * offset to the nearest cell when a drag ends and again at rest.
 */
#include "Animation.h"
#include "CollectionView.h"
#include "CollectionViewDataSource.h"
#include "CollectionViewDelegate.h"
#include "Label.h"
#include "Sandbox.h"
#include "Touch.h"

#include <QtTest>

namespace {
class NumberCell : public CollectionViewCell
{
public:
    NumberCell()
        : label(new Label(this))
    {
    }
    Label *label;
};

// A picker-like source and delegate: numbered cells of one size, reports written down.
class Numbers : public CollectionViewDataSource, public CollectionViewDelegate
{
public:
    int count = 300;
    QSizeF size = QSizeF(64, 60);
    QMarginsF inset;
    QStringList reports;
    QList<IndexPath> selected;
    int made = 0;
    bool snaps = false;

    void attach(CollectionView *view)
    {
        // made counts each time the view calls the factory. Tests compare it with the cells in
        // sight to see that cells are reused.
        view->registerClass(QStringLiteral("HowManyRepsCell"), [this] {
            ++made;
            return new NumberCell;
        });
        view->setDelegate(this);
        view->setDataSource(this);
    }

    int numberOfItemsInSection(CollectionView *, int) override { return count; }
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *view, const IndexPath &indexPath) override
    {
        // The cast relies on NumberCell being the only class registered under this identifier.
        auto *cell = static_cast<NumberCell *>(
            view->dequeueReusableCell(QStringLiteral("HowManyRepsCell"), indexPath));
        // The label shows the item number, which the tests read back to identify a cell.
        cell->label->setText(QString::number(indexPath.item));
        return cell;
    }
    QSizeF sizeForItemAtIndexPath(CollectionView *, const IndexPath &) override { return size; }
    QMarginsF insetForSectionAtIndex(CollectionView *, int) override { return inset; }
    void didSelectItemAtIndexPath(CollectionView *, const IndexPath &indexPath) override
    {
        selected << indexPath;
        reports << QStringLiteral("select %1").arg(indexPath.item);
    }
    void didDeselectItemAtIndexPath(CollectionView *, const IndexPath &indexPath) override
    {
        reports << QStringLiteral("deselect %1").arg(indexPath.item);
    }
    void scrollViewDidEndDragging(ScrollView *view, bool willDecelerate) override
    {
        reports << (willDecelerate ? QStringLiteral("drag ended, gliding") : QStringLiteral("drag ended"));
        snap(view);
    }
    void scrollViewDidEndDecelerating(ScrollView *view) override
    {
        reports << QStringLiteral("rest");
        snap(view);
    }

private:
    // Rounds the horizontal offset to the nearest whole cell without animation. For example, 690 /
    // 64 = 10.78, plus 0.5 truncates to 11, giving 704. The y offset is set to 0.
    void snap(ScrollView *view)
    {
        if (!snaps)
            return;
        const double w = size.width();
        const int n = int(float(view->contentOffset().x() / w) + 0.5f);
        view->setContentOffset(QPointF(w * n, 0), false);
    }
};

struct Picker
{
    Sandbox sandbox;
    CollectionView view;
    Numbers numbers;

    // The defaults give five 64-point cells across 320 points.
    explicit Picker(const QSize &size = QSize(320, 60), Qt::Orientation direction = Qt::Horizontal)
    {
        view.resize(size);
        view.setScrollDirection(direction);
        // With zero spacing the items abut, so item n's x is n times the item width.
        view.setMinimumLineSpacing(0);
        view.setMinimumInteritemSpacing(0);
        numbers.attach(&view);
    }
};
} // namespace

class TestCollectionView : public QObject
{
    Q_OBJECT

private slots:
    void flowPlacesItems_data();
    void flowPlacesItems();
    void onlyItemsInSightHaveCellsAndCellsAreReused();
    void offsetSetWithoutAnimationReadsBackExactly_data();
    void offsetSetWithoutAnimationReadsBackExactly();
    void animatedOffsetLandsOnTheTarget();
    void slowDragReportsItsEndWithoutGliding();
    void flickGlidesAndReportsRest();
    void snappingOnBothReportsLandsOnACell();
    void dragStaysInsideTheContent();
    void tapSelectsAnItem();
    void wheelComesToRestOnTheVirtualClock();
    void pagingRestsOnAPage();
    void reloadAsksTheSourceAgain();
};

void TestCollectionView::flowPlacesItems_data()
{
    QTest::addColumn<QSize>("viewSize");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QSizeF>("itemSize");
    QTest::addColumn<QMarginsF>("inset");
    QTest::addColumn<int>("item");
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<QSizeF>("contentSize");

    // Item 3 starts at 3 × 64 = 192, and 300 items make the content 19200 wide.
    QTest::newRow("picker row, phone") << QSize(320, 60) << int(Qt::Horizontal) << QSizeF(64, 60) << QMarginsF()
                                       << 3 << QRectF(192, 0, 64, 60) << QSizeF(19200, 60);
    // 5 × 153.6 = 768, so item 5 starts the second screen at 768, and 300 × 153.6 = 46080.
    QTest::newRow("picker row, iPad") << QSize(768, 110) << int(Qt::Horizontal) << QSizeF(153.6, 110)
                                      << QMarginsF() << 5 << QRectF(768, 0, 153.6, 110) << QSizeF(46080, 110);
    // Four 80-point items fill 320, so item 4 starts the second row at y 80, and 300 items make 75
    // rows.
    QTest::newRow("grid wraps after four") << QSize(320, 160) << int(Qt::Vertical) << QSizeF(80, 80) << QMarginsF()
                                           << 4 << QRectF(0, 80, 80, 80) << QSizeF(320, 75 * 80);
    QTest::newRow("cards one per row") << QSize(320, 504) << int(Qt::Vertical) << QSizeF(320, 200) << QMarginsF()
                                       << 2 << QRectF(0, 400, 320, 200) << QSizeF(320, 300 * 200);
    // The 300 points left between the side insets hold three items a row. Item 3 therefore starts
    // row two at y 20 + 100, and 100 rows add the top and bottom insets.
    QTest::newRow("section inset") << QSize(320, 504) << int(Qt::Vertical) << QSizeF(100, 100)
                                   << QMarginsF(10, 20, 10, 30) << 3 << QRectF(10, 120, 100, 100)
                                   << QSizeF(320, 20 + 100 * 100 + 30);
}

void TestCollectionView::flowPlacesItems()
{
    QFETCH(QSize, viewSize);
    QFETCH(int, direction);
    QFETCH(QSizeF, itemSize);
    QFETCH(QMarginsF, inset);
    QFETCH(int, item);
    QFETCH(QRectF, frame);
    QFETCH(QSizeF, contentSize);
    Picker picker(viewSize, Qt::Orientation(direction));
    picker.numbers.size = itemSize;
    picker.numbers.inset = inset;
    // reloadData makes the new size and inset take effect before the frame is read.
    picker.view.reloadData();
    QCOMPARE(picker.view.frameForItemAtIndexPath({0, item}), frame);
    QCOMPARE(picker.view.contentSize(), contentSize);
}

void TestCollectionView::onlyItemsInSightHaveCellsAndCellsAreReused()
{
    Picker picker;
    // At offset 0, 320 / 64 = 5 cells are in sight, each made once.
    QCOMPARE(picker.view.visibleCells().size(), 5);
    QCOMPARE(picker.numbers.made, 5);
    auto *third = static_cast<NumberCell *>(picker.view.cellForItemAtIndexPath({0, 2}));
    QCOMPARE(third->label->text(), QStringLiteral("2"));
    QCOMPARE(third->geometry(), QRect(128, 0, 64, 60));

    // At offset 6400 items 100 to 104 are in sight. The cell of item 2 is given back, so at most
    // one more cell is made.
    picker.view.setContentOffset(QPointF(64 * 100, 0));
    QVERIFY(!picker.view.cellForItemAtIndexPath({0, 2}));
    auto *hundred = static_cast<NumberCell *>(picker.view.cellForItemAtIndexPath({0, 100}));
    QVERIFY(hundred);
    QCOMPARE(hundred->label->text(), QStringLiteral("100"));
    QCOMPARE(hundred->reuseIdentifier(), QStringLiteral("HowManyRepsCell"));
    QVERIFY(picker.numbers.made <= 6);
}

void TestCollectionView::offsetSetWithoutAnimationReadsBackExactly_data()
{
    QTest::addColumn<double>("cellWidth");
    QTest::addColumn<double>("offset");
    QTest::newRow("target 12") << 64.0 << 10 * 64.0;
    QTest::newRow("target 1 shows space before") << 64.0 << -64.0;
    QTest::newRow("target 0 shows space before") << 64.0 << -128.0;
    // 296 × 64 = 18944 is past the largest in-range offset, 19200 − 320 = 18880.
    QTest::newRow("target 298 beyond the end") << 64.0 << 296 * 64.0;
    QTest::newRow("iPad target 12") << 153.6 << 10 * 153.6;
    QTest::newRow("iPad target 0") << 153.6 << -2 * 153.6;
}

void TestCollectionView::offsetSetWithoutAnimationReadsBackExactly()
{
    QFETCH(double, cellWidth);
    QFETCH(double, offset);
    // The view is five cells wide for either cell width.
    Picker picker(QSize(int(cellWidth * 5), 60));
    picker.numbers.size = QSizeF(cellWidth, 60);
    picker.view.reloadData();
    picker.view.setContentOffset(QPointF(offset, 0), false);
    QCOMPARE(picker.view.contentOffset(), QPointF(offset, 0));
    // The content is drawn shifted by the offset: the first cell in sight sits where
    // the offset puts it.
    const int first = qMax(0, int(std::floor(offset / cellWidth)));
    CollectionViewCell *cell = picker.view.cellForItemAtIndexPath({0, first});
    if (first < 300) {
        QVERIFY(cell);
        const int x = cell->mapTo(&picker.view, QPoint(0, 0)).x();
        // One pixel of slack absorbs rounding from widths such as 153.6.
        QVERIFY(qAbs(x - (first * cellWidth - offset)) <= 1);
    } else {
        QVERIFY(picker.view.visibleCells().isEmpty());
    }
}

void TestCollectionView::animatedOffsetLandsOnTheTarget()
{
    Picker picker;
    picker.view.setContentOffset(QPointF(640, 0), true);
    // Before setScale(1) an animated set lands at once. After it, the offset is first seen short
    // of the target and then polled until it arrives.
    QCOMPARE(picker.view.contentOffset(), QPointF(640, 0));
    Animation::setScale(1);
    picker.view.setContentOffset(QPointF(1280, 0), true);
    QVERIFY(picker.view.contentOffset() != QPointF(1280, 0));
    QTRY_COMPARE(picker.view.contentOffset(), QPointF(1280, 0));
    // Back to scale 0, under which the first animated set landed at once.
    Animation::setScale(0);
    // Offsets set from code, animated or not, report no drag end or rest.
    QVERIFY(picker.numbers.reports.isEmpty());
}

void TestCollectionView::slowDragReportsItsEndWithoutGliding()
{
    Picker picker;
    picker.view.setContentOffset(QPointF(640, 0));
    // The finger moves 100 points left, so the content moves from 640 to 740, with no glide.
    Touch::drag(&picker.view, QPoint(200, 30), QPoint(100, 30), 5, 200);
    QCOMPARE(picker.view.contentOffset(), QPointF(740, 0));
    QCOMPARE(picker.numbers.reports, QStringList{QStringLiteral("drag ended")});
    QVERIFY(!picker.view.isDragging());
    QVERIFY(picker.numbers.selected.isEmpty());
}

void TestCollectionView::flickGlidesAndReportsRest()
{
    Picker picker;
    picker.view.setContentOffset(QPointF(640, 0));
    // 100 points in 80 ms: 1250 points a second, gliding 312.5 further.
    Touch::drag(&picker.view, QPoint(200, 30), QPoint(100, 30), 5, 16);
    QCOMPARE(picker.numbers.reports,
             (QStringList{QStringLiteral("drag ended, gliding"), QStringLiteral("rest")}));
    // 640 + 100 + about 312 is about 1052. The bound of 900 leaves room for the glide's exact
    // length.
    QVERIFY(picker.view.contentOffset().x() > 900);
    QVERIFY(!picker.view.isDecelerating());
}

void TestCollectionView::snappingOnBothReportsLandsOnACell()
{
    Picker picker;
    picker.numbers.snaps = true;
    picker.view.setContentOffset(QPointF(640, 0));
    Touch::drag(&picker.view, QPoint(200, 30), QPoint(150, 30), 5, 200);
    // 690 is nearer to 704 (11 cells) than to 640.
    QCOMPARE(picker.view.contentOffset(), QPointF(704, 0));
    picker.numbers.reports.clear();
    // The flick snaps again when it comes to rest, so rest is the last report and the offset is a
    // whole multiple of 64.
    Touch::drag(&picker.view, QPoint(200, 30), QPoint(100, 30), 5, 16);
    QCOMPARE(picker.numbers.reports.last(), QStringLiteral("rest"));
    const double x = picker.view.contentOffset().x();
    QCOMPARE(x, std::round(x / 64) * 64);
}

void TestCollectionView::dragStaysInsideTheContent()
{
    Picker picker;
    // Dragging right at offset 0 would show space before the start, so the offset stays at 0.
    Touch::drag(&picker.view, QPoint(100, 30), QPoint(300, 30), 5, 200);
    QCOMPARE(picker.view.contentOffset(), QPointF(0, 0));
    // An offset set from code outside the content is not pulled in by a drag.
    picker.view.setContentOffset(QPointF(-128, 0));
    // A drag further out leaves −128 as it is. The drag back inward moves by its full 40 points,
    // to −88, without jumping to 0.
    Touch::drag(&picker.view, QPoint(100, 30), QPoint(120, 30), 5, 200);
    QCOMPARE(picker.view.contentOffset(), QPointF(-128, 0));
    Touch::drag(&picker.view, QPoint(100, 30), QPoint(60, 30), 5, 200);
    QCOMPARE(picker.view.contentOffset(), QPointF(-88, 0));
}

void TestCollectionView::tapSelectsAnItem()
{
    Picker picker;
    picker.view.setContentOffset(QPointF(640, 0));
    // At offset 640 item 10 is leftmost, so item 13 sits at x 192 in the view.
    CollectionViewCell *cell = picker.view.cellForItemAtIndexPath({0, 13});
    QVERIFY(cell);
    QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(picker.numbers.selected, (QList<IndexPath>{IndexPath{0, 13}}));
    QVERIFY(cell->isSelected());
    // Selecting another item deselects the first, and the deselection is reported before the new
    // selection.
    QTest::mouseClick(picker.view.cellForItemAtIndexPath({0, 11}), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(picker.numbers.reports,
             (QStringList{QStringLiteral("select 13"), QStringLiteral("deselect 13"), QStringLiteral("select 11")}));
    QVERIFY(!cell->isSelected());
    QVERIFY(picker.view.selectedIndexPath() == (IndexPath{0, 11}));
}

void TestCollectionView::wheelComesToRestOnTheVirtualClock()
{
    Picker picker;
    // A one-notch vertical wheel turn scrolls this horizontal view 40 points at once, without
    // reports.
    QWheelEvent wheel(QPointF(100, 30), QPointF(100, 30), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&picker.view, &wheel);
    QCOMPARE(picker.view.contentOffset(), QPointF(40, 0));
    QVERIFY(picker.numbers.reports.isEmpty());
    // Rest is reported only once the sandbox clock is advanced, so it comes from virtual time and
    // not real time.
    picker.sandbox.advance(0.3);
    QCOMPARE(picker.numbers.reports, QStringList{QStringLiteral("rest")});
}

void TestCollectionView::pagingRestsOnAPage()
{
    // 16 items of 80 in a 320-wide view make 4 rows, 320 high, and a page is the view's 160
    // height. The largest offset is 160.
    Picker picker(QSize(320, 160), Qt::Vertical);
    picker.numbers.count = 16;
    picker.numbers.size = QSizeF(80, 80);
    picker.view.reloadData();
    picker.view.setPagingEnabled(true);
    // An upward drag of 110 points passes half a page. With paging, even this slow drag glides and
    // rests on 160.
    Touch::drag(&picker.view, QPoint(100, 150), QPoint(100, 40), 5, 200);
    QCOMPARE(picker.view.contentOffset(), QPointF(0, 160));
    QCOMPARE(picker.numbers.reports, (QStringList{QStringLiteral("drag ended, gliding"), QStringLiteral("rest")}));
    picker.numbers.reports.clear();
    // A drag back of 60 points is less than half a page, so the view returns to 160.
    Touch::drag(&picker.view, QPoint(100, 40), QPoint(100, 100), 5, 200);
    QCOMPARE(picker.view.contentOffset(), QPointF(0, 160));
}

void TestCollectionView::reloadAsksTheSourceAgain()
{
    Picker picker;
    picker.view.setTag(102);
    QCOMPARE(picker.view.tag(), 102);
    picker.numbers.count = 2;
    picker.view.reloadData();
    QCOMPARE(picker.view.numberOfItemsInSection(0), 2);
    QCOMPARE(picker.view.visibleCells().size(), 2);
    // Two items of 64 make the content 128 wide, with both cells in sight.
    QCOMPARE(picker.view.contentSize(), QSizeF(128, 60));
}

QTEST_MAIN(TestCollectionView)
#include "tst_collectionview.moc"
