// Screenshots of the platform's views in a real window, to look at by eye.
#include "AlertView.h"
#include "Animation.h"
#include "BarButtonItem.h"
#include "BlurView.h"
#include "Calendar.h"
#include "CalendarView.h"
#include "CalendarViewDataSource.h"
#include "Clock.h"
#include "Bundle.h"
#include "Button.h"
#include "CollectionView.h"
#include "CollectionViewDataSource.h"
#include "CollectionViewDelegate.h"
#include "CountdownRing.h"
#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "InnerShadow.h"
#include "Label.h"
#include "LineGraphDataSource.h"
#include "LineGraphDelegate.h"
#include "LineGraphView.h"
#include "LoadingAnimation.h"
#include "NavigationBar.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "PageControl.h"
#include "PhotoPicker.h"
#include "ReorderTableView.h"
#include "PickerSheet.h"
#include "PickerView.h"
#include "PickerViewDataSource.h"
#include "PickerViewDelegate.h"
#include "SegmentedControl.h"
#include "TableViewDataSource.h"
#include "TooltipSequence.h"
#include "TableViewDelegate.h"
#include "Touch.h"
#include "TreeView.h"
#include "TreeViewDelegate.h"
#include "PopupCard.h"
#include "SidePanelController.h"
#include "View.h"
#include "Window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Set once in main, from the first argument or the current directory. Every save() writes its PNG
// here, so it must be set before the first screenshot.
QString outputFolder;

