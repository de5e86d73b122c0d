/*
 * Tasks go into queue_ under mutex_, and one queued signal per task wakes runner_ on thread_,
 * where each wake runs exactly one task from the front. unfinished_ counts tasks from start until
 * they end, so wait can block on allDone_ until it falls to zero. The destructor waits for that
 * before it ends the thread.
 */
#include "core/WorkerThread.h"

#include <QCoreApplication>
#include <exception>

WorkerThread::WorkerThread(QObject* parent)
    : QObject(parent),
      runner_(std::make_unique<QObject>())
{
    thread_.setObjectName(QStringLiteral("WorkerThread"));
    runner_->moveToThread(&thread_);
    // Each emit of taskQueued becomes one queued call on thread_, and each call takes one task, so
    // n starts give n runs in the order they were queued.
    connect(this, &WorkerThread::taskQueued, runner_.get(), [this] { runQueued(); }, Qt::QueuedConnection);
}

WorkerThread::~WorkerThread()
{
    // Waits for every task first, because the queued calls that run them need the thread's event
    // loop, and quit ends that loop.
    wait();
    thread_.quit();
    thread_.wait();
}

void WorkerThread::start(Task task, Failure failed)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(task), std::move(failed)});
        // Counted before the wake-up is sent, so a wait made right after start already waits for
        // this task.
        ++unfinished_;
    }
    if (!thread_.isRunning())
        thread_.start();
    emit taskQueued();
}

void WorkerThread::wait()
{
    std::unique_lock lock(mutex_);
    allDone_.wait(lock, [this] { return unfinished_ == 0; });
}

void WorkerThread::runQueued()
{
    Queued next;
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty())
            return;
        next = std::move(queue_.front());
        queue_.pop_front();
    }
    QString failure;
    bool failed = false;
    try {
        next.task();
    } catch (const std::exception& e) {
        failed = true;
        failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failed = true;
        failure = QCoreApplication::translate("WorkerThread", "unknown error");
    }
    if (failed && next.failed)
        next.failed(failure);
    next = {}; // what the task held goes before anyone hears it is done
    {
        std::lock_guard lock(mutex_);
        --unfinished_;
    }
    // Notified outside the lock; each waiter checks unfinished_ again under mutex_.
    allDone_.notify_all();
}
