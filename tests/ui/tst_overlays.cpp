/*
 * Tests the overlays that cover a screen: alert views, popup cards, picker sheets, photo pickers
 * and tooltip sequences. Each test sets up a Stage or Sandbox and shows an overlay over a view
 * controller. It then drives the overlay with simulated clicks and checks the layout, the closures
 * or delegate calls that ran, and the lookup through shownOver. Dismissed overlays are deleted
 * later, so the QPointers only become null after flushDeletions. A data-driven test pairs five
 * overlay kinds with seven ways the owning screen can leave, and expects the overlay to be
 * withdrawn with no callback reaching the listener. A companion test expects an overlay to stay
 * when its screen is only covered.
 */
#include "AlertView.h"
#include "Animation.h"
#include "Button.h"
#include "Font.h"
#include "Label.h"
#include "NavigationController.h"
#include "PhotoPicker.h"
#include "PhotoPickerDelegate.h"
#include "PickerSheet.h"
#include "PopupCard.h"
#include "PopupCardDelegate.h"
#include "Sandbox.h"
#include "SidePanelController.h"
#include "Stage.h"
#include "TooltipSequence.h"
#include "View.h"
#include "ViewController.h"
#include "Window.h"

#include <QPointer>
#include <QtTest>

namespace {
// Records presentation and dismissal in the order they are reported, so a test can check both the
// order and the title given to dismiss.
class CardWatcher : public PopupCardDelegate
{
public:
    // Entries are "presented" or "dismissed " followed by the dismiss title, e.g. "dismissed Close
    // Me".
    QStringList events;
    void popupControllerDidPresent(PopupCard *) override { events << QStringLiteral("presented"); }
    void popupControllerDidDismiss(PopupCard *, const QString &title) override
    {
        events << QStringLiteral("dismissed ") + title;
    }
};

// Hears everything any overlay can tell the screen that showed it.
class Listener : public PopupCardDelegate, public PhotoPickerDelegate
{
public:
    // Any entry here after the owner has left means an overlay still called back into the screen,
    // so the leave test expects this list to stay empty.
    QStringList heard;
    // Presentation is not recorded because it is reported while the overlay is shown, before the
    // screen leaves, and recording it would make heard non-empty in every case.
    void popupControllerDidPresent(PopupCard *) override {}
    void popupControllerDidDismiss(PopupCard *, const QString &) override { heard << QStringLiteral("card"); }
    void imagePickerDidFinishPicking(PhotoPicker *, const QImage &) override { heard << QStringLiteral("picked"); }
    void imagePickerDidCancel(PhotoPicker *) override { heard << QStringLiteral("cancelled"); }
};

// One overlay of each kind over its owner, with a button that calls back.
Overlay *showOverlay(const QString &kind, ViewController *owner, Listener &listener)
{
    // Any kind other than the four matched here, e.g. "tooltips", falls through to the tooltip
    // sequence at the end.
    if (kind == QLatin1String("alert")) {
        auto *alert = new AlertView;
        // The closure captures the listener by reference, so the listener must outlive every press
        // of this button.
        alert->addButton(QStringLiteral("Save and Exit"), [&listener] { listener.heard << QStringLiteral("alert"); });
        // Empty message and a closing button titled "Cancel", so the alert has two buttons: "Save
        // and Exit" and "Cancel".
        alert->showOver(owner, QStringLiteral("Exit Workout"), QString(), QStringLiteral("Cancel"));
        return alert;
    }
    if (kind == QLatin1String("card")) {
        auto *button = new Button(QStringLiteral("Close Me"));
        button->setFixedSize(200, 60);
        auto *card = new PopupCard({button});
        // The card is the connection's context, so the connection goes away when the card is
        // destroyed; dismissing without animation reports "card" to the listener at once.
        QObject::connect(button, &QAbstractButton::clicked, card, [card] { card->dismiss(false, QStringLiteral("Close Me")); });
        card->setDelegate(&listener);
        card->presentOver(owner, true);
        return card;
    }
    if (kind == QLatin1String("sheet")) {
        // The same closure serves both actions, so pressing either records "sheet".
        auto note = [&listener](PickerSheet *) { listener.heard << QStringLiteral("sheet"); };
        auto *sheet = new PickerSheet({QStringLiteral("Select"), PickerAction::Style::Done, note},
                                      {QStringLiteral("Cancel"), PickerAction::Style::Cancel, note});
        sheet->presentOver(owner, true);
        return sheet;
    }
    if (kind == QLatin1String("photos")) {
        auto *picker = new PhotoPicker;
        picker->setDelegate(&listener);
        picker->presentOver(owner, true);
        return picker;
    }
    // The owner is passed to the constructor, and the single tooltip points up at the owner's
    // view.
    auto *tooltips = new TooltipSequence(owner);
    tooltips->addTooltip(owner->view(), QStringLiteral("Add exercises to your workout taping this button."),
                         TooltipSequence::ArrowDirection::Up, 200);
    QObject::connect(tooltips, &TooltipSequence::finished, [&listener] { listener.heard << QStringLiteral("tooltips"); });
    // Shows the first tooltip so that the sequence counts as visible when the caller checks it.
    tooltips->showNextTooltip();
    return tooltips;
}
} // namespace

