/*
 * Timing helpers for the benchmarks. measure calls a function that returns milliseconds until the
 * run count or the time budget is reached, then printRow prints the median, min and max of the
 * gathered values.
 */
#include "Figures.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace Figures {
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // Example: {3,1,2} sorts to {1,2,3}, giving 2; {4,1,3,2} gives (2+3)/2 = 2.5.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void printRow(const char *label, const std::vector<double> &values)
{
    if (values.empty()) {
        std::printf("%-52s no runs\n", label);
        return;
    }
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    std::printf("%-52s median %9.2f ms  (min %.2f, max %.2f, %zu runs)\n", label, median(values), *low, *high,
                values.size());
    std::fflush(stdout);
}

std::vector<double> measure(const char *label, int runs, double budgetSeconds, const std::function<double()> &f)
{
    std::vector<double> values;
    double total = 0;
    // The budget is checked only before each run, so one slow run can overshoot it. With runs
    // above zero, at least one run is always taken.
    while (int(values.size()) < runs && total < budgetSeconds * 1000) {
        values.push_back(f());
        total += values.back();
    }
    printRow(label, values);
    return values;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    // The first three space-separated fields of /proc/loadavg, or unknown where that file cannot
    // be opened.
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2)
                                          : QStringLiteral("unknown");
}
} // namespace Figures
