#include "ImageView.h"
#include "Left.h"
#include "MenusFixture.h"
#include "Right.h"
#include "ScreenCheck.h"

#include <QtTest>

namespace {
enum class Menu { Left, Right };

// Every root row of the menu, as the tree shows them now.
QStringList rootNames(TreeView *tree)
{
    QStringList roots;
    for (TreeItem item : tree->rowItems()) {
        if (tree->levelForCellForItem(item) == 0)
            roots << MenusFixture::node(item)->name;
    }
    return roots;
}
} // namespace

// What the menus' rows look like in every state a tap can bring: the pictures they
// name are in the bundle, and no title is cut.
class MenuLooksTest : public QObject
{
    Q_OBJECT

private:
    MenusFixture m_fixture;
    SideMenu *m_menu = nullptr;

    TreeView *open(Menu menu)
    {
        const int width = Device::screenSize().width() - 60;
        if (menu == Menu::Left) {
            m_menu = new Left;
            m_fixture.show(m_menu, nullptr)->setLeftFixedWidth(width);
            m_fixture.container()->toggleLeftPanel();
        } else {
            m_menu = new Right;
            m_fixture.show(nullptr, m_menu)->setRightFixedWidth(width);
            m_fixture.container()->toggleRightPanel();
        }
        return m_menu->treeView();
    }

    // Taps each root in turn (it opens in the selected look), then once more (it
    // closes, still selected), then once more (open again), and checks the rows in sight
    // after every tap.
    template<class Check>
    void throughEveryLook(TreeView *tree, Check check)
    {
        check();
        for (const QString &root : rootNames(tree)) {
            for (int tap = 0; tap < 3 && !QTest::currentTestFailed(); ++tap) {
                MenusFixture::tap(tree, root);
                check();
            }
        }
    }

private slots:
    void cleanup() { m_fixture.stop(); }

    void everyPictureARowOrTheHeaderNamesIsInTheBundle_data()
    {
        QTest::addColumn<Menu>("menu");
        QTest::addColumn<QString>("edition");
        QTest::newRow("left") << Menu::Left << "Ixor.Trelvo";
        QTest::newRow("right") << Menu::Right << "Ixor.Trelvo";
        QTest::newRow("right with the tutorial") << Menu::Right << "com.Ixor.Quimb1";
    }
    void everyPictureARowOrTheHeaderNamesIsInTheBundle()
    {
        QFETCH(Menu, menu);
        QFETCH(QString, edition);
        Sandbox::Options options;
        options.edition = edition;
        m_fixture.start(options);
        TreeView *tree = open(menu);
        m_fixture.keepScreenshot(QStringLiteral("menu-%1-at-first").arg(QTest::currentDataTag()));
        QSet<QString> named;
        throughEveryLook(tree, [&] {
            for (const QString &name : MenusFixture::rowNames(tree)) {
                RATableViewCell *cell = MenusFixture::cell(tree, name);
                QVERIFY(cell);
                if (!cell->iconName().isEmpty()) {
                    named << cell->iconName();
                    QVERIFY2(!cell->imageView2()->image().isNull(), qPrintable(cell->iconName()));
                }
                if (!cell->arrowName().isEmpty()) {
                    named << cell->arrowName();
                    QVERIFY2(!cell->arrowRight()->image().isNull(), qPrintable(cell->arrowName()));
                }
            }
        });
        // Each group showed both of its icons and the three arrows showed.
        const int groups = menu == Menu::Left ? 4 : 2;
        QCOMPARE(named.size(), groups * 2 + 3);
        if (menu == Menu::Right) {
            auto *right = static_cast<Right *>(m_menu);
            QCOMPARE(right->imageView->image().isNull(), false);
        }
        m_fixture.keepScreenshot(QStringLiteral("menu-%1-at-last").arg(QTest::currentDataTag()));
    }

    void everyTitleIsWholeAtItsSizeAndStandsOut_data()
    {
        QTest::addColumn<Menu>("menu");
        QTest::addColumn<Device::Idiom>("idiom");
        QTest::newRow("left, phone") << Menu::Left << Device::Idiom::Phone;
        QTest::newRow("left, tablet") << Menu::Left << Device::Idiom::Pad;
        QTest::newRow("right, phone") << Menu::Right << Device::Idiom::Phone;
        QTest::newRow("right, tablet") << Menu::Right << Device::Idiom::Pad;
    }
    // The tablet's rows are laid out from the panel's width, so that its long root titles
    // ("Workouts By Difficulty", "Progress & Stats") keep their size.
    void everyTitleIsWholeAtItsSizeAndStandsOut()
    {
        QFETCH(Menu, menu);
        QFETCH(Device::Idiom, idiom);
        Sandbox::Options options;
        options.idiom = idiom;
        m_fixture.start(options);
        TreeView *tree = open(menu);
        m_fixture.keepScreenshot(QStringLiteral("titles-") + QString(QTest::currentDataTag()).replace(", ", "-"));
        QSet<QString> checked;
        throughEveryLook(tree, [&] {
            for (const QString &name : MenusFixture::rowNames(tree)) {
                RATableViewCell *cell = MenusFixture::cell(tree, name);
                QVERIFY(cell);
                Label *title = cell->customTitleLabel();
                QCOMPARE(title->shownText(), name);
                // The phone's rows keep the narrow frames they were made with.
                if (idiom == Device::Idiom::Pad)
                    QCOMPARE(title->shownFont().pixelSize(), title->font().pixelSize());
                QVERIFY2(QFontMetricsF(title->shownFont()).horizontalAdvance(name) <= title->width(), qPrintable(name));
                // Also grey on the selected root's light gradient.
                const QStringList faint = ScreenCheck::contrastFaults(cell);
                QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QLatin1Char('\n'))));
                // Clear of the arrow and inside the row.
                const QRect frame(title->mapTo(cell, QPoint()), title->size());
                if (!cell->arrowName().isEmpty())
                    QVERIFY2(frame.right() < cell->arrowRight()->mapTo(cell, QPoint()).x(), qPrintable(name));
                QVERIFY2(frame.right() < cell->width(), qPrintable(name));
                checked << name;
            }
        });
        // Every row of the menu came into sight.
        QCOMPARE(checked.size(), menu == Menu::Left ? 4 + 3 + 1 + 3 + 16 : 2 + 3 + 6);
    }
};

QTEST_MAIN(MenuLooksTest)
#include "tst_menulooks.moc"