class TestOverlays : public QObject
{
    Q_OBJECT

private slots:
    void alertShowsItsTextsAndButtonsInOrder();
    void extraButtonRunsItsClosureAndCloses();
    void closingButtonOnlyCloses();
    void closureMayShowAnotherAlert();
    void alertCoversTheWindowAndTakesEveryTouch();
    void alertWithoutClosingButtonOrWindow();
    void popupCardLaysOutItsViewsInOrder();
    void popupCardReportsPresentAndDismiss();
    void popupCardSlidesWhenAnimationsRun();
    void overlayGoesWithTheScreenThatLeaves_data();
    void overlayGoesWithTheScreenThatLeaves();
    void overlayStaysWhileItsScreenIsOnlyCovered();
};

// Extra buttons are expected in the order they were added, with the closing button last.
void TestOverlays::alertShowsItsTextsAndButtonsInOrder()
{
    Stage stage;
    auto *alert = new AlertView;
    alert->addButton(QStringLiteral("Save And Exit"), {});
    alert->addButton(QStringLiteral("Don't Save"), {});
    alert->showOver(stage.screen, QStringLiteral("Congratulations"),
                    QStringLiteral("You just finish a complete Routine"), QStringLiteral("I want to work More"));
    // shownOver returns the alert registered for the screen it was shown over.
    QCOMPARE(AlertView::shownOver(stage.screen), alert);
    QCOMPARE(alert->title(), QStringLiteral("Congratulations"));
    QCOMPARE(alert->message(), QStringLiteral("You just finish a complete Routine"));
    QCOMPARE(alert->buttonTitles(), (QStringList{QStringLiteral("Save And Exit"), QStringLiteral("Don't Save"),
                                                 QStringLiteral("I want to work More")}));
    QVERIFY(alert->button(QStringLiteral("Save And Exit"))->y() < alert->button(QStringLiteral("Don't Save"))->y());
    QVERIFY(alert->button(QStringLiteral("Don't Save"))->isVisible());
    QVERIFY(!alert->button(QStringLiteral("Cancel")));
}

void TestOverlays::extraButtonRunsItsClosureAndCloses()
{
    Stage stage;
    QStringList ran;
    // QPointer lets the test see the deferred deletion after the alert closes.
    QPointer<AlertView> alert = new AlertView;
    alert->addButton(QStringLiteral("Edit"), [&ran] { ran << QStringLiteral("Edit"); });
    alert->addButton(QStringLiteral("Delete"), [&ran] { ran << QStringLiteral("Delete"); });
    alert->showOver(stage.screen, QStringLiteral("Edit or Delete"), QStringLiteral("Please select an option"),
                    QStringLiteral("Close"));
    QTest::mouseClick(alert->button(QStringLiteral("Delete")), Qt::LeftButton);
    QCOMPARE(ran, QStringList{QStringLiteral("Delete")});
    // After the extra button's closure runs, the alert is hidden and unregistered from the screen,
    // but it still exists until deferred deletions run.
    QVERIFY(!alert->isShowing());
    QVERIFY(!AlertView::shownOver(stage.screen));
    flushDeletions();
    QVERIFY(!alert);
}

