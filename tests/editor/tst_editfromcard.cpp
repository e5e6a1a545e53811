/*
 * Drives the main screen's routine-card "Edit" action through RoutinesFixture and checks the
 * editor it presents. Each test starts the fixture, stores a routine, shows the main screen, taps
 * the card's edit action and then "Edit" in the alert that follows. Cleanup stops the fixture
 * after every test, so each one begins from a fresh start. The first test follows the editor
 * through "Next" and "Save" and checks that the original routine is kept while a custom copy is
 * added. The second checks the notice shown before the editor opens when a routine has more than
 * eight exercises.
 */
#include "../routines/RoutinesFixture.h"

#include "AlertView.h"
#include "Button.h"
#include "Cells.h"
#include "CollectionView.h"
#include "CreateCustomRoutinesVC.h"
#include "NextStepVC.h"
#include "NotificationCenter.h"

#include <QLineEdit>
#include <QtTest>

// The main screen's "Edit" on a routine card opens the editor for that routine.
class TestEditFromCard : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and every data row, so it pairs with the start() call at the
    // top of each test.
    void cleanup() { m_fixture.stop(); }
    void editOpensTheEditorAndSavingAddsACopy();
    void routineLongerThanTheEditorHoldsIsAnnouncedFirst_data();
    void routineLongerThanTheEditorHoldsIsAnnouncedFirst();

private:
    RoutinesFixture m_fixture;
};

void TestEditFromCard::editOpensTheEditorAndSavingAddsACopy()
{
    m_fixture.start();
    // The routine is a favorite so the copy can be told apart: the original still reads 1
    // afterwards, while the copy reads 0.
    RoutinesFixture::addRoutine({.id = 4, .exercises = {1, 2, 3, 4, 5}, .favorite = true});
    CenterVC *screen = m_fixture.show();
    auto *card = static_cast<Cells *>(screen->myCollectionView()->cellForItemAtIndexPath({0, 0}));
    QVERIFY(card);
    QTest::mouseClick(card->editAction(), Qt::LeftButton);
    QTest::mouseClick(AlertView::shownOver(screen)->button(QStringLiteral("Edit")), Qt::LeftButton);

    // The presentation covers the outermost screen, the main screen's navigation controller.
    auto *navigation = qobject_cast<NavigationController *>(m_fixture.navigation()->presentedViewController());
    QVERIFY(navigation);
    auto *editor = qobject_cast<CreateCustomRoutinesVC *>(navigation->topViewController());
    QVERIFY(editor);
    QCOMPARE(editor->myRoutine(), CoreDataHelper::getRoutineWithID(4));
    QCOMPARE(editor->titleTextField()->text(), QStringLiteral("Routine 4"));
    QCOMPARE(editor->exerciseObjects().size(), 5);

    // Counts newRoutineNotification posts between the taps on "Next" and "Save". The observer is
    // removed right after, so the lambda never outlives the local counter it captures.
    int posts = 0;
    NotificationCenter::defaultCenter().addObserver(this, NextStepVC::newRoutineNotification, nullptr,
                                                    [&posts](const Notification &) { ++posts; });
    QTest::mouseClick(editor->nextButton(), Qt::LeftButton);
    auto *next = qobject_cast<NextStepVC *>(navigation->topViewController());
    QVERIFY(next);
    QTest::mouseClick(next->saveButton(), Qt::LeftButton);
    NotificationCenter::defaultCenter().removeObserver(this);
    QCOMPARE(posts, 1);
    QVERIFY(!m_fixture.navigation()->presentedViewController());

    Routine *edited = CoreDataHelper::getRoutineWithID(4);
    QCOMPARE(edited->titleName(), QStringLiteral("Routine 4"));
    QCOMPARE(edited->isFavorite(), 1);
    QVERIFY(!edited->isMyWorkout().value_or(0));
    // The copy is stored under 10000, and it is the only custom routine, so editing leaves the
    // card's routine as it was rather than turning it into a custom one.
    Routine *added = CoreDataHelper::getRoutineWithID(10000);
    QVERIFY(added);
    QCOMPARE(added->titleName(), QStringLiteral("Routine 4"));
    QCOMPARE(added->isFavorite(), 0);
    QCOMPARE(added->isMyWorkout(), 1);
    QCOMPARE(RoutinesFixture::ids(CoreDataHelper::getAllCustomRoutines()), QList<qint64>{10000});
}

void TestEditFromCard::routineLongerThanTheEditorHoldsIsAnnouncedFirst_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("answer"); // empty: no question is asked
    // Eight is the editor's limit, so that row opens without a question; nine and twelve go past
    // it; the last row checks declining.
    QTest::newRow("eight slots open at once") << 8 << QString();
    QTest::newRow("nine slots, edit") << 9 << "Edit";
    QTest::newRow("twelve slots, edit") << 12 << "Edit";
    QTest::newRow("twelve slots, cancel") << 12 << "Cancel";
}

// The editor holds eight exercises: before a longer routine is copied shorter the user
// is told so, and may still decline.
void TestEditFromCard::routineLongerThanTheEditorHoldsIsAnnouncedFirst()
{
    QFETCH(int, length);
    QFETCH(QString, answer);
    m_fixture.start();
    QList<qint64> exercises;
    for (int i = 1; i <= length; ++i)
        exercises << i;
    RoutinesFixture::addRoutine({.id = 4, .exercises = exercises});
    CenterVC *screen = m_fixture.show();
    auto *card = static_cast<Cells *>(screen->myCollectionView()->cellForItemAtIndexPath({0, 0}));
    QVERIFY(card);
    QTest::mouseClick(card->editAction(), Qt::LeftButton);
    QTest::mouseClick(AlertView::shownOver(screen)->button(QStringLiteral("Edit")), Qt::LeftButton);

    // When a question is expected, the editor must not be presented yet: the notice comes first,
    // over the main screen.
    if (!answer.isEmpty()) {
        QVERIFY(!m_fixture.navigation()->presentedViewController());
        AlertView *notice = AlertView::shownOver(screen);
        QVERIFY(notice);
        QCOMPARE(notice->title(), QStringLiteral("Too many exercises"));
        QCOMPARE(notice->message(), QStringLiteral("This routine has %1 exercises. A routine of your own holds at "
                                                   "most 8, so your copy keeps the first 8.")
                                        .arg(length));
        QCOMPARE(notice->buttonTitles(), (QStringList{QStringLiteral("Edit"), QStringLiteral("Cancel")}));
        QTest::mouseClick(notice->button(answer), Qt::LeftButton);
    }
    auto *navigation = qobject_cast<NavigationController *>(m_fixture.navigation()->presentedViewController());
    // Declining presents nothing and leaves no alert behind, so the test ends here.
    if (answer == QLatin1String("Cancel")) {
        QVERIFY(!navigation);
        QVERIFY(!AlertView::shownOver(screen));
        return;
    }
    QVERIFY(navigation);
    auto *editor = qobject_cast<CreateCustomRoutinesVC *>(navigation->topViewController());
    QVERIFY(editor);
    // The editor holds at most eight exercises: a length of 8 or 9 gives 8 rows, and 12 also gives
    // 8.
    QCOMPARE(editor->exerciseObjects().size(), qMin(length, 8));
}

QTEST_MAIN(TestEditFromCard)
#include "tst_editfromcard.moc"
