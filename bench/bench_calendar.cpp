// The calendar over ten years of daily history: the time from making the screen to
// its first painted frame (the month with its marks and subtitles, and today's list),
// and from a tap on a day to the next painted frame. Each as median, min and max.
#include "CalendarVC.h"
#include "Calendar.h"
#include "CoreDataHelper.h"
#include "HistoryStore.h"
#include "NavigationController.h"
#include "Sandbox.h"
#include "SidePanelController.h"
#include "ViewController.h"
#include "Window.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {
constexpr int runs = 25;

struct Figures
{
    double median;
    double min;
    double max;
};

Figures figuresOf(QList<double> times)
{
    std::sort(times.begin(), times.end());
    const qsizetype n = times.size();
    const double median = n % 2 ? times.at(n / 2) : (times.at(n / 2 - 1) + times.at(n / 2)) / 2;
    return {median, times.first(), times.last()};
}

void print(const char *what, const QList<double> &times)
{
    const Figures f = figuresOf(times);
    std::printf("%-44s median %7.3f ms  min %7.3f  max %7.3f  (%lld runs)\n", what, f.median, f.min, f.max,
                qlonglong(times.size()));
}

// Everything due before the next frame, then the frame itself.
void paintNow(Window *window)
{
    QCoreApplication::sendPostedEvents();
    window->repaint();
}

class Stage
{
public:
    Stage()
    {
        m_window = std::make_unique<Window>();
        m_container = new SidePanelController;
        m_container->setRightPanel(new ViewController);
        m_container->setCenterPanel(new NavigationController(new ViewController));
        m_window->resize(Device::screenSize());
        m_window->setRootViewController(m_container);
        m_window->makeKeyAndVisible();
        paintNow(m_window.get());
    }

    // As the right menu's item does: a new screen in a new navigation controller.
    CalendarVC *openCalendar(double *milliseconds)
    {
        QElapsedTimer timer;
        timer.start();
        auto *screen = new CalendarVC;
        m_container->setCenterPanel(new NavigationController(screen));
        paintNow(m_window.get());
        *milliseconds = msSince(timer);
        return screen;
    }

    double tapDay(CalendarVC *screen, const QDate &day)
    {
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(screen->calendar(), Qt::LeftButton, {}, screen->calendar()->frameForDate(day).center());
        paintNow(m_window.get());
        return msSince(timer);
    }

    // The screen goes with everything it holds, as when another item replaces it.
    void closeCalendar()
    {
        m_container->setCenterPanel(new NavigationController(new ViewController));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    std::unique_ptr<Window> m_window;
    SidePanelController *m_container = nullptr;
};
} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Sandbox::Options options;
    // Today lies in the tenth year of the history, so the month shown is full of workouts.
    options.start = QDateTime(QDate(2025, 6, 17), QTime(10, 0), Qt::UTC);
    Sandbox sandbox(options);

    const HistoryStore::Written written = HistoryStore::build(false);
    std::printf("store: %d days, %d workouts written in %.0f ms\n", HistoryStore::days, written.workouts,
                written.milliseconds);

    Stage stage;
    QList<double> freshOpens;
    QList<double> opens;
    QList<double> selections;
    for (int run = 0; run < runs; ++run) {
        // A new run of the app: nothing of the store read yet.
        CoreDataHelper::forgetStackForTesting();
        double ms = 0;
        stage.openCalendar(&ms);
        freshOpens << ms;
        stage.closeCalendar();
    }
    for (int run = 0; run < runs; ++run) {
        double ms = 0;
        CalendarVC *screen = stage.openCalendar(&ms);
        opens << ms;
        // A different day of the month each time: its records are read for the first time.
        selections << stage.tapDay(screen, QDate(2025, 6, 1 + run));
        if (screen->arrayOfRutine().isEmpty()) {
            std::printf("no workout listed on the selected day\n");
            return 1;
        }
        stage.closeCalendar();
    }
    print("open to first paint, fresh store context", freshOpens);
    print("open to first paint, context in use", opens);
    print("tap on a day to the next paint", selections);
    stage.closeCalendar();
    CoreDataHelper::forgetStackForTesting();
    return 0;
}