void TestOverlays::closingButtonOnlyCloses()
{
    Stage stage;
    bool ran = false;
    auto *alert = new AlertView;
    alert->addButton(QStringLiteral("YES"), [&ran] { ran = true; });
    // The spy is attached before showing so that no emission is missed.
    QSignalSpy closed(alert, &AlertView::closed);
    alert->showOver(stage.screen, QStringLiteral("Delete Routine"),
                    QStringLiteral("Are you sure you want to delete this routine?"), QStringLiteral("No"));
    // The closing button closes the alert (one closed signal) without running the closure of any
    // extra button.
    QTest::mouseClick(alert->button(QStringLiteral("No")), Qt::LeftButton);
    QVERIFY(!ran);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!AlertView::shownOver(stage.screen));
}

void TestOverlays::closureMayShowAnotherAlert()
{
    Stage stage;
    auto *first = new AlertView;
    // The closure runs while the first alert is closing; showing a second alert from inside it
    // must not be undone by that closing.
    first->addButton(QStringLiteral("Delete"), [&stage] {
        auto *second = new AlertView;
        second->showOver(stage.screen, QStringLiteral("Delete Routine"), QString(), QStringLiteral("No"));
    });
    first->showOver(stage.screen, QStringLiteral("Edit or Delete"), QString(), QStringLiteral("Close"));
    QTest::mouseClick(first->button(QStringLiteral("Delete")), Qt::LeftButton);
    // The lookup must return the second alert, so closing the first one cannot clear the
    // registration made by the closure.
    AlertView *shown = AlertView::shownOver(stage.screen);
    QVERIFY(shown);
    QCOMPARE(shown->title(), QStringLiteral("Delete Routine"));
}

void TestOverlays::alertCoversTheWindowAndTakesEveryTouch()
{
    Stage stage;
    auto *alert = new AlertView;
    // Any non-null picture will do; the fill only makes the pixmap valid.
    QPixmap picture(40, 40);
    picture.fill(Qt::green);
    alert->setPicture(picture);
    alert->showOver(stage.screen, QStringLiteral("BMI Info for Adults"),
                    QStringLiteral("Underweight = BMI <18.5\nNormal weight = 18.5–24.9"), QStringLiteral("OK"));
    // The alert is reparented to the window rather than the screen's view, and it covers the whole
    // window.
    QCOMPARE(alert->parentWidget(), &stage.window);
    QCOMPARE(alert->geometry(), stage.window.rect());
    QVERIFY(!alert->picture().isNull());
    // Whatever point of the window is touched, the alert is on top.
    QWidget *hit = stage.window.childAt(10, 100);
    QVERIFY(hit == alert || alert->isAncestorOf(hit));
    // The closing button's right edge, in its parent's coordinates, stays within
    // AlertView::CardWidth.
    QVERIFY(alert->button(QStringLiteral("OK"))->geometry().right() < AlertView::CardWidth);
}

void TestOverlays::alertWithoutClosingButtonOrWindow()
{
    // A screen that is in no window: the alert still registers itself over it.
    Sandbox sandbox;
    ViewController screen;
    bool opened = false;
    auto *alert = new AlertView;
    alert->addButton(QStringLiteral("OK"), [&opened] { opened = true; });
    alert->showOver(&screen, QStringLiteral("There are no workouts"),
                    QStringLiteral("First you need to workout at least one routine before accessing informations!"),
                    QString());
    // An empty closing title adds no closing button, so the only way out is the extra button,
    // which both runs its closure and closes.
    QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("OK")});
    QCOMPARE(AlertView::shownOver(&screen), alert);
    QTest::mouseClick(alert->button(QStringLiteral("OK")), Qt::LeftButton);
    QVERIFY(opened);
    QVERIFY(!AlertView::shownOver(&screen));
}

