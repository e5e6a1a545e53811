#pragma once

#include <QString>

// The history store of HistoryStore with the rest of a long-time user's data: a
// picture of the bundle for every exercise, and a weight and a set of body
// measurements per day in the user record; ten years of it, or as many as asked.
// Built once and kept under the system's temporary folder by a name that changes with
// the years, the model and this builder; later runs copy it.
namespace TenYearHistory {
// Puts the store at the current data root's store location.
void installStore(int years = 10);
// The path of the kept store.
QString cachedStorePath(int years = 10);
} // namespace TenYearHistory
