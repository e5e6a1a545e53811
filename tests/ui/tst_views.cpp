/*
 * Tests the app's view classes through their drawn pixels and their on-disk results. Picture tests
 * point Bundle at a temporary folder of generated PNGs and clear Image's cache before and after,
 * so nothing carries over between rows. Views are then drawn through grab or render and compared
 * with known colours, with a view drawn another way, or with a reference painted directly with
 * QPainter. Tests of pictures pre-drawn at a view's size count the files in the Renditions folder
 * under FileLocations::cachesDirectory() to tell how many renditions were made. The remaining
 * tests check Label fitting and eliding, layer opacity, border, corners and gradients, tags and
 * fonts, and the behaviour of CountdownRing, BlurView, InnerShadow, LoadingAnimation and
 * PageControl.
 */
#include "BlurView.h"
#include "Bundle.h"
#include "Button.h"
#include "CountdownRing.h"
#include "FileLocations.h"
#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "InnerShadow.h"
#include "Label.h"
#include "LoadingAnimation.h"
#include "PageControl.h"
#include "Sandbox.h"
#include "View.h"
#include "ViewTag.h"

#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// A failed save records a test failure, and QVERIFY returns from this helper only, so the caller
// carries on.
void writeImage(const QString &path, const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QVERIFY(image.save(path));
}

QColor pixel(QWidget *widget, const QPoint &at)
{
    // Grabs the whole widget on every call, so each read shows the widget's current state.
    return widget->grab().toImage().pixelColor(at);
}

// What the widget itself draws, on a clear ground.
QImage drawn(QWidget *widget)
{
    // The premultiplied image starts fully transparent. DrawChildren without DrawWindowBackground
    // leaves the palette background out, so any alpha comes from the widget's own painting.
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}
} // namespace

class TestViews : public QObject
{
    Q_OBJECT

private slots:
    void imagesAreFoundByName_data();
    void imagesAreFoundByName();
    void imageViewDrawsItsImage();
    void pictureKeptAtTheViewSizeLooksTheSame_data();
    void pictureKeptAtTheViewSizeLooksTheSame();
    void renditionsAreKeptForTheNextStart_data();
    void renditionsAreKeptForTheNextStart();
    void pictureSetBeforeItsViewIsSizedIsDrawnOnceAtItsSize();
    void newPicturesOfAWindowAreDrawnTogetherAsEachAlone_data();
    void newPicturesOfAWindowAreDrawnTogetherAsEachAlone();
    void picturesBegunAheadOutliveTheirWindow();
    void buttonDrawsItsGradientInsideRoundedCorners();
    void buttonTapRunsItsAction();
    void labelWrapsWithoutLineLimit();
    void oneLineLabelShrinksWrapsThenElides_data();
    void oneLineLabelShrinksWrapsThenElides();
    void layerOpacityAndBorder();
    void backgroundIsTheSmoothedRectangle_data();
    void backgroundIsTheSmoothedRectangle();
    void viewsPaintingOneThingDrawTheirOwnAlpha_data();
    void viewsPaintingOneThingDrawTheirOwnAlpha();
    void viewsAreFoundByTag();
    void fontSizesArePoints();

    void ringHoldsItsValueInsideZeroToMaximum_data();
    void ringHoldsItsValueInsideZeroToMaximum();
    void ringRedrawsOnChange();
    void ringTakesTouchesOnlyWhenSwitchedOn();
    void blurViewRefreshesOnceOnTheNextTurn();
    void blurViewCopiesOnlyWhatIsDrawnBehindIt();
    void blurViewRepeatsItsEdges_data();
    void blurViewRepeatsItsEdges();
    void innerShadowDarkensTheChosenSides();
    void loadingAnimationTurnsOnTheClock();
    void pageControlHoldsItsPage();
};

void TestViews::imagesAreFoundByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("pointSize");
    // Rows cover a name with and without its .png extension, and an @2x file whose 160 px come out
    // as 80 points. Failing rows are a missing name, one that climbs out of the root with "..",
    // one inside a sub-folder and an empty name.
    QTest::newRow("plain name") << QStringLiteral("menuOptions") << QSize(17, 15);
    QTest::newRow("name with extension") << QStringLiteral("menuOptions.png") << QSize(17, 15);
    QTest::newRow("double-scale file drawn at half") << QStringLiteral("rectangle") << QSize(80, 80);
    QTest::newRow("missing image") << QStringLiteral("noSuchImage") << QSize();
    QTest::newRow("path outside the bundle") << QStringLiteral("../menuOptions") << QSize();
    QTest::newRow("sub-folder") << QStringLiteral("sub/menuOptions") << QSize();
    QTest::newRow("empty name") << QString() << QSize();
}

void TestViews::imagesAreFoundByName()
{
    QFETCH(QString, name);
    QFETCH(QSize, pointSize);
    Sandbox sandbox;
    QTemporaryDir bundle;
    writeImage(bundle.filePath(QStringLiteral("menuOptions.png")), QSize(17, 15), Qt::red);
    writeImage(bundle.filePath(QStringLiteral("rectangle@2x.png")), QSize(160, 160), Qt::green);
    // The sub-folder really holds a menuOptions.png, so the sub-folder row fails because of how
    // names are looked up, not because the file is missing.
    QDir(bundle.path()).mkdir(QStringLiteral("sub"));
    writeImage(bundle.filePath(QStringLiteral("sub/menuOptions.png")), QSize(4, 4), Qt::blue);
    Bundle::setResourceRoot(bundle.path());
    // Cleared so that an image loaded by an earlier row is not served from memory.
    Image::clearCache();

    const QPixmap image = Image::named(name);
    // An invalid expected size marks a row whose lookup must give a null pixmap.
    QCOMPARE(image.isNull(), !pointSize.isValid());
    if (pointSize.isValid())
        QCOMPARE(image.deviceIndependentSize().toSize(), pointSize);
    Image::clearCache();
}

