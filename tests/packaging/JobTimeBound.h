#pragma once
// A time bound of the test's own for a job that has to end by itself (a
// stall limit, a stop). The bound is a few times the limit that should end
// the job, plus an allowance for starting processes on a loaded machine. If
// the job is still running when it is up, the bound kills every fake
// archiver the job started, so that the job returns and the test fails at
// once with a message (see overran) instead of hanging until CTest's
// timeout. Should even that not end the job, the test program is aborted
// with the message.

#include "ArchiverBin.h"

#include <QString>
#include <QtGlobal>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

class JobTimeBound {
public:
    static constexpr int kStartAllowanceMs = 3000;
    static constexpr int kTimesTheLimit = 4;
    // How long the job gets to return once its archivers were killed.
    static constexpr int kAfterKillMs = 10000;

    // what: the limit, in words ("the stall limit of 0.3 s"); limitMs: how
    // long after its archiver started that limit ends the job.
    JobTimeBound(const ArchiverBin& bin, const QString& what, int limitMs)
        : boundMs_(kTimesTheLimit * limitMs + kStartAllowanceMs),
          message_(QStringLiteral("%1 did not end the job within %2 s; the test killed its archivers")
                       .arg(what)
                       .arg(double(boundMs_) / 1000.0)),
          watch_([this, &bin] { watch(bin); })
    {
    }
    ~JobTimeBound() { finish(); }
    JobTimeBound(const JobTimeBound&) = delete;
    JobTimeBound& operator=(const JobTimeBound&) = delete;

    // Ends the watch; call it as soon as the job has returned.
    void finish()
    {
        {
            std::lock_guard lock(mutex_);
            returned_ = true;
        }
        wake_.notify_all();
        if (watch_.joinable())
            watch_.join();
    }

    // After finish: whether the bound was up before the job returned.
    bool overran() const { return overran_; }
    QString message() const { return message_; }

private:
    void watch(const ArchiverBin& bin)
    {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, std::chrono::milliseconds(boundMs_), [this] { return returned_; }))
            return;
        overran_ = true;
        for (int pid : bin.pids())
            if (pid > 0 && processAlive(pid))
                ::kill(pid, SIGKILL);
        if (!wake_.wait_for(lock, std::chrono::milliseconds(kAfterKillMs), [this] { return returned_; }))
            qFatal("%s, and the job still did not return", qPrintable(message_));
    }

    const int boundMs_;
    const QString message_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool returned_ = false;
    bool overran_ = false;
    std::thread watch_; // last: starts once the rest is set up
};
