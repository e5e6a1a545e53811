/*
 * Tests TooltipSequence on a mock editor screen that Editor lays out: a title label, a table view
 * and a button inside a stage's host view. Each test adds tooltips, each with a target widget,
 * text, arrow direction and width. It then moves through them with showNextTooltip or with clicks,
 * and checks the current index, text, frame and arrow tip against the targets' fixed geometry.
 * Other checks cover which widget takes touches with and without a backdrop, and that finished
 * fires once when the sequence runs out. After pending deletions run, the sequence is gone, which
 * is why one test watches it through a QPointer.
 */
#include "Button.h"
#include "Label.h"
#include "Stage.h"
#include "TooltipSequence.h"
#include "View.h"

#include <QPointer>
#include <QtTest>

namespace {
// The routine editor's view: a title field, the table and the "Add Exercises" button.
struct Editor
{
    // Declared first because view's initializer reads stage.screen, and members are initialised in
    // declaration order.
    Stage stage;
    QWidget *view = stage.screen->view();
    // Each child is parented to view, so it is deleted along with it.
    Label *titleField = new Label(view);
    View *table = new View(view);
    Button *addExercises = new Button(QStringLiteral("Add Exercises"), view);

    Editor()
    {
        // Fixed geometry gives exact numbers: the table spans x 0..319 and y 60..259, so its
        // centre x is 159 and its bottom is 259.
        titleField->setGeometry(20, 20, 280, 30);
        table->setGeometry(0, 60, 320, 200);
        addExercises->setGeometry(60, 420, 200, 40);
        // Each pointer is cast to QWidget * so the braced list has a single element type. Each
        // widget is shown because childAt only finds visible widgets.
        for (QWidget *widget : {static_cast<QWidget *>(titleField), static_cast<QWidget *>(table),
                                static_cast<QWidget *>(addExercises)})
            widget->show();
    }
};

// Shared by the tests so that currentText can be compared with exactly what was added.
const QString titleHelp = QStringLiteral("Think about an awesome title for your workout and type it here!");
const QString addHelp = QStringLiteral("Add exercises to your workout taping this button.");
} // namespace

class TestTooltips : public QObject
{
    Q_OBJECT

private slots:
    void tooltipsShowInOrderAndTheSequenceEnds();
    void tooltipPointsAtItsTargetFromBelowOrAbove();
    void tooltipStaysInsideTheHost();
    void withoutBackdropOnlyTheTooltipTakesTouches();
    void emptySequenceEndsAtOnce();
};

void TestTooltips::tooltipsShowInOrderAndTheSequenceEnds()
{
    Editor editor;
    // The QPointer turns null once the sequence is deleted, which the last check of this test
    // relies on.
    QPointer<TooltipSequence> tooltips = new TooltipSequence(editor.stage.screen);
    tooltips->addTooltip(editor.titleField, titleHelp, TooltipSequence::ArrowDirection::Up, 260);
    tooltips->addTooltip(editor.addExercises, addHelp, TooltipSequence::ArrowDirection::Down, 260);
    tooltips->setShowsBackdrop(true);
    QSignalSpy finished(tooltips.data(), &TooltipSequence::finished);
    // Before the first tooltip, nothing is registered as shown over the host.
    QVERIFY(!TooltipSequence::shownOver(editor.view));

    tooltips->showNextTooltip();
    QCOMPARE(TooltipSequence::shownOver(editor.view), tooltips.data());
    QCOMPARE(tooltips->currentIndex(), 0);
    QCOMPARE(tooltips->currentText(), titleHelp);
    // With the backdrop on, the sequence covers the whole host rect.
    QCOMPARE(tooltips->geometry(), editor.view->rect());
    // The backdrop takes every touch over the host view.
    QWidget *hit = editor.view->childAt(editor.addExercises->geometry().center());
    QVERIFY(hit == tooltips || tooltips->isAncestorOf(hit));

    // The first frame is 260 wide and centred on x 159, so it spans about x 29..288. A click at x
    // 10 lands on the backdrop outside it and still advances to the second tooltip.
    QTest::mouseClick(tooltips, Qt::LeftButton, {}, QPoint(10, 300));
    QCOMPARE(tooltips->currentIndex(), 1);
    QCOMPARE(tooltips->currentText(), addHelp);
    QCOMPARE(finished.count(), 0);

    // Clicking the last tooltip ends the sequence, hides it and emits finished exactly once.
    QTest::mouseClick(tooltips, Qt::LeftButton, {}, tooltips->currentTooltipFrame().center());
    QCOMPARE(finished.count(), 1);
    QVERIFY(!tooltips->isShowing());
    QVERIFY(!TooltipSequence::shownOver(editor.view));
    // Only after pending deletions are processed is the sequence gone.
    flushDeletions();
    QVERIFY(!tooltips);
}