void TestViews::imageViewDrawsItsImage()
{
    Sandbox sandbox;
    QPixmap red(10, 10);
    red.fill(Qt::red);
    ImageView view(red);
    view.resize(40, 20);
    // The default content mode stretches the 10x10 image over the whole 40x20 view, so a point
    // near the far corner is red.
    QCOMPARE(pixel(&view, QPoint(35, 15)), QColor(Qt::red));
    // Aspect fit scales 10x10 to 20x20 and centres it at x 10..29. So x 20 is red and x 2 falls in
    // the empty side band.
    view.setContentMode(ImageView::ContentMode::ScaleAspectFit);
    QCOMPARE(pixel(&view, QPoint(20, 10)), QColor(Qt::red));
    QVERIFY(pixel(&view, QPoint(2, 10)) != QColor(Qt::red));
    // A missing image shows nothing and breaks nothing.
    view.setImageNamed(QStringLiteral("noSuchImage"));
    QVERIFY(view.image().isNull());
    QVERIFY(pixel(&view, QPoint(20, 10)) != QColor(Qt::red));
}

void TestViews::pictureKeptAtTheViewSizeLooksTheSame_data()
{
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<ImageView::ContentMode>("mode");
    QTest::addColumn<double>("alpha");
    QTest::addColumn<bool>("rounded");
    // Each row fixes the picture's size, the content mode, the layer opacity, and whether the
    // corners are rounded and masked.
    QTest::newRow("square, fit") << QSize(200, 200) << ImageView::ContentMode::ScaleAspectFit << 1.0 << false;
    QTest::newRow("square, fit, faded") << QSize(200, 200) << ImageView::ContentMode::ScaleAspectFit << 0.6 << false;
    QTest::newRow("square, fit, rounded") << QSize(200, 200) << ImageView::ContentMode::ScaleAspectFit << 0.6 << true;
    QTest::newRow("wide, fill") << QSize(150, 60) << ImageView::ContentMode::ScaleToFill << 1.0 << false;
    QTest::newRow("wide, fit, faded") << QSize(150, 60) << ImageView::ContentMode::ScaleAspectFit << 0.6 << false;
    QTest::newRow("wide, aspect fill") << QSize(150, 60) << ImageView::ContentMode::ScaleAspectFill << 1.0 << false;
    QTest::newRow("wide, centre") << QSize(150, 60) << ImageView::ContentMode::Center << 1.0 << false;
}

void TestViews::pictureKeptAtTheViewSizeLooksTheSame()
{
    QFETCH(QSize, pictureSize);
    QFETCH(ImageView::ContentMode, mode);
    QFETCH(double, alpha);
    QFETCH(bool, rounded);
    Sandbox sandbox;
    QTemporaryDir bundle;
    // Translucent and varied, so that premultiplying and filtering show.
    QImage picture(pictureSize, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(x * 7 % 256, y * 13 % 256, (x * y) % 256, (x + y * 3) % 256));
    QVERIFY(picture.save(bundle.filePath(QStringLiteral("picture.png"))));
    Bundle::setResourceRoot(bundle.path());
    Image::clearCache();
    // Confirms the lookup gives back exactly the saved file, so any later difference comes from
    // the views and not from loading.
    QCOMPARE(Image::named(QStringLiteral("picture")).toImage(),
             QPixmap(bundle.filePath(QStringLiteral("picture.png"))).toImage());

    // Side by side at odd offsets in one parent, as cards place them.
    QWidget parent;
    parent.resize(200, 100);
    // full draws the picture it loaded; kept is handed a copy drawn ahead of time at its own size.
    ImageView full(&parent);
    ImageView kept(&parent);
    // Both views get the same mode, opacity and corners, so only the way the picture is supplied
    // differs.
    for (ImageView *view : {&full, &kept}) {
        view->setContentMode(mode);
        view->layer()->setOpacity(alpha);
        view->layer()->setCornerRadius(rounded ? 6 : 0);
        view->layer()->setMasksToBounds(rounded);
    }
    full.setImageNamed(QStringLiteral("picture"));
    kept.setImageNamedAtViewSize(QStringLiteral("picture"));
    // A square size and an odd 57x31 one that matches neither picture's aspect. Resizing kept
    // forces a new rendition for each.
    for (const QSize &size : {QSize(40, 40), QSize(57, 31)}) {
        full.setGeometry(QRect(QPoint(7, 13), size));
        // The same y and x offsets 100 apart put both views at the same sub-pixel phase, so their
        // areas can be compared pixel for pixel.
        kept.setGeometry(QRect(QPoint(107, 13), size));
        const QImage shown = drawn(&parent);
        // When rounded and masked, kept holds the original picture instead of a copy at the view's
        // size; otherwise its image has the view's size.
        QCOMPARE(kept.image().deviceIndependentSize(), rounded ? QSizeF(pictureSize) : QSizeF(size));
        QCOMPARE(shown.copy(kept.geometry()), shown.copy(full.geometry()));
    }
    Image::clearCache();
}

void TestViews::renditionsAreKeptForTheNextStart_data()
{
    // change says what happens to the kept file or the source picture between two starts.
    // drawnAgain is how many extra times draw must run, and shown is the colour whose hue must
    // come out.
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("drawnAgain");
    QTest::addColumn<QColor>("shown");
    // With nothing changed, the kept file is read back and draw is not called again.
    QTest::newRow("nothing") << QString() << 0 << QColor(200, 0, 0, 90);
    QTest::newRow("kept file cut short") << QStringLiteral("cut") << 1 << QColor(200, 0, 0, 90);
    QTest::newRow("kept file damaged") << QStringLiteral("damage") << 1 << QColor(200, 0, 0, 90);
    QTest::newRow("picture replaced") << QStringLiteral("replace") << 1 << QColor(0, 0, 200, 90);
}

