#include "ShellApp.h"

#include "Animation.h"
#include "EditProfileVC.h"
#include "NavigationBar.h"
#include "PhotoPicker.h"
#include "StatusBar.h"
#include "TutorialVC.h"

#include <QScrollBar>
#include <QTextEdit>
#include <QVariantAnimation>
#include <QtTest>

namespace {
const QString whiteBar = QStringLiteral("Ixor.Trelvo");
// A dark-bar edition, and the one whose right menu lists the tutorial.
const QString darkBar = QStringLiteral("com.Ixor.Quimb1");

Sandbox::Options options(const QString &edition, Device::Idiom idiom = Device::Idiom::Phone)
{
    Sandbox::Options options;
    options.edition = edition;
    options.idiom = idiom;
    // Local time, a minute before the hour changes.
    options.start = QDateTime(QDate(2026, 3, 10), QTime(21, 59, 30));
    return options;
}

EditProfileVC *openProfileEditor(App &app)
{
    app.app.root()->showRightPanel(false);
    app.tap(app.right()->editProfileButton());
    return qobject_cast<EditProfileVC *>(app.centreScreen());
}

// Pixels of the colour in columns of the strip.
int inkIn(Window *window, int fromX, int toX, const QColor &ink)
{
    const QImage strip = window->grab(QRect(fromX, 0, toX - fromX, StatusBar::Height)).toImage();
    int count = 0;
    for (int y = 0; y < strip.height(); ++y) {
        for (int x = 0; x < strip.width(); ++x) {
            const QColor c = strip.pixelColor(x, y);
            if (std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) + std::abs(c.blue() - ink.blue()) < 60)
                ++count;
        }
    }
    return count;
}

// Pixels of the colour in the middle of the strip, where the time is drawn.
int inkOfTime(Window *window, const QColor &ink)
{
    return inkIn(window, window->width() / 2 - 30, window->width() / 2 + 30, ink);
}
} // namespace

Q_DECLARE_METATYPE(Device::Idiom)

// The status bar drawn over the top of the window: the app clock's time, in a style
// that stands out from the bars, hidden on the profile editor, and a tap that takes
// the tutorial back to its top.
class TestStatusBar : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Animation::setScale(0); }

    void mainScreenShowsTheClocksTime_data();
    void mainScreenShowsTheClocksTime();
    void contentTurnsWhereWhatLiesUnderItWouldSwallowIt_data();
    void contentTurnsWhereWhatLiesUnderItWouldSwallowIt();
    void profileEditorHidesItUntilAnotherScreenComes();
    void photoPickerShowsItThenItFadesAway_data();
    void photoPickerShowsItThenItFadesAway();
    void tapTakesTheTutorialToItsTop();
};

void TestStatusBar::mainScreenShowsTheClocksTime_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<Device::Idiom>("idiom");
    QTest::addColumn<QColor>("ink");
    // Light content as everywhere in the app, but dark on the white bars, where white would vanish.
    QTest::newRow("white bar, phone") << whiteBar << Device::Idiom::Phone << QColor(Qt::black);
    QTest::newRow("white bar, tablet") << whiteBar << Device::Idiom::Pad << QColor(Qt::black);
    QTest::newRow("dark bar, phone") << darkBar << Device::Idiom::Phone << QColor(Qt::white);
    QTest::newRow("dark bar, tablet") << darkBar << Device::Idiom::Pad << QColor(Qt::white);
}

void TestStatusBar::mainScreenShowsTheClocksTime()
{
    QFETCH(QString, edition);
    QFETCH(Device::Idiom, idiom);
    QFETCH(QColor, ink);
    App app(options(edition, idiom));
    Window *window = app.app.window();
    StatusBar *bar = window->statusBar();
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->geometry(), QRect(0, 0, window->width(), StatusBar::Height));
    QCOMPARE(bar->style(), StatusBar::Style::LightContent);
    QCOMPARE(bar->timeText(), QStringLiteral("9:59 PM"));
    // Drawn over the navigation bar's top, where nothing else is.
    QVERIFY(inkOfTime(window, ink) > 20);
    ScreenCheck::keepScreenshot(window, QStringLiteral("status-bar-") + QString::fromLatin1(QTest::currentDataTag()));

    const QImage before = window->grab(bar->geometry()).toImage();
    app.sandbox.advance(30);
    QCOMPARE(bar->timeText(), QStringLiteral("10:00 PM"));
    QCoreApplication::processEvents();
    QVERIFY(window->grab(bar->geometry()).toImage() != before);

    // Over a screen presented later over the whole window, too.
    const QPoint time(window->width() / 2, StatusBar::Height / 2);
    QCOMPARE(window->childAt(time), bar);
    app.rightMenu(QStringLiteral("Feedback"));
    MenusFixture::tap(app.right()->treeView(), QStringLiteral("Credits"));
    QVERIFY(app.app.root()->presentedViewController());
    QVERIFY(bar->isVisible());
    QCOMPARE(window->childAt(time), bar);
}