void TestOverlays::popupCardLaysOutItsViewsInOrder()
{
    Stage stage;
    auto *title = new Label(QStringLiteral("Push Ups"));
    title->setFont(Font::named(QStringLiteral("HelveticaNeue"), 24));
    // Zero lines lets the label wrap to as many lines as it needs.
    title->setNumberOfLines(0);
    auto *text = new Label(QStringLiteral("Keep your body straight and lower yourself until your chest almost "
                                          "touches the floor, then push back up."));
    text->setNumberOfLines(0);
    auto *button = new Button(QStringLiteral("Close Me"));
    button->setFixedSize(200, 60);
    auto *card = new PopupCard({title, text, button});
    card->presentOver(stage.screen, true);

    QVERIFY(card->isPresented());
    QCOMPARE(card->geometry(), stage.window.rect());
    // card() is the inner panel; the PopupCard itself spans the window like a backdrop.
    const QRect frame = card->card()->geometry();
    QCOMPARE(frame.center().x(), stage.window.rect().center().x());
    // A one-pixel slack allows for integer rounding when centring vertically.
    QVERIFY(qAbs(frame.center().y() - stage.window.rect().center().y()) <= 1);
    QVERIFY(title->geometry().bottom() < text->geometry().top());
    QVERIFY(text->geometry().bottom() < button->geometry().top());
    // Wrapping labels take the card's width; the button keeps its size, centred.
    QCOMPARE(text->width(), frame.width() - 32);
    QVERIFY(text->height() > 2 * text->fontMetrics().height());
    QCOMPARE(button->size(), QSize(200, 60));
    // The fixed-size button is centred horizontally in the panel, e.g. a 300-pixel panel gives x =
    // (300 - 200) / 2 = 50.
    QCOMPARE(button->x(), (frame.width() - 200) / 2);
}

void TestOverlays::popupCardReportsPresentAndDismiss()
{
    Stage stage;
    CardWatcher watcher;
    auto *button = new Button(QStringLiteral("Close Me"));
    button->setFixedSize(200, 60);
    QPointer<PopupCard> card = new PopupCard({button});
    // The lambda reads the card through the QPointer it captures by reference; dismissing with
    // animation still completes at once while the animation scale is 0.
    connect(button, &QAbstractButton::clicked, card.data(),
            [&card, button] { card->dismiss(true, button->title()); });
    card->setDelegate(&watcher);
    card->presentOver(stage.screen, true);
    QCOMPARE(watcher.events, QStringList{QStringLiteral("presented")});

    QTest::mouseClick(button, Qt::LeftButton);
    // The dismissal title reaches the delegate unchanged, here the button's title.
    QCOMPARE(watcher.events, (QStringList{QStringLiteral("presented"), QStringLiteral("dismissed Close Me")}));
    QVERIFY(!card->isPresented());
    flushDeletions();
    QVERIFY(!card);
}

void TestOverlays::popupCardSlidesWhenAnimationsRun()
{
    Stage stage;
    // With scale 1 animations take real time, so presentation is reported only once the slide
    // finishes; the scale is set back to 0 at the end.
    Animation::setScale(1);
    CardWatcher watcher;
    auto *card = new PopupCard({new Label(QStringLiteral("Help"))});
    card->setDelegate(&watcher);
    card->presentOver(stage.screen, true);
    // Right after presentOver nothing has been reported yet; QTRY_COMPARE runs the event loop
    // until the report arrives.
    QVERIFY(watcher.events.isEmpty());
    QTRY_COMPARE(watcher.events, QStringList{QStringLiteral("presented")});
    Animation::setScale(0);
}

void TestOverlays::overlayGoesWithTheScreenThatLeaves_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("leave");
    const QStringList kinds{QStringLiteral("alert"), QStringLiteral("card"), QStringLiteral("sheet"),
                            QStringLiteral("photos"), QStringLiteral("tooltips")};
    const QStringList leaves{QStringLiteral("popped"), QStringLiteral("dismissed"),
                             QStringLiteral("held by a dismissed screen"), QStringLiteral("centre replaced"),
                             QStringLiteral("side panel replaced"), QStringLiteral("window root replaced"),
                             QStringLiteral("destroyed")};
    // Builds the 35 rows of five kinds by seven ways of leaving, each named "kind, leave", e.g.
    // "card, popped".
    for (const QString &kind : kinds) {
        for (const QString &leave : leaves)
            QTest::addRow("%s, %s", qPrintable(kind), qPrintable(leave)) << kind << leave;
    }
}

