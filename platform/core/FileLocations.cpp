#include "FileLocations.h"

#include "Bundle.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QResource>
#include <QStandardPaths>

#include <optional>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString &rootSlot()
{
    static QString root;
    return root;
}

QString &readOnlySlot()
{
    static QString reason;
    return reason;
}

// The user's data is the user's alone: the root is closed to everyone else, which
// covers every folder and file made inside it, whatever their own modes.
QString made(const QString &path)
{
    static QString closedRoot;
    if (FileLocations::isReadOnly())
        return path;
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
    readOnlySlot().clear();
}

void FileLocations::setReadOnly(const QString &reason)
{
    readOnlySlot() = reason;
}

QString FileLocations::readOnlyReason()
{
    return readOnlySlot();
}

namespace {
// A socket's address holds 107 bytes; the app's names take 40 of them after the folder.
constexpr qsizetype longestRuntimeFolder = 64;

// A folder that only its owner, this user, can enter, and no link to one elsewhere.
bool usersOwn(const QByteArray &folder, bool mayClose)
{
    struct stat status;
    if (::lstat(folder.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
        return false;
    if ((status.st_mode & 077) == 0)
        return true;
    return mayClose && ::chmod(folder.constData(), 0700) == 0;
}
} // namespace

QString FileLocations::runtimeDirectory()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && runtime.size() <= longestRuntimeFolder && usersOwn(runtime, false))
        return QFile::decodeName(runtime);
    // Not under TMPDIR, which may be long: the fixed /tmp keeps the address short.
    const QByteArray own = "/tmp/trelvo-" + QByteArray::number(::getuid());
    if (::mkdir(own.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return usersOwn(own, true) ? QFile::decodeName(own) : QString();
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

namespace {
struct Entry
{
    QString name;
    QString path;
    // Unknown until asked, for a resource.
    std::optional<bool> folder;

    bool isFolder() const { return folder ? *folder : QFileInfo(path).isDir(); }
};

QList<Entry> listing(const QString &folder)
{
    QList<Entry> entries;
    QDirIterator found(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    while (found.hasNext()) {
        found.next();
        entries.append({found.fileName(), found.filePath(), found.fileInfo().isDir()});
    }
    return entries;
}

// A compiled-in resource folder names its entries itself; a file listing would look up
// each entry as a file.
class ResourceFolder : public QResource
{
public:
    using QResource::QResource;
    using QResource::children;
};

// The app's compiled-in resources do not change while it runs: each folder is listed
// once.
QList<Entry> resourceListing(const QString &folder)
{
    static QMutex lock;
    static QHash<QString, QList<Entry>> listings;
    const QMutexLocker locker(&lock);
    auto listed = listings.constFind(folder);
    if (listed == listings.cend()) {
        QList<Entry> entries;
        for (const QString &name : ResourceFolder(folder).children()) {
            // As a file listing would, without hidden entries.
            if (name.startsWith(QLatin1Char('.')))
                continue;
            entries.append({name, folder + QLatin1Char('/') + name, std::nullopt});
        }
        listed = listings.insert(folder, entries);
    }
    return *listed;
}
} // namespace

QStringList FileLocations::entriesNamed(const QString &folder, const QString &prefix, const QString &suffix,
                                        bool folders)
{
    QStringList paths;
    for (const Entry &entry : folder.startsWith(QLatin1String(":/")) ? resourceListing(folder) : listing(folder)) {
        const QString &name = entry.name;
        if (name.size() >= prefix.size() + suffix.size() && name.startsWith(prefix) && name.endsWith(suffix)
            && (folders || !entry.isFolder()))
            paths << entry.path;
    }
    // One folder: the paths sort as their names do.
    paths.sort();
    return paths;
}

bool FileLocations::syncFolder(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}
