/*
 * Tests views around the menus in isolation: the mail form, from building its mailto URL through
 * handing it over or failing to, then the form's layout, a triangle view, a one-colour image
 * helper and the tutorial's scrolling. Mail sending goes through a replaceable handler; tests
 * install one that records or refuses, and cleanup puts the default back before the fixture stops.
 * Forms are presented over a bare container with no side menus.
 */
#include "AlertView.h"
#include "ImageWithColor.h"
#include "MailComposeViewController.h"
#include "MenusFixture.h"
#include "NavigationItem.h"
#include "TriangleView.h"
#include "TutorialVC.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QUrlQuery>
#include <QtTest>

class ShellViewsTest : public QObject
{
    Q_OBJECT

private:
    MenusFixture m_fixture;

private slots:
    void cleanup()
    {
        // The recording handler captures a test's local list by reference, so it must not outlive
        // that test.
        MailComposeViewController::setMailHandler({});
        m_fixture.stop();
    }

    void mailAddressCarriesTopicAndBodyEncoded()
    {
        m_fixture.start();
        auto *form = new MailComposeViewController;
        form->setToRecipients({"support@example.com"});
        // The body holds an ampersand, a question mark, a newline and text shaped like extra query
        // fields; all of it must end up inside the body value.
        form->setMessageBody("Hi & bye?\nsubject=x&cc=evil@example.com", false);
        // Topic index 2 is expected to become the subject Bug Report.
        form->selectTopic(2);
        const QUrl url = form->mailtoUrl();
        QCOMPARE(url.scheme(), QString("mailto"));
        QCOMPARE(url.path(), QString("support@example.com"));
        const QUrlQuery query(url);
        // Only subject and body may appear in the query, so nothing from the body leaks out as a
        // separate field.
        QCOMPARE(query.queryItems().size(), 2);
        QCOMPARE(query.queryItemValue("subject", QUrl::FullyDecoded), QString("Bug Report"));
        QCOMPARE(query.queryItemValue("body", QUrl::FullyDecoded),
                 QString("Hi & bye?\r\nsubject=x&cc=evil@example.com"));
        delete form;
    }

    void sendingHandsTheMailOverAndCloses()
    {
        m_fixture.start();
        QList<QUrl> handed;
        MailComposeViewController::setMailHandler([&](const QUrl &url) {
            handed += url;
            return true;
        });
        SidePanelController *container = m_fixture.show(nullptr, nullptr);
        QPointer<MailComposeViewController> form = new MailComposeViewController;
        form->setToRecipients({"support@example.com"});
        container->presentViewController(new NavigationController(form), false);
        // The view is built before the topic buttons are read.
        form->view();
        // Topic button index 1 is expected to be Request and to reach the URL's subject.
        QTest::mouseClick(form->topicButtons().at(1), Qt::LeftButton);
        QCOMPARE(form->selectedTopic(), QString("Request"));
        form->bodyEdit()->setPlainText("Great app");
        QTest::mouseClick(form->sendButton(), Qt::LeftButton);
        QCOMPARE(handed.size(), 1);
        QCOMPARE(QUrlQuery(handed.first()).queryItemValue("subject"), QString("Request"));
        // After a successful hand-over the form is dismissed and destroyed, which may happen
        // later, so the check is retried.
        QTRY_VERIFY(!form);
        QVERIFY(!container->presentedViewController());
    }

    void aMailTheClientRefusesKeepsTheFormOpen()
    {
        m_fixture.start();
        MailComposeViewController::setMailHandler([](const QUrl &) { return false; });
        SidePanelController *container = m_fixture.show(nullptr, nullptr);
        auto *form = new MailComposeViewController;
        form->setToRecipients({"support@example.com"});
        container->presentViewController(new NavigationController(form), false);
        // With the refusing handler, send reports failure and the form stays presented.
        QVERIFY(!form->send());
        QVERIFY(container->presentedViewController());
        // The user is told, and can copy the address to write from elsewhere.
        AlertView *alert = AlertView::shownOver(form);
        QVERIFY(alert);
        QCOMPARE(alert->title(), QString("Could Not Open"));
        QCOMPARE(alert->selectableText(), QString("support@example.com"));
        // The address is offered read-only and preselected, so it can be copied but not edited.
        QVERIFY(alert->selectableTextField()->isReadOnly());
        QCOMPARE(alert->selectableTextField()->textCursor().selectedText(), QString("support@example.com"));
        QTest::mouseClick(alert->button("OK"), Qt::LeftButton);
        // OK dismisses only the alert; the form remains.
        QTRY_VERIFY(!AlertView::shownOver(form));
        QVERIFY(container->presentedViewController());
    }