void TestTooltips::tooltipPointsAtItsTargetFromBelowOrAbove()
{
    Editor editor;
    auto *tooltips = new TooltipSequence(editor.stage.screen);
    tooltips->addTooltip(editor.table, QStringLiteral("You have to add how many reps or time to each exercise you "
                                                      "added. Tap on every exercise and add reps/time!"),
                         TooltipSequence::ArrowDirection::Up, 260);
    tooltips->addTooltip(editor.table, QStringLiteral("If you change your mind with one of the exercise just swipe "
                                                      "Left and Delete It."),
                         TooltipSequence::ArrowDirection::Down, 260);
    tooltips->setShowsBackdrop(true);
    tooltips->showNextTooltip();
    const QRect table = editor.table->geometry();
    // With an Up arrow, the tip sits one pixel below the table's bottom edge, one pixel right of
    // its centre: (160, 260). The frame starts ArrowHeight below that tip and is centred on the
    // table.
    QCOMPARE(tooltips->currentArrowTip(), QPoint(table.center().x() + 1, table.bottom() + 1));
    QRect frame = tooltips->currentTooltipFrame();
    QCOMPARE(frame.top(), table.bottom() + 1 + TooltipSequence::ArrowHeight);
    QCOMPARE(frame.width(), 260);
    QCOMPARE(frame.center().x(), table.center().x());
    // Long texts wrap over several lines within the width.
    QVERIFY(frame.height() > 3 * tooltips->fontMetrics().height());

    tooltips->showNextTooltip();
    // With a Down arrow, the tip is at the table's top edge, (160, 60), and the frame ends
    // ArrowHeight above it.
    QCOMPARE(tooltips->currentArrowTip(), QPoint(table.center().x() + 1, table.top()));
    frame = tooltips->currentTooltipFrame();
    QCOMPARE(frame.bottom() + 1, table.top() - TooltipSequence::ArrowHeight);
}

void TestTooltips::tooltipStaysInsideTheHost()
{
    Editor editor;
    auto *corner = new View(editor.view);
    // The target spans x 290..319, so a 260-wide frame centred on it (x 174..433) would overrun
    // the 320-wide host and has to be moved inside it.
    corner->setGeometry(290, 100, 30, 30);
    auto *tooltips = new TooltipSequence(editor.stage.screen);
    tooltips->addTooltip(corner, QStringLiteral("Help"), TooltipSequence::ArrowDirection::Up, 260);
    tooltips->addTooltip(corner, QStringLiteral("Too wide"), TooltipSequence::ArrowDirection::Up, 400);
    tooltips->showNextTooltip();
    QVERIFY(editor.view->rect().contains(tooltips->currentTooltipFrame()));
    // The frame moves but the tip stays at the target's centre plus one: (290 + 319) / 2 + 1 =
    // 305.
    QCOMPARE(tooltips->currentArrowTip().x(), 305);
    // Asked width 400 is wider than the 320-wide host, so this frame must also end up inside the
    // host.
    tooltips->showNextTooltip();
    QVERIFY(editor.view->rect().contains(tooltips->currentTooltipFrame()));
}

void TestTooltips::withoutBackdropOnlyTheTooltipTakesTouches()
{
    Editor editor;
    auto *tooltips = new TooltipSequence(editor.stage.screen);
    tooltips->addTooltip(editor.titleField, titleHelp, TooltipSequence::ArrowDirection::Up, 260);
    tooltips->showNextTooltip();
    // Without a backdrop, touches outside the tooltip still reach the editor's own widgets.
    QCOMPARE(editor.view->childAt(editor.addExercises->geometry().center()), editor.addExercises);
    QWidget *hit = editor.view->childAt(tooltips->currentTooltipFrame().center());
    // The frame's centre hits the sequence widget itself, not one of its children.
    QVERIFY(hit == tooltips);
}

void TestTooltips::emptySequenceEndsAtOnce()
{
    Editor editor;
    QPointer<TooltipSequence> tooltips = new TooltipSequence(editor.stage.screen);
    QSignalSpy finished(tooltips.data(), &TooltipSequence::finished);
    // With no tooltips added, the first showNextTooltip ends the sequence straight away.
    tooltips->showNextTooltip();
    QCOMPARE(finished.count(), 1);
    QVERIFY(!tooltips->isShowing());
}

QTEST_MAIN(TestTooltips)
#include "tst_tooltips.moc"