void TestViews::renditionsAreKeptForTheNextStart()
{
    QFETCH(QString, change);
    QFETCH(int, drawnAgain);
    QFETCH(QColor, shown);
    Sandbox sandbox;
    QTemporaryDir bundle;
    const QString picturePath = bundle.filePath(QStringLiteral("picture.png"));
    writeImage(picturePath, QSize(20, 20), QColor(200, 0, 0, 90));
    Bundle::setResourceRoot(bundle.path());
    Image::clearCache();
    int draws = 0;
    // draw counts its calls and scales the picture into a transparent 10x10 canvas. The count
    // tells a rendition read from disk from one drawn again.
    const auto draw = [&draws](const QImage &picture) {
        ++draws;
        QImage canvas(10, 10, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter(&canvas).drawImage(QRect(0, 0, 10, 10), picture);
        return canvas;
    };
    // The rendition is asked for by picture name, a key and the draw callback, and the first
    // request draws it.
    const QImage first = Image::rendition({QStringLiteral("picture"), QStringLiteral("key"), draw}).toImage();
    QCOMPARE(draws, 1);

    const QString kept = FileLocations::cachesDirectory() + QStringLiteral("/Renditions");
    const QStringList files = QDir(kept).entryList(QDir::Files);
    // One drawn rendition leaves exactly one file behind.
    QCOMPARE(files.size(), 1);
    QFile file(kept + QLatin1Char('/') + files.first());
    if (change == QLatin1String("cut")) {
        // Halving the file stands in for a write cut short; the rendition must be drawn again
        // rather than read.
        QVERIFY(file.resize(file.size() / 2));
    } else if (change == QLatin1String("damage")) {
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Overwrites the first four bytes in place, leaving the length unchanged.
        file.write("XXXX");
        file.close();
    } else if (change == QLatin1String("replace")) {
        // The source turns blue, so the kept red rendition no longer matches it and must be drawn
        // again.
        writeImage(picturePath, QSize(20, 20), QColor(0, 0, 200, 90));
    }

    // The next start.
    Image::clearCache();
    const QImage again = Image::rendition({QStringLiteral("picture"), QStringLiteral("key"), draw}).toImage();
    QCOMPARE(draws, 1 + drawnAgain);
    // A replaced picture gives a new image, so for that row only the hue is checked.
    if (change != QLatin1String("replace"))
        QCOMPARE(again, first);
    // Only the hue is compared because, at alpha 90, premultiplied storage can shift the exact
    // channel values.
    QCOMPARE(again.pixelColor(5, 5).hue(), shown.hue());
    Image::clearCache();
}

void TestViews::pictureSetBeforeItsViewIsSizedIsDrawnOnceAtItsSize()
{
    Sandbox sandbox;
    QTemporaryDir bundle;
    writeImage(bundle.filePath(QStringLiteral("picture.png")), QSize(20, 20), QColor(200, 0, 0));
    Bundle::setResourceRoot(bundle.path());
    Image::clearCache();
    // As a list fills a new row: the picture first, then the row's layout.
    QWidget row;
    row.resize(30, 30);
    ImageView view(&row);
    // The picture is set while the view still has its default size; its real geometry arrives on
    // the next line.
    view.setImageNamedAtViewSize(QStringLiteral("picture"));
    view.setGeometry(3, 3, 12, 12);
    const QImage shown = drawn(&row);
    QCOMPARE(view.image().deviceIndependentSize(), QSizeF(12, 12));
    // Point (9, 9) of the row is (6, 6) inside the 12x12 view placed at (3, 3).
    QCOMPARE(shown.pixelColor(9, 9), QColor(200, 0, 0));
    // Drawn at the size it shows only, not first at the size it was made with.
    QCOMPARE(QDir(FileLocations::cachesDirectory() + QStringLiteral("/Renditions")).entryList(QDir::Files).size(), 1);
    Image::clearCache();
}

void TestViews::newPicturesOfAWindowAreDrawnTogetherAsEachAlone_data()
{
    QTest::addColumn<bool>("copiedBeforeShown");
    QTest::newRow("at the window's first paint") << false;
    // As the player's rest panel copies the screen behind it while the screen loads.
    QTest::newRow("a part copied before the window shows") << true;
}

void TestViews::newPicturesOfAWindowAreDrawnTogetherAsEachAlone()
{
    QFETCH(bool, copiedBeforeShown);
    Sandbox sandbox;
    QTemporaryDir bundle;
    // Seven pictures of widths 60 to 120 in steps of 10, each with its own colours, so a mix-up
    // changes the pixels.
    constexpr int count = 7;
    for (int n = 0; n < count; ++n) {
        // Each picture its own, translucent and varied, so that a mix-up or a cut shows.
        QImage picture(QSize(60 + 10 * n, 50), QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgba((x * 7 + n * 40) % 256, y * 5 % 256, n * 35, (x + y + n * 20) % 256));
        QVERIFY(picture.save(bundle.filePath(QStringLiteral("picture%1.png").arg(n))));
    }
    Bundle::setResourceRoot(bundle.path());
    Image::clearCache();

    // A full picture above each kept one, as a new screen shows them all at its first paint;
    // the last kept one shows the first picture again, at its size.
    QWidget window;
    window.resize((count + 1) * 40, 80);
    QList<ImageView *> full;
    QList<ImageView *> kept;
    for (int n = 0; n < count; ++n) {
        const QString name = QStringLiteral("picture%1").arg(n);
        full.append(new ImageView(&window));
        full.last()->setImageNamed(name);
        // Widths cycle through 30, 31 and 32 with n % 3. Full views go in the top row at y 0, and
        // kept ones below them at y 40.
        full.last()->setGeometry(n * 40, 0, 30 + n % 3, 30);
        kept.append(new ImageView(&window));
        kept.last()->setImageNamedAtViewSize(name);
        kept.last()->setGeometry(n * 40, 40, 30 + n % 3, 30);
    }
    // again asks for picture0 at 30x30, the same name and size as the first kept view. It must
    // reuse that rendition, so the folder holds count files and not count + 1.
    auto *again = new ImageView(&window);
    again->setImageNamedAtViewSize(QStringLiteral("picture0"));
    again->setGeometry(count * 40, 40, 30, 30);
    if (copiedBeforeShown) {
        QImage part(window.size(), QImage::Format_ARGB32_Premultiplied);
        // Rendering only the first kept view's region still leads every new picture of the window
        // to be drawn. QTRY waits because the drawing may finish later.
        window.render(&part, QPoint(), QRegion(kept.first()->geometry()));
        // Every new picture of the window, each name and size once.
        QTRY_COMPARE(QDir(FileLocations::cachesDirectory() + QStringLiteral("/Renditions")).entryList(QDir::Files).size(),
                     count);
    }
    window.show();
    // Waits until the window is on screen so that grab shows its first real paint.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage shown = window.grab().toImage();
    for (int n = 0; n < count; ++n)
        QCOMPARE(shown.copy(kept.at(n)->geometry()), shown.copy(full.at(n)->geometry()));
    QCOMPARE(shown.copy(again->geometry()), shown.copy(full.first()->geometry()));
    Image::clearCache();
}

void TestViews::picturesBegunAheadOutliveTheirWindow()
{
    // A screen closed while its pictures are still being drawn: they end on their own,
    // and are kept for the next time.
    Sandbox sandbox;
    QTemporaryDir bundle;
    constexpr int count = 4;
    for (int n = 0; n < count; ++n)
        writeImage(bundle.filePath(QStringLiteral("picture%1.png").arg(n)), QSize(400, 400), QColor(50 * n, 0, 0));
    Bundle::setResourceRoot(bundle.path());
    Image::clearCache();
    auto window = std::make_unique<QWidget>();
    window->resize(count * 60, 60);
    for (int n = 0; n < count; ++n) {
        auto *view = new ImageView(window.get());
        view->setGeometry(n * 60, 0, 50, 50);
        view->setImageNamedAtViewSize(QStringLiteral("picture%1").arg(n));
    }
    QImage part(window->size(), QImage::Format_ARGB32_Premultiplied);
    // Rendering one view's area starts the window's pictures being drawn.
    window->render(&part, QPoint(), QRegion(0, 0, 50, 50));
    // The window and all its views are destroyed while those pictures may still be in progress.
    window.reset();
    Image::clearCache();
    // The count is read right after clearCache, with no waiting, so all four renditions must be on
    // disk by then.
    QCOMPARE(QDir(FileLocations::cachesDirectory() + QStringLiteral("/Renditions")).entryList(QDir::Files).size(), count);
}

void TestViews::buttonDrawsItsGradientInsideRoundedCorners()
{
    Sandbox sandbox;
    Button button(QStringLiteral("Save"));
    button.resize(100, 40);
    button.layer()->setGradient(QColor(56, 56, 56), QColor(39, 39, 39));
    button.layer()->setCornerRadius(5);
    button.layer()->setMasksToBounds(true);
    const QImage image = button.grab().toImage();
    // The pixel one row in from each edge is compared against each end colour, within 2 of
    // rounding.
    const QColor top = image.pixelColor(50, 1);
    const QColor bottom = image.pixelColor(50, 38);
    QVERIFY(qAbs(top.red() - 56) <= 2);
    QVERIFY(qAbs(bottom.red() - 39) <= 2);
    QVERIFY(top.red() > bottom.red());
    // Clipped to the rounded corners.
    QVERIFY(!button.mask().isEmpty());
    QVERIFY(!button.mask().contains(QPoint(0, 0)));
    QVERIFY(button.mask().contains(QPoint(50, 20)));
}

void TestViews::buttonTapRunsItsAction()
{
    Sandbox sandbox;
    Button button(QStringLiteral("START"));
    button.resize(100, 40);
    int taps = 0;
    connect(&button, &QAbstractButton::clicked, [&taps] { ++taps; });
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(taps, 1);
}

void TestViews::labelWrapsWithoutLineLimit()
{
    Sandbox sandbox;
    Label label(QStringLiteral("First you need to workout at least one routine before accessing informations!"));
    label.setFont(Font::named(QStringLiteral("HelveticaNeue"), 12));
    label.setNumberOfLines(0);
    // The starting height of 10 is too small on purpose; sizeToFit has to grow it.
    label.resize(100, 10);
    // With no line limit, sizeToFit keeps the 100 px width and grows the height to hold every
    // wrapped line.
    label.sizeToFit();
    QCOMPARE(label.width(), 100);
    QVERIFY(label.height() > 3 * QFontMetrics(label.font()).height());
    label.setTextColor(Qt::white);
    QCOMPARE(label.textColor(), QColor(Qt::white));
}

void TestViews::oneLineLabelShrinksWrapsThenElides_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    // The label's width as a share of the text's width at its own size.
    QTest::addColumn<double>("room");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("minimumScale"); // 0: the font does not adjust
    QTest::addColumn<int>("lines");
    // whole says whether the shown text is the full text; lines is how many lines are shown.
    QTest::addColumn<bool>("whole");
    QTest::addColumn<int>("shownSize"); // 0: the largest size that fits, smaller than its own
    QTest::newRow("fits") << QStringLiteral("Legs") << 40 << 1.5 << 60 << 0.0 << 1 << true << 40;
    QTest::newRow("too long: ellipsis at the end")
        << QStringLiteral("My Test Routine") << 40 << 0.6 << 60 << 0.0 << 1 << false << 40;
    QTest::newRow("adjusting: shrinks to fit") << QStringLiteral("18") << 40 << 0.8 << 60 << 0.5 << 1 << true << 0;
    QTest::newRow("adjusting: fits at its size") << QStringLiteral("18") << 40 << 1.2 << 60 << 0.5 << 1 << true << 40;
    // The search for the size starts from a guess; widths that do not grow in step
    // with the size would put it above or below the answer.
    for (const double room : {0.53, 0.77, 0.93})
        QTest::addRow("adjusting: shrinks by many steps, room %.2f", room)
            << QStringLiteral("Lying Leg Raise") << 40 << room << 60 << 0.5 << 1 << true << 0;
    // Size 40 at scale 0.5 gives a floor of 20; at 0.3 of the room even 20 px is too wide, so the
    // text is elided.
    QTest::newRow("adjusting: no smaller than the minimum scale, then elided")
        << QStringLiteral("Front Lever Foundation") << 40 << 0.3 << 40 << 0.5 << 1 << false << 20;
    // Scale 0.2 of 20 would allow 4 px, but the floor is 10 px, so the text shows at 10 px elided.
    QTest::newRow("adjusting: no smaller than 10 px whatever the scale, then elided")
        << QStringLiteral("Workouts By Difficulty") << 20 << 0.3 << 20 << 0.2 << 1 << false << 10;
    QTest::newRow("adjusting: a text set below 10 px is not shrunk")
        << QStringLiteral("Scapular Pull-Up") << 8 << 0.7 << 12 << 0.5 << 1 << false << 8;
    QTest::newRow("adjusting: too wide at 10 px, a second line where the label has room")
        << QStringLiteral("Scapular Pull-Up") << 10 << 0.7 << 30 << 0.6 << 2 << true << 10;
    // Height 88 leaves room for two lines, so the label takes the largest size at which two
    // wrapped lines fit.
    QTest::newRow("adjusting: two lines at the largest size that holds them")
        << QStringLiteral("Workouts By Difficulty") << 24 << 0.35 << 88 << 0.4 << 2 << true << 0;
    QTest::newRow("adjusting: too long for two lines, the second elided")
        << QStringLiteral("Front Lever Foundation Hold") << 10 << 0.35 << 30 << 0.6 << 2 << false << 10;
    QTest::newRow("adjusting: a first word wider than the label, one line elided")
        << QStringLiteral("Trapezius Routines") << 10 << 0.3 << 30 << 0.6 << 1 << false << 10;
}