    void formTextBoxEndsAboveTheBottomEdge_data()
    {
        QTest::addColumn<Device::Idiom>("idiom");
        QTest::newRow("phone") << Device::Idiom::Phone;
        QTest::newRow("tablet") << Device::Idiom::Pad;
    }
    void formTextBoxEndsAboveTheBottomEdge()
    {
        QFETCH(Device::Idiom, idiom);
        Sandbox::Options options;
        options.idiom = idiom;
        m_fixture.start(options);
        SidePanelController *container = m_fixture.show(nullptr, nullptr);
        auto *form = new MailComposeViewController;
        form->setToRecipients({"support@example.com"});
        container->presentViewController(new NavigationController(form), false);
        QWidget *window = m_fixture.window();
        const QRect box(form->bodyEdit()->mapTo(window, QPoint()), form->bodyEdit()->size());
        QVERIFY2(window->rect().contains(box), qPrintable(QString("text box at y %1, height %2 in a window %3 high")
                                                               .arg(box.y()).arg(box.height()).arg(window->height())));
        const QRect lastTopic(form->topicButtons().last()->mapTo(window, QPoint()), form->topicButtons().last()->size());
        // The text box starts below the last topic button.
        QVERIFY(box.top() > lastTopic.bottom());
        // It takes the room that is left, less a margin.
        QVERIFY(window->height() - box.bottom() <= 20);
    }

    void triangleFillsItsCorners_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QPolygonF>("corners");
        QTest::newRow("right") << 0 << QPolygonF({{0, 0}, {20, 5}, {0, 10}});
        QTest::newRow("down") << 1 << QPolygonF({{0, 0}, {20, 0}, {10, 10}});
        QTest::newRow("left") << 2 << QPolygonF({{20, 0}, {0, 5}, {20, 10}});
        QTest::newRow("other") << 3 << QPolygonF();
    }
    void triangleFillsItsCorners()
    {
        QFETCH(int, position);
        QFETCH(QPolygonF, corners);
        // For a 20 by 10 rectangle, position 0 points right, 1 down, 2 left; any other position
        // gives no corners.
        QCOMPARE(TriangleView::corners(QRectF(0, 0, 20, 10), position), corners);

        // Half-transparent red makes drawn pixels show both a red and an alpha component.
        TriangleView view(QRect(0, 0, 20, 10), QColor(255, 0, 0, 128), position);
        QImage image(20, 10, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // Pixel (10, 2) lies inside the down triangle, whose edges at y = 2 run from x = 2 to 18,
        // but above the right triangle's upper edge, which at x = 10 is at y = 2.5; so only the
        // down and empty cases are checked.
        const QColor inside = image.pixelColor(10, 2);
        if (corners.isEmpty())
            QCOMPARE(inside.alpha(), 0);
        else if (position == 1)
            QVERIFY(inside.red() > 0 && inside.alpha() > 0);
    }

    void oneColourImageIsOnePointOfThatColour()
    {
        const QImage image = imageWithColor(QColor(255, 0, 0));
        QCOMPARE(image.size(), QSize(1, 1));
        QCOMPARE(image.pixelColor(0, 0), QColor(255, 0, 0));
    }

    void tutorialReturnsToItsTopAfterLayout()
    {
        m_fixture.start();
        SidePanelController *container = m_fixture.show(nullptr, nullptr);
        auto *tutorial = new TutorialVC;
        container->setCenterPanel(new NavigationController(tutorial));
        QVERIFY(tutorial->navigationItem()->rightBarButtonItem());
        QTextEdit *text = tutorial->myTextView();
        QVERIFY(!text->toPlainText().isEmpty());
        // A height of 120 makes the text overflow so it can scroll.
        tutorial->view()->resize(tutorial->view()->width(), 120);
        text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum());
        QVERIFY(text->verticalScrollBar()->value() > 0);
        // Turning the device lays the screen out again.
        tutorial->view()->resize(tutorial->view()->height(), tutorial->view()->width());
        QCOMPARE(text->verticalScrollBar()->value(), 0);
    }
};

QTEST_MAIN(ShellViewsTest)
#include "tst_shellviews.moc"
