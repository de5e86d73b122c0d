#include "packaging/Batch.h"

#include "platform/UsableProcessors.h"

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
    return QStringLiteral("Packing %1 of %2: %3").arg(numbers).arg(total).arg(names.join(QStringLiteral(", ")));
}

BatchResult runBatch(const std::vector<BatchItem>& items, const PackEnvironment& env, int jobs, const BatchHooks& hooks,
                     const std::atomic<bool>* stop)
{
    const int count = int(items.size());
    jobs = std::max(1, jobs);
    PackEnvironment workerEnv = env;
    workerEnv.processEvents = nullptr; // only the calling thread may run events
    // The workers watch this one flag: it follows the caller's, and is also
    // raised when the calling thread leaves by an exception.
    std::atomic<bool> stopNow{false};
    workerEnv.stop = &stopNow;

    std::mutex mutex;
    std::condition_variable changed;
    const auto n = static_cast<std::size_t>(count);
    std::vector<State> state(n, State::waiting);
    std::vector<JobOutcome> outcomes(n);
    std::vector<bool> endedByStop(n, false);
    std::vector<std::thread> threads; // the workers
    auto stopping = [&] {
        if (stop && stop->load())
            stopNow = true;
        return stopNow.load();
    };

    BatchResult result;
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
            if (state[std::size_t(i)] == State::running) {
                ++running;
                if (items[std::size_t(i)].outputName == name)
                    return -1;
            }
        if (running >= jobs)
            return -1;
        state[std::size_t(next)] = State::running;
        return next++;
    };

    // A worker packs its item, then goes straight on with the next one that
    // may start, so no job waits for the calling thread to come round.
    auto work = [&](int i) {
        while (i >= 0) {
            JobOutcome outcome;
            try {
                outcome = items[std::size_t(i)].pack(workerEnv);
            } catch (const std::exception& e) {
                outcome = {};
                outcome.reason = QStringLiteral("Packing failed: %1.").arg(QString::fromLocal8Bit(e.what()));
            } catch (...) {
                outcome = {};
                outcome.reason = QStringLiteral("Packing failed.");
            }
            const bool byStop = stopNow.load() || (stop && stop->load());
            std::lock_guard lock(mutex);
            outcomes[std::size_t(i)] = std::move(outcome);
            endedByStop[std::size_t(i)] = byStop;
            state[std::size_t(i)] = State::done;
            changed.notify_all();
            i = claim();
        }
    };

    std::vector<int> shown;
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
            while (reported < count && state[std::size_t(reported)] == State::done) {
                const int i = reported++;
                state[std::size_t(i)] = State::reported;
                lock.unlock();
                const JobOutcome& outcome = outcomes[std::size_t(i)];
                if (outcome.delivered)
                    ++result.delivered;
                else if (endedByStop[std::size_t(i)])
                    result.stopped.push_back({i, items[std::size_t(i)].display, outcome});
                else
                    result.failures.push_back({i, items[std::size_t(i)].display, outcome});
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
                if (state[std::size_t(i)] == State::running)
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
            lock.lock();
            // A job that ended while events ran is seen at once; otherwise wait
            // a little for one to end.
            bool anyDone = false;
            for (int i = reported; i < next && !anyDone; ++i)
                anyDone = state[std::size_t(i)] == State::done;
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
    return result;
}
