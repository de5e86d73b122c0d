#include "packaging/Batch.h"

#include "packaging/RunFolder.h"
#include "platform/AppPaths.h"
#include "platform/FileOps.h"
#include "platform/UsableProcessors.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace {

enum class State { waiting, running, done, reported };

// How long the calling thread waits for a job to end before it lets its
// events through again.
constexpr auto kEventPass = std::chrono::milliseconds(20);
// How often the output folder is looked at while items run.
constexpr qint64 kOutputCheckMs = 1000;

// One item's state; all of it is read and written under the batch's lock.
struct Slot {
    State state = State::waiting;
    bool endedByStop = false;
};

// Why the output folder can no longer take archives; empty while it can.
QString outputFolderProblem(const PathString& folder)
{
    if (folder.empty())
        return {};
    if (!fileops::leadsToFolder(folder))
        return QCoreApplication::translate("Batch", "The output folder \"%1\" is no longer there.")
            .arg(toDisplay(folder));
    if (const fileops::Failure failed = fileops::probeWritable(folder); !failed.isEmpty())
        return QCoreApplication::translate("Batch", "Trelvik can no longer write into the output folder \"%1\": %2.")
            .arg(toDisplay(folder), failed);
    return {};
}

// reason without the run's job folders: "<run>/job-…/dm1.exe" reads "dm1.exe".
QString withoutRunFolder(const QString& reason, const PathString& run)
{
    if (run.empty() || !reason.contains(toDisplay(run)))
        return reason;
    const QString folder = QRegularExpression::escape(toDisplay(run) + QLatin1Char('/'));
    return QString(reason).remove(QRegularExpression(folder + QStringLiteral("(job-[^/\"]*/?)?")));
}

} // namespace

int batchJobCount(int setting)
{
    if (setting > 0)
        return setting;
    return usableProcessorCount();
}

QString batchProgressText(const std::vector<int>& running, const std::vector<BatchItem>& items)
{
    if (running.empty())
        return {};
    const int total = int(items.size());
    QStringList names;
    for (int i : running)
        names << items[std::size_t(i)].display;
    QString numbers;
    const bool contiguous = running.back() - running.front() + 1 == int(running.size());
    if (running.size() == 1)
        numbers = QString::number(running.front() + 1);
    else if (contiguous)
        numbers = QStringLiteral("%1\u2013%2").arg(running.front() + 1).arg(running.back() + 1);
    else {
        QStringList each;
        for (int i : running)
            each << QString::number(i + 1);
        numbers = each.join(QStringLiteral(", "));
    }
    return QCoreApplication::translate("Batch", "Packing %1 of %2: %3")
        .arg(numbers)
        .arg(total)
        .arg(names.join(QStringLiteral(", ")));
}

