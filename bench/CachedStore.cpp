/*
 * Returns the path of a store file kept under the temporary directory. The first call for a name
 * fills a sandbox's store through write and keeps a copy; later calls return the kept file at
 * once.
 */
#include "CachedStore.h"

#include "Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

QString cachedStore(const QString &name, const std::function<bool(const QString &path)> &write)
{
    const QString cached = QDir::tempPath() + QStringLiteral("/trelvo-bench/") + name;
    if (QFileInfo::exists(cached))
        return cached;
    Sandbox sandbox;
    const QString path = sandbox.dataRoot() + QStringLiteral("/store.sqlite");
    if (!write(path)) {
        std::fprintf(stderr, "could not write the store %s\n", qPrintable(name));
        return {};
    }
    QDir().mkpath(QFileInfo(cached).path());
    // The copy goes to a .part name and is then renamed, so an interrupted run never leaves a
    // half-written file where the existence check would accept it.
    if (!QFile::copy(path, cached + QStringLiteral(".part")) || !QFile::rename(cached + QStringLiteral(".part"), cached)) {
        std::fprintf(stderr, "could not keep the store at %s\n", qPrintable(cached));
        return {};
    }
    return cached;
}
