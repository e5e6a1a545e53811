#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

// One running app per data folder. The holder keeps a lock file in the folder locked
// (flock) and names itself in it: process, program, host, the time it took the lock and
// where it listens; where the file system takes no locks, the file alone is the lock. A
// start finds the folder taken by itself, held by a live holder (which it asks to show
// its window over a socket named from the canonical folder, in the user's runtime
// folder), held by one that can be proved neither alive nor gone (another host, a file
// it cannot read), or beyond any lock (the file cannot be made or written).
class InstanceLock : public QObject
{
    Q_OBJECT

public:
    enum class State { Unlocked, Taken, Held, Unproven, Unavailable };
    struct Holder
    {
        qint64 pid = 0; // 0: the file names nobody (empty, garbage, unreadable)
        QString program;
        QString host;
        QDateTime locked;
        // Where it listens: a start of another session (another runtime folder) finds it
        // there.
        QString server;
    };

    explicit InstanceLock(const QString &lockFilePath, QObject *parent = nullptr);
    // Lets the lock go: the socket closes and the lock file goes.
    ~InstanceLock() override;

    // One look at the lock file, taking it when nobody alive holds it: a holder whose
    // process is gone, whose PID now runs another program or started after it was
    // written, or that names nobody, is taken over.
    State take();
    // The user made sure that no other copy of the app runs on the folder: the lock file
    // goes, whoever it names, and a new one is taken.
    State takeOver();
    State state() const { return m_state; }
    // Who holds the lock, when another does.
    const Holder &holder() const { return m_holder; }
    // Why no lock can be taken, when none can.
    QString failure() const { return m_failure; }
    QString lockFilePath() const { return m_path; }
    // Where the holder listens; empty when the user has no runtime folder.
    QString serverPath() const { return m_serverPath; }

    // For the holder: answers later starts. Each asks it to show itself, and hears that it
    // did once show() has returned.
    bool listen(std::function<void()> show);
    // For a later start: asks the holder once. Ends in holderAnswered(true) once the
    // holder showed itself, or holderAnswered(false) when nobody listens, the holder
    // goes without an answer, or none comes within the time.
    void askHolderToShow(int timeoutMs);

signals:
    void holderAnswered(bool shown);

private:
    State unopened(int error);
    State heldBy(int fd);
    State unavailable(const QString &why);
    void answer(QLocalSocket *socket);
    void finishAsking(bool shown);

    QString m_path;
    QString m_serverPath;
    State m_state = State::Unlocked;
    Holder m_holder;
    QString m_failure;
    int m_fd = -1;
    std::function<void()> m_show;
    QLocalServer *m_server = nullptr;
    QPointer<QLocalSocket> m_asking;
};
