#pragma once

#include <QString>

#include <functional>

// A store file that a benchmark writes once and keeps in the temporary directory under
// the name, for later runs to copy: its path, or empty (said on stderr) when it could
// not be written or kept.
QString cachedStore(const QString &name, const std::function<bool(const QString &path)> &write);