// Writes the window's current look to "<outputFolder>/<name>.png". For example, "01-main" becomes
// ".../01-main.png". QWidget::grab renders the widget and its children into a pixmap.
void save(QWidget *window, const QString &name)
{
    // Events posted while earlier events are handled, such as layouts and repaints, get five
    // passes to run. Anything that needs real time to pass, like a running slide, is not waited
    // for here; wait() covers that.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    window->grab().save(outputFolder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Lets real time pass with the window live, to catch a slide half-way.
void wait(int msecs)
{
    // processEvents is called in a loop, with at most 5 ms spent per call, so timers and paints
    // keep running while the clock counts. The loop returns once at least msecs have elapsed,
    // possibly a few milliseconds later.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < msecs)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Draws the artwork that the views load by name and saves it as PNG files into folder. main then
// makes that folder the Bundle resource root, so these files must exist before any view asks for
// an image.
void writeImages(const QString &folder)
{
    // 17 by 15 is the same as the fixed size of MainScreen's left button. Three bars 2 px high
    // start at y 1, 7 and 13; the last bar covers rows 13 and 14, the image's final two rows.
    QImage menu(17, 15, QImage::Format_ARGB32);
    menu.fill(Qt::transparent);
    QPainter p(&menu);
    for (int y : {1, 7, 13})
        p.fillRect(0, y, 17, 2, Qt::black);
    p.end();
    menu.save(folder + QStringLiteral("/menuOptions_black.png"));
    // 24 by 24 matches the right button's fixed size. The three dots at x 4, 12 and 20 each have a
    // 2.5 radius and sit 8 px apart.
    QImage options(24, 24, QImage::Format_ARGB32);
    options.fill(Qt::transparent);
    // One QPainter is reused for every image. It must end() on one image before begin() on the
    // next, because a QPainter paints on one device at a time.
    p.begin(&options);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::black);
    for (int x : {4, 12, 20})
        p.drawEllipse(QPointF(x, 12), 2.5, 2.5);
    p.end();
    options.save(folder + QStringLiteral("/options_Test_black.png"));
    // A stick figure on orange. The head circle sits at (80,40); the body line runs from y 60 to
    // 110; two legs spread to x 55 and 105; the arms run across at y 75.
    QImage exercise(160, 160, QImage::Format_ARGB32);
    exercise.fill(QColor(250, 160, 60));
    p.begin(&exercise);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(QPointF(80, 40), 18, 18);
    p.setPen(QPen(QColor(40, 40, 40), 12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(80, 60, 80, 110);
    p.drawLine(80, 110, 55, 150);
    p.drawLine(80, 110, 105, 150);
    p.drawLine(50, 75, 110, 75);
    p.end();
    exercise.save(folder + QStringLiteral("/pushups@2x.png"));
    // Menu arrows and icons.
    const QList<std::pair<QString, QColor>> arrows = {{QStringLiteral("arrow-right"), Qt::white},
                                                      {QStringLiteral("arrow-right_Gray"), QColor(85, 85, 85)},
                                                      {QStringLiteral("arrow-down"), QColor(85, 85, 85)}};
    // Each arrow is a chevron drawn with a 2.5 px round-capped pen. "arrow-down" opens downward
    // through (12,15); every other name points right through (15,12).
    for (const auto &[name, color] : arrows) {
        QImage arrow(24, 24, QImage::Format_ARGB32);
        arrow.fill(Qt::transparent);
        p.begin(&arrow);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(color, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (name == QLatin1String("arrow-down"))
            p.drawPolyline(QPolygonF({QPointF(7, 9), QPointF(12, 15), QPointF(17, 9)}));
        else
            p.drawPolyline(QPolygonF({QPointF(9, 7), QPointF(15, 12), QPointF(9, 17)}));
        p.end();
        arrow.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    // Each icon is a 24 px square filled with its colour, with a white dot of radius 5 in the
    // centre. MenuTree picks the lit or the "_No" name depending on whether its root is selected.
    const QList<std::pair<QString, QColor>> icons = {{QStringLiteral("GymIcon"), QColor(230, 80, 60)},
                                                     {QStringLiteral("GymIcon_No"), QColor(120, 120, 120)},
                                                     {QStringLiteral("create_No"), QColor(120, 120, 120)},
                                                     {QStringLiteral("difficultyLevel"), QColor(230, 80, 60)},
                                                     {QStringLiteral("difficultyLevel_No"), QColor(120, 120, 120)},
                                                     {QStringLiteral("muscle3"), QColor(120, 120, 120)}};
    for (const auto &[name, color] : icons) {
        QImage icon(24, 24, QImage::Format_ARGB32);
        icon.fill(color);
        p.begin(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(12, 12), 5, 5);
        p.end();
        icon.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
}

// Feeds MainScreen's collection with six cards, alternating between two identifiers. makeCard is
// registered for both identifiers, so the two kinds of card differ only in the tint and title set
// here.
class Cards : public CollectionViewDataSource, public CollectionViewDelegate
{
public:
    int numberOfItemsInSection(CollectionView *, int) override { return 6; }
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *view, const IndexPath &indexPath) override
    {
        // Odd items use "Cells" with orange, even items use "Cells2" with blue, each at 20% alpha.
        // For example, item 0 gets "Cells2", blue, and the title "Routine 1".
        const QString identifier = indexPath.item % 2 ? QStringLiteral("Cells") : QStringLiteral("Cells2");
        CollectionViewCell *cell = view->dequeueReusableCell(identifier, indexPath);
        QColor color = indexPath.item % 2 ? QColor(255, 149, 0) : QColor(0, 122, 255);
        color.setAlphaF(0.2);
        cell->setBackgroundColor(color);
        // findChild checks direct children before descending. The title is a direct child of a
        // cell from makeCard, so it is found before anything inside the pictures view.
        auto *title = cell->findChild<Label *>();
        title->setText(QStringLiteral("Routine %1").arg(indexPath.item + 1));
        return cell;
    }
    QSizeF sizeForItemAtIndexPath(CollectionView *view, const IndexPath &) override
    {
        // Each card is as wide as the collection and 200 px high. That height holds makeCard's
        // title (y 5 to 35) and its pictures view (y 40 to 190).
        return QSizeF(view->width(), 200);
    }
};

// Backs the horizontal rep picker in PlayerScreen with 300 cells of 64 by 60. Cell i shows the
// number i, so row 0 shows "0" and row 299 shows "299".
class Numbers : public CollectionViewDataSource, public CollectionViewDelegate
{
public:
    int numberOfItemsInSection(CollectionView *, int) override { return 300; }
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *view, const IndexPath &indexPath) override
    {
        CollectionViewCell *cell = view->dequeueReusableCell(QStringLiteral("HowManyRepsCell"), indexPath);
        auto *label = cell->findChild<Label *>();
        label->setText(QString::number(indexPath.item));
        return cell;
    }
    QSizeF sizeForItemAtIndexPath(CollectionView *, const IndexPath &) override { return QSizeF(64, 60); }
};

// The factory registered for both card identifiers. Title and pictures are created with the cell
// as their Qt parent, so they are deleted along with the cell.
CollectionViewCell *makeCard()
{
    auto *cell = new CollectionViewCell;
    auto *title = new Label(cell);
    title->setGeometry(10, 5, 300, 30);
    title->setFont(Font::named(QStringLiteral("HelveticaNeue-Bold"), 18));
    auto *pictures = new View(cell);
    pictures->setGeometry(10, 40, 300, 150);
    pictures->setBackgroundColor(QColor(105, 105, 105, 102));
    // The thumbnails start at x 10, 82, 154 and 226. Each is 64 wide, so the last ends at 290,
    // inside the 300 px pictures view.
    for (int i = 0; i < 4; ++i) {
        auto *thumb = new ImageView(pictures);
        thumb->setImageNamed(QStringLiteral("pushups"));
        thumb->setGeometry(10 + i * 72, 20, 64, 64);
        thumb->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    }
    InnerShadow::addTo(pictures, InnerShadow::AllSides, 17.5, QColor(0, 0, 0, 69));
    return cell;
}

// The first screen of the centre navigation. cards is held by value, and its address is given to
// the collection as both delegate and data source, so it lives exactly as long as the screen.
class MainScreen : public ViewController
{
public:
    Cards cards;
    CollectionView *collection = nullptr;

protected:
    void viewDidLoad() override
    {
        setTitle(QStringLiteral("All Routines"));
        collection = new CollectionView(view());
        collection->setMinimumLineSpacing(0);
        // Both identifiers that Cards asks for are registered before the data source is set, so
        // every dequeue finds a factory.
        collection->registerClass(QStringLiteral("Cells"), makeCard);
        collection->registerClass(QStringLiteral("Cells2"), makeCard);
        collection->setDelegate(&cards);
        collection->setDataSource(&cards);
        auto *left = new Button;
        left->setFixedSize(17, 15);
        left->setImage(Image::named(QStringLiteral("menuOptions_black")));
        // The left panel width is computed when the button is clicked, not at load time. For a 320
        // px view it is 320 - 60 = 260. main clicks this button to take the left-panel shot.
        connect(left, &QAbstractButton::clicked, this, [this] {
            sidePanelController()->setLeftFixedWidth(view()->width() - 60);
            sidePanelController()->toggleLeftPanel();
        });
        navigationItem()->setLeftBarButtonItem(new BarButtonItem(left));
        auto *right = new Button;
        right->setFixedSize(24, 24);
        right->setImage(Image::named(QStringLiteral("options_Test_black")));
        navigationItem()->setRightBarButtonItem(new BarButtonItem(right));
    }
    // The collection is resized to the view's rect on every appearance. This uses the size the
    // view has at that moment rather than its size at load.
    void viewWillAppear(bool) override { collection->setGeometry(view()->rect()); }
};

// A plain dark panel with one label. The label is placed inside the strip of the panel that the
// side controller leaves visible.
class Menu : public ViewController
{
public:
    explicit Menu(const QString &text, bool right)
        : m_text(text)
        , m_right(right)
    {
    }

protected:
    void viewDidLoad() override
    {
        static_cast<View *>(view())->setBackgroundColor(QColor(36, 36, 36));
        // This needs sidePanelController() when the view loads, so the menu must already be a
        // panel of a SidePanelController. m_right picks which visible width is read.
        const double visible = m_right ? sidePanelController()->rightVisibleWidth()
                                       : sidePanelController()->leftVisibleWidth();
        auto *label = new Label(m_text, view());
        label->setTextColor(Qt::white);
        label->setFont(Font::named(QStringLiteral("Helvetica"), 17));
        // Example: with a 320 px view and 260 px visible, a right menu puts its label at x = 320 -
        // 260 + 20 = 80, 220 wide. A left menu starts it at 20, also 220 wide.
        const int x = m_right ? int(view()->width() - visible) + 20 : 20;
        label->setGeometry(x, 40, int(visible) - 40, 30);
    }

private:
    QString m_text;
    bool m_right;
};

// The workout player screen. A picture sits inside a countdown ring, with Done, SKIP and Save
// buttons and page dots. A blurred panel near the bottom holds the horizontal rep picker.
class PlayerScreen : public ViewController
{
public:
    Numbers numbers;

protected:
    void viewDidLoad() override
    {
        setTitle(QStringLiteral("Beginner Routine"));
        auto *root = static_cast<View *>(view());
        root->setBackgroundColor(QColor(0, 169, 218, 26));
        // The ball is created before the ring, so the ring, a later sibling, stacks above it. The
        // ring's 200 px square at (60,10) frames the 180 px ball at (70,20) with 10 px on each
        // side.
        auto *ball = new ImageView(root);
        ball->setGeometry(70, 20, 180, 180);
        ball->setImageNamed(QStringLiteral("pushups"));
        ball->setContentMode(ImageView::ContentMode::ScaleAspectFit);
        auto *ring = new CountdownRing(CountdownRing::Style::Solid, root);
        ring->setGeometry(60, 10, 200, 200);
        ring->setColor(Qt::white);
        ring->setHighlightColor(Qt::white);
        ring->setMaxValue(30);
        ring->setCaption(QStringLiteral("sec"));
        ring->setTouchEnabled(false);
        // The ring is given -3 before the value it ends on, which is 21 out of the maximum of 30
        // set above.
        ring->setValue(-3);
        ring->setValue(21);
        auto *next = new Button(QStringLiteral("Done"), root);
        next->setGeometry(20, 220, 200, 44);
        next->setBackgroundColor(QColor(218, 195, 0));
        next->layer()->setCornerRadius(3);
        next->setTitleColor(Qt::white);
        next->setFont(Font::named(QStringLiteral("HelveticaNeue"), 18));
        // SKIP shares Done's row at y 220. Done spans x 20 to 220 and SKIP spans x 240 to 320.
        auto *skip = new Button(QStringLiteral("SKIP"), root);
        skip->setGeometry(240, 220, 80, 44);
        skip->setBackgroundColor(QColor(218, 195, 0));
        skip->layer()->setCornerRadius(3);
        skip->setTitleColor(Qt::white);
        skip->setFont(Font::named(QStringLiteral("HelveticaNeue"), 14));
        auto *save = new Button(QStringLiteral("Save"), root);
        save->setGeometry(20, 272, 280, 36);
        save->layer()->setGradient(QColor(156, 193, 138), QColor(139, 175, 121));
        save->layer()->setCornerRadius(5);
        save->layer()->setMasksToBounds(true);
        save->setTitleColor(Qt::white);
        auto *pages = new PageControl(root);
        pages->setGeometry(0, 305, 320, 20);
        pages->setPageIndicatorTintColor(QColor(0, 0, 0, 60));
        pages->setCurrentPageIndicatorTintColor(Qt::black);
        pages->setNumberOfPages(2);
        pages->setCurrentPage(1);

        // The blur is placed relative to the root's height. For a root 568 px high, y = 568 - 64 -
        // 188 = 316, so the panel ends 64 px above the bottom.
        auto *blur = new BlurView(root);
        blur->setGeometry(0, root->height() - 64 - 188, 320, 188);
        blur->setTintColor(QColor::fromRgbF(0, 0.5, 0.5, 1));
        auto *question = new Label(QStringLiteral("HOW MANY REPS HAVE YOU DONE?"), blur);
        question->setGeometry(0, 20, 320, 30);
        question->setAlignment(Qt::AlignCenter);
        question->setTextColor(Qt::white);
        question->setFont(Font::named(QStringLiteral("HelveticaNeue-Bold"), 16));
        // The picker has no spacing and scrolls horizontally. Cell i therefore starts at x = 64 ×
        // i, across 300 × 64 = 19200 px of content.
        auto *picker = new CollectionView(blur);
        picker->setGeometry(0, 70, 320, 60);
        picker->setScrollDirection(Qt::Horizontal);
        picker->setMinimumLineSpacing(0);
        picker->setMinimumInteritemSpacing(0);
        picker->registerClass(QStringLiteral("HowManyRepsCell"), [] {
            auto *cell = new CollectionViewCell;
            auto *label = new Label(cell);
            label->setGeometry(0, 0, 64, 60);
            label->setAlignment(Qt::AlignCenter);
            label->setTextColor(Qt::white);
            label->setFont(Font::named(QStringLiteral("Helvetica"), 50));
            return cell;
        });
        picker->setDelegate(&numbers);
        picker->setDataSource(&numbers);
        // A target of 1: one empty cell's width before the first number.
        picker->setContentOffset(QPointF(-64, 0));
        auto *margin = new Label(blur);
        // The frame covers x 128 to 192. With the content offset at -64, cell 0 sits at 64 to 128
        // and cell 1 at 128 to 192, so the number 1 appears inside the frame.
        margin->setGeometry(128, 70, 64, 60);
        margin->layer()->setBorderWidth(4);
        margin->layer()->setBorderColor(Qt::white);
        // Kept so viewDidAppear can reach the blur. It is only set once viewDidLoad has run.
        m_blur = blur;
    }
    void viewDidAppear(bool) override { m_blur->updateAsynchronously(); }

private:
    BlurView *m_blur = nullptr;
};

// The second step of the routine editor: three rows of segments.
class CyclesScreen : public ViewController
{
protected:
    // Stacks three question labels, each with a segmented control below it, centred in a 320 px
    // width and starting at y 50.
    void viewDidLoad() override
    {
        setTitle(QStringLiteral("Custom Workouts"));
        auto *container = new View(view());
        container->setGeometry(view()->rect());
        container->setBackgroundColor(QColor::fromRgbF(0.96, 0.96, 0.96));
        const QList<QStringList> choices = {
            {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")},
            {QStringLiteral("0 Sec"), QStringLiteral("30 Sec"), QStringLiteral("1 Min")},
            {QStringLiteral("0 Sec"), QStringLiteral("1 Min"), QStringLiteral("2 Min"), QStringLiteral("3 Min")}};
        const QStringList questions = {QStringLiteral("How many cycles do you want?"),
                                       QStringLiteral("How many seconds of rest between each exercise?"),
                                       QStringLiteral("How many seconds of rest between each Cycle?")};
        // One starting index per row. 1, 1 and 3 select "3", "30 Sec" and "3 Min".
        const QList<int> chosen = {1, 1, 3};
        int y = 50;
        for (int i = 0; i < 3; ++i) {
            auto *label = new Label(questions.at(i), container);
            label->setGeometry(15, y, 290, 20);
            label->setFont(Font::named(QStringLiteral("HelveticaNeue"), 12));
            label->setTextColor(Qt::darkGray);
            label->setAlignment(Qt::AlignCenter);
            auto *control = new SegmentedControl(choices.at(i), container);
            control->setBackgroundColor(QColor::fromRgbF(0.9, 0.9, 0.9));
            control->setSegmentIndicatorBackgroundColor(Qt::white);
            control->setSegmentIndicatorInset(0);
            control->setTitleTextColor(Qt::lightGray);
            control->setSelectedTitleTextColor(Qt::darkGray);
            control->sizeToFit();
            // The control is centred horizontally (x = 160 - width/2). Its centre is placed 25 px
            // below the label's bottom edge; QRect::bottom() is the last pixel row, hence the +1.
            // Example: a label at y 50, 20 high, has bottom() 69, so the centre is at y 95.
            control->move(160 - control->width() / 2, label->geometry().bottom() + 1 + 25 - control->height() / 2);
            control->setSelectedSegmentIndex(chosen.at(i));
            // The next label starts 10 px below this control. A control at y 80 that is 30 high
            // has bottom() 109, so the next y is 120.
            y = control->geometry().bottom() + 1 + 10;
        }
    }
};

// A two-wheel weight picker. Component 0 lists whole kilos from 30 to 200 (171 rows: row 0 is
// "30", row 170 is "200"). Component 1 lists tenths from ".0 kg" to ".9 kg".
class WeightWheel : public PickerViewDataSource, public PickerViewDelegate
{
public:
    int numberOfComponentsInPickerView(PickerView *) override { return 2; }
    int numberOfRowsInComponent(PickerView *, int component) override { return component == 0 ? 171 : 10; }
    QString titleForRow(PickerView *, int row, int component) override
    {
        return component == 0 ? QString::number(30 + row) : QStringLiteral(".%1 kg").arg(row);
    }
};

void shotsOfControls()
{
    // Set again here because main switches to scale 1 just before calling the gallery functions.
    Animation::setScale(0);
    Window window;
    auto *screen = new CyclesScreen;
    window.setRootViewController(new NavigationController(screen));
    window.makeKeyAndVisible();
    save(&window, QStringLiteral("11-segments"));

    // Static, so the address handed to the picker stays valid beyond this function's scope.
    static WeightWheel weights;
    auto *sheet = new PickerSheet({QStringLiteral("Select"), PickerAction::Style::Done, {}},
                                  {QStringLiteral("Cancel"), PickerAction::Style::Cancel, {}});
    sheet->picker()->setTag(1);
    sheet->picker()->setDelegate(&weights);
    sheet->picker()->setDataSource(&weights);
    // Row 55 of component 0 is "85" and row 4 of component 1 is ".4 kg", so the sheet opens on
    // 85.4 kg.
    sheet->picker()->selectRow(55, 0, false);
    sheet->picker()->selectRow(4, 1, false);
    sheet->presentOver(screen, true);
    save(&window, QStringLiteral("12-picker-sheet"));
    // Dismissed without animation while its window, a local of this function, still exists.
    sheet->dismiss(false);
}

// The left menu's tree, drawn as the menus draw their rows.
class MenuTree : public TreeViewDataSource, public TreeViewDelegate
{
public:
    // One top-level menu entry: its title, its child titles, and the icon names for its selected
    // and unselected looks.
    struct Node
    {
        QString name;
        QStringList children;
        QString lit;
        QString dim;
    };
    // Tree items are the addresses of strings inside these nodes. Adding or removing entries after
    // construction would move them and leave childItems and selected pointing at old storage.
    QList<Node> roots = {
        {QStringLiteral("Workouts"),
         {QStringLiteral("All Routines"), QStringLiteral("My Workouts"), QStringLiteral("Favorites")},
         QStringLiteral("GymIcon"), QStringLiteral("GymIcon_No")},
        {QStringLiteral("Create"), {QStringLiteral("Custom Workouts")}, QStringLiteral("create"), QStringLiteral("create_No")},
        {QStringLiteral("Workouts By Difficulty"),
         {QStringLiteral("All Routines"), QStringLiteral("Easy Routines"), QStringLiteral("Medium Routines"),
          QStringLiteral("Hard Routines")},
         QStringLiteral("difficultyLevel"), QStringLiteral("difficultyLevel_No")},
        {QStringLiteral("Workouts By Muscles"),
         {QStringLiteral("Abs Routines"), QStringLiteral("Arms Routines"), QStringLiteral("Back Routines")},
         QStringLiteral("muscle2"), QStringLiteral("muscle3")}};
    // Children are told apart from roots by pointing into their root's list.
    QList<QList<QString *>> childItems;
    // Points at the selected root's name. It starts at the first root and only ever points at a
    // root.
    QString *selected = nullptr;

    // Builds childItems from the children lists, one list of pointers per root, in the same order
    // as roots. Then it selects the first root.
    MenuTree()
    {
        for (Node &root : roots) {
            QList<QString *> items;
            for (QString &child : root.children)
                items << &child;
            childItems << items;
        }
        selected = &roots.first().name;
    }
    // Compares addresses, not text, against each root's name. A child or a null item returns -1,
    // which is how children are told apart from roots even when their text matches, as the two
    // "All Routines" entries do.
    int rootIndex(TreeItem item) const
    {
        for (int i = 0; i < roots.size(); ++i) {
            if (item == &roots.at(i).name)
                return i;
        }
        return -1;
    }
    // A null item stands for the top of the tree, which has four roots. A root reports its child
    // count (3, 1, 4 and 3). A child reports 0, so children are leaves.
    int numberOfChildrenOfItem(TreeView *, TreeItem item) override
    {
        if (!item)
            return int(roots.size());
        const int root = rootIndex(item);
        return root >= 0 ? int(childItems.at(root).size()) : 0;
    }
    // With no parent, the index picks a root's name. Otherwise the index-th child pointer of that
    // root is returned. The item must be a root here, since it is looked up through rootIndex.
    TreeItem child(TreeView *, int index, TreeItem item) override
    {
        return item ? TreeItem(childItems.at(rootIndex(item)).at(index)) : TreeItem(&roots[index].name);
    }
    // Cells are reused, so the icon, arrow, text colour and gradient are reset before each row is
    // styled again. A child only gets a flat dark background; a root also gets its icon, gradient
    // and arrow.
    void style(TableViewCell *cell, TreeView *tree, TreeItem item)
    {
        auto *title = cell->findChild<Label *>(QStringLiteral("title"));
        auto *icon = cell->findChild<ImageView *>(QStringLiteral("icon"));
        auto *arrow = cell->findChild<ImageView *>(QStringLiteral("arrow"));
        const int level = tree->levelForCellForItem(item);
        title->setText(*static_cast<QString *>(item));
        // Indent is level × 20 + 44. Roots start at 44, just right of the icon (10 to 34);
        // children start at 64.
        title->move(level * 20 + 44, 0);
        icon->setImage({});
        arrow->setImage({});
        title->setTextColor(Qt::white);
        cell->layer()->clearGradient();
        if (level > 0) {
            cell->setBackgroundColor(QColor(30, 30, 30));
            return;
        }
        // Reached only for level 0, where the item is a root, so rootIndex finds it.
        const Node &root = roots.at(rootIndex(item));
        const bool isSelected = item == selected;
        icon->setImageNamed(isSelected ? root.lit : root.dim);
        // The selected root gets a light gradient, grey text, and an arrow that points down when
        // expanded and grey-right when not. Other roots get a dark gradient and a white right
        // arrow.
        if (isSelected) {
            cell->layer()->setGradient(QColor(204, 204, 204), QColor(182, 182, 182));
            title->setTextColor(QColor(85, 85, 85));
            arrow->setImageNamed(tree->isCellForItemExpanded(item) ? QStringLiteral("arrow-down")
                                                                   : QStringLiteral("arrow-right_Gray"));
        } else {
            cell->layer()->setGradient(QColor(70, 68, 68), QColor(29, 29, 29));
            arrow->setImageNamed(QStringLiteral("arrow-right"));
        }
    }
    // Every look comes from style(). Selection highlighting is switched off, so only the gradient
    // marks the selected root.
    TableViewCell *cellForItem(TreeView *tree, TreeItem item) override
    {
        TableViewCell *cell = tree->dequeueReusableCellWithIdentifier(QStringLiteral("RATableViewCell"));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        style(cell, tree, item);
        return cell;
    }
    // Returns true for every item, roots and children alike.
    bool canEditRowForItem(TreeView *, TreeItem) override { return true; }
    // Only roots expand; children have no children of their own.
    bool shouldExpandRowForItem(TreeView *tree, TreeItem item) override { return tree->levelForCellForItem(item) == 0; }
    // Ignores children and a tap on the already selected root. Only the old root is restyled here;
    // the new root gets its selected look from willExpandRowForItem or from style() when its cell
    // is next built.
    void didSelectRowForItem(TreeView *tree, TreeItem item) override
    {
        if (tree->levelForCellForItem(item) != 0 || item == selected)
            return;
        // selected is changed before the old root is collapsed and restyled, so style() sees the
        // old root as unselected and gives it the dark look.
        QString *old = selected;
        selected = static_cast<QString *>(item);
        tree->collapseRowForItem(old, TreeView::RowAnimation::Automatic);
        if (TableViewCell *cell = tree->cellForItem(old))
            style(cell, tree, old);
    }
    // Paints the selected look (the same colours as style()'s selected branch) straight onto the
    // cell that is expanding, if the tree returns one. The cell must come from makeMenuCell,
    // because its parts are found by object name.
    void willExpandRowForItem(TreeView *tree, TreeItem item) override
    {
        if (TableViewCell *cell = tree->cellForItem(item)) {
            cell->layer()->setGradient(QColor(204, 204, 204), QColor(182, 182, 182));
            cell->findChild<Label *>(QStringLiteral("title"))->setTextColor(QColor(85, 85, 85));
            cell->findChild<ImageView *>(QStringLiteral("arrow"))->setImageNamed(QStringLiteral("arrow-down"));
            cell->findChild<ImageView *>(QStringLiteral("icon"))->setImageNamed(roots.at(rootIndex(item)).lit);
        }
    }
};

// The object names "icon", "title" and "arrow" are how style() and willExpandRowForItem find the
// parts, so they must stay in step. The arrow's span of 228 to 252 fits inside MenuScreen's 256 px
// tree.
TableViewCell *makeMenuCell()
{
    auto *cell = new TableViewCell;
    auto *icon = new ImageView(cell->contentView());
    icon->setObjectName(QStringLiteral("icon"));
    icon->setGeometry(10, 10, 24, 24);
    icon->layer()->setCornerRadius(5);
    icon->layer()->setMasksToBounds(true);
    auto *title = new Label(cell->contentView());
    title->setObjectName(QStringLiteral("title"));
    title->resize(180, 44);
    title->setFont(Font::named(QStringLiteral("HelveticaNeue"), 15));
    auto *arrow = new ImageView(cell->contentView());
    arrow->setObjectName(QStringLiteral("arrow"));
    arrow->setGeometry(228, 10, 24, 24);
    return cell;
}

// Hosts the menu tree, 256 px wide, on the same dark colour as the menus. menu is a member and
// serves as both delegate and data source.
class MenuScreen : public ViewController
{
public:
    MenuTree menu;
    TreeView *tree = nullptr;

protected:
    void viewDidLoad() override
    {
        static_cast<View *>(view())->setBackgroundColor(QColor(36, 36, 36));
        tree = new TreeView(view());
        tree->setGeometry(0, 0, 256, view()->height());
        tree->registerClass(QStringLiteral("RATableViewCell"), makeMenuCell);
        tree->setDelegate(&menu);
        tree->setDataSource(&menu);
        tree->setBackgroundColor(QColor(36, 36, 36));
        // Opens the initially selected root, "Workouts", when the view loads, so its three
        // children show as rows.
        tree->expandRowForItem(menu.selected, false, TreeView::RowAnimation::Automatic);
    }
};

// The routine editor's exercise rows.
class ExerciseRows : public TableViewDataSource, public TableViewDelegate
{
public:
    // names and codes are parallel lists: index i of one goes with index i of the other. An empty
    // code leaves the reps label blank, as for "Lunges".
    QStringList names = {QStringLiteral("Push Ups"), QStringLiteral("Squats"), QStringLiteral("Lunges"),
                         QStringLiteral("Crunches"), QStringLiteral("Burpees")};
    QStringList codes = {QStringLiteral("12 Reps"), QStringLiteral("1MIN30SEC"), QString(), QStringLiteral("20 Reps"),
                         QStringLiteral("8 Reps")};
    int numberOfRowsInSection(TableView *, int) override { return int(names.size()); }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override
    {
        // The labels are found by the object names that makeExerciseCell gives them.
        TableViewCell *cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("CreateCustomRoutinesTableViewCell"));
        cell->setBackgroundColor(QColor(12, 155, 199));
        cell->imageView()->setImage(Image::named(QStringLiteral("pushups")));
        cell->findChild<Label *>(QStringLiteral("exName"))->setText(names.at(indexPath.row()));
        cell->findChild<Label *>(QStringLiteral("numberOfReps"))->setText(codes.at(indexPath.row()));
        return cell;
    }
    // Both lists are moved the same way so the pairs stay matched. Moving row 0 to 2 puts "Push
    // Ups" and "12 Reps" both at index 2.
    void moveRowAtIndexPath(TableView *, const IndexPath &from, const IndexPath &to) override
    {
        names.move(from.row(), to.row());
        codes.move(from.row(), to.row());
    }
};

// The name spans x 52 to 212 and the reps label, aligned right, spans x 210 to 310 of a 320 px
// table.
TableViewCell *makeExerciseCell()
{
    auto *cell = new TableViewCell;
    auto *name = new Label(cell->contentView());
    name->setObjectName(QStringLiteral("exName"));
    name->setGeometry(52, 0, 160, 40);
    name->setTextColor(Qt::white);
    auto *reps = new Label(cell->contentView());
    reps->setObjectName(QStringLiteral("numberOfReps"));
    reps->setGeometry(210, 0, 100, 40);
    reps->setTextColor(Qt::white);
    reps->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return cell;
}

// First comes the menu tree in its own window, closed at the end of the inner block. Then comes a
// reorderable exercise table with its swipe, lift and tooltip shots.
void shotsOfTables()
{
    Animation::setScale(0);
    {
        Window window;
        auto *screen = new MenuScreen;
        window.setRootViewController(screen);
        window.makeKeyAndVisible();
        save(&window, QStringLiteral("13-tree"));
        // The click at (100,22) falls inside the cell of the third root, "Workouts By Difficulty".
        // didSelectRowForItem then moves the selection away from "Workouts" and collapses it.
        QTest::mouseClick(screen->tree->cellForItem(&screen->menu.roots[2].name), Qt::LeftButton, {}, QPoint(100, 22));
        save(&window, QStringLiteral("14-tree-accordion"));
        TableView *table = screen->tree->tableView();
        const QPoint row = table->rectForRowAtIndexPath({0, 4}).center();
        // Drags 120 px to the left from the centre of the chosen row. canEditRowForItem allows
        // editing on every item.
        Touch::drag(table, row, row - QPoint(120, 0));
        save(&window, QStringLiteral("15-tree-swipe"));
    }
    Window window;
    auto *screen = new ViewController;
    screen->setTitle(QStringLiteral("Custom Workouts"));
    window.setRootViewController(new NavigationController(screen));
    window.makeKeyAndVisible();
    // Static, so the address given to the table stays valid beyond this function's scope.
    static ExerciseRows rows;
    auto *table = new ReorderTableView(screen->view());
    // Five rows of 40 px fill the 200 px height exactly.
    table->setGeometry(0, 100, 320, 200);
    table->setRowHeight(40);
    table->registerClass(QStringLiteral("CreateCustomRoutinesTableViewCell"), makeExerciseCell);
    table->setDelegate(&rows);
    table->setDataSource(&rows);
    table->show();
    save(&window, QStringLiteral("16-table"));
    // Presses in the first row (y 0 to 40) and holds for the long-press time plus 200 ms.
    // LongPressSeconds is in seconds, hence × 1000. The touch then moves to y 70, inside the
    // second row (40 to 80).
    Touch::press(table, QPoint(100, 20));
    wait(int(ReorderTableView::LongPressSeconds * 1000) + 200);
    Touch::move(table, QPoint(100, 70), 4);
    save(&window, QStringLiteral("17-table-lifted"));
    Touch::release(table, QPoint(100, 70));
    // A 100 px leftward drag across the fourth row, which spans y 120 to 160.
    Touch::drag(table, QPoint(250, 140), QPoint(150, 140));
    save(&window, QStringLiteral("18-table-swipe"));
    QTest::mouseClick(table, Qt::LeftButton, {}, QPoint(10, 10));

    // Both tips are attached to the table, one with its arrow up and one with its arrow down.
    // showNextTooltip is called once for each tip and a third time after the last shot.
    auto *tooltips = new TooltipSequence(screen);
    tooltips->addTooltip(table,
                         QStringLiteral("You have to add how many reps or time to each exercise you added. Tap on "
                                        "every exercise and add reps/time!"),
                         TooltipSequence::ArrowDirection::Up, 260);
    tooltips->addTooltip(table,
                         QStringLiteral("If you change your mind with one of the exercise just swipe Left and Delete It."),
                         TooltipSequence::ArrowDirection::Down, 260);
    tooltips->setShowsBackdrop(true);
    tooltips->showNextTooltip();
    save(&window, QStringLiteral("19-tooltip-below"));
    tooltips->showNextTooltip();
    save(&window, QStringLiteral("20-tooltip-above"));
    tooltips->showNextTooltip();
}

// Serves the graph from two parallel lists. labels needs at least as many entries as values,
// because the graph's point count is taken from values.
class WeightHistory : public LineGraphDataSource
{
public:
    QList<double> values;
    QStringList labels;
    int numberOfPointsInLineGraph(LineGraphView *) override { return int(values.size()); }
    double valueForPointAtIndex(LineGraphView *, int index) override { return values.at(index); }
    QString labelOnXAxisForIndex(LineGraphView *, int index) override { return labels.at(index); }
};

// Gives both graphs the same styling. The under-line gradient runs from opaque white to white with
// alpha 0. The data source is set last, after the configuration.
LineGraphView *makeGraph(QWidget *parent, WeightHistory *history)
{
    auto *graph = new LineGraphView(parent);
    graph->setCurvedLine(true);
    graph->setReferenceLinesOnXAxis(true);
    graph->setReferenceLinesOnYAxis(true);
    graph->setYAxisReferenceLineDashPattern({2, 2});
    graph->setReferenceAxisFrame(true);
    graph->setPointColor(QColor(234, 234, 234));
    graph->setPointSize(10);
    graph->setLineColor(Qt::white);
    graph->setLineWidth(3);
    graph->setLineAlpha(1);
    graph->setTopColor(QColor(0, 140, 255));
    graph->setBottomColor(QColor(0, 140, 255));
    QColor clear = Qt::white;
    clear.setAlpha(0);
    graph->setBottomGradient({{0, Qt::white}, {1, clear}});
    graph->setBackgroundColor(QColor(0, 140, 255));
    graph->setTouchReportEnabled(true);
    graph->setPopUpReportEnabled(true);
    graph->setYAxisLabelsShown(true);
    graph->setAutoScaleYAxis(true);
    // A printf-style format with one decimal place, so 82.4 is shown as "82.4".
    graph->setFormatStringForValues(QStringLiteral("%.1f"));
    graph->setEntryAnimation(LineGraphView::EntryAnimation::Fade);
    graph->setDataSource(history);
    return graph;
}

// Draws a seven-point history above a graph with a single point, then a shot with both held down.
void shotsOfGraphs()
{
    Animation::setScale(0);
    Window window;
    auto *screen = new ViewController;
    screen->setTitle(QStringLiteral("Weight Progress"));
    window.setRootViewController(new NavigationController(screen));
    static_cast<View *>(screen->view())->setBackgroundColor(QColor(36, 36, 36));
    static WeightHistory weights;
    weights.values = {82.4, 81.5, 83.0, 80.2, 79.5, 78.0, 78.6};
    weights.labels = {QStringLiteral("01/05"), QStringLiteral("01/19"), QStringLiteral("02/02"),
                      QStringLiteral("02/16"), QStringLiteral("03/01"), QStringLiteral("03/15"),
                      QStringLiteral("03/29")};
    auto *graph = makeGraph(screen->view(), &weights);
    graph->setGeometry(0, 20, 320, 230);
    static WeightHistory single;
    single.values = {101.6};
    single.labels = {QStringLiteral("03/03")};
    auto *one = makeGraph(screen->view(), &single);
    one->setGeometry(0, 270, 320, 200);
    window.makeKeyAndVisible();
    save(&window, QStringLiteral("21-graph"));
    // Both presses happen before the shot, so both reports appear together. They show point 3
    // (80.2) and the lone point (101.6), and are released afterwards.
    Touch::press(graph, graph->positionOfPointAtIndex(3).toPoint());
    Touch::press(one, one->positionOfPointAtIndex(0).toPoint());
    save(&window, QStringLiteral("22-graph-touched"));
    Touch::release(graph, graph->positionOfPointAtIndex(3).toPoint());
    Touch::release(one, one->positionOfPointAtIndex(0).toPoint());
}

// Marks workout days by day of the month alone. Days with day % 5 == 2 or day % 7 == 3 count,
// which gives 2, 3, 7, 10, 12, 17, 22, 24, 27 and 31 in every month.
class WorkoutDays : public CalendarViewDataSource
{
public:
    // The calendar's maximum date. It is set by the caller before the calendar is given this data
    // source.
    QDateTime last;
    bool workedOut(const QDateTime &date) const
    {
        const DayMonthYear day = Calendar::components(date);
        return day.day % 5 == 2 || day.day % 7 == 3;
    }
    QString subtitleForDate(CalendarView *, const QDateTime &date) override
    {
        return workedOut(date) ? QStringLiteral("YES") : QString();
    }
    bool hasEventForDate(CalendarView *, const QDateTime &date) override { return workedOut(date); }
    QDateTime minimumDateForCalendar(CalendarView *) override { return Calendar::dateFrom(1, 1, 2015); }
    QDateTime maximumDateForCalendar(CalendarView *) override { return last; }
};

void shotsOfCalendar()
{
    Animation::setScale(0);
    Window window;
    auto *screen = new ViewController;
    screen->setTitle(QStringLiteral("Calendar"));
    window.setRootViewController(new NavigationController(screen));
    static_cast<View *>(screen->view())->setBackgroundColor(QColor(65, 72, 82));
    static WorkoutDays days;
    const DayMonthYear today = Calendar::components(Clock::now());
    // The maximum is the last day of the year after today's year.
    days.last = Calendar::dateFrom(31, 12, today.year + 1);
    auto *calendar = new CalendarView(screen->view());
    calendar->setGeometry(0, 0, 320, 300);
    calendar->setDataSource(&days);
    calendar->setCurrentPage(Clock::now());
    window.makeKeyAndVisible();
    // Day 12 is clicked unless today is the 12th, in which case day 13 is clicked, so the clicked
    // date is never today. Day 12 is a workout day (12 % 5 == 2); day 13 is not.
    const QDate selected(today.year, today.month, today.day == 12 ? 13 : 12);
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->frameForDate(selected).center());
    save(&window, QStringLiteral("23-calendar"));
    // Swaps in a fixed maximum date and reloads, then returns to today's page and shortens the
    // calendar from 300 to 260 px before the second shot.
    days.last = Calendar::dateFrom(31, 10, 2020);
    calendar->reloadData();
    calendar->setCurrentPage(Clock::now());
    calendar->setGeometry(0, 0, 320, 260);
    save(&window, QStringLiteral("24-calendar-last-month"));
}

// A synthetic photo. The top and bottom hues are (seed × 47) % 360 and 60° past it; seed 2 gives
// 94 and 154. QImage::save picks JPEG or PNG from the path's suffix.
void writePhoto(const QString &path, int seed)
{
    QImage photo(640, 480, QImage::Format_RGB32);
    QPainter p(&photo);
    QLinearGradient sky(0, 0, 0, 480);
    sky.setColorAt(0, QColor::fromHsv((seed * 47) % 360, 120, 250));
    sky.setColorAt(1, QColor::fromHsv((seed * 47 + 60) % 360, 200, 120));
    p.fillRect(photo.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 240, 200));
    p.setPen(Qt::NoPen);
    // % binds before +, so x = 120 + (seed × 37) % 400. Seed 0 puts the sun at x 120; seed 20 puts
    // it at 120 + 340 = 460.
    p.drawEllipse(QPointF(120 + seed * 37 % 400, 140), 60, 60);
    p.end();
    photo.save(path);
}

// Fills a temporary folder with nine top-level JPEGs, three PNGs in "Holiday" and an empty
// "Family", then shoots the picker and one album. The folder is removed when this function
// returns, after the picker has been dismissed.
void shotsOfPhotoPicker()
{
    Animation::setScale(0);
    QTemporaryDir pictures;
    QDir(pictures.path()).mkdir(QStringLiteral("Holiday"));
    QDir(pictures.path()).mkdir(QStringLiteral("Family"));
    for (int i = 0; i < 9; ++i)
        writePhoto(pictures.filePath(QStringLiteral("IMG_%1.jpg").arg(1000 + i)), i);
    for (int i = 0; i < 3; ++i)
        writePhoto(pictures.filePath(QStringLiteral("Holiday/sea%1.png").arg(i)), 20 + i);
    Window window;
    auto *screen = new ViewController;
    screen->setTitle(QStringLiteral("Edit Profile"));
    window.setRootViewController(new NavigationController(screen));
    window.makeKeyAndVisible();
    auto *picker = new PhotoPicker;
    picker->setDirectory(pictures.path());
    picker->presentOver(screen, true);
    save(&window, QStringLiteral("25-photo-picker"));
    // Taps the collection cell at index path {0, 1} to open an album for the second shot.
    QTest::mouseClick(picker->collectionView()->cellForItemAtIndexPath({0, 1}), Qt::LeftButton);
    save(&window, QStringLiteral("26-photo-album"));
    picker->dismiss(false);
}
} // namespace

// The order matters: the application first, then the output folder, then the artwork and resource
// root, all before any view loads a named image. The navigation bar appearance is also set before
// the first navigation controller is built.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The first argument is decoded with the local 8-bit encoding. mkpath also creates any missing
    // parent folders.
    outputFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(outputFolder);
    QTemporaryDir images;
    writeImages(images.path());
    Bundle::setResourceRoot(images.path());
    Animation::setScale(0);

    NavigationBarAppearance look;
    look.barTintColor = Qt::white;
    look.tintColor = Qt::white;
    look.titleColor = Qt::black;
    look.titleFontName = QStringLiteral("HelveticaNeue");
    look.titleFontSize = 20;
    NavigationBar::setAppearance(look);

    Window window;
    // Left and right Menu panels with the MainScreen navigation in the centre.
    auto *container = new SidePanelController;
    container->setLeftPanel(new Menu(QStringLiteral("Left menu"), false));
    container->setRightPanel(new Menu(QStringLiteral("Right menu"), true));
    auto *main = new MainScreen;
    auto *navigation = new NavigationController(main);
    container->setCenterPanel(navigation);
    window.setRootViewController(container);
    window.makeKeyAndVisible();
    save(&window, QStringLiteral("01-main"));

    // Uses the same rule as the left button (view width minus 60). The first toggle opens the
    // right panel for the shot; the second closes it.
    container->setRightFixedWidth(main->view()->width() - 60);
    container->toggleRightPanel();
    save(&window, QStringLiteral("02-right-panel"));
    container->toggleRightPanel();
    main->navigationItem()->leftBarButtonItem()->customView()->setFocus();
    // Clicks the left bar button through QAbstractButton, which runs MainScreen's lambda that
    // sizes and opens the left panel. The cast relies on the custom view being the Button created
    // there.
    static_cast<QAbstractButton *>(main->navigationItem()->leftBarButtonItem()->customView())->click();
    save(&window, QStringLiteral("03-left-panel"));
    container->toggleLeftPanel();

    // A loading spinner over a translucent cover. The cover is created after the spinner, so
    // raise() is needed to put the spinner back on top. Both are deleted after the shot.
    auto *loading = new LoadingAnimation(Qt::red, main->view());
    loading->setGeometry(main->view()->rect());
    loading->setCircleSize(60);
    loading->show();
    loading->startAnimating();
    auto *cover = new ImageView(main->view());
    cover->setGeometry(0, 0, 320, 320);
    cover->setBackgroundColor(QColor(200, 200, 200, 120));
    cover->show();
    loading->raise();
    save(&window, QStringLiteral("04-loading"));
    loading->stopAnimating();
    delete loading;
    delete cover;

    // look still holds the earlier settings; only the back-title offset changes before it is
    // applied again and the player is pushed.
    look.backButtonTitleOffset = QPointF(0, -60);
    NavigationBar::setAppearance(look);
    navigation->navigationBar()->setTintColor(Qt::black);
    auto *player = new PlayerScreen;
    navigation->pushViewController(player, true);
    save(&window, QStringLiteral("05-player"));

    // An alert with two action buttons, a picture and a "Cancel" title, shown over the player and
    // closed after its shot.
    auto *alert = new AlertView;
    alert->addButton(QStringLiteral("Save and Exit"), {});
    alert->addButton(QStringLiteral("Exit Without Saving"), {});
    alert->setPicture(Image::named(QStringLiteral("pushups")));
    alert->showOver(player, QStringLiteral("Exit Workout"), QStringLiteral("Do you want to save this workout?"),
                    QStringLiteral("Cancel"));
    save(&window, QStringLiteral("06-alert"));
    alert->close();

    auto *title = new Label(QStringLiteral("Push Ups"));
    title->setFont(Font::named(QStringLiteral("HelveticaNeue"), 24));
    title->setNumberOfLines(0);
    title->setAlignment(Qt::AlignCenter);
    auto *text = new Label(QStringLiteral("Keep your body straight and lower yourself until your chest almost "
                                          "touches the floor, then push back up."));
    text->setFont(Font::named(QStringLiteral("HelveticaNeue"), 12));
    text->setNumberOfLines(0);
    text->setAlignment(Qt::AlignCenter);
    auto *close = new Button(QStringLiteral("Close Me"));
    close->setFixedSize(200, 60);
    close->setFont(Font::boldSystem(18));
    close->setTitleColor(Qt::white);
    close->setBackgroundColor(QColor::fromRgbF(0.46, 0.8, 1.0));
    close->layer()->setCornerRadius(4);
    // The card stacks the title, the body text and the close button, and is dismissed without
    // animation after its shot.
    auto *card = new PopupCard({title, text, close});
    card->presentOver(player, true);
    save(&window, QStringLiteral("07-popup"));
    card->dismiss(false);

    auto *editor = new ViewController;
    editor->setTitle(QStringLiteral("Custom Workouts"));
    main->presentViewController(new NavigationController(editor), true);
    save(&window, QStringLiteral("08-modal"));

    // With real durations: the modal half-way down, then the right panel half-way in.
    Animation::setScale(1);
    // Dismisses the modal with animation. The shot 120 ms in catches it part way; the further 600
    // ms lets it finish before the player is popped without animation.
    editor->dismissViewController(true);
    wait(120);
    save(&window, QStringLiteral("09-dismissing"));
    wait(600);
    navigation->popViewController(false);
    // The third right-panel toggle, which opens it again after the earlier open and close. The
    // shot is taken 80 ms into the slide.
    container->toggleRightPanel();
    wait(80);
    save(&window, QStringLiteral("10-right-panel-sliding"));
    // Each gallery builds its own Window and sets the animation scale back to 0. The main window
    // stays alive until main returns.
    shotsOfControls();
    shotsOfTables();
    shotsOfGraphs();
    shotsOfCalendar();
    shotsOfPhotoPicker();
    // Returns without app.exec(). All drawing is driven by the processEvents calls in save() and
    // wait().
    return 0;
}
