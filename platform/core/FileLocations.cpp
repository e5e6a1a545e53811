#include "FileLocations.h"

#include "Bundle.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>

namespace {
QString &rootSlot()
{
    static QString root;
    return root;
}

// The user's data is the user's alone: the root is closed to everyone else, which
// covers every folder and file made inside it, whatever their own modes.
QString made(const QString &path)
{
    static QString closedRoot;
    QDir().mkpath(path);
    const QString root = FileLocations::dataRoot();
    if (closedRoot != root
        && QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        closedRoot = root;
    return path;
}
} // namespace

QString FileLocations::dataRoot()
{
    if (rootSlot().isEmpty())
        rootSlot() = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/Trelvo");
    return rootSlot();
}

void FileLocations::setDataRoot(const QString &path)
{
    rootSlot() = path;
}

QString FileLocations::documentsDirectory()
{
    return made(dataRoot() + QStringLiteral("/Documents"));
}

QString FileLocations::applicationSupportDirectory()
{
    return made(dataRoot() + QStringLiteral("/Library/Application Support"));
}

QString FileLocations::temporaryDirectory()
{
    return made(dataRoot() + QStringLiteral("/tmp"));
}

QString FileLocations::preferencesDirectory()
{
    return made(dataRoot() + QStringLiteral("/Library/Preferences"));
}

QString FileLocations::cachesDirectory()
{
    return made(dataRoot() + QStringLiteral("/Library/Caches"));
}

QString FileLocations::containerForGroup(const QString &group)
{
    if (!Bundle::isSafeName(group))
        return {};
    return made(dataRoot() + QStringLiteral("/Shared/AppGroup/") + group);
}

QStringList FileLocations::entriesNamed(const QString &folder, const QString &prefix, const QString &suffix,
                                        QDir::Filters filters)
{
    QStringList paths;
    QDirIterator entries(folder, filters | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QString name = entries.fileName();
        if (name.size() >= prefix.size() + suffix.size() && name.startsWith(prefix) && name.endsWith(suffix))
            paths << entries.filePath();
    }
    // One folder: the paths sort as their names do.
    paths.sort();
    return paths;
}
