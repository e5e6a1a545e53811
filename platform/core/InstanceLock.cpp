#include "InstanceLock.h"

#include "FileLocations.h"
#include "Log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
const QByteArray showRequest = QByteArrayLiteral("show\n");
const QByteArray showAnswer = QByteArrayLiteral("shown\n");
const QString socketPrefix = QStringLiteral("trelvo-");
// Longer than a start ever takes between making its lock file and writing into it, or
// between binding its socket and listening on it, however loaded the machine.
constexpr qint64 makingMs = 2000;
// The kernel keeps a process's start to the tick but the boot's time to the second.
constexpr qint64 startSlackMs = 2000;
// A process's name as the kernel keeps it.
constexpr qsizetype kernelNameLength = 15;

struct RunningProcess
{
    QString program;
    qint64 startedMs;
};

// Process start times and lock times are compared with each other, so both are the
// system's real time, whatever clock the app's screens run on.
qint64 wallClockMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

qint64 bootTimeMs()
{
    QFile stat(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = stat.readLine(); !line.isEmpty(); line = stat.readLine()) {
        if (line.startsWith("btime "))
            return line.mid(6).trimmed().toLongLong() * 1000;
    }
    return 0;
}

// The process that has the PID now: its name and when it started. None when no process has it.
std::optional<RunningProcess> runningProcess(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray stat = file.readAll();
    // "pid (name) state ...": the name may hold spaces and brackets of its own.
    const qsizetype open = stat.indexOf('(');
    const qsizetype close = stat.lastIndexOf(')');
    if (open < 0 || close < open)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // The start, in ticks after the boot, is the 22nd field: the 20th after the name.
    constexpr qsizetype startField = 19;
    if (fields.size() <= startField)
        return std::nullopt;
    const qint64 ticks = fields.at(startField).toLongLong();
    return RunningProcess{QString::fromUtf8(stat.mid(open + 1, close - open - 1)),
                          bootTimeMs() + ticks * 1000 / ::sysconf(_SC_CLK_TCK)};
}

QString ownProgram()
{
    static const QString program =
        runningProcess(::getpid()).value_or(RunningProcess{QStringLiteral("trelvo"), 0}).program;
    return program;
}

QByteArray ownClaim(const QString &server)
{
    return QStringLiteral("%1\n%2\n%3\n%4\n%5\n")
        .arg(qint64(::getpid()))
        .arg(ownProgram(), QSysInfo::machineHostName())
        .arg(wallClockMs())
        .arg(server)
        .toUtf8();
}

// A lock file's holder: PID, program and host, one a line, then the lock's time and the
// holder's socket. A file without the time (an older version's) was written when it was
// last changed.
InstanceLock::Holder readHolder(int fd)
{
    InstanceLock::Holder holder;
    QByteArray bytes(1024, Qt::Uninitialized);
    const ssize_t read = ::pread(fd, bytes.data(), bytes.size(), 0);
    const QList<QByteArray> lines = bytes.left(qMax<ssize_t>(read, 0)).split('\n');
    bool named = false;
    const qint64 pid = lines.value(0).toLongLong(&named);
    if (!named || pid <= 0 || lines.size() < 3)
        return holder;
    holder.pid = pid;
    holder.program = QString::fromUtf8(lines.at(1));
    holder.host = QString::fromUtf8(lines.at(2));
    bool timed = false;
    const qint64 locked = lines.value(3).toLongLong(&timed);
    struct stat status;
    if (timed)
        holder.locked = QDateTime::fromMSecsSinceEpoch(locked);
    else if (::fstat(fd, &status) == 0)
        holder.locked = QDateTime::fromMSecsSinceEpoch(qint64(status.st_mtim.tv_sec) * 1000);
    if (timed && lines.value(4).startsWith('/'))
        holder.server = QString::fromUtf8(lines.at(4));
    return holder;
}

enum class Claim { Nobody, Elsewhere, Alive, Gone };

Claim judge(const InstanceLock::Holder &holder)
{
    if (holder.pid <= 0)
        return Claim::Nobody;
    if (holder.host != QSysInfo::machineHostName())
        return Claim::Elsewhere;
    const std::optional<RunningProcess> process = runningProcess(holder.pid);
    if (!process || process->program != holder.program.left(kernelNameLength))
        return Claim::Gone;
    // A PID given anew to a process that started after the lock was written.
    if (!holder.locked.isValid() || process->startedMs > holder.locked.toMSecsSinceEpoch() + startSlackMs)
        return Claim::Gone;
    return Claim::Alive;
}

