// What the user waits for, over the store of a long-time user (TenYearHistory) of ten
// and of thirty years, in the app's phone window (Application's launch): from the tap,
// or the menu row's choice, to the end of the first frame painted with the screen's
// data. Opening Weight Progress and showing the body tracker's graph page (their graphs
// painted with the history), opening a routine's workout detail from Workouts Progress
// (its graph painted with the first exercise's history), the calendar, the player from
// a routine card, and Workouts and Exercises Progress. Then the parts of the graphs'
// wait: a load, the first paint after it and a later paint at the store's whole
// history. Each row is the median of several runs (min-max); a row that is very slow
// stops early and says after how many runs. The machine's load is printed with each
// store.
//
// The three graph screens are timed twice. A first open is the first after the app
// starts: a new process of this program for each run, on a copy of a data folder that
// earlier runs of the app have used (its pictures made), which launches the app, lets
// it settle and opens the screen once, with no record, decoded history or picture in
// memory yet. A re-open is the same open again in one process, beside each first open
// in turn. Slides land at once, as in every row here, but the graph's entry fade runs
// its real length (1 s): "first frame" is the first frame painted with the graph's
// points, "shows" the first in which the fade has begun (a frame drawn at the fade's
// nothing shows none of the graph). From then on the fade's pace is the same whatever
// the app's speed.
//
//   build/bench/bench_screens [runs] [years,years,...]   (default 9 runs; 10,30 years)
//
// Without a display the screens draw offscreen (and say so). The re-opens' store starts
// from a new data folder, so their first run draws the pictures as the first start on a
// device does (that run shows as the row's maximum); with TRELVO_BENCH_DATA naming a
// folder, the pictures stay there from run to run.
#include "Animation.h"
#include "Application.h"
#include "BodyResults.h"
#include "BodyTrackerVC.h"
#include "Calendar.h"
#include "CenterVC.h"
#include "CollectionView.h"
#include "CoreDataHelper.h"
#include "DataFolder.h"
#include "FileLocations.h"
#include "Figures.h"
#include "HistoryStore.h"
#include "LineGraphView.h"
#include "NavigationController.h"
#include "Right.h"
#include "RADataObject.h"
#include "Sandbox.h"
#include "SeedImport.h"
#include "SegmentedControl.h"
#include "SidePanelController.h"
#include "TenYearHistory.h"
#include "Touch.h"
#include "TreeView.h"
#include "UserDefaults.h"
#include "VirtualClock.h"
#include "Window.h"
#include "WorkoutDetailViewController.h"
#include "WorkoutsProgress.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {
constexpr double rowBudgetSeconds = 60;

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // Objects left to go once the event loop runs (a screen replaced in the centre)
    // go now: outside QApplication::exec() nothing deletes them, and a run would find
    // the memory of every screen before it still taken.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Calls back at each paint of the window's widgets or, given a target, of that widget,
// before the widget paints.
class PaintWatch : public QObject
{
public:
    PaintWatch(QWidget *window, const std::function<QWidget *()> &target, const std::function<void()> &painting)
        : m_window(window)
        , m_target(target)
        , m_painting(painting)
    {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (m_target ? widget == m_target() : widget->window() == m_window)
            m_painting();
        return false;
    }

private:
    QWidget *m_window;
    std::function<QWidget *()> m_target;
    std::function<void()> m_painting;
};