BatchResult runBatch(const std::vector<BatchItem>& items, const PackEnvironment& env, int jobs, const BatchHooks& hooks,
                     const std::atomic<bool>* stop)
{
    const int count = int(items.size());
    jobs = std::max(1, jobs);
    BatchResult result;
    if (count == 0)
        return result;
    PathString outputFolder;
    for (const BatchItem& item : items)
        if (outputFolder.empty())
            outputFolder = item.outputFolder;

    // The run's own folder: jobs work only in it, and it goes with the batch.
    const RunFolder run(env.stagingFolder.empty() ? stagingFolder() : env.stagingFolder);
    PackEnvironment workerEnv = env;
    workerEnv.processEvents = nullptr; // only the calling thread may run events
    workerEnv.stagingFolder = run.path();
    // The workers watch this one flag: it follows the caller's, and is also
    // raised when the calling thread leaves by an exception or the output
    // folder goes.
    std::atomic<bool> stopNow{false};
    workerEnv.stop = &stopNow;

    std::mutex mutex;
    std::condition_variable changed;
    const auto n = static_cast<std::size_t>(count);
    std::vector<Slot> itemStates(n);
    std::vector<JobOutcome> outcomes(n);
    std::vector<std::thread> threads; // the workers
    QString stopReason;               // under the lock
    auto stopping = [&] {
        if (stop && stop->load())
            stopNow = true;
        return stopNow.load();
    };
    // Under the lock: the output folder has gone; said once.
    auto outputLost = [&](const QString& problem) {
        if (stopReason.isEmpty())
            stopReason = problem;
        stopNow = true;
    };

    int next = 0;     // the next item to start
    int reported = 0; // items before this one have been handed to `finished`

    // Under the lock: the next item that may start, in display order, within
    // the job limit and never beside an earlier item of the same archive
    // name; -1 when none may now.
    auto claim = [&]() -> int {
        if (stopping() || next >= count)
            return -1;
        int running = 0;
        const PathString& name = items[std::size_t(next)].outputName;
        for (int i = reported; i < next; ++i)
            if (itemStates[std::size_t(i)].state == State::running) {
                ++running;
                if (items[std::size_t(i)].outputName == name)
                    return -1;
            }
        if (running >= jobs)
            return -1;
        itemStates[std::size_t(next)].state = State::running;
        return next++;
    };

    // A worker packs its item, then goes straight on with the next one that
    // may start, so no job waits for the calling thread to come round.
    auto work = [&](int i) {
        while (i >= 0) {
            JobOutcome outcome;
            if (!run.error().isEmpty()) {
                outcome.reason = run.error();
            } else {
                try {
                    outcome = items[std::size_t(i)].pack(workerEnv);
                } catch (const std::exception& e) {
                    outcome = {};
                    outcome.reason = QCoreApplication::translate("Batch", "Packing failed: %1.")
                                         .arg(QString::fromLocal8Bit(e.what()));
                } catch (...) {
                    outcome = {};
                    outcome.reason = QCoreApplication::translate("Batch", "Packing failed.");
                }
            }
            outcome.reason = withoutRunFolder(outcome.reason, run.path());
            // A job that failed because the output folder went is one of the
            // items that folder's loss stopped, not a failure of its own.
            const QString problem = outcome.delivered ? QString() : outputFolderProblem(outputFolder);
            std::lock_guard lock(mutex);
            if (!problem.isEmpty())
                outputLost(problem);
            const bool byStop = !outcome.delivered && (stopNow.load() || (stop && stop->load()));
            outcomes[std::size_t(i)] = std::move(outcome);
            itemStates[std::size_t(i)].endedByStop = byStop;
            itemStates[std::size_t(i)].state = State::done;
            changed.notify_all();
            i = claim();
        }
    };

    std::vector<int> shown;
    QElapsedTimer sinceOutputCheck;
    sinceOutputCheck.start();
    std::unique_lock lock(mutex, std::defer_lock);
    auto joinAll = [&] {
        for (auto& t : threads)
            if (t.joinable())
                t.join();
    };
    try {
        lock.lock();
        while (reported < count) {
            for (int i = claim(); i >= 0; i = claim())
                threads.emplace_back(work, i);

            // Hand over what is done, in display order only.
            while (reported < count && itemStates[std::size_t(reported)].state == State::done) {
                const int i = reported++;
                itemStates[std::size_t(i)].state = State::reported;
                const bool byStop = itemStates[std::size_t(i)].endedByStop;
                lock.unlock();
                const JobOutcome& outcome = outcomes[std::size_t(i)];
                const BatchItem& item = items[std::size_t(i)];
                if (outcome.delivered)
                    ++result.delivered;
                else if (byStop)
                    result.stopped.push_back({i, item.display, outcome, item.source});
                else
                    result.failures.push_back({i, item.display, outcome, item.source});
                if (hooks.finished)
                    hooks.finished(i, outcome);
                lock.lock();
            }
            if (reported == count)
                break;
            if (stopping() && reported == next) {
                for (int i = next; i < count; ++i)
                    result.notStarted << items[std::size_t(i)].display;
                break;
            }

            std::vector<int> underway;
            for (int i = reported; i < next; ++i)
                if (itemStates[std::size_t(i)].state == State::running)
                    underway.push_back(i);
            if (underway != shown && !underway.empty()) {
                shown = underway;
                if (hooks.progress) {
                    lock.unlock();
                    hooks.progress(batchProgressText(underway, items));
                    lock.lock();
                }
            }
            lock.unlock();
            if (hooks.processEvents)
                hooks.processEvents();
            if (sinceOutputCheck.elapsed() >= kOutputCheckMs) {
                sinceOutputCheck.restart();
                if (const QString problem = outputFolderProblem(outputFolder); !problem.isEmpty()) {
                    lock.lock();
                    outputLost(problem);
                    lock.unlock();
                }
            }
            lock.lock();
            // A job that ended while events ran is seen at once; otherwise wait
            // a little for one to end.
            bool anyDone = false;
            for (int i = reported; i < next && !anyDone; ++i)
                anyDone = itemStates[std::size_t(i)].state == State::done;
            if (!anyDone)
                changed.wait_for(lock, kEventPass);
        }
        lock.unlock();
    } catch (...) {
        // A hook threw: stop the archivers and wait for the workers, which
        // hold references into this frame, before the exception goes on.
        stopNow = true;
        if (lock.owns_lock())
            lock.unlock();
        joinAll();
        throw;
    }
    joinAll();
    result.stopRequested = stopping();
    result.stopReason = stopReason;
    return result;
}