bool stillNamed(int fd, const QByteArray &path)
{
    struct stat opened;
    struct stat named;
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
}

bool young(int fd)
{
    struct stat status;
    return ::fstat(fd, &status) == 0 && wallClockMs() - qint64(status.st_mtim.tv_sec) * 1000 < makingMs;
}

// Without locks of the file system, a stale file is first put aside under a name of
// this start's: when the name meanwhile came to hold another start's new file, that one
// goes back. False when the folder refuses.
bool removeJudged(int fd, const QByteArray &path)
{
    const QByteArray aside = path + ".stale-" + QByteArray::number(::getpid());
    if (::rename(path.constData(), aside.constData()) != 0)
        return errno == ENOENT;
    if (!stillNamed(fd, aside))
        ::link(aside.constData(), path.constData());
    ::unlink(aside.constData());
    return true;
}

// Sockets that killed runs left in the runtime folder: one that nobody listens on, older
// than any start takes from binding it to listening, goes.
void removeStaleSockets(const QString &folder, const QString &own)
{
    const qint64 now = wallClockMs();
    for (const QString &name : QDir(folder).entryList({socketPrefix + QLatin1Char('*')}, QDir::System)) {
        const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + name);
        struct stat status;
        if (path == QFile::encodeName(own) || ::lstat(path.constData(), &status) != 0 || !S_ISSOCK(status.st_mode)
            || status.st_uid != ::getuid() || now - qint64(status.st_mtim.tv_sec) * 1000 < makingMs)
            continue;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (size_t(path.size()) >= sizeof address.sun_path)
            continue;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (probe < 0)
            return;
        if (::connect(probe, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 && errno == ECONNREFUSED)
            ::unlink(path.constData());
        ::close(probe);
    }
}
} // namespace