void TestViews::oneLineLabelShrinksWrapsThenElides()
{
    QFETCH(QString, text);
    QFETCH(int, size);
    QFETCH(double, room);
    QFETCH(int, height);
    QFETCH(double, minimumScale);
    QFETCH(int, lines);
    QFETCH(bool, whole);
    QFETCH(int, shownSize);
    Sandbox sandbox;
    Label label(text);
    const QFont font = Font::named(QStringLiteral("HelveticaNeue"), size);
    label.setFont(font);
    label.setAdjustsFontSizeToFitWidth(minimumScale > 0);
    label.setMinimumScaleFactor(minimumScale);
    // The label's width is the text's width at its own size times room; for example, room 0.6
    // gives 60% of it.
    const int width = int(QFontMetrics(font).horizontalAdvance(text) * room);
    label.resize(width, height);

    const QString shown = label.shownText();
    const QStringList shownLines = label.shownLines();
    const QFont shownFont = label.shownFont();
    QCOMPARE(shownLines.size(), lines);
    QCOMPARE(shown == text, whole);
    if (!whole) {
        // Elided text ends in U+2026, the horizontal ellipsis.
        QVERIFY(shown.endsWith(QChar(0x2026)));
        // Without the ellipsis, the shown text is a prefix of the full text.
        QVERIFY(text.startsWith(shown.chopped(1)));
    }
    const QFontMetricsF metrics(shownFont);
    for (const QString &line : shownLines) {
        // Every shown line is non-empty and fits the label's width in the font actually used.
        QVERIFY2(!line.isEmpty() && metrics.horizontalAdvance(line) <= width, qPrintable(line));
        QVERIFY(shown.contains(line));
    }
    // The shown lines, stacked, fit within the label's height.
    QVERIFY(QFontMetrics(shownFont).boundingRect(label.rect(), 0, shownLines.join(QLatin1Char('\n'))).height() <= height);
    if (shownSize > 0) {
        QCOMPARE(shownFont.pixelSize(), shownSize);
    } else {
        QVERIFY(shownFont.pixelSize() < size);
        // The largest size that fits, not merely one that does.
        QFont larger = shownFont;
        larger.setPixelSize(shownFont.pixelSize() + 1);
        if (lines == 1) {
            // One pixel larger would make the single line wider than the label.
            QVERIFY(QFontMetricsF(larger).horizontalAdvance(text) > width);
        } else {
            // Wrapped by words at the larger size, it takes three lines, a word overflows, or
            // two lines are too tall.
            const QFontMetrics largerMetrics(larger);
            // A 1000 px tall box lets the larger font wrap as far as it needs.
            const QRect wrapped = largerMetrics.boundingRect(QRect(0, 0, width, 1000), Qt::TextWordWrap, text);
            QVERIFY(wrapped.height() > largerMetrics.lineSpacing() + largerMetrics.height() || wrapped.width() > width
                    || 2 * largerMetrics.lineSpacing() > height);
        }
    }
    // The font asked for stays the label's font.
    QCOMPARE(label.font().pixelSize(), size);

    // Each line is drawn, one above the other.
    label.setTextColor(Qt::black);
    const QImage grab = label.grab().toImage();
    // Reports whether any pixel in rows top to bottom - 1 is dark (gray below 128), that is, has
    // black ink.
    const auto inkBetween = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < grab.width(); ++x)
                if (qGray(grab.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    if (lines == 1) {
        QVERIFY(inkBetween(0, grab.height()));
    } else {
        // With two lines, each half of the label carries ink.
        QVERIFY(inkBetween(0, grab.height() / 2));
        QVERIFY(inkBetween(grab.height() / 2, grab.height()));
    }
}

void TestViews::layerOpacityAndBorder()
{
    Sandbox sandbox;
    View view;
    view.resize(50, 50);
    view.setBackgroundColor(Qt::black);
    view.layer()->setBorderWidth(4);
    view.layer()->setBorderColor(Qt::white);
    // The 4 px white border covers x 1 at the edge, while the centre shows the black background.
    QCOMPARE(pixel(&view, QPoint(1, 25)), QColor(Qt::white));
    QCOMPARE(pixel(&view, QPoint(25, 25)), QColor(Qt::black));
    // Opacity below 1 on a plain view installs a graphics effect, and opacity 1 removes it again.
    view.layer()->setOpacity(0.3);
    QVERIFY(view.graphicsEffect());
    view.layer()->setOpacity(1);
    QVERIFY(!view.graphicsEffect());

    // A faded view that paints its own alpha hands it to an effect once it paints more
    // than one thing.
    ImageView image;
    image.layer()->setOpacity(0.5);
    // An image view holding only its image fades itself and needs no effect.
    QVERIFY(!image.graphicsEffect());
    // A background colour is a second thing to paint, so the fade moves to an effect.
    image.setBackgroundColor(Qt::red);
    QVERIFY(image.graphicsEffect());
    // An invalid QColor clears the background, and the effect goes away again.
    image.setBackgroundColor(QColor());
    QVERIFY(!image.graphicsEffect());
    // A subview is another thing painted, so the effect comes back.
    new View(&image);
    QVERIFY(image.graphicsEffect());
    Label label(QStringLiteral("one"));
    label.resize(60, 20);
    label.layer()->setOpacity(0.5);
    QVERIFY(!label.graphicsEffect());
    label.setText(QStringLiteral("one\ntwo"));
    // Grabbing paints the two lines; QTRY waits because the switch to an effect may come after
    // that paint.
    label.grab();
    QTRY_VERIFY(label.graphicsEffect());
}

void TestViews::viewsPaintingOneThingDrawTheirOwnAlpha_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("effect");
    // kind picks what the view paints; effect says whether fading it must install a graphics
    // effect.
    QTest::newRow("image view") << "image" << false;
    QTest::newRow("label of one line") << "label" << false;
    QTest::newRow("image view over a background") << "image over background" << true;
    QTest::newRow("label of several lines") << "label of lines" << true;
    QTest::newRow("image view with a subview") << "image with subview" << true;
    QTest::newRow("plain view") << "view" << true;
}

