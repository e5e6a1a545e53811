// What the user waits for, over the store of a long-time user (TenYearHistory) of ten
// and of thirty years, in a phone window: from the tap, or the menu row's choice, to
// the end of the first frame painted with the screen's data. Opening Weight Progress
// and showing the body tracker's graph page (their graphs painted with the history),
// opening a routine's workout detail from Workouts Progress (its graph painted with
// the first exercise's history), the calendar, the player from a routine card, and
// Workouts and Exercises Progress. Then the parts of the graphs' wait: a load, the
// first paint after it and a later paint at the store's whole history. Each row is the
// median of several runs (min-max); a row that is very slow stops early and says after
// how many runs. The machine's load is printed with each store.
//
//   build/bench/bench_screens [runs] [years,years,...]   (default 9 runs; 10,30 years)
//
// Without a display the screens draw offscreen (and say so). Each store starts from a
// new data folder, so the first open of a screen draws its pictures as the first start
// on a device does (that run shows as the row's maximum); with TRELVO_BENCH_DATA naming
// a folder, the pictures stay there from run to run.
#include "BodyResults.h"
#include "BodyTrackerVC.h"
#include "Calendar.h"
#include "CenterVC.h"
#include "CollectionView.h"
#include "CoreDataHelper.h"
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

// Counts the paints of the window's widgets and, apart, of one widget.
class PaintWatch : public QObject
{
public:
    PaintWatch(QWidget *window, const std::function<QWidget *()> &target)
        : m_window(window)
        , m_target(target)
    {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (m_target ? widget == m_target() : widget->window() == m_window)
            painted = true;
        return false;
    }

private:
    QWidget *m_window;
    std::function<QWidget *()> m_target;
};

