/*
 * Drives the right-hand side menu, inside a test fixture, through its header, its tree of rows and
 * the screens those rows open, and checks each result. Each test starts the fixture with chosen
 * options, may store a user record with the helpers below, opens the panel with openRight, then
 * taps rows or buttons and reads labels, geometries and the centre or presented screen. The shared
 * user and the navigation bar's appearance outlive a single test, so cleanup resets both before it
 * stops the fixture. contrastOnBar scores each bar button against the bar's colour and backs the
 * contrast test.
 */
#include "AlertView.h"
#include "AppDelegate.h"
#include "BodyResults.h"
#include "NavigationBar.h"
#include "Bundle.h"
#include "Calendar.h"
#include "CalendarVC.h"
#include "Clock.h"
#include "Button.h"
#include "CUser.h"
#include "Credits.h"
#include "EditProfileVC.h"
#include "OverviewProgress.h"
#include "ImageView.h"
#include "MailComposeViewController.h"
#include "MenusFixture.h"
#include "Right.h"
#include "Services.h"
#include "StringTable.h"
#include "TutorialVC.h"

#include <QBuffer>
#include <QTextEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include <cmath>

namespace {
// Builds a stored user record that always has a name and kilograms as its unit. Height keys are
// added only when metres or centimetres are given, and weight keys only when kilograms are given,
// so an empty string leaves that part of the record out. The pound figures are fixed and do not
// follow the kilograms.
QVariantMap profile(const QString &kilograms, const QString &grams, const QString &metres, const QString &centimetres)
{
    QVariantMap user{{"username", "Ada"}, {"userWeightChoose", "Kilograms"}};
    if (!metres.isEmpty() || !centimetres.isEmpty()) {
        user.insert("userHeightMeters", metres);
        user.insert("userHeightCentimeters", centimetres);
    }
    // Grams go in with the kilograms even when empty; callers pass both or neither.
    if (!kilograms.isEmpty()) {
        user.insert("userWeightKilograms", kilograms);
        user.insert("userWeightGrams", grams);
        user.insert("userWeightPounds", "188");
        user.insert("userWeightPoundsComma", "3");
    }
    return user;
}

void store(const QVariantMap &user)
{
    // The record is inserted first and then saved, so the header reads it on its next load.
    CoreDataHelper::insertUserWithDictionary(user);
    CoreDataHelper::Save();
}

// Relative luminance of an sRGB colour: each channel is scaled to 0..1, linearised, then weighted.
// Pure white gives 1 and pure black gives 0.
double luminance(QRgb rgb)
{
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// The highest contrast ratio between the bar's colour and what is drawn in a rectangle
// of the bar.
double contrastOnBar(NavigationBar *bar, const QRect &area)
{
    const QImage image = bar->grab().toImage();
    const double barLuminance = luminance(bar->backgroundColor().rgb());
    // A ratio of 1 means no contrast, which is what an area drawn only in the bar's own colour
    // returns.
    double best = 1;
    // QRect's bottom() and right() are inclusive, so every pixel of the area is read.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const double l = luminance(image.pixel(x, y));
            // The lighter of the two luminances goes on top, giving a ratio from 1 to 21; white on
            // black is (1 + 0.05) / (0 + 0.05) = 21.
            best = std::max(best, (std::max(l, barLuminance) + 0.05) / (std::min(l, barLuminance) + 0.05));
        }
    }
    return best;
}
}

class RightMenuTest : public QObject
{
    Q_OBJECT

private:
    MenusFixture m_fixture;
    Right *m_right = nullptr;

    // The panel is given the screen width less 60, so on the default 320-point screen it is 260
    // wide; toggling opens it before the tree is returned.
    TreeView *openRight(int screenWidth = 320)
    {
        m_right = new Right;
        SidePanelController *container = m_fixture.show(nullptr, m_right);
        container->setRightFixedWidth(screenWidth - 60);
        container->toggleRightPanel();
        return m_right->treeView();
    }

private slots:
    void cleanup()
    {
        CUser::sharedTevvyUser() = CUser();
        NavigationBar::setAppearance({});
        m_fixture.stop();
    }