// Whatever way a screen leaves, what it showed goes at once, and nothing left of it
// calls back into the screen.
void TestOverlays::overlayGoesWithTheScreenThatLeaves()
{
    QFETCH(QString, kind);
    QFETCH(QString, leave);
    Sandbox sandbox;
    Window window;
    // A side panel root with a navigation controller in its centre and a left panel, so every way
    // of leaving below has somewhere to act.
    auto *root = new SidePanelController;
    auto *home = new ViewController;
    auto *navigation = new NavigationController(home);
    root->setCenterPanel(navigation);
    root->setLeftPanel(new ViewController);
    window.setRootViewController(root);
    window.makeKeyAndVisible();

    QPointer<ViewController> owner = new ViewController;
    ViewController *presented = nullptr;
    // Places the owner so that it can leave the requested way; "centre replaced", "window root
    // replaced" and "destroyed" push it onto the centre navigation controller.
    if (leave == QLatin1String("popped")) {
        navigation->pushViewController(owner, false);
    } else if (leave == QLatin1String("dismissed")) {
        home->presentViewController(owner, false);
    } else if (leave == QLatin1String("held by a dismissed screen")) {
        // The owner is the root of a presented navigation controller, so it leaves when that
        // controller is dismissed.
        presented = new NavigationController(owner);
        home->presentViewController(presented, false);
    } else if (leave == QLatin1String("side panel replaced")) {
        // Showing the left panel makes the owner visible, so the overlay can be shown over it.
        root->setLeftPanel(owner);
        root->showLeftPanel(false);
    } else {
        navigation->pushViewController(owner, false);
    }
    // The owner must be on screen before an overlay is shown over it.
    QVERIFY(owner->isVisible());
    Listener listener;
    QPointer<Overlay> overlay = showOverlay(kind, owner, listener);
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->owner(), owner.data());
    // The owner keeps a list of its overlays, and it must contain exactly this one.
    QCOMPARE(owner->overlays(), QList<Overlay *>{overlay});

    // Each branch makes the owner leave in the way named by the row; "destroyed" deletes the owner
    // directly.
    if (leave == QLatin1String("popped"))
        navigation->popViewController(true);
    else if (leave == QLatin1String("dismissed") || leave == QLatin1String("held by a dismissed screen"))
        owner->dismissViewController(true);
    else if (leave == QLatin1String("centre replaced"))
        root->setCenterPanel(new NavigationController(new ViewController));
    else if (leave == QLatin1String("side panel replaced"))
        root->setLeftPanel(new ViewController);
    else if (leave == QLatin1String("window root replaced"))
        window.setRootViewController(new ViewController);
    else
        delete owner.data();

    // Gone at once, or (lying in a view of the screen) withdrawn, hidden, deleted later.
    QVERIFY(!overlay || (overlay->isWithdrawn() && !overlay->isVisible()));
    // Nothing may stay registered anywhere in the window for the three kinds that support the
    // lookup.
    QVERIFY(!AlertView::shownOverView(&window));
    QVERIFY(!PickerSheet::shownOverView(&window));
    QVERIFY(!PhotoPicker::shownOverView(&window));
    // Pressing every control of an overlay that still exists must not reach the listener.
    if (overlay)
        pressEverything(overlay);
    QCOMPARE(listener.heard, QStringList());
    // After deferred deletions both the overlay and the owner must be gone, whatever way the owner
    // left.
    flushDeletions();
    QVERIFY(!overlay);
    QVERIFY(!owner);
}

void TestOverlays::overlayStaysWhileItsScreenIsOnlyCovered()
{
    Stage stage;
    Listener listener;
    QPointer<Overlay> alert = showOverlay(QStringLiteral("alert"), stage.screen, listener);
    // A screen pushed or presented over it leaves the owner where it is.
    auto *navigation = stage.screen->navigationController();
    // Each of these screens is pushed and popped, or presented and dismissed, without animation so
    // that it is covered and uncovered at once.
    navigation->pushViewController(new ViewController, false);
    navigation->popViewController(false);
    stage.screen->presentViewController(new ViewController, false);
    stage.screen->dismissViewController(false);
    // Lets any deferred deletion run, so the checks below would catch an overlay that had been
    // scheduled for deletion.
    flushDeletions();
    QVERIFY(alert);
    QVERIFY(!alert->isWithdrawn());
    QCOMPARE(AlertView::shownOver(stage.screen), alert.data());
    // The QPointer holds the base Overlay type, so the cast is needed to reach the alert's button
    // lookup.
    QTest::mouseClick(qobject_cast<AlertView *>(alert.data())->button(QStringLiteral("Save and Exit")), Qt::LeftButton);
    QCOMPARE(listener.heard, QStringList{QStringLiteral("alert")});
}

QTEST_MAIN(TestOverlays)
#include "tst_overlays.moc"
