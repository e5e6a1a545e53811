// The screens over the ten-year store (TenYearHistory), in a phone window: one paint of
// the weight graph and of the body tracker's graph at 320, 1,280 and 3,650 entries (also
// the first paint after a load, and the load from the screen),
// each paint of the workout detail after its first, opening the workouts progress and
// the exercises progress screens to their first frame, and opening the player from a
// routine card to its first frame. Each row is the median of several runs (min-max);
// a row that is very slow stops early and says after how many runs.
//
//   build/bench/bench_screens [runs] [entries,entries,...]
//       (default 9 runs of each row; graphs at 320,1280,3650 entries)
//
// Without a display the screens draw offscreen (and say so). Each run starts from a new
// data folder, so its first opens draw every picture as the first start on a device
// does; with TRELVO_BENCH_DATA naming a folder, the data stays there from run to run,
// and the first opens of a later run find the pictures already drawn.
#include "ArchivedArray.h"
#include "BodyResults.h"
#include "BodyTrackerVC.h"
#include "CenterVC.h"
#include "CollectionView.h"
#include "CoreDataHelper.h"
#include "ExerciseProgress.h"
#include "FileLocations.h"
#include "Figures.h"
#include "HistoryStore.h"
#include "LineGraphView.h"
#include "NavigationController.h"
#include "Sandbox.h"
#include "SeedImport.h"
#include "SidePanelController.h"
#include "TenYearHistory.h"
#include "User.h"
#include "UserDefaults.h"
#include "Window.h"
#include "WorkoutDetailViewController.h"
#include "WorkoutsProgress.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {
constexpr double rowBudgetSeconds = 60;

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Tells whether a widget of the window painted.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window)
            painted = true;
        return false;
    }

private:
    QWidget *m_window;
};

