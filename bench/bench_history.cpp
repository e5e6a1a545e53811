// Ten years of daily workouts (or as many years as asked, one store each) written
// through the data layer as the player saves them, then the history fetches that the
// statistics screens and the calendar make, from a cold context and then warm; the
// repetitions-history fetches of every slot are also timed over several runs, each
// from a new context and then warm (median, min-max).
//
//   build/bench/bench_history [years,years,...] [runs]   (default 10 years, 9 runs)
#include "Calendar.h"
#include "CoreDataHelper.h"
#include "Exercise.h"
#include "Figures.h"
#include "HistoryStore.h"
#include "History_Repetitions.h"
#include "Pozitions.h"
#include "Routine.h"
#include "Sandbox.h"
#include "Total_Time_Routines.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

namespace {
struct HistoryCalls
{
    int calls = 0;
    qsizetype rows = 0;
    qint64 reps = 0;
};

// Every slot's repetitions history within its routine, as the workout detail reads it.
HistoryCalls readRepetitionsHistories()
{
    HistoryCalls done;
    for (int r = 1; r <= HistoryStore::routineCount; ++r) {
        Routine *routine = HistoryStore::routine(r);
        for (Pozitions *slot : routine->havePositions()) {
            const QList<History_Repetitions *> history =
                CoreDataHelper::getHistoryForExercise(slot->containsExercise(), routine);
            done.rows += history.size();
            for (History_Repetitions *row : history)
                done.reps += row->reps().value_or(0);
            ++done.calls;
        }
    }
    return done;
}

// The fetches of the statistics screens and of one month page of the calendar.
void readHistory(const char *pass)
{
    QElapsedTimer timer;
    timer.start();
    const QList<Total_Time_Routines *> totals = CoreDataHelper::getAllTotalTimes();
    qint64 seconds = 0;
    for (Total_Time_Routines *total : totals)
        seconds += total->workoutLength().value_or(0);
    std::printf("%s getAllTotalTimes: %lld records (%lld s in all), %.3f ms\n", pass, qlonglong(totals.size()),
                qlonglong(seconds), msSince(timer));

    timer.restart();
    const HistoryCalls history = readRepetitionsHistories();
    const double historyMs = msSince(timer);
    std::printf("%s getHistoryForExercise:atRoutine: %d calls, %lld rows (%lld reps in all), %.3f ms (%.2f us per row)\n",
                pass, history.calls, qlonglong(history.rows), qlonglong(history.reps), historyMs,
                historyMs * 1000 / double(qMax<qsizetype>(1, history.rows)));

    // Six weeks from the Monday before the 1st of June 2025.
    timer.restart();
    const QDate monthStart(2025, 6, 1);
    const QDate pageStart = monthStart.addDays(1 - monthStart.dayOfWeek());
    int routinesShown = 0;
    for (int i = 0; i < 42; ++i) {
        const QDateTime date = pageStart.addDays(i).startOfDay(Calendar::timeZone());
        routinesShown += int(CoreDataHelper::getRoutinesAtDate(date).size());
    }
    std::printf("%s getRoutinesAtDate: 42 days, %d routines, %.3f ms\n", pass, routinesShown, msSince(timer));
}

qint64 storeBytes(const QString &storePath)
{
    qint64 bytes = 0;
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        bytes += QFileInfo(storePath + suffix).size();
    return bytes;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QList<int> yearCounts{10};
    if (argc > 1) {
        yearCounts.clear();
        for (const QByteArray &years : QByteArray(argv[1]).split(','))
            yearCounts.append(qBound(1, years.toInt(), 60));
    }
    const int runs = argc > 2 ? qMax(1, atoi(argv[2])) : 9;

    for (int years : yearCounts) {
        Sandbox sandbox;
        CoreDataHelper::forgetStackForTesting();
        std::printf("== %d years\n", years);
        const int days = HistoryStore::daysOf(years);
        const HistoryStore::Written written = HistoryStore::build(true, days);
        std::printf("write: %d days, %d workouts of %d slots: %.0f ms (%.3f ms per workout)\n", days,
                    written.workouts, HistoryStore::slotsPerRoutine, written.milliseconds,
                    written.milliseconds / written.workouts);

        QElapsedTimer timer;
        // Read from a cold context, as a new run of the app would, then once more warm.
        CoreDataHelper::forgetStackForTesting();
        timer.start();
        CoreDataHelper::ManagedObjectContext();
        std::printf("open the store: %.3f ms\n", msSince(timer));
        readHistory("cold");
        readHistory("warm");
        const auto timedReads = [](bool cold) {
            if (cold) {
                CoreDataHelper::forgetStackForTesting();
                CoreDataHelper::ManagedObjectContext();
            }
            QElapsedTimer t;
            t.start();
            readRepetitionsHistories();
            return msSince(t);
        };
        const int calls = HistoryStore::routineCount * HistoryStore::slotsPerRoutine;
        for (bool cold : {true, false}) {
            const QByteArray row = QStringLiteral("%1 years: %2 repetitions-history fetches, %3")
                                       .arg(years)
                                       .arg(calls)
                                       .arg(cold ? QStringLiteral("cold") : QStringLiteral("warm"))
                                       .toUtf8();
            Figures::measure(row.constData(), runs, 60, [&] { return timedReads(cold); });
        }

        const QString storePath = CoreDataHelper::newStoreURL();
        std::printf("store: %.1f MiB (%s with its journal files)\n", double(storeBytes(storePath)) / (1024.0 * 1024.0),
                    qPrintable(QFileInfo(storePath).fileName()));
        CoreDataHelper::forgetStackForTesting();
    }
    return 0;
}
