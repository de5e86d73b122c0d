#include "packaging/Batch.h"

#include "packaging/RunFolder.h"
#include "platform/AppPaths.h"
#include "platform/FileOps.h"
#include "platform/UsableProcessors.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace {

enum class State { waiting, running, done, reported };

// How long the calling thread waits for a job to end before it lets its
// events through again.
constexpr auto kEventPass = std::chrono::milliseconds(20);
// How often the output folder is looked at while items run.
constexpr qint64 kOutputCheckMs = 1000;
// How often progress within the items is handed on at most.
constexpr qint64 kItemProgressMs = 250;

// One item's state; all of it is read and written under the batch's lock.
struct Slot {
    State state = State::waiting;
    JobOutcome outcome;       // once done
    bool endedByStop = false; // once done: undelivered because of a stop
    // Progress within the item, as its job last said; told is whether the
    // caller has been handed that.
    std::uint64_t done = 0;
    std::uint64_t total = 0;
    bool told = true;
    // Whether its check before delivery runs, and whether the caller knows.
    bool checking = false;
    bool checkingTold = true;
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
    BatchResult result;
    if (count == 0)
        return result;
    const int workers = std::clamp(jobs, 1, count);
    PathString outputFolder;
    for (const BatchItem& item : items)
        if (outputFolder.empty())
            outputFolder = item.outputFolder;

    // The run's own folder: jobs work only in it, and it goes with the batch.
    const RunFolder run(env.stagingFolder.empty() ? stagingFolder() : env.stagingFolder);
    PackEnvironment workerEnv = env;
    workerEnv.processEvents = nullptr; // only the calling thread may run events
    workerEnv.stagingFolder = run.path();
    // The one switch the jobs watch (see Batch.h).
    std::atomic<bool> stopNow{false};
    workerEnv.stop = &stopNow;

    std::mutex mutex;
    std::condition_variable itemEnded; // the calling thread waits on it
    std::condition_variable mayClaim;  // idle workers wait on it
    std::vector<Slot> itemStates(static_cast<std::size_t>(count));
    auto slot = [&](int i) -> Slot& { return itemStates[std::size_t(i)]; };
    QString stopReason; // under the lock
    int started = 0;    // under the lock: items claimed so far
    int running = 0;    // under the lock: items under way
    int reported = 0;   // under the lock: items before it have been handed on