void TestStatusBar::contentTurnsWhereWhatLiesUnderItWouldSwallowIt_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<Device::Idiom>("idiom");
    QTest::addColumn<bool>("left");
    // Over the signal's columns, the time's and the battery's.
    QTest::addColumn<QList<QColor>>("inks");
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // The right menu's dark header beside the centre's bar; the left menu's light header row.
    QTest::newRow("right menu, white bar") << whiteBar << Device::Idiom::Phone << false << QList{black, white, white};
    QTest::newRow("right menu, white bar, tablet") << whiteBar << Device::Idiom::Pad << false << QList{black, white, white};
    QTest::newRow("right menu, dark bar") << darkBar << Device::Idiom::Phone << false << QList{white, white, white};
    QTest::newRow("left menu, white bar") << whiteBar << Device::Idiom::Phone << true << QList{black, black, black};
    QTest::newRow("left menu, dark bar") << darkBar << Device::Idiom::Phone << true << QList{black, black, white};
    QTest::newRow("left menu, dark bar, tablet") << darkBar << Device::Idiom::Pad << true << QList{black, black, white};
}

void TestStatusBar::contentTurnsWhereWhatLiesUnderItWouldSwallowIt()
{
    QFETCH(QString, edition);
    QFETCH(Device::Idiom, idiom);
    QFETCH(bool, left);
    QFETCH(QList<QColor>, inks);
    App app(options(edition, idiom));
    left ? app.mainScreen()->openLeftMenu() : app.mainScreen()->openRightMenu();
    Window *window = app.app.window();
    ScreenCheck::keepScreenshot(window, QStringLiteral("status-bar-") + QString::fromLatin1(QTest::currentDataTag()));
    const int width = window->width();
    const QList<std::pair<int, int>> columns{{0, 60}, {width / 2 - 30, width / 2 + 30}, {width - 40, width}};
    for (int part = 0; part < columns.size(); ++part)
        QVERIFY2(inkIn(window, columns[part].first, columns[part].second, inks[part]) > 20, qPrintable(QString::number(part)));
}

void TestStatusBar::profileEditorHidesItUntilAnotherScreenComes()
{
    App app(options(darkBar));
    StatusBar *bar = app.app.window()->statusBar();
    QVERIFY(openProfileEditor(app));
    QVERIFY(bar->isHidden());
    QVERIFY(bar->isStatusBarHidden());
    // Still hidden with the right menu open beside the editor.
    app.app.root()->showRightPanel(false);
    QVERIFY(bar->isHidden());
    MenusFixture::tap(app.right()->treeView(), QStringLiteral("Calendar"));
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->style(), StatusBar::Style::LightContent);
}

void TestStatusBar::photoPickerShowsItThenItFadesAway_data()
{
    QTest::addColumn<bool>("pick");
    QTest::newRow("photo picked") << true;
    QTest::newRow("picker cancelled") << false;
}

void TestStatusBar::photoPickerShowsItThenItFadesAway()
{
    QFETCH(bool, pick);
    App app(options(darkBar));
    Window *window = app.app.window();
    StatusBar *bar = window->statusBar();
    EditProfileVC *editor = openProfileEditor(app);
    QVERIFY(editor);
    app.tap(editor->selectPicture());
    PhotoPicker *picker = PhotoPicker::shownOver(editor);
    QVERIFY(picker);
    // Above the picker's light bar, in dark.
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->style(), StatusBar::Style::Default);
    QVERIFY(inkOfTime(window, Qt::black) > 20);
    ScreenCheck::keepScreenshot(window, QStringLiteral("status-bar-over-photo-picker"));

    Animation::setScale(1);
    if (pick) {
        QImage photo(8, 8, QImage::Format_RGB32);
        photo.fill(Qt::red);
        editor->imagePickerDidFinishPicking(picker, photo);
    } else {
        app.tap(picker->cancelButton());
    }
    QVERIFY(!PhotoPicker::shownOver(editor));
    QVERIFY(bar->isStatusBarHidden());
    QVERIFY(bar->isFading());
    QVERIFY(bar->isVisible());
    auto *fade = bar->findChild<QVariantAnimation *>();
    QVERIFY(fade);
    QCOMPARE(fade->duration(), int(StatusBar::FadeSeconds * 1000));
    fade->setCurrentTime(fade->duration());
    QVERIFY(!bar->isFading());
    QVERIFY(bar->isHidden());
}

void TestStatusBar::tapTakesTheTutorialToItsTop()
{
    App app(options(darkBar));
    app.rightMenu(QStringLiteral("Tutorial"));
    auto *tutorial = qobject_cast<TutorialVC *>(app.centreScreen());
    QVERIFY(tutorial);
    QTextEdit *text = tutorial->myTextView();
    // Short enough to scroll.
    text->resize(text->width(), 100);
    QScrollBar *scroll = text->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    QVERIFY(scroll->value() > 0);
    StatusBar *bar = app.app.window()->statusBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 10));
    QCOMPARE(scroll->value(), 0);
}

QTEST_MAIN(TestStatusBar)
#include "tst_statusbar.moc"
