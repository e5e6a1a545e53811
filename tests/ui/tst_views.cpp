#include "Bundle.h"
#include "Button.h"
#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"
#include "Sandbox.h"
#include "View.h"
#include "ViewTag.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
void writeImage(const QString &path, const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QVERIFY(image.save(path));
}

QColor pixel(QWidget *widget, const QPoint &at)
{
    return widget->grab().toImage().pixelColor(at);
}
} // namespace

class TestViews : public QObject
{
    Q_OBJECT

private slots:
    void imagesAreFoundByName_data();
    void imagesAreFoundByName();
    void imageViewDrawsItsImage();
    void buttonDrawsItsGradientInsideRoundedCorners();
    void buttonTapRunsItsAction();
    void labelWrapsWithoutLineLimit();
    void layerOpacityAndBorder();
    void viewsAreFoundByTag();
    void fontSizesArePoints();
};

void TestViews::imagesAreFoundByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("pointSize");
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
    QDir(bundle.path()).mkdir(QStringLiteral("sub"));
    writeImage(bundle.filePath(QStringLiteral("sub/menuOptions.png")), QSize(4, 4), Qt::blue);
    Bundle::setResourceRoot(bundle.path());
    Image::clearCache();

    const QPixmap image = Image::named(name);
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
    QCOMPARE(pixel(&view, QPoint(35, 15)), QColor(Qt::red));
    view.setContentMode(ImageView::ContentMode::ScaleAspectFit);
    QCOMPARE(pixel(&view, QPoint(20, 10)), QColor(Qt::red));
    QVERIFY(pixel(&view, QPoint(2, 10)) != QColor(Qt::red));
    // A missing image shows nothing and breaks nothing.
    view.setImageNamed(QStringLiteral("noSuchImage"));
    QVERIFY(view.image().isNull());
    QVERIFY(pixel(&view, QPoint(20, 10)) != QColor(Qt::red));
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
    label.resize(100, 10);
    label.sizeToFit();
    QCOMPARE(label.width(), 100);
    QVERIFY(label.height() > 3 * QFontMetrics(label.font()).height());
    label.setTextColor(Qt::white);
    QCOMPARE(label.textColor(), QColor(Qt::white));
}

void TestViews::layerOpacityAndBorder()
{
    Sandbox sandbox;
    View view;
    view.resize(50, 50);
    view.setBackgroundColor(Qt::black);
    view.layer()->setBorderWidth(4);
    view.layer()->setBorderColor(Qt::white);
    QCOMPARE(pixel(&view, QPoint(1, 25)), QColor(Qt::white));
    QCOMPARE(pixel(&view, QPoint(25, 25)), QColor(Qt::black));
    view.layer()->setOpacity(0.3);
    QVERIFY(view.graphicsEffect());
    view.layer()->setOpacity(1);
    QVERIFY(!view.graphicsEffect());
}

void TestViews::viewsAreFoundByTag()
{
    View root;
    auto *marker = new ImageView(&root);
    ViewTag::set(marker, 2234);
    QCOMPARE(ViewTag::of(marker), 2234);
    QCOMPARE(ViewTag::of(&root), 0);
    QCOMPARE(ViewTag::find(&root, 2234), marker);
    QVERIFY(!ViewTag::find(&root, 145));
}

void TestViews::fontSizesArePoints()
{
    QCOMPARE(Font::named(QStringLiteral("Helvetica"), 50).pixelSize(), 50);
    QCOMPARE(Font::named(QStringLiteral("HelveticaNeue-Bold"), 14).weight(), QFont::Bold);
    QCOMPARE(Font::boldSystem(18).weight(), QFont::Bold);
}

QTEST_MAIN(TestViews)
#include "tst_views.moc"