// From the action to the end of the first frame of the window in which the target
// widget (any, without one) painted, once ready() holds: the event loop runs what the
// action left for it, then paints the whole window at once.
double msUntilFrame(QWidget *window, const std::function<void()> &action, const std::function<QWidget *()> &target = {},
                    const std::function<bool()> &ready = {})
{
    settle();
    QElapsedTimer timer;
    timer.start();
    PaintWatch watch(window, target);
    action();
    while (timer.elapsed() < 60000) {
        if (watch.painted && (!ready || ready()))
            break;
        watch.painted = false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return msSince(timer);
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

bool hasPoints(const LineGraphView *graph)
{
    return graph && !graph->isLoadPending() && !graph->graphValuesForDataPoints().isEmpty();
}

class Bench
{
public:
    Bench(int runs, int years)
        : m_runs(runs)
        , m_years(years)
    {
        m_window = std::make_unique<Window>();
        m_root = new SidePanelController;
        m_right = new Right;
        m_root->setRightPanel(m_right);
        m_root->setCenterPanel(new NavigationController(new CenterVC));
        m_window->setRootViewController(m_root);
        m_window->makeKeyAndVisible();
        settle();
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
        m_window->grab().save(QDir(folder).filePath(QStringLiteral("%1-%2y.png").arg(name).arg(m_years)));
    }

    void userRows()
    {
        openFromMenu("open Weight Progress", QStringLiteral("Weight Progress"),
                     [this]() -> QWidget * { return graphOf(center<BodyResults>()); },
                     [this] { return hasPoints(graphOf(center<BodyResults>())); });
        screenshot(QStringLiteral("weight"));
        showBodyGraphPage();
        openWorkoutDetail();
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

    QByteArray label(const char *what) const
    {
        return QStringLiteral("%1 years: %2").arg(m_years).arg(QLatin1String(what)).toUtf8();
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

    void openFromMenu(const char *what, const QString &row, const std::function<QWidget *()> &target = {},
                      const std::function<bool()> &ready = {})
    {
        QWidget *window = m_window.get();
        Figures::measure(label(what).constData(), m_runs, rowBudgetSeconds, [&] {
            plainCenter();
            return msUntilFrame(window, [&] { chooseInMenu(row); }, target, ready);
        });
    }

    void showBodyGraphPage()
    {
        QWidget *window = m_window.get();
        Figures::measure(label("show the body tracker's graph page").constData(), m_runs, rowBudgetSeconds, [&] {
            plainCenter();
            chooseInMenu(QStringLiteral("Body Tracker"));
            settle();
            auto *body = center<BodyTrackerVC>();
            SegmentedControl *pages = body->mysegmentedCOntrol();
            const QPoint progress = pages->segmentFrame(1).center();
            return msUntilFrame(
                window,
                [&] {
                    Touch::press(pages, progress);
                    Touch::release(pages, progress);
                },
                [body]() -> QWidget * { return body->lineGraphView(); },
                [body] { return hasPoints(body->lineGraphView()); });
        });
        screenshot(QStringLiteral("body"));
    }

    void openWorkoutDetail()
    {
        QWidget *window = m_window.get();
        Figures::measure(label("open the workout detail").constData(), m_runs, rowBudgetSeconds, [&] {
            plainCenter();
            chooseInMenu(QStringLiteral("Workouts Progress"));
            settle();
            auto *progress = center<WorkoutsProgress>();
            const auto detail = [this] {
                return qobject_cast<WorkoutDetailViewController *>(m_root->presentedViewController());
            };
            const double ms = msUntilFrame(
                window, [&] { progress->didSelectItemAtIndexPath(progress->myCollectionView(), IndexPath{0, 0}); },
                [detail]() -> QWidget * { return graphOf(detail()); }, [detail] { return hasPoints(graphOf(detail())); });
            screenshot(QStringLiteral("detail"));
            if (WorkoutDetailViewController *shown = detail())
                shown->dismissViewController(false);
            settle();
            return ms;
        });
    }

    void openPlayer()
    {
        QWidget *window = m_window.get();
        m_root->setCenterPanel(new NavigationController(new CenterVC));
        settle();
        auto *main = center<CenterVC>();
        Figures::measure(label("open the player from a card").constData(), m_runs, rowBudgetSeconds, [&] {
            const double ms = msUntilFrame(
                window, [main] { main->didSelectItemAtIndexPath(main->myCollectionView(), IndexPath{0, 0}); });
            screenshot(QStringLiteral("player"));
            main->navigationController()->popViewController(false);
            settle();
            return ms;
        });
    }

    void graphRows(const char *what, LineGraphView *graph)
    {
        const QByteArray load = label(what) + ", a load";
        Figures::measure(load.constData(), m_runs, rowBudgetSeconds, [graph] { return msOfLoad(graph); });
        const QByteArray first = label(what) + ", first paint after a load";
        Figures::measure(first.constData(), m_runs, rowBudgetSeconds, [graph] { return msOfFirstPaint(graph); });
        const QByteArray later = label(what) + ", a later paint";
        Figures::measure(later.constData(), m_runs, rowBudgetSeconds, [graph] { return msOfOnePaint(graph); });
    }

    int m_runs;
    int m_years;
    std::unique_ptr<Window> m_window;
    SidePanelController *m_root = nullptr;
    Right *m_right = nullptr;
};
} // namespace

int main(int argc, char *argv[])
{
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    QList<int> yearCounts{10, 30};
    if (argc > 2) {
        yearCounts.clear();
        for (const QByteArray &years : QByteArray(argv[2]).split(','))
            yearCounts.append(std::clamp(years.toInt(), 1, 60));
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        std::printf("no display: the screens draw offscreen\n");
    }
    QApplication app(argc, argv);
    for (int years : yearCounts) {
        Sandbox sandbox;
        if (const QString kept = qEnvironmentVariable("TRELVO_BENCH_DATA"); !kept.isEmpty())
            FileLocations::setDataRoot(kept);
        CoreDataHelper::forgetStackForTesting();
        TenYearHistory::installStore(years);
        UserDefaults::suite(SeedImport::suiteName)->setValue(SeedImport::seedFlagKey, QStringLiteral("Done"));
        // The day after the history: the calendar opens on a month of workouts.
        sandbox.clock().setNow(
            HistoryStore::firstDay().addDays(HistoryStore::daysOf(years)).startOfDay(Calendar::timeZone()).addSecs(10 * 3600));
        std::printf("== %d years (load average %s)\n", years, qPrintable(Figures::loadAverage()));
        {
            Bench bench(runs, years);
            bench.userRows();
            bench.graphParts();
        }
        std::printf("(load average %s)\n", qPrintable(Figures::loadAverage()));
        CoreDataHelper::forgetStackForTesting();
    }
    return 0;
}