InstanceLock::InstanceLock(const QString &lockFilePath, QObject *parent)
    : QObject(parent)
    , m_path(lockFilePath)
{
    const QString folder = QFileInfo(lockFilePath).path();
    QDir().mkpath(folder);
    // However the folder is reached (a link, a path as written), its app answers at one
    // address.
    QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QFileInfo(folder).absoluteFilePath();
    const QString runtime = FileLocations::runtimeDirectory();
    if (!runtime.isEmpty())
        m_serverPath = runtime + QLatin1Char('/') + socketPrefix
            + QString::fromLatin1(
                           QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

InstanceLock::~InstanceLock()
{
    if (m_server)
        m_server->close();
    if (m_fd < 0)
        return;
    // Gone before it is unlocked, so that a start waiting for it makes a new one; a file
    // that the user's "open anyway" put in its place stays.
    const QByteArray path = QFile::encodeName(m_path);
    if (stillNamed(m_fd, path))
        ::unlink(path.constData());
    ::close(m_fd);
}

InstanceLock::State InstanceLock::take()
{
    if (m_state == State::Taken)
        return m_state;
    m_holder = {};
    const QByteArray path = QFile::encodeName(m_path);
    for (;;) {
        bool made = true;
        int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) {
            made = false;
            fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
            if (fd < 0 && errno == ENOENT)
                continue;
        }
        if (fd < 0)
            return unopened(errno);
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        const int lockError = errno;
        if (!locked && (lockError == EWOULDBLOCK || lockError == EINTR))
            return heldBy(fd);
        // Its holder let it go meanwhile, and removed it.
        if (locked && !stillNamed(fd, path)) {
            ::close(fd);
            continue;
        }
        if (!made) {
            m_holder = readHolder(fd);
            const Claim claim = judge(m_holder);
            if (claim == Claim::Alive || claim == Claim::Elsewhere) {
                ::close(fd);
                return m_state = claim == Claim::Alive ? State::Held : State::Unproven;
            }
            if (!locked) {
                // Only a file this start made is its own. One that names nobody may be in
                // the making by another start.
                if (claim == Claim::Nobody && young(fd)) {
                    ::close(fd);
                    QThread::msleep(20);
                    continue;
                }
                const bool removed = removeJudged(fd, path);
                const int error = errno;
                ::close(fd);
                if (!removed)
                    return unavailable(qt_error_string(error));
                continue;
            }
            if (m_holder.pid > 0)
                Log::write(QStringLiteral("The lock of process %1 (%2), which is gone, is taken over")
                               .arg(m_holder.pid)
                               .arg(m_holder.program));
            m_holder = {};
        }
        if (!locked)
            Log::write(QStringLiteral("The file system of %1 takes no locks (%2): the lock file alone keeps later "
                                      "starts out")
                           .arg(m_path, qt_error_string(lockError)));
        const QByteArray claim = ownClaim(m_serverPath);
        const ssize_t written = ::ftruncate(fd, 0) == 0 ? ::pwrite(fd, claim.constData(), size_t(claim.size()), 0) : -1;
        if (written != claim.size()) {
            const int error = written < 0 ? errno : ENOSPC;
            // A file that names nobody would keep no start out where the file system
            // takes no locks.
            if (stillNamed(fd, path))
                ::unlink(path.constData());
            ::close(fd);
            return unavailable(qt_error_string(error));
        }
        m_fd = fd;
        return m_state = State::Taken;
    }
}

InstanceLock::State InstanceLock::takeOver()
{
    if (m_state == State::Taken)
        return m_state;
    if (::unlink(QFile::encodeName(m_path).constData()) != 0 && errno != ENOENT)
        return unavailable(qt_error_string(errno));
    Log::write(QStringLiteral("The lock file %1 was removed: the user made sure that no other copy of the app runs "
                              "on the data")
                   .arg(m_path));
    return take();
}

InstanceLock::State InstanceLock::unopened(int error)
{
    // A file that is there but cannot be opened: what holds it cannot be told.
    struct stat status;
    if ((error == EACCES || error == EPERM) && ::lstat(QFile::encodeName(m_path).constData(), &status) == 0)
        return m_state = State::Unproven;
    return unavailable(qt_error_string(error));
}

InstanceLock::State InstanceLock::heldBy(int fd)
{
    // Alive, as the kernel says; one of another host is beyond the reach of the socket.
    m_holder = readHolder(fd);
    ::close(fd);
    return m_state = judge(m_holder) == Claim::Elsewhere ? State::Unproven : State::Held;
}

InstanceLock::State InstanceLock::unavailable(const QString &why)
{
    m_failure = why;
    Log::write(QStringLiteral("No lock can be taken at %1 (%2)").arg(m_path, why));
    return m_state = State::Unavailable;
}

bool InstanceLock::listen(std::function<void()> show)
{
    m_show = std::move(show);
    if (m_serverPath.isEmpty()) {
        Log::write(QStringLiteral("Later starts cannot reach this one: the user has no runtime folder"));
        return false;
    }
    // A socket left by a holder that died is ours to replace now.
    QLocalServer::removeServer(m_serverPath);
    m_server = new QLocalServer(this);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
            answer(socket);
        }
    });
    if (!m_server->listen(m_serverPath)) {
        Log::write(QStringLiteral("Later starts cannot reach this one (%1)").arg(m_server->errorString()));
        return false;
    }
    removeStaleSockets(QFileInfo(m_serverPath).path(), m_serverPath);
    return true;
}

void InstanceLock::answer(QLocalSocket *socket)
{
    if (!socket->canReadLine())
        return;
    // Said to be shown only once it is.
    if (socket->readLine() == showRequest && m_show) {
        m_show();
        socket->write(showAnswer);
    }
    socket->disconnectFromServer();
}

void InstanceLock::askHolderToShow(int timeoutMs)
{
    auto *socket = new QLocalSocket(this);
    m_asking = socket;
    connect(socket, &QLocalSocket::connected, socket, [socket] { socket->write(showRequest); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (socket->canReadLine() && m_asking == socket)
            finishAsking(socket->readLine() == showAnswer);
    });
    // The holder closes as it answers: what it wrote may still wait to be read.
    connect(socket, &QLocalSocket::errorOccurred, this, [this, socket] {
        if (m_asking == socket)
            finishAsking(socket->canReadLine() && socket->readLine() == showAnswer);
    });
    QTimer::singleShot(timeoutMs, socket, [this, socket] {
        if (m_asking == socket)
            finishAsking(false);
    });
    const QString server = m_holder.server.isEmpty() ? m_serverPath : m_holder.server;
    if (server.isEmpty())
        QTimer::singleShot(0, socket, [this] { finishAsking(false); });
    else
        socket->connectToServer(server);
}

void InstanceLock::finishAsking(bool shown)
{
    if (!m_asking)
        return;
    QLocalSocket *socket = m_asking;
    m_asking.clear();
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    emit holderAnswered(shown);
}