void TestViews::viewsPaintingOneThingDrawTheirOwnAlpha()
{
    // An opacity effect copies its view on every paint: a view that paints one thing
    // paints it with the alpha instead, and looks the same.
    QFETCH(QString, kind);
    QFETCH(bool, effect);
    Sandbox sandbox;
    View ground;
    ground.resize(60, 40);
    ground.setBackgroundColor(Qt::white);
    QWidget *view = nullptr;
    Layer *layer = nullptr;
    if (kind.startsWith(QLatin1String("image"))) {
        QPixmap black(60, 40);
        black.fill(Qt::black);
        auto *image = new ImageView(black, &ground);
        if (kind.endsWith(QLatin1String("background")))
            image->setBackgroundColor(Qt::red);
        if (kind.endsWith(QLatin1String("subview")))
            new View(image);
        view = image;
        layer = image->layer();
    } else if (kind.startsWith(QLatin1String("label"))) {
        auto *label = new Label(QStringLiteral("Wg"), &ground);
        label->setFont(Font::system(30));
        if (kind.endsWith(QLatin1String("lines")))
            label->setNumberOfLines(0);
        view = label;
        layer = label->layer();
    } else {
        auto *plain = new View(&ground);
        plain->setBackgroundColor(Qt::black);
        view = plain;
        layer = plain->layer();
    }
    view->setGeometry(ground.rect());
    // The view at full alpha over the white ground, kept as the reference.
    const QImage opaque = ground.grab().toImage();
    layer->setOpacity(0.5);
    QCOMPARE(view->graphicsEffect() != nullptr, effect);
    // Every pixel halfway between the view at full alpha and the white ground.
    const QImage half = ground.grab().toImage();
    for (int y = 0; y < half.height(); ++y) {
        for (int x = 0; x < half.width(); ++x) {
            // For example, black (gray 0) over white gives (0 + 255) / 2 = 127, and 3 levels of
            // rounding are allowed.
            const int expected = (qGray(opaque.pixel(x, y)) + 255) / 2;
            QVERIFY2(qAbs(qGray(half.pixel(x, y)) - expected) <= 3, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }
    layer->setOpacity(1);
    QVERIFY(!view->graphicsEffect());
    // Back at full alpha, the view draws exactly as it did before fading.
    QCOMPARE(ground.grab().toImage(), opaque);
}

void TestViews::viewsAreFoundByTag()
{
    View root;
    auto *marker = new ImageView(&root);
    ViewTag::set(marker, 2234);
    QCOMPARE(ViewTag::of(marker), 2234);
    // An untagged view reads 0.
    QCOMPARE(ViewTag::of(&root), 0);
    QCOMPARE(ViewTag::find(&root, 2234), marker);
    // A tag nobody carries gives a null result.
    QVERIFY(!ViewTag::find(&root, 145));
}

void TestViews::fontSizesArePoints()
{
    // The size given comes out as the pixel size.
    QCOMPARE(Font::named(QStringLiteral("Helvetica"), 50).pixelSize(), 50);
    // The -Bold suffix of the name gives a bold weight.
    QCOMPARE(Font::named(QStringLiteral("HelveticaNeue-Bold"), 14).weight(), QFont::Bold);
    QCOMPARE(Font::boldSystem(18).weight(), QFont::Bold);
}

void TestViews::ringHoldsItsValueInsideZeroToMaximum_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("held");
    // Values outside 0..maximum are clamped to the nearest end.
    QTest::newRow("inside") << 30 << 29 << 29;
    QTest::newRow("below zero") << 30 << -3 << 0;
    QTest::newRow("above the maximum") << 30 << 31 << 30;
    // A maximum of 1 with a value of 0 holds 0.
    QTest::newRow("rest of zero seconds") << 1 << 0 << 0;
}

void TestViews::ringHoldsItsValueInsideZeroToMaximum()
{
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(int, held);
    CountdownRing ring(CountdownRing::Style::Solid);
    ring.setMaxValue(maximum);
    ring.setValue(value);
    QCOMPARE(ring.value(), held);
}

void TestViews::ringRedrawsOnChange()
{
    CountdownRing ring(CountdownRing::Style::Solid);
    ring.resize(120, 120);
    ring.setColor(Qt::white);
    ring.setHighlightColor(Qt::white);
    ring.setMaxValue(30);
    ring.setCaption(QStringLiteral("sec"));
    ring.setValue(30);
    const QImage full = drawn(&ring);
    ring.setValue(15);
    const QImage half = drawn(&ring);
    QVERIFY(full != half);
    // The lit arc runs clockwise from the top: at half the left side is unlit.
    QVERIFY(full.pixelColor(6, 60).alpha() > half.pixelColor(6, 60).alpha());
    QCOMPARE(full.pixelColor(114, 60).alpha(), half.pixelColor(114, 60).alpha());
    QSignalSpy changed(&ring, &CountdownRing::valueChanged);
    // Setting the value it already holds emits no valueChanged.
    ring.setValue(15);
    QCOMPARE(changed.count(), 0);
}

void TestViews::ringTakesTouchesOnlyWhenSwitchedOn()
{
    View stage;
    stage.resize(200, 200);
    auto *ring = new CountdownRing(CountdownRing::Style::Solid, &stage);
    ring->setGeometry(0, 0, 100, 100);
    ring->setMaxValue(60);
    ring->setTouchEnabled(false);
    // With touches off, the ring lets mouse events pass through to what lies beneath.
    QVERIFY(ring->testAttribute(Qt::WA_TransparentForMouseEvents));
    ring->setTouchEnabled(true);
    // A touch at three o'clock sets a quarter of the maximum.
    QTest::mousePress(ring, Qt::LeftButton, {}, QPoint(99, 50));
    QCOMPARE(ring->value(), 15);
}

void TestViews::blurViewRefreshesOnceOnTheNextTurn()
{
    View screen;
    screen.resize(100, 100);
    screen.setBackgroundColor(Qt::red);
    auto *beneath = new View(&screen);
    beneath->setGeometry(0, 50, 100, 50);
    beneath->setBackgroundColor(Qt::blue);
    auto *blur = new BlurView(&screen);
    blur->setGeometry(0, 0, 100, 100);
    blur->setTintColor(QColor::fromRgbF(0, 0.5, 0.5, 1));
    bool done = false;
    // The request only schedules the copy: the callback has not run when the call returns, and the
    // view reports that it is updating.
    blur->updateAsynchronously([&done] { done = true; });
    QVERIFY(!done);
    QVERIFY(blur->isUpdating());
    // The copy, blur and callback all run on this one pass of the event loop.
    QCoreApplication::processEvents();
    QVERIFY(done);
    QVERIFY(!blur->isUpdating());
    // The copy has the blur view's own size.
    const QImage copy = blur->blurredImage();
    QCOMPARE(copy.size(), QSize(100, 100));
    // Red above, blue below, mixed along the border between them.
    QCOMPARE(copy.pixelColor(50, 5), QColor(Qt::red));
    QCOMPARE(copy.pixelColor(50, 95), QColor(Qt::blue));
    const QColor border = copy.pixelColor(50, 50);
    QVERIFY(border.red() > 40 && border.blue() > 40);
    // Drawn with the tint over it.
    const QColor shown = pixel(&screen, QPoint(50, 5));
    // The teal tint drawn over the copy lowers red and brings in green.
    QVERIFY(shown.red() < 255 && shown.green() > 0);
    // Nothing changes until the next request.
    beneath->setBackgroundColor(Qt::green);
    QCoreApplication::processEvents();
    QCOMPARE(blur->blurredImage().pixelColor(50, 95), QColor(Qt::blue));
}

void TestViews::blurViewCopiesOnlyWhatIsDrawnBehindIt()
{
    // A dark window palette is inherited by every view; views that draw no background
    // of their own must not come out in it.
    QWidget window;
    window.resize(100, 100);
    QPalette dark = window.palette();
    dark.setColor(QPalette::Window, Qt::black);
    window.setPalette(dark);
    window.setAutoFillBackground(true);
    auto *screen = new View(&window);
    screen->setGeometry(window.rect());
    screen->setBackgroundColor(Qt::white);
    // holder is a bare QWidget that draws nothing of its own and sits between the screen and the
    // blur.
    auto *holder = new QWidget(screen);
    holder->setGeometry(window.rect());
    auto *blur = new BlurView(holder);
    blur->setGeometry(0, 60, 100, 40);
    blur->updateAsynchronously();
    QCoreApplication::processEvents();
    // Point (50, 20) of the blur is (50, 80) of the window, where only the white screen is drawn.
    QCOMPARE(blur->blurredImage().pixelColor(50, 20), QColor(Qt::white));
}

void TestViews::blurViewRepeatsItsEdges_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("radius");
    // Each row pairs a view size with a blur radius, including radii wider than the view.
    QTest::newRow("one pixel") << QSize(1, 1) << 20.0;
    QTest::newRow("a row thinner than the blur") << QSize(60, 2) << 20.0;
    QTest::newRow("a column thinner than the blur") << QSize(2, 60) << 20.0;
    QTest::newRow("wider blur than the view") << QSize(30, 30) << 150.0;
    QTest::newRow("the player's panel") << QSize(320, 188) << 20.0;
}