    // Pseudo-translation wraps translated strings in brackets, so the bracketed caption and button
    // title show what passes through translation, while the name placeholder and the two figures
    // are expected unbracketed.
    void withoutProfileTheHeaderShowsItsPlaceholders()
    {
        Sandbox::Options options;
        options.pseudoTranslate = true;
        m_fixture.start(options);
        openRight();
        QCOMPARE(m_right->nameLabel->text(), QString("User Name"));
        QCOMPARE(m_right->weightValue->text(), QString("85.4"));
        QCOMPARE(m_right->bmiValue->text(), QString("26.3"));
        QCOMPARE(m_right->weightTitle->text(), QString("[Weight]"));
        QCOMPARE(m_right->editProfileButton()->title(), QString("[Edit Profile]"));
        // The invisible tap target must cover the index box exactly.
        QCOMPARE(m_right->bmiBUtton->geometry(), m_right->bmiView()->geometry());
    }

    void headerIsLaidOutInTheVisibleBand_data()
    {
        QTest::addColumn<Device::Idiom>("idiom");
        QTest::addColumn<QRect>("avatar");
        QTest::addColumn<QRect>("bar");
        QTest::addColumn<QRect>("weightBox");
        QTest::addColumn<QRect>("bmiBox");
        QTest::addColumn<QString>("caption");
        // Phone: a 320-point screen, so the panel shows 260 points from x = 60.
        QTest::newRow("phone") << Device::Idiom::Phone << QRect(240, 20, 60, 60) << QRect(60, 95, 260, 40)
                               << QRect(80, 95, 60, 40) << QRect(155, 95, 60, 40) << "Weight";
        // Tablet: the panel spans x = 60 to 768, so its bar is 708 wide; on both devices the
        // avatar's right edge sits 20 points inside the panel's right edge (240 + 60 = 300 and 628
        // + 120 = 748).
        QTest::newRow("tablet") << Device::Idiom::Pad << QRect(628, 20, 120, 120) << QRect(60, 150, 708, 60)
                                << QRect(80, 220, 120, 80) << QRect(215, 220, 120, 80) << "Weight";
    }
    void headerIsLaidOutInTheVisibleBand()
    {
        QFETCH(Device::Idiom, idiom);
        QFETCH(QRect, avatar);
        QFETCH(QRect, bar);
        QFETCH(QRect, weightBox);
        QFETCH(QRect, bmiBox);
        QFETCH(QString, caption);
        Sandbox::Options options;
        options.idiom = idiom;
        m_fixture.start(options);
        // The panel is sized from the device's own screen width, not the default 320.
        TreeView *tree = openRight(Device::screenSize().width());
        QCOMPARE(m_right->imageView->geometry(), avatar);
        QCOMPARE(m_right->editProfileButton()->geometry(), bar);
        QCOMPARE(m_right->weightView->geometry(), weightBox);
        QCOMPARE(m_right->bmiView()->geometry(), bmiBox);
        QCOMPARE(m_right->weightTitle->text(), caption);
        QCOMPARE(tree->geometry().left(), bar.left());
        // The tree starts 20 points below the weight box: phone 95 + 40 = 135, then 135 + 20 =
        // 155; tablet 220 + 80 + 20 = 320.
        QCOMPARE(tree->geometry().top(), weightBox.bottom() + 1 + 20);
        QCOMPARE(tree->width(), bar.width());
    }

