#pragma once

#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One running app per data folder. The first start takes the folder's lock file and
// listens for later starts; a lock file that a crashed or killed run left behind is
// taken over. A later start finds the lock held and asks its holder, over a local
// socket named after the lock file, to show itself.
class InstanceLock : public QObject
{
    Q_OBJECT

public:
    explicit InstanceLock(const QString &lockFilePath, QObject *parent = nullptr);
    ~InstanceLock() override;

    // True when this process now holds the lock, and then it answers later starts; also
    // true when the folder takes no lock file at all (it cannot be written). False when
    // another process holds it.
    bool tryLock();
    bool isLocked() const { return m_lock.isLocked(); }

    // For a later start: asks the holder to show itself. Ends in holderAnswered(true)
    // once the holder said it would, or holderAnswered(false) when nobody listens or no
    // answer comes within the time.
    void askHolderToShow(int timeoutMs);

    // The local socket's name: the same for every process of the same lock file.
    static QString serverName(const QString &lockFilePath);

signals:
    // The holder is asked by a later start to show itself.
    void showRequested();
    void holderAnswered(bool willShow);

private:
    void answer(QLocalSocket *socket);
    void finishAsking(bool willShow);

    QString m_path;
    QLockFile m_lock;
    QLocalServer *m_server = nullptr;
    QPointer<QLocalSocket> m_asking;
};
