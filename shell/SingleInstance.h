#pragma once

#include "InstanceLock.h"

#include <QDeadlineTimer>
#include <QObject>

#include <memory>

class Window;

// Who uses the data folder, decided at launch before anything reads a store file:
// - this start, once it holds the folder's lock;
// - the app that holds it: asked until it answers, it brings its window to the front and
//   this start leaves, touching nothing;
// - the user, when the holder cannot be proved alive (another host, a lock file that
//   cannot be read) or does not answer: an alert names the holder and the lock file, and
//   the user quits or opens the data anyway;
// - nobody writing, when no lock can be taken at all: the app shows what it can read.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Decision { Run, RunReadOnly, Leave };

    explicit SingleInstance(InstanceLock &lock);
    ~SingleInstance() override;

    // Runs the event loop while it waits for the holder or the user; a signal that ends
    // the loop leaves.
    Decision decide();

private:
    // True once the lock's state decided the start.
    bool settle(InstanceLock::State state);
    void answered(bool shown);
    void showInUse(bool unanswered);
    bool finish(Decision decision);

    InstanceLock &m_lock;
    QDeadlineTimer m_deadline;
    Decision m_decision = Decision::Leave;
    std::unique_ptr<Window> m_window;
};