    void menuTreeFollowsTheEdition_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QStringList>("rows");
        // These are the progress root and its six children, in the order the tree lists them.
        const QStringList progress = {"Progress & Stats", "Calendar", "Workouts Progress", "Exercises Progress",
                                      "Overview Progress", "Body Tracker", "Weight Progress"};
        QTest::newRow("Ixor.Trelvo") << "Ixor.Trelvo" << QStringList({"Feedback"}) + progress;
        // The tutorial edition adds a Tutorial root ahead of Feedback; the rest is the same.
        QTest::newRow("com.Ixor.Quimb1") << "com.Ixor.Quimb1" << QStringList({"Tutorial", "Feedback"}) + progress;
    }
    void menuTreeFollowsTheEdition()
    {
        QFETCH(QString, edition);
        QFETCH(QStringList, rows);
        Sandbox::Options options;
        options.edition = edition;
        m_fixture.start(options);
        TreeView *tree = openRight();
        QCOMPARE(MenusFixture::rowNames(tree), rows);
        // At first the progress root is the selected one and is open, so it shows its selected
        // icon and the down arrow, while Feedback shows its unselected icon.
        const auto progress = MenusFixture::look(MenusFixture::cell(tree, "Progress & Stats"));
        QCOMPARE(progress.icon, QString("Calendar2_Selected"));
        QCOMPARE(progress.arrow, QString("arrow-down"));
        QCOMPARE(MenusFixture::look(MenusFixture::cell(tree, "Feedback")).icon, QString("coment_No"));
    }

    void tutorialRootOpensTheTutorialAndTakesTheSelection()
    {
        Sandbox::Options options;
        options.edition = "com.Ixor.Quimb1";
        m_fixture.start(options);
        TreeView *tree = openRight();
        MenusFixture::tap(tree, "Tutorial");
        // Tapping the root replaces the centre screen with the tutorial and moves the menu's
        // selection to it.
        QVERIFY(qobject_cast<TutorialVC *>(m_fixture.centerScreen()));
        QCOMPARE(m_right->selectedItem->name, QString("Tutorial"));
        const auto tutorial = MenusFixture::look(MenusFixture::cell(tree, "Tutorial"));
        QCOMPARE(tutorial.arrow, QString("arrow-down"));
        QVERIFY(tutorial.icon.isEmpty());
        // The progress root loses the selection, so its icon falls back to the unselected variant.
        QCOMPARE(MenusFixture::look(MenusFixture::cell(tree, "Progress & Stats")).icon, QString("Calendar2_No"));
    }

    void storedProfileFillsTheHeader()
    {
        m_fixture.start();
        // A small solid green picture, stored as PNG bytes in the record, lets the avatar be
        // checked by reading one pixel.
        QImage photo(8, 8, QImage::Format_ARGB32);
        photo.fill(Qt::green);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "PNG");
        QVariantMap user = profile("85", "4", "1", "80");
        user.insert("userImage", png);
        // The unit is switched to pounds, so the figure shown is pounds plus the hundredths from
        // the comma field: 155 and 25 give 155.25.
        user.insert("userWeightChoose", "Pounds");
        user.insert("userWeightPounds", "155");
        user.insert("userWeightPoundsComma", "25");
        store(user);
        openRight();
        QCOMPARE(m_right->nameLabel->text(), QString("Ada"));
        QCOMPARE(m_right->imageView->image().toImage().pixelColor(0, 0), QColor(Qt::green));
        // Shown in pounds, the index still from kilograms.
        QCOMPARE(m_right->weightValue->text(), QString("155.25"));
        // The index still uses 85.4 kg and 1.80 m: 85.4 / 3.24 = 26.36, shown as 26.4.
        QCOMPARE(m_right->bmiValue->text(), QString("26.4"));
    }

    void bodyMassIndexFromTheStoredRecord_data()
    {
        QTest::addColumn<QString>("kilograms");
        QTest::addColumn<QString>("grams");
        QTest::addColumn<QString>("metres");
        QTest::addColumn<QString>("centimetres");
        QTest::addColumn<QString>("index");
        // 70.5 / 1.75² = 70.5 / 3.0625 = 23.02, shown as 23.0.
        QTest::newRow("85.4 kg, 1 m 80") << "85" << "4" << "1" << "80" << "26.4";
        QTest::newRow("70.5 kg, 1 m 75") << "70" << "5" << "1" << "75" << "23.0";
        // Two metres and five centimetres must read as 2.05 m: 85.4 / 4.2025 = 20.32.
        QTest::newRow("centimetres below ten") << "85" << "4" << "2" << "5" << "20.3";
        // Likewise 60 / 1.05² = 60 / 1.1025 = 54.42; reading 1.5 m would give 26.7 instead.
        QTest::newRow("1 m 5 is 1.05 m") << "60" << "0" << "1" << "5" << "54.4";
        // With a height but no weight the index is zero, while with no height at all it is a dash.
        QTest::newRow("no weight history") << "" << "" << "1" << "80" << "0.0";
        QTest::newRow("no height") << "85" << "4" << "" << "" << "-";
    }
    void bodyMassIndexFromTheStoredRecord()
    {
        QFETCH(QString, kilograms);
        QFETCH(QString, grams);
        QFETCH(QString, metres);
        QFETCH(QString, centimetres);
        QFETCH(QString, index);
        m_fixture.start();
        store(profile(kilograms, grams, metres, centimetres));
        // calculateBMI is static and reads the stored record, so no panel needs to be open.
        QCOMPARE(Right::calculateBMI(), index);
    }

    void bmiBoxShowsTheInformationAlert()
    {
        m_fixture.start();
        openRight();
        QTest::mouseClick(m_right->bmiBUtton, Qt::LeftButton);
        AlertView *alert = AlertView::shownOverView(m_right->view());
        QVERIFY(alert);
        QCOMPARE(alert->title(), QString("BMI Info for Adults"));
        QCOMPARE(alert->message(), QString::fromUtf8("Underweight = BMI <18.5\nNormal weight = 18.5–24.9\n"
                                                     "Overweight = 25–29.9\nObesity = BMI of 30 or greater"));
        QCOMPARE(alert->buttonTitles(), QStringList({"OK"}));
        // Dismissing through the only button must also remove the alert from the view.
        QTest::mouseClick(alert->button("OK"), Qt::LeftButton);
        QVERIFY(!AlertView::shownOverView(m_right->view()));
    }

    void profileSaveRefreshesTheWholeHeader()
    {
        m_fixture.start();
        openRight();
        // The stored record supplies the height of 1.75 m, while name, image and weight come from
        // the shared user that the profile editor fills before it calls back.
        store(profile("70", "5", "1", "75"));
        CUser &user = CUser::sharedTevvyUser();
        user.username = "Grace";
        user.userWeightChoice = "Kilograms";
        user.userWeightKg = "70";
        user.userWeightGrams = "5";
        user.userImage = QImage(4, 4, QImage::Format_ARGB32);
        user.userImage.fill(Qt::blue);
        // This is the callback the profile editor uses; it refreshes name, picture, weight and
        // index together.
        m_right->updateBMIAfterChanges();
        QCOMPARE(m_right->nameLabel->text(), QString("Grace"));
        QCOMPARE(m_right->imageView->image().toImage().pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(m_right->weightValue->text(), QString("70.5"));
        QCOMPARE(m_right->bmiValue->text(), QString("23.0"));
    }

    void newWeightRefreshesWeightAndIndexOnly()
    {
        m_fixture.start();
        store(profile("85", "4", "1", "80"));
        openRight();
        // The new record keeps the same stored name as before but changes weight and height.
        store({{"userWeightKilograms", "70"}, {"userWeightGrams", "5"}, {"userWeightPounds", "155"},
               {"userWeightPoundsComma", "4"}, {"username", "Ada"}, {"userWeightChoose", "Kilograms"},
               {"userHeightMeters", "1"}, {"userHeightCentimeters", "75"}});
        // The shared user's name is changed, so a refresh of the name would show up in the label.
        CUser::sharedTevvyUser().username = "Someone else";
        // This callback is meant for new weights only: the figure and index follow the new record
        // (70.5 kg, 1.75 m gives 23.0), while the name stays as loaded when the panel opened.
        m_right->updateBMIAfterChangesInBodyResults();
        QCOMPARE(m_right->weightValue->text(), QString("70.5"));
        QCOMPARE(m_right->bmiValue->text(), QString("23.0"));
        QCOMPARE(m_right->nameLabel->text(), QString("Ada"));
    }

    void weightSavedWithoutAPickKeepsTheLastReadableFigure_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QString>("figure");
        // Both rows without a weight history show the same placeholder figure as an empty header.
        QTest::newRow("no profile") << QVariantMap() << "85.4";
        QTest::newRow("profile without weights") << profile({}, {}, "1", "80") << "85.4";
        QTest::newRow("weight history") << profile("70", "5", "1", "75") << "70.5";
    }

    // The weight screen saves the unit alone when no weight was picked; the header's
    // figure stays readable, as it does when the header loads.
    void weightSavedWithoutAPickKeepsTheLastReadableFigure()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QString, figure);
        m_fixture.start();
        // An empty record is not stored at all, which covers the case of no profile.
        if (!stored.isEmpty())
            store(stored);
        TreeView *tree = openRight();
        QCOMPARE(m_right->weightValue->text(), figure);
        MenusFixture::tap(tree, "Weight Progress");
        auto *weights = qobject_cast<BodyResults *>(m_fixture.centerScreen());
        QVERIFY(weights);
        // The weight screen is saved with no weight picked.
        QTest::mouseClick(weights->saveButton(), Qt::LeftButton);
        QCOMPARE(m_right->weightValue->text(), figure);
    }

    void progressScreensGoIntoTheCentreEachTimeAnew_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("screen");
        QTest::newRow("overview") << "Overview Progress" << "OverviewProgress";
        QTest::newRow("exercises") << "Exercises Progress" << "ExerciseProgress";
        QTest::newRow("weight") << "Weight Progress" << "BodyResults";
        QTest::newRow("workouts") << "Workouts Progress" << "WorkoutsProgress";
        QTest::newRow("body tracker") << "Body Tracker" << "BodyTrackerVC";
        QTest::newRow("calendar") << "Calendar" << "CalendarVC";
    }

    void progressScreensGoIntoTheCentreEachTimeAnew()
    {
        QFETCH(QString, item);
        QFETCH(QString, screen);
        m_fixture.start();
        TreeView *tree = openRight();
        MenusFixture::tap(tree, item);
        // A guarded pointer turns null when the first screen is destroyed, which the end of the
        // test waits for.
        QPointer<ViewController> first = m_fixture.centerScreen();
        QVERIFY(first);
        QCOMPARE(QString::fromLatin1(first->metaObject()->className()), screen);
        // Choosing a row closes the panel so the centre screen shows.
        QCOMPARE(m_fixture.container()->state(), SidePanelController::State::CenterVisible);
        // The panel has to be opened again before the same row can be tapped a second time.
        m_fixture.container()->toggleRightPanel();
        MenusFixture::tap(tree, item);
        // A second tap builds a fresh screen instead of reusing the first.
        QVERIFY(m_fixture.centerScreen() != first.data());
        QCOMPARE(QString::fromLatin1(m_fixture.centerScreen()->metaObject()->className()), screen);
        // The first screen may be deleted later rather than at once, so the check is retried until
        // it is gone.
        QTRY_VERIFY(!first);
    }

    void barButtonsStandOutFromTheBarInBothLooks_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("item");
        // Two editions times eight destinations make sixteen rows.
        for (const char *edition : {"Ixor.Trelvo", "Ixor.TrelvoPRO"}) {
            for (const char *item : {"Overview Progress", "Exercises Progress", "Weight Progress", "Workouts Progress",
                                     "Body Tracker", "Calendar", "Edit Profile", "Credits"})
                QTest::addRow("%s, %s", edition, item) << QString(edition) << QString(item);
        }
    }

    void barButtonsStandOutFromTheBarInBothLooks()
    {
        QFETCH(QString, edition);
        QFETCH(QString, item);
        Sandbox::Options options;
        options.edition = edition;
        m_fixture.start(options);
        // The bar's look is set for the edition before any screen is built.
        AppDelegate::setNavigationBarLook(edition);
        TreeView *tree = openRight();
        NavigationController *navigation = nullptr;
        if (item == "Edit Profile") {
            QTest::mouseClick(m_right->editProfileButton(), Qt::LeftButton);
        } else {
            if (item == "Credits")
                MenusFixture::tap(tree, "Feedback");
            MenusFixture::tap(tree, item);
        }
        if (item == "Credits")
            navigation = qobject_cast<NavigationController *>(m_fixture.container()->presentedViewController());
        else
            navigation = m_fixture.centerScreen()->navigationController();
        QVERIFY(navigation);
        NavigationBar *bar = navigation->navigationBar();
        QList<QWidget *> buttons;
        for (QWidget *view : {bar->leftView(), bar->rightView(), static_cast<QWidget *>(bar->backButton())}) {
            // Only buttons the bar actually shows are scored, and at least one must be found.
            if (view && view->isVisibleTo(bar))
                buttons << view;
        }
        QVERIFY(!buttons.isEmpty());
        m_fixture.keepScreenshot(QString("bar-%1").arg(QTest::currentDataTag()).replace(", ", "-").replace(' ', '_'));
        for (QWidget *button : std::as_const(buttons)) {
            // The guideline's figure for controls.
            const double contrast = contrastOnBar(bar, button->geometry());
            QVERIFY2(contrast >= 3.0, qPrintable(QString("%1 at %2,%3: contrast %4")
                                                     .arg(button->metaObject()->className())
                                                     .arg(button->x()).arg(button->y()).arg(contrast)));
        }
    }

    void calendarStartsAtTodayEachTime_data()
    {
        QTest::addColumn<Device::Idiom>("idiom");
        QTest::addColumn<QString>("nib");
        QTest::newRow("phone") << Device::Idiom::Phone << "CalendarVC";
        QTest::newRow("tablet") << Device::Idiom::Pad << "Calendar~iPad";
    }
    void calendarStartsAtTodayEachTime()
    {
        QFETCH(Device::Idiom, idiom);
        QFETCH(QString, nib);
        Sandbox::Options options;
        options.idiom = idiom;
        m_fixture.start(options);
        TreeView *tree = openRight(Device::screenSize().width());
        // Today is captured before the first tap, so the second screen is compared with it.
        const QDateTime today = Clock::now();
        MenusFixture::tap(tree, "Calendar");
        QPointer<CalendarVC> first = qobject_cast<CalendarVC *>(m_fixture.centerScreen());
        QVERIFY(first);
        QCOMPARE(first->nibName(), nib);
        // Another day and another month chosen on the first screen stay with it.
        first->calendar()->setCurrentPage(today.addMonths(-2));
        first->didSelectDate(first->calendar(), Calendar::dateFrom(7, 1, 2026));
        m_fixture.container()->toggleRightPanel();
        MenusFixture::tap(tree, "Calendar");
        auto *second = qobject_cast<CalendarVC *>(m_fixture.centerScreen());
        QVERIFY(second && second != first.data());
        QCOMPARE(second->dayISelected(), today);
        // The second screen opens on the month page for today, not on the one chosen earlier.
        QCOMPARE(second->calendar()->currentPage(), Calendar::dateFrom(1, 3, 2026));
        QCOMPARE(second->nibName(), nib);
    }

    void editProfileOpensTheEditorWithTheMenuAsDelegate()
    {
        m_fixture.start();
        openRight();
        QTest::mouseClick(m_right->editProfileButton(), Qt::LeftButton);
        auto *editor = qobject_cast<EditProfileVC *>(m_fixture.centerScreen());
        QVERIFY(editor);
        // The editor holds the menu through its callback interface, so the menu is cast to that
        // base before the pointers are compared.
        QCOMPARE(editor->delegate(), static_cast<UpdateBMIAfterChanges *>(m_right));
    }

    void reviewOpensTheStorePage()
    {
        m_fixture.start();
        TreeView *tree = openRight();
        MenusFixture::tap(tree, "Feedback");
        // Review is a child of Feedback; tapping it must open exactly one URL, the store page.
        MenusFixture::tap(tree, "Review on Appstore");
        QCOMPARE(m_fixture.sandbox().openedUrls(), QList<QUrl>({QUrl(Bundle::storePageAddress())}));
    }

    void reviewThatNoBrowserOpensShowsTheStoreAddress()
    {
        m_fixture.start();
        // The URL opener is made to report failure, so the menu falls back to an alert.
        UrlOpener::setHandler([](const QUrl &) { return false; });
        TreeView *tree = openRight();
        MenusFixture::tap(tree, "Feedback");
        MenusFixture::tap(tree, "Review on Appstore");
        AlertView *alert = AlertView::shownOver(m_right);
        QVERIFY(alert);
        QCOMPARE(alert->title(), QString("Could Not Open"));
        QCOMPARE(alert->selectableText(), Bundle::storePageAddress());
        // The address is shown and already selected in a text field for copying.
        QCOMPARE(alert->selectableTextField()->textCursor().selectedText(), Bundle::storePageAddress());
        // The whole address stays reachable in the field, however long it is.
        QVERIFY(alert->selectableTextField()->isVisible());
        // The field's rectangle, mapped into window coordinates, must lie wholly inside the
        // window.
        QVERIFY(m_fixture.window()->rect().contains(
            QRect(alert->selectableTextField()->mapTo(m_fixture.window(), QPoint()), alert->selectableTextField()->size())));
        m_fixture.keepScreenshot("review-not-opened");
    }

    void sendFeedbackPresentsThePlainTextFormToSupport()
    {
        m_fixture.start();
        TreeView *tree = openRight();
        MenusFixture::tap(tree, "Feedback");
        MenusFixture::tap(tree, "Send Feedback");
        // The feedback form is presented over the container inside its own navigation controller.
        auto *navigation = qobject_cast<NavigationController *>(m_fixture.container()->presentedViewController());
        QVERIFY(navigation);
        auto *form = qobject_cast<MailComposeViewController *>(navigation->topViewController());
        QVERIFY(form);
        QCOMPARE(form->toRecipients(), QStringList({Bundle::supportAddress()}));
        QVERIFY(!form->isHTML());
        QCOMPARE(form->topics(), MailComposeViewController::defaultTopics());
        // Presenting the form leaves the right panel open behind it.
        QCOMPARE(m_fixture.container()->state(), SidePanelController::State::RightVisible);
    }

    void creditsPresentAndGoBackToTheOpenPanel()
    {
        Sandbox::Options options;
        options.pseudoTranslate = true;
        m_fixture.start(options);
        TreeView *tree = openRight();
        // With pseudo-translation on, rows are found by their bracketed titles.
        MenusFixture::tap(tree, "[Feedback]");
        MenusFixture::tap(tree, "[Credits]");
        auto *navigation = qobject_cast<NavigationController *>(m_fixture.container()->presentedViewController());
        QVERIFY(navigation);
        QPointer<Credits> credits = qobject_cast<Credits *>(navigation->topViewController());
        QVERIFY(credits);
        QCOMPARE(credits->title(), QString("[Credits]"));
        QCOMPARE(credits->creditsLabel()->text(), Bundle::creditedPeople().join('\n'));
        // The label is expected at a fixed frame with no line limit and centred text.
        QCOMPARE(credits->creditsLabel()->geometry(), QRect(10, 100, 300, 200));
        QCOMPARE(credits->creditsLabel()->numberOfLines(), 0);
        QVERIFY(credits->creditsLabel()->alignment() & Qt::AlignHCenter);
        // Going back dismisses the presented screen and destroys it, and the right panel stays
        // open.
        credits->backAction();
        QTRY_VERIFY(!credits);
        QVERIFY(!m_fixture.container()->presentedViewController());
        QCOMPARE(m_fixture.container()->state(), SidePanelController::State::RightVisible);
    }
};

QTEST_MAIN(RightMenuTest)
#include "tst_rightmenu.moc"