    // The order items start in: the largest first, equal ones in display
    // order; and for each item the one before it in display order with the
    // same archive name (-1 for none), which must have ended first.
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        order[std::size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return items[std::size_t(a)].size > items[std::size_t(b)].size; });
    std::vector<int> namesake(static_cast<std::size_t>(count), -1);
    {
        std::map<PathString, int> last;
        for (int i = 0; i < count; ++i) {
            auto [it, isNew] = last.try_emplace(items[std::size_t(i)].outputName, i);
            if (!isNew)
                namesake[std::size_t(i)] = std::exchange(it->second, i);
        }
    }
    std::size_t firstWaiting = 0; // under the lock: in order, no item before it waits

    // Under the lock: whether the batch is stopping, by either of the
    // caller's flags or by its own.
    auto stopping = [&] {
        if ((stop && stop->load()) || (env.stop && env.stop->load()))
            stopNow = true;
        return stopNow.load();
    };
    auto raiseStop = [&] {
        stopNow = true;
        mayClaim.notify_all();
    };
    // Under the lock: the output folder has gone; said once.
    auto outputLost = [&](const QString& problem) {
        if (stopReason.isEmpty())
            stopReason = problem;
        raiseStop();
    };
    // Under the lock: no item is left for a worker to start.
    auto nothingLeft = [&] { return stopping() || started >= count; };
    // Under the lock: the next item in the start order whose namesake before
    // it has ended (it goes first, so the earlier one gets the name in the
    // output folder); -1 when every item left waits for one.
    auto claim = [&]() -> int {
        while (firstWaiting < order.size() && slot(order[firstWaiting]).state != State::waiting)
            ++firstWaiting;
        for (std::size_t k = firstWaiting; k < order.size(); ++k) {
            const int i = order[k];
            if (slot(i).state != State::waiting)
                continue;
            if (const int before = namesake[std::size_t(i)];
                before >= 0 && (slot(before).state == State::waiting || slot(before).state == State::running))
                continue;
            slot(i).state = State::running;
            ++started;
            ++running;
            return i;
        }
        return -1;
    };

    // One of the pool's workers: it packs first (when not -1), then one item
    // after another until none is left, waiting while the next one must wait
    // for its namesake.
    auto work = [&](int first) {
        std::unique_lock lock(mutex);
        for (;;) {
            int i = std::exchange(first, -1);
            if (i < 0)
                mayClaim.wait(lock, [&] { return nothingLeft() || (i = claim()) >= 0; });
            if (i < 0)
                return;
            lock.unlock();
            PackEnvironment itemEnv = workerEnv;
            itemEnv.progress = nullptr; // measuring costs: only when someone listens
            if (hooks.itemProgress)
                itemEnv.progress = [&, i](std::uint64_t done, std::uint64_t total) {
                    std::lock_guard progressLock(mutex);
                    slot(i).done = done;
                    slot(i).total = total;
                    slot(i).told = false;
                };
            itemEnv.checking = nullptr;
            if (hooks.itemChecking)
                itemEnv.checking = [&, i] {
                    std::lock_guard checkingLock(mutex);
                    slot(i).checking = true;
                    slot(i).checkingTold = false;
                };
            JobOutcome outcome;
            if (!run.error().isEmpty()) {
                outcome = JobOutcome::refused(run.error());
            } else {
                try {
                    outcome = items[std::size_t(i)].pack(itemEnv);
                } catch (const std::exception& e) {
                    outcome = JobOutcome::failed(JobCode::PackingFailed, {}, QString::fromLocal8Bit(e.what()));
                } catch (...) {
                    outcome = JobOutcome::failed(JobCode::PackingFailed);
                }
            }
            outcome = withoutInternalFolder(std::move(outcome), run.path());
            // A job that failed because the output folder went is one of the
            // items that folder's loss stopped, not a failure of its own.
            const QString problem = outcome.delivered ? QString() : outputFolderProblem(outputFolder);
            lock.lock();
            if (!problem.isEmpty())
                outputLost(problem);
            Slot& s = slot(i);
            s.endedByStop = !outcome.delivered && stopping();
            s.outcome = std::move(outcome);
            s.state = State::done;
            --running;
            itemEnded.notify_all();
            mayClaim.notify_all(); // a namesake may start now
        }
    };

    std::vector<std::thread> pool;
    auto joinAll = [&] {
        for (auto& t : pool)
            if (t.joinable())
                t.join();
    };
    std::vector<int> shown;
    QElapsedTimer sinceOutputCheck, sinceItemProgress;
    sinceOutputCheck.start();
    sinceItemProgress.start();
    std::unique_lock lock(mutex, std::defer_lock);
    try {
        // The first items are under way before any hook runs.
        pool.reserve(std::size_t(workers));
        lock.lock();
        for (int w = 0; w < workers; ++w)
            pool.emplace_back(work, nothingLeft() ? -1 : claim());
        while (reported < count) {
            // Hand over what is done, in display order only; once a stop has
            // ended every job, what never started is passed over.
            while (reported < count) {
                const int i = reported;
                Slot& s = slot(i);
                if (s.state == State::waiting && stopping() && running == 0) {
                    result.notStarted << items[std::size_t(i)].display;
                    s.state = State::reported;
                    ++reported;
                    continue;
                }
                if (s.state != State::done)
                    break;
                ++reported;
                s.state = State::reported;
                const bool byStop = s.endedByStop;
                const JobOutcome outcome = std::move(s.outcome);
                lock.unlock();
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
            if (stopping()) {
                mayClaim.notify_all();
                if (running == 0)
                    continue; // what is left never started: passed over above
            }

            std::vector<int> underway;
            for (int i = reported; i < count; ++i)
                if (slot(i).state == State::running)
                    underway.push_back(i);
            if (underway != shown && !underway.empty()) {
                shown = underway;
                if (hooks.progress) {
                    lock.unlock();
                    hooks.progress(batchProgressText(underway, items));
                    lock.lock();
                }
            }
            if (hooks.itemChecking) {
                std::vector<int> checking;
                for (int i : underway)
                    if (Slot& s = slot(i); s.state == State::running && !s.checkingTold) {
                        s.checkingTold = true;
                        checking.push_back(i);
                    }
                lock.unlock();
                for (int i : checking)
                    hooks.itemChecking(i);
                lock.lock();
            }
            if (hooks.itemProgress && sinceItemProgress.elapsed() >= kItemProgressMs) {
                sinceItemProgress.restart();
                struct Told {
                    int index;
                    std::uint64_t done, total;
                };
                std::vector<Told> news;
                for (int i : underway)
                    if (Slot& s = slot(i); s.state == State::running && !s.told) {
                        s.told = true;
                        news.push_back({i, s.done, s.total});
                    }
                lock.unlock();
                for (const Told& t : news)
                    hooks.itemProgress(t.index, t.done, t.total);
                lock.lock();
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
            for (int i = reported; i < count && !anyDone; ++i)
                anyDone = slot(i).state == State::done;
            if (!anyDone)
                itemEnded.wait_for(lock, kEventPass);
        }
        lock.unlock();
    } catch (...) {
        // A hook threw, or a worker could not be started: stop the archivers
        // and wait for the workers, which hold references into this frame,
        // before the exception goes on.
        if (!lock.owns_lock())
            lock.lock();
        raiseStop();
        lock.unlock();
        joinAll();
        throw;
    }
    joinAll();
    result.stopRequested = stopping();
    result.stopReason = stopReason;
    return result;
}