// From the action to the end of the first frame of the window in which the target
// widget (any, without one) painted: the event loop runs what the action left for it,
// then paints the whole window at once.
double msUntilFrame(QWidget *window, const std::function<void()> &action, const std::function<QWidget *()> &target = {})
{
    settle();
    QElapsedTimer timer;
    timer.start();
    bool painted = false;
    PaintWatch watch(window, target, [&painted] { painted = true; });
    action();
    while (!painted && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return msSince(timer);
}

bool hasPoints(const LineGraphView *graph)
{
    return graph && !graph->isLoadPending() && !graph->graphValuesForDataPoints().isEmpty();
}

// The two frames of a graph's open, in milliseconds from the action.
struct GraphOpen
{
    double firstFrame = -1; // the first painted with the graph's points
    double shows = -1;      // the first in which its entry fade has begun
};

// From the action to the ends of the graph's first frame with its points and of the
// first frame that shows them.
GraphOpen timeGraphOpen(QWidget *window, const std::function<void()> &action,
                        const std::function<LineGraphView *()> &graph)
{
    settle();
    QElapsedTimer timer;
    timer.start();
    bool drawn = false;
    bool shown = false;
    PaintWatch watch(window, [&graph]() -> QWidget * { return graph(); },
                     [&] {
                         LineGraphView *view = graph();
                         if (!hasPoints(view))
                             return;
                         drawn = true;
                         shown = view->entryLevel() > 0;
                     });
    action();
    // What the action set moving (a slide, a page) lands at once, as everywhere in this
    // benchmark; the graph's fade, made at its load on a later turn, runs its real length.
    Animation::setScale(1);
    GraphOpen open;
    while (!shown && timer.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        if (drawn && open.firstFrame < 0)
            open.firstFrame = msSince(timer);
    }
    open.shows = msSince(timer);
    Animation::setScale(0);
    return open;
}

double msOfOnePaint(QWidget *widget)
{
    QElapsedTimer timer;
    timer.start();
    widget->repaint();
    return msSince(timer);
}

// A graph asks its data source again (not timed), then paints: the first paint after
// a load draws what later paints reuse.
double msOfFirstPaint(LineGraphView *graph)
{
    graph->reloadGraph();
    graph->layoutIfNeeded();
    return msOfOnePaint(graph);
}

// A graph asks its data source again.
double msOfLoad(LineGraphView *graph)
{
    QElapsedTimer timer;
    timer.start();
    graph->reloadGraph();
    graph->layoutIfNeeded();
    return msSince(timer);
}

enum class GraphScreen { Weight, Body, Detail };
const char *const graphScreenNames[] = {"weight", "body", "detail"};
const char firstOpenFlag[] = "--first-open";

class Bench
{
public:
    Bench(int runs, int years)
        : m_runs(runs)
        , m_years(years)
    {
        m_application.launch();
        m_root = m_application.root();
        m_right = qobject_cast<Right *>(m_root->rightPanel());
        // The launch's first frame and the work after it, before the user's first tap.
        QElapsedTimer launched;
        launched.start();
        while (launched.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        // The menu loaded, its progress group open, as after the user's first taps on it.
        m_right->view();
        TreeView *tree = m_right->treeView();
        for (TreeItem item : tree->rowItems()) {
            if (static_cast<RADataObject *>(item)->name == QStringLiteral("Progress & Stats"))
                tree->expandRowForItem(item, false, TreeView::RowAnimation::None);
        }
        settle();
    }

    // The window as a picture in <TRELVO_SCREENSHOTS>/<name>.png when that names a folder.
    void screenshot(const QString &name) const
    {
        const QString folder = qEnvironmentVariable("TRELVO_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        m_application.window()->grab().save(
            QDir(folder).filePath(QStringLiteral("%1-%2y.png").arg(name).arg(m_years)));
    }

    // One open of a graph screen.
    GraphOpen openGraph(GraphScreen screen)
    {
        plainCenter();
        QWidget *window = m_application.window();
        switch (screen) {
        case GraphScreen::Weight: {
            const GraphOpen open = timeGraphOpen(
                window, [this] { chooseInMenu(QStringLiteral("Weight Progress")); },
                [this] { return graphOf(center<BodyResults>()); });
            screenshot(QStringLiteral("weight"));
            return open;
        }
        case GraphScreen::Body: {
            chooseInMenu(QStringLiteral("Body Tracker"));
            settle();
            auto *body = center<BodyTrackerVC>();
            SegmentedControl *pages = body->mysegmentedCOntrol();
            const QPoint progress = pages->segmentFrame(1).center();
            const GraphOpen open = timeGraphOpen(
                window,
                [&] {
                    Touch::press(pages, progress);
                    Touch::release(pages, progress);
                },
                [body] { return body->lineGraphView(); });
            screenshot(QStringLiteral("body"));
            return open;
        }
        case GraphScreen::Detail: {
            chooseInMenu(QStringLiteral("Workouts Progress"));
            settle();
            auto *progress = center<WorkoutsProgress>();
            const auto detail = [this] {
                return qobject_cast<WorkoutDetailViewController *>(m_root->presentedViewController());
            };
            const GraphOpen open = timeGraphOpen(
                window, [&] { progress->didSelectItemAtIndexPath(progress->myCollectionView(), IndexPath{0, 0}); },
                [detail] { return graphOf(detail()); });
            screenshot(QStringLiteral("detail"));
            if (WorkoutDetailViewController *shown = detail())
                shown->dismissViewController(false);
            settle();
            return open;
        }
        }
        return {};
    }

    // Each graph screen's first open (from firstOpen) and re-open in turn, run by run.
    void graphScreenRows(const std::function<GraphOpen(GraphScreen)> &firstOpen)
    {
        const char *const titles[] = {"open Weight Progress", "show the body tracker's graph page",
                                      "open the workout detail"};
        for (GraphScreen screen : {GraphScreen::Weight, GraphScreen::Body, GraphScreen::Detail}) {
            std::vector<double> firstFrames, firstShown, againFrames, againShown;
            QElapsedTimer row;
            row.start();
            while (int(firstShown.size()) < m_runs && row.elapsed() < rowBudgetSeconds * 1000) {
                const GraphOpen first = firstOpen(screen);
                const GraphOpen again = openGraph(screen);
                firstFrames.push_back(first.firstFrame);
                firstShown.push_back(first.shows);
                againFrames.push_back(again.firstFrame);
                againShown.push_back(again.shows);
            }
            const QString title = QString::fromLatin1(titles[int(screen)]);
            Figures::printRow(label(title + QStringLiteral(", first open: graph shows")), firstShown);
            Figures::printRow(label(title + QStringLiteral(", re-open: graph shows")), againShown);
            Figures::printRow(label(title + QStringLiteral(", first open: first frame")), firstFrames);
            Figures::printRow(label(title + QStringLiteral(", re-open: first frame")), againFrames);
        }
    }

    void otherRows()
    {
        openFromMenu("open the calendar", QStringLiteral("Calendar"));
        screenshot(QStringLiteral("calendar"));
        openPlayer();
        openFromMenu("open Workouts Progress", QStringLiteral("Workouts Progress"));
        screenshot(QStringLiteral("workouts"));
        openFromMenu("open Exercises Progress", QStringLiteral("Exercises Progress"));
        screenshot(QStringLiteral("exercises"));
    }

    // The graphs' parts at the store's whole history.
    void graphParts()
    {
        chooseInMenu(QStringLiteral("Weight Progress"));
        settle();
        graphRows("weight graph", center<BodyResults>()->lineGraphView());
        chooseInMenu(QStringLiteral("Body Tracker"));
        settle();
        auto *body = center<BodyTrackerVC>();
        body->changeValueOf(1);
        settle();
        graphRows("body tracker graph", body->lineGraphView());
    }

private:
    template<class Screen>
    Screen *center() const
    {
        auto *navigation = qobject_cast<NavigationController *>(m_root->centerPanel());
        return navigation ? qobject_cast<Screen *>(navigation->viewControllers().value(0)) : nullptr;
    }
    template<class Screen>
    static LineGraphView *graphOf(Screen *screen)
    {
        return screen ? screen->lineGraphView() : nullptr;
    }

    QByteArray label(const QString &what) const
    {
        return QStringLiteral("%1 years: %2").arg(m_years).arg(what).toUtf8();
    }

    void chooseInMenu(const QString &row)
    {
        TreeView *tree = m_right->treeView();
        for (TreeItem item : tree->rowItems()) {
            if (static_cast<RADataObject *>(item)->name == row) {
                m_right->didSelectRowForItem(tree, item);
                return;
            }
        }
        std::fprintf(stderr, "no menu row %s\n", qPrintable(row));
    }

    // A plain screen in the centre between two runs, so that a run neither finds the
    // screen it opens already there nor pays for taking a big one down.
    void plainCenter()
    {
        m_root->setCenterPanel(new NavigationController(new ViewController));
        settle();
    }

    void openFromMenu(const char *what, const QString &row)
    {
        QWidget *window = m_application.window();
        Figures::measure(label(QString::fromLatin1(what)).constData(), m_runs, rowBudgetSeconds, [&] {
            plainCenter();
            return msUntilFrame(window, [&] { chooseInMenu(row); });
        });
    }

    void openPlayer()
    {
        QWidget *window = m_application.window();
        m_root->setCenterPanel(new NavigationController(new CenterVC));
        settle();
        auto *main = center<CenterVC>();
        Figures::measure(label(QStringLiteral("open the player from a card")).constData(), m_runs, rowBudgetSeconds,
                         [&] {
                             const double ms = msUntilFrame(window, [main] {
                                 main->didSelectItemAtIndexPath(main->myCollectionView(), IndexPath{0, 0});
                             });
                             screenshot(QStringLiteral("player"));
                             main->navigationController()->popViewController(false);
                             settle();
                             return ms;
                         });
    }

    void graphRows(const char *what, LineGraphView *graph)
    {
        const QString title = QString::fromLatin1(what);
        Figures::measure(label(title + QStringLiteral(", a load")).constData(), m_runs, rowBudgetSeconds,
                         [graph] { return msOfLoad(graph); });
        Figures::measure(label(title + QStringLiteral(", first paint after a load")).constData(), m_runs,
                         rowBudgetSeconds, [graph] { return msOfFirstPaint(graph); });
        Figures::measure(label(title + QStringLiteral(", a later paint")).constData(), m_runs, rowBudgetSeconds,
                         [graph] { return msOfOnePaint(graph); });
    }

    Application m_application;
    int m_runs;
    int m_years;
    MySidePanelController *m_root = nullptr;
    Right *m_right = nullptr;
};

// The world of a run over the given years: the virtual clock on the day after the
// history, so the calendar opens on a month of workouts.
void setUpWorld(Sandbox &sandbox, int years)
{
    UserDefaults::suite(SeedImport::suiteName)->setValue(SeedImport::seedFlagKey, QStringLiteral("Done"));
    sandbox.clock().setNow(
        HistoryStore::firstDay().addDays(HistoryStore::daysOf(years)).startOfDay(Calendar::timeZone()).addSecs(10 * 3600));
}

// A child: the app on the data folder given, one open of the screen, its two figures
// printed; or, with "prepare", the store installed there and each graph screen opened
// once (its pictures made, as by the user's earlier runs of the app).
int runChild(const QString &what, int years, const QString &dataRoot)
{
    Sandbox sandbox;
    FileLocations::setDataRoot(dataRoot);
    const bool prepare = what == QLatin1String("prepare");
    if (prepare)
        TenYearHistory::installStore(years);
    setUpWorld(sandbox, years);
    {
        Bench bench(1, years);
        for (GraphScreen screen : {GraphScreen::Weight, GraphScreen::Body, GraphScreen::Detail}) {
            if (prepare) {
                bench.openGraph(screen);
            } else if (what == QLatin1String(graphScreenNames[int(screen)])) {
                const GraphOpen open = bench.openGraph(screen);
                std::printf("%.3f %.3f\n", open.firstFrame, open.shows);
            }
        }
    }
    CoreDataHelper::closeStore();
    return 0;
}

// Runs a child of this program and returns what it printed.
QByteArray child(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        process.kill();
    return process.readAllStandardOutput();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!(argc > 1 && qstrcmp(argv[1], firstOpenFlag) == 0))
            std::printf("no display: the screens draw offscreen\n");
    }
    QApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], firstOpenFlag) == 0)
        return runChild(QString::fromLatin1(argv[2]), atoi(argv[3]), QString::fromLocal8Bit(argv[4]));

    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    QList<int> yearCounts{10, 30};
    if (argc > 2) {
        yearCounts.clear();
        for (const QByteArray &years : QByteArray(argv[2]).split(','))
            yearCounts.append(std::clamp(years.toInt(), 1, 60));
    }
    const QString program = QCoreApplication::applicationFilePath();
    for (int years : yearCounts) {
        // The data folder of the first opens, made once; each first open runs on a copy.
        QTemporaryDir work;
        const QString used = work.filePath(QStringLiteral("used"));
        QDir().mkpath(used);
        child(program, {QString::fromLatin1(firstOpenFlag), QStringLiteral("prepare"), QString::number(years), used});
        const QString copy = work.filePath(QStringLiteral("run"));
        const auto firstOpen = [&](GraphScreen screen) {
            GraphOpen open;
            if (!DataFolder::copyTree(used, copy)) {
                std::fprintf(stderr, "could not copy %s\n", qPrintable(used));
                return open;
            }
            const QList<QByteArray> words =
                child(program, {QString::fromLatin1(firstOpenFlag), QString::fromLatin1(graphScreenNames[int(screen)]),
                                QString::number(years), copy})
                    .trimmed()
                    .split(' ');
            QDir(copy).removeRecursively();
            if (words.size() == 2) {
                open.firstFrame = words[0].toDouble();
                open.shows = words[1].toDouble();
            }
            return open;
        };

        Sandbox sandbox;
        if (const QString kept = qEnvironmentVariable("TRELVO_BENCH_DATA"); !kept.isEmpty())
            FileLocations::setDataRoot(kept);
        CoreDataHelper::forgetStackForTesting();
        TenYearHistory::installStore(years);
        setUpWorld(sandbox, years);
        std::printf("== %d years (load average %s)\n", years, qPrintable(Figures::loadAverage()));
        {
            Bench bench(runs, years);
            bench.graphScreenRows(firstOpen);
            bench.otherRows();
            bench.graphParts();
        }
        std::printf("(load average %s)\n", qPrintable(Figures::loadAverage()));
        CoreDataHelper::forgetStackForTesting();
    }
    return 0;
}