void TestViews::blurViewRepeatsItsEdges()
{
    // Beyond its edges the copy goes on as its outermost pixels: an even colour stays
    // even up to them, whatever the blur's width.
    QFETCH(QSize, size);
    QFETCH(double, radius);
    View screen;
    screen.resize(size);
    // One even colour everywhere, so any darkening at the edges would show as a mismatch.
    screen.setBackgroundColor(QColor(40, 90, 200));
    auto *blur = new BlurView(&screen);
    blur->setGeometry(screen.rect());
    blur->setBlurRadius(radius);
    blur->updateAsynchronously();
    QCoreApplication::processEvents();
    const QImage copy = blur->blurredImage();
    // Every pixel, edges included, keeps the exact colour.
    QCOMPARE(copy.size(), size);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            QCOMPARE(copy.pixelColor(x, y), QColor(40, 90, 200));
    }
}

void TestViews::backgroundIsTheSmoothedRectangle_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("gradient");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("radius");
    // Each case runs at device pixel ratios 1 and 2, for a plain, see-through or gradient fill.
    const QColor opaque(Qt::red);
    const QColor seeThrough(255, 0, 0, 100);
    // Taller than a band of rows, so that the fill is cut into several.
    const QSize tall(40, 150);
    for (double ratio : {1.0, 2.0}) {
        const QByteArray scale = ratio == 1 ? "one to one" : "twice";
        QTest::addRow("opaque, %s", scale.constData()) << ratio << opaque << false << QSize(11, 7) << 0.0;
        QTest::addRow("see-through, %s", scale.constData()) << ratio << seeThrough << false << QSize(11, 7) << 0.0;
        QTest::addRow("gradient, %s", scale.constData()) << ratio << opaque << true << QSize(11, 7) << 0.0;
        QTest::addRow("tall see-through, %s", scale.constData()) << ratio << seeThrough << false << tall << 0.0;
        QTest::addRow("tall gradient, %s", scale.constData()) << ratio << opaque << true << tall << 0.0;
        QTest::addRow("rounded opaque, %s", scale.constData()) << ratio << opaque << false << tall << 8.0;
        QTest::addRow("rounded see-through, %s", scale.constData()) << ratio << seeThrough << false << tall << 6.0;
        QTest::addRow("rounded gradient, %s", scale.constData()) << ratio << opaque << true << tall << 8.0;
        QTest::addRow("corner of a fractional radius, %s", scale.constData())
            << ratio << seeThrough << false << tall << 7.5;
        // A 30 px radius needs corners taller than one band of rows.
        QTest::addRow("corners taller than a band, %s", scale.constData())
            << ratio << seeThrough << false << tall << 30.0;
        // The corners reach down the radius, not half the width.
        QTest::addRow("narrow and rounded, %s", scale.constData())
            << ratio << seeThrough << false << QSize(10, 150) << 20.0;
        // A 40 px radius is more than half of both 60 and 21, so the corners meet.
        QTest::addRow("corners meeting in the middle, %s", scale.constData())
            << ratio << seeThrough << false << QSize(60, 21) << 40.0;
    }
}

