#include "InstanceLock.h"

#include "Log.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

namespace {
const QByteArray showRequest = QByteArrayLiteral("show\n");
const QByteArray showAnswer = QByteArrayLiteral("shown\n");
// Longer than a start ever takes between making its lock file and writing into it,
// however loaded the machine.
constexpr qint64 makingMs = 2000;
} // namespace

InstanceLock::InstanceLock(const QString &lockFilePath, QObject *parent)
    : QObject(parent)
    , m_path(lockFilePath)
    , m_lock(lockFilePath)
{
    // A running app holds its lock for as long as it runs: only a lock whose process
    // is gone is stale, however old it is.
    m_lock.setStaleLockTime(0);
}

InstanceLock::~InstanceLock()
{
    if (m_server)
        m_server->close();
}

QString InstanceLock::serverName(const QString &lockFilePath)
{
    // A path may be longer than a socket's name can be: its digest names it.
    const QString path = QFileInfo(lockFilePath).absoluteFilePath();
    return QStringLiteral("trelvo-")
        + QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

bool InstanceLock::tryLock()
{
    if (m_lock.isLocked())
        return true;
    QDir().mkpath(QFileInfo(m_path).path());
    while (!m_lock.tryLock(0)) {
        if (m_lock.error() != QLockFile::LockFailedError) {
            // A folder that takes no lock file takes no other write either.
            Log::write(QStringLiteral("No lock could be taken at %1").arg(m_path));
            return true;
        }
        qint64 pid = 0;
        QString host;
        QString app;
        if (m_lock.getLockInfo(&pid, &host, &app))
            return false;
        // A file that names nobody is either being made by a start that has not yet
        // locked it and written itself into it, or was left by a start killed while
        // making it. Only a file older than any such making is taken over.
        const QDateTime made = QFileInfo(m_path).lastModified();
        if (!made.isValid())
            continue; // its holder just let it go
        if (qAbs(made.msecsTo(QDateTime::currentDateTime())) < makingMs) {
            QThread::msleep(20);
            continue;
        }
        if (!m_lock.removeStaleLockFile())
            return false;
    }
    // A socket left by a holder that died is ours to replace now.
    const QString name = serverName(m_path);
    QLocalServer::removeServer(name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
            answer(socket);
        }
    });
    if (!m_server->listen(name))
        Log::write(QStringLiteral("Later starts cannot reach this one (%1)").arg(m_server->errorString()));
    return true;
}

void InstanceLock::answer(QLocalSocket *socket)
{
    if (!socket->canReadLine())
        return;
    if (socket->readLine() != showRequest) {
        socket->disconnectFromServer();
        return;
    }
    socket->write(showAnswer);
    socket->disconnectFromServer();
    emit showRequested();
}

void InstanceLock::askHolderToShow(int timeoutMs)
{
    auto *socket = new QLocalSocket(this);
    m_asking = socket;
    connect(socket, &QLocalSocket::connected, socket, [socket] { socket->write(showRequest); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (socket->canReadLine())
            finishAsking(socket->readLine() == showAnswer);
    });
    // The holder closes as it answers: what it wrote may still wait to be read.
    connect(socket, &QLocalSocket::errorOccurred, this,
            [this, socket] { finishAsking(socket->canReadLine() && socket->readLine() == showAnswer); });
    QTimer::singleShot(timeoutMs, this, [this] { finishAsking(false); });
    socket->connectToServer(serverName(m_path));
}

void InstanceLock::finishAsking(bool willShow)
{
    if (!m_asking)
        return;
    QLocalSocket *socket = m_asking;
    m_asking.clear();
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    if (!willShow)
        Log::write(QStringLiteral("The app that holds %1 did not answer").arg(m_path));
    emit holderAnswered(willShow);
}
