#pragma once

#include <QString>

#include <functional>
#include <vector>

// Timing figures of the benchmarks: a row is the median of several runs with the
// minimum and maximum, in milliseconds.
namespace Figures {
double median(std::vector<double> values);
void printRow(const char *label, const std::vector<double> &values);
// Runs f (which returns milliseconds) up to runs times, fewer once the total passes the
// budget in seconds, so that a very slow row still finishes; prints and returns the row.
std::vector<double> measure(const char *label, int runs, double budgetSeconds, const std::function<double()> &f);
// The machine's load average over 1, 5 and 15 minutes, to print beside the figures.
QString loadAverage();
} // namespace Figures