void TestViews::backgroundIsTheSmoothedRectangle()
{
    // A view's background, filled plainly on whole pixels and in bands of rows, comes
    // out as its (rounded) rectangle drawn smoothed in one go, at any scale, opaque,
    // see-through or a gradient.
    QFETCH(double, ratio);
    QFETCH(QColor, colour);
    QFETCH(bool, gradient);
    QFETCH(QSize, size);
    QFETCH(double, radius);
    View view;
    view.resize(size);
    view.layer()->setCornerRadius(radius);
    if (gradient)
        view.layer()->setGradient(colour, Qt::blue);
    else
        view.setBackgroundColor(colour);
    // One logical pixel of white margin on each side, scaled by the ratio. For example, 11x7 at
    // ratio 2 gives 26x18 pixels.
    const QSize pixels = (size + QSize(2, 2)) * ratio;
    QImage shown(pixels, QImage::Format_ARGB32_Premultiplied);
    shown.setDevicePixelRatio(ratio);
    shown.fill(Qt::white);
    // Empty render flags leave out the window background and children, so only the view's own fill
    // is drawn, at (1, 1).
    view.render(&shown, QPoint(1, 1), QRegion(), QWidget::RenderFlags());

    QImage expected(pixels, QImage::Format_ARGB32_Premultiplied);
    expected.setDevicePixelRatio(ratio);
    expected.fill(Qt::white);
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (gradient) {
        // The gradient runs top to bottom over the view's height, shifted down by the same
        // one-pixel margin.
        QLinearGradient fill(0, 1, 0, 1 + size.height());
        fill.setColorAt(0, colour);
        fill.setColorAt(1, Qt::blue);
        painter.setBrush(fill);
    } else {
        painter.setBrush(colour);
    }
    QPainterPath shape;
    const QRectF bounds(QPointF(1, 1), QSizeF(size));
    if (radius > 0)
        shape.addRoundedRect(bounds, radius, radius);
    else
        shape.addRect(bounds);
    painter.drawPath(shape);
    painter.end();
    // Exact equality: the banded fill must match the single smoothed path with no tolerance.
    QCOMPARE(shown, expected);
}