// From the action to the end of the window's first frame after it: the event loop
// runs what the action left for it, then paints.
double msUntilFrame(QWidget *window, const std::function<void()> &action)
{
    settle();
    QElapsedTimer timer;
    timer.start();
    PaintWatch watch(window);
    action();
    while (!watch.painted && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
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

const char *const historyKeys[] = {"userWeightKilograms", "userWeightGrams", "userWeightPounds",
                                   "userWeightPoundsComma", "userDateAddWeight", "shoulderCm", "upperArmCm",
                                   "lowerArm", "calfCm", "ankleCm", "neckCm", "chestCm", "waistCm", "hipCm",
                                   "thigh", "dateCm"};

// The user's weight and body histories, whole.
QHash<QString, QVariantList> userHistories()
{
    QHash<QString, QVariantList> histories;
    User *user = CoreDataHelper::getUser();
    for (const char *key : historyKeys) {
        const QString name = QString::fromLatin1(key);
        histories.insert(name, user->transformNSDataToNSArray(user->dataValue(name)).value_or(QVariantList()));
    }
    return histories;
}

// The histories cut to their first entries.
void keepUserHistories(const QHash<QString, QVariantList> &whole, int entries)
{
    User *user = CoreDataHelper::getUser();
    for (auto it = whole.cbegin(); it != whole.cend(); ++it)
        user->setDataValue(it.key(), ArchivedArray::archive(it.value().mid(0, entries)));
    CoreDataHelper::Save();
}

class Bench
{
public:
    // The window as a picture in <TRELVO_SCREENSHOTS>/<name>.png when that names a folder.
    void screenshot(const QString &name) const
    {
        const QString folder = qEnvironmentVariable("TRELVO_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        m_window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    explicit Bench(int runs)
        : m_runs(runs)
    {
        m_window = std::make_unique<Window>();
        m_root = new SidePanelController;
        m_root->setCenterPanel(new NavigationController(new CenterVC));
        m_window->setRootViewController(m_root);
        m_window->makeKeyAndVisible();
        settle();
    }

    template<class Screen>
    Screen *putInCenter(Screen *screen)
    {
        m_root->setCenterPanel(new NavigationController(screen));
        settle();
        return screen;
    }

    void graphs(const QList<int> &entryCounts)
    {
        const QHash<QString, QVariantList> whole = userHistories();
        for (int entries : entryCounts) {
            putInCenter(new CenterVC);
            keepUserHistories(whole, entries);

            // Shown, the graph loads and paints once before it is timed.
            auto *weights = putInCenter(new BodyResults);
            LineGraphView *graph = weights->lineGraphView();
            const QByteArray weightRow = QStringLiteral("weight graph, one paint, %1 entries").arg(entries).toUtf8();
            Figures::measure(weightRow.constData(), m_runs, rowBudgetSeconds, [graph] { return msOfOnePaint(graph); });
            const QByteArray weightFirst =
                QStringLiteral("weight graph, first paint after a load, %1 entries").arg(entries).toUtf8();
            Figures::measure(weightFirst.constData(), m_runs, rowBudgetSeconds, [graph] { return msOfFirstPaint(graph); });
            const QByteArray weightLoad = QStringLiteral("weight graph, a load, %1 entries").arg(entries).toUtf8();
            Figures::measure(weightLoad.constData(), m_runs, rowBudgetSeconds, [graph] { return msOfLoad(graph); });
            screenshot(QStringLiteral("weight-%1").arg(entries));

            auto *body = putInCenter(new BodyTrackerVC);
            body->changeValueOf(1);
            settle();
            LineGraphView *bodyGraph = body->lineGraphView();
            const QByteArray bodyRow = QStringLiteral("body tracker graph, one paint, %1 entries").arg(entries).toUtf8();
            Figures::measure(bodyRow.constData(), m_runs, rowBudgetSeconds,
                             [bodyGraph] { return msOfOnePaint(bodyGraph); });
            const QByteArray bodyFirst =
                QStringLiteral("body tracker graph, first paint after a load, %1 entries").arg(entries).toUtf8();
            Figures::measure(bodyFirst.constData(), m_runs, rowBudgetSeconds,
                             [bodyGraph] { return msOfFirstPaint(bodyGraph); });
            const QByteArray bodyLoad = QStringLiteral("body tracker graph, a load, %1 entries").arg(entries).toUtf8();
            Figures::measure(bodyLoad.constData(), m_runs, rowBudgetSeconds, [bodyGraph] { return msOfLoad(bodyGraph); });
            screenshot(QStringLiteral("body-%1").arg(entries));
        }
        putInCenter(new CenterVC);
        keepUserHistories(whole, HistoryStore::days);
    }

    void workoutDetail()
    {
        auto *progress = putInCenter(new WorkoutsProgress);
        progress->didSelectItemAtIndexPath(progress->myCollectionView(), IndexPath{0, 0});
        settle();
        auto *detail = qobject_cast<WorkoutDetailViewController *>(m_root->presentedViewController());
        LineGraphView *graph = detail->lineGraphView();
        graph->layoutIfNeeded();
        msOfOnePaint(graph);
        const QByteArray row =
            QStringLiteral("workout detail, a paint after the first, %1 points")
                .arg(graph->graphValuesForDataPoints().size())
                .toUtf8();
        Figures::measure(row.constData(), m_runs, rowBudgetSeconds, [graph] { return msOfOnePaint(graph); });
        screenshot(QStringLiteral("detail"));
        detail->dismissViewController(false);
        settle();
    }

    void openProgressScreens()
    {
        QWidget *window = m_window.get();
        Figures::measure("open workouts progress, to its first frame", m_runs, rowBudgetSeconds, [this, window] {
            return msUntilFrame(window, [this] { m_root->setCenterPanel(new NavigationController(new WorkoutsProgress)); });
        });
        Figures::measure("open exercises progress, to its first frame", m_runs, rowBudgetSeconds, [this, window] {
            return msUntilFrame(window, [this] { m_root->setCenterPanel(new NavigationController(new ExerciseProgress)); });
        });
    }

    void openPlayer()
    {
        auto *center = putInCenter(new CenterVC);
        auto *navigation = center->navigationController();
        QWidget *window = m_window.get();
        Figures::measure("open the player from a card, to its first frame", m_runs, rowBudgetSeconds,
                         [center, navigation, window] {
                             const double ms = msUntilFrame(window, [center] {
                                 center->didSelectItemAtIndexPath(center->myCollectionView(), IndexPath{0, 0});
                             });
                             navigation->popViewController(false);
                             settle();
                             return ms;
                         });
    }

private:
    int m_runs;
    std::unique_ptr<Window> m_window;
    SidePanelController *m_root = nullptr;
};
} // namespace

int main(int argc, char *argv[])
{
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    QList<int> entryCounts{320, 1280, HistoryStore::days};
    if (argc > 2) {
        entryCounts.clear();
        for (const QByteArray &count : QByteArray(argv[2]).split(','))
            entryCounts.append(std::clamp(count.toInt(), 1, HistoryStore::days));
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        std::printf("no display: the screens draw offscreen\n");
    }
    QApplication app(argc, argv);
    Sandbox sandbox;
    if (const QString kept = qEnvironmentVariable("TRELVO_BENCH_DATA"); !kept.isEmpty())
        FileLocations::setDataRoot(kept);
    CoreDataHelper::forgetStackForTesting();
    TenYearHistory::installStore();
    UserDefaults::suite(SeedImport::suiteName)->setValue(SeedImport::seedFlagKey, QStringLiteral("Done"));

    {
        Bench bench(runs);
        bench.openProgressScreens();
        bench.workoutDetail();
        bench.openPlayer();
        bench.graphs(entryCounts);
    }
    CoreDataHelper::forgetStackForTesting();
    return 0;
}
