#pragma once
// The one way long work (a search, a conversion) leaves the thread that asks
// for it: a QThread of its own, on which an object lives that runs the tasks
// handed to start, one at a time, in the order they came. The thread starts
// with the first task and ends with this object, which first waits for every
// task.
//
// One policy for what a task throws: it is caught on the worker thread and
// ends the task there; then the task's failure handler runs, on the worker
// thread too, with the reason as text (what() of a standard exception, else
// "unknown error"). The handler must not throw. Nothing a task throws reaches
// the thread's event loop, and a failed task leaves the thread ready for the
// next one.
//
// A task is handed over under a lock of our own rather than inside Qt's
// queued call, which only wakes the thread, so that the hand-over is
// ordered where a thread checker can see it.

#include <QObject>
#include <QString>
#include <QThread>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class WorkerThread : public QObject {
    Q_OBJECT
public:
    using Task = std::function<void()>;
    using Failure = std::function<void(const QString& reason)>;

    explicit WorkerThread(QObject* parent = nullptr);
    ~WorkerThread() override;

    void start(Task task, Failure failed);
    // Returns once every task started so far has ended (at once when none
    // is under way). Not from a task.
    void wait();

signals:
    void taskQueued();

private:
    struct Queued {
        Task task;
        Failure failed;
    };
    // On the worker thread.
    void runQueued();

    QThread thread_;
    std::unique_ptr<QObject> runner_; // lives on thread_
    std::mutex mutex_;
    std::condition_variable allDone_;
    std::deque<Queued> queue_;
    int unfinished_ = 0; // queued and under way
};