void TestViews::innerShadowDarkensTheChosenSides()
{
    View card;
    card.resize(200, 100);
    card.setBackgroundColor(Qt::white);
    // 0.27 * 255 truncates to alpha 68, and only the top and left sides are asked for.
    InnerShadow *shadow = InnerShadow::addTo(&card, InnerShadow::Top | InnerShadow::Left, 17.5,
                                             QColor(0, 0, 0, int(0.27 * 255)));
    // The shadow covers the whole card and lets touches through to it.
    QCOMPARE(shadow->geometry(), card.rect());
    QVERIFY(shadow->testAttribute(Qt::WA_TransparentForMouseEvents));
    const QImage image = card.grab().toImage();
    // The top and left edges come out darker, while the middle, right and bottom edges stay white.
    QVERIFY(image.pixelColor(100, 0).red() < 200);
    QVERIFY(image.pixelColor(0, 50).red() < 200);
    QCOMPARE(image.pixelColor(100, 50), QColor(Qt::white));
    QCOMPARE(image.pixelColor(199, 50), QColor(Qt::white));
    QCOMPARE(image.pixelColor(100, 99), QColor(Qt::white));
    card.show();
    // After the card is resized, the shadow follows its new size.
    card.resize(300, 150);
    QCOMPARE(shadow->geometry(), QRect(0, 0, 300, 150));
}

void TestViews::loadingAnimationTurnsOnTheClock()
{
    Sandbox sandbox;
    LoadingAnimation loading(Qt::red);
    loading.resize(320, 568);
    QVERIFY(!loading.isAnimating());
    loading.startAnimating();
    QVERIFY(loading.isAnimating());
    // Three quarters of a second gives 180 degrees, so a full turn takes 1.5 s and the next 0.75 s
    // brings it back to 0.
    sandbox.advance(0.75);
    QCOMPARE(loading.angle(), 180.0);
    sandbox.advance(0.75);
    QCOMPARE(loading.angle(), 0.0);
    const QImage image = drawn(&loading);
    // Dots in the tint on a clear ground.
    QCOMPARE(image.pixelColor(5, 5).alpha(), 0);
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() == 255) {
                QCOMPARE(c, QColor(Qt::red));
                ++red;
            }
        }
    }
    QVERIFY(red > 0);
    loading.stopAnimating();
    // Once stopped, advancing the clock leaves the angle where it was.
    sandbox.advance(0.5);
    QCOMPARE(loading.angle(), 0.0);
    QVERIFY(!loading.isAnimating());
}

void TestViews::pageControlHoldsItsPage()
{
    PageControl pages;
    pages.setNumberOfPages(2);
    pages.setCurrentPage(1);
    QCOMPARE(pages.currentPage(), 1);
    // A page beyond the count is ignored and the current page stays 1.
    pages.setCurrentPage(5);
    QCOMPARE(pages.currentPage(), 1);
    // Cutting the count to one page brings the current page down to 0.
    pages.setNumberOfPages(1);
    QCOMPARE(pages.currentPage(), 0);
}

QTEST_MAIN(TestViews)
#include "tst_views.moc"
