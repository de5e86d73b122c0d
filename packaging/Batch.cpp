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

// How long the calling thread waits for a job to end before it hands on
// what is under way again.
constexpr auto kHandOnPass = std::chrono::milliseconds(20);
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

namespace {

// One batch under way: the items' states under one lock, the pool of
// workers that pack them, and the calling thread's loop that hands on what
// they did, in display order (see Batch.h).
class BatchRun {
public:
    BatchRun(const std::vector<BatchItem>& items, const PackEnvironment& env, const BatchHooks& hooks,
             const std::atomic<bool>* stop)
        : items_(items),
          env_(env),
          hooks_(hooks),
          callerStop_(stop),
          count_(int(items.size())),
          states_(items.size()),
          order_(startOrder(items)),
          namesake_(namesakes(items)),
          run_(env.stagingFolder.empty() ? stagingFolder() : env.stagingFolder)
    {
        for (const BatchItem& item : items)
            if (outputFolder_.empty())
                outputFolder_ = item.outputFolder;
        workerEnv_ = env;
        workerEnv_.stagingFolder = run_.path();
        workerEnv_.stop = &stopNow_;
    }

    BatchResult run(int jobs);

private:
    Slot& slot(int i) { return states_[std::size_t(i)]; }

    // The order items start in: the largest first, equal ones in display order.
    static std::vector<int> startOrder(const std::vector<BatchItem>& items);
    // For each item the one before it in display order with the same archive
    // name (-1 for none), which must have ended first.
    static std::vector<int> namesakes(const std::vector<BatchItem>& items);

    // Under the lock: whether the batch is stopping, by either of the
    // caller's flags or by its own.
    bool stopping();
    void raiseStop();
    // Under the lock: the output folder has gone; said once.
    void outputLost(const QString& problem);
    // Under the lock: no item is left for a worker to start.
    bool nothingLeft() { return stopping() || started_ >= count_; }
    // Under the lock: the next item in the start order whose namesake before
    // it has ended; -1 when every item left waits for one.
    int claim();

    // One of the pool's workers: it packs first (when not -1), then one item
    // after another until none is left.
    void work(int first);
    // Outside the lock: packs item i and says how it ended.
    JobOutcome pack(int i);
    PackEnvironment itemEnvironment(int i);

    // The calling thread's parts of one pass; each takes the lock held and
    // leaves it held, letting it go around hooks.
    void handOnEnded(std::unique_lock<std::mutex>& lock, BatchResult& result);
    std::vector<int> underway();
    void tellUnderway(std::unique_lock<std::mutex>& lock, const std::vector<int>& running);
    void tellChecking(std::unique_lock<std::mutex>& lock, const std::vector<int>& running);
    void tellItemProgress(std::unique_lock<std::mutex>& lock, const std::vector<int>& running);
    void watchOutputFolder(std::unique_lock<std::mutex>& lock);
    void waitForAnEnd(std::unique_lock<std::mutex>& lock);
    // Hands on everything, in display order, until every item is reported.
    void handOnAll(std::unique_lock<std::mutex>& lock, BatchResult& result);
    void joinAll();

    const std::vector<BatchItem>& items_;
    const PackEnvironment& env_;
    const BatchHooks& hooks_;
    const std::atomic<bool>* callerStop_;
    const int count_;
    PathString outputFolder_;

    std::mutex mutex_;
    std::condition_variable itemEnded_; // the calling thread waits on it
    std::condition_variable mayClaim_;  // idle workers wait on it
    // Under the lock, all of these.
    std::vector<Slot> states_;
    QString stopReason_;
    int started_ = 0;              // items claimed so far
    int running_ = 0;              // items under way
    int reported_ = 0;             // items before it have been handed on
    std::size_t firstWaiting_ = 0; // in order_, no item before it waits

    const std::vector<int> order_;
    const std::vector<int> namesake_;
    // The run's own folder: jobs work only in it, and it goes with the batch.
    const RunFolder run_;
    PackEnvironment workerEnv_;
    // The one switch the jobs watch (see Batch.h).
    std::atomic<bool> stopNow_{false};

    std::vector<std::thread> pool_;
    std::vector<int> shown_; // the items under way the caller was last told of
    QElapsedTimer sinceOutputCheck_, sinceItemProgress_;
};

std::vector<int> BatchRun::startOrder(const std::vector<BatchItem>& items)
{
    std::vector<int> order(items.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return items[std::size_t(a)].size > items[std::size_t(b)].size; });
    return order;
}

std::vector<int> BatchRun::namesakes(const std::vector<BatchItem>& items)
{
    std::vector<int> namesake(items.size(), -1);
    std::map<PathString, int> last;
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto [it, isNew] = last.try_emplace(items[i].outputName, int(i));
        if (!isNew)
            namesake[i] = std::exchange(it->second, int(i));
    }
    return namesake;
}

bool BatchRun::stopping()
{
    if ((callerStop_ && callerStop_->load()) || (env_.stop && env_.stop->load()))
        stopNow_ = true;
    return stopNow_.load();
}

void BatchRun::raiseStop()
{
    stopNow_ = true;
    mayClaim_.notify_all();
}

void BatchRun::outputLost(const QString& problem)
{
    if (stopReason_.isEmpty())
        stopReason_ = problem;
    raiseStop();
}

int BatchRun::claim()
{
    while (firstWaiting_ < order_.size() && slot(order_[firstWaiting_]).state != State::waiting)
        ++firstWaiting_;
    for (std::size_t k = firstWaiting_; k < order_.size(); ++k) {
        const int i = order_[k];
        if (slot(i).state != State::waiting)
            continue;
        // The namesake goes first, so the earlier one gets the name in the
        // output folder.
        if (const int before = namesake_[std::size_t(i)];
            before >= 0 && (slot(before).state == State::waiting || slot(before).state == State::running))
            continue;
        slot(i).state = State::running;
        ++started_;
        ++running_;
        return i;
    }
    return -1;
}

PackEnvironment BatchRun::itemEnvironment(int i)
{
    PackEnvironment itemEnv = workerEnv_;
    itemEnv.progress = nullptr; // measuring costs: only when someone listens
    if (hooks_.itemProgress)
        itemEnv.progress = [this, i](std::uint64_t done, std::uint64_t total) {
            std::lock_guard progressLock(mutex_);
            slot(i).done = done;
            slot(i).total = total;
            slot(i).told = false;
        };
    itemEnv.checking = nullptr;
    if (hooks_.itemChecking)
        itemEnv.checking = [this, i] {
            std::lock_guard checkingLock(mutex_);
            slot(i).checking = true;
            slot(i).checkingTold = false;
        };
    return itemEnv;
}

JobOutcome BatchRun::pack(int i)
{
    if (!run_.error().isEmpty())
        return JobOutcome::refused(run_.error());
    JobOutcome outcome;
    try {
        outcome = items_[std::size_t(i)].pack(itemEnvironment(i));
    } catch (const std::exception& e) {
        outcome = JobOutcome::failed(JobCode::PackingFailed, {}, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        outcome = JobOutcome::failed(JobCode::PackingFailed);
    }
    return withoutInternalFolder(std::move(outcome), run_.path());
}

void BatchRun::work(int first)
{
    std::unique_lock lock(mutex_);
    for (;;) {
        int i = std::exchange(first, -1);
        if (i < 0)
            mayClaim_.wait(lock, [&] { return nothingLeft() || (i = claim()) >= 0; });
        if (i < 0)
            return;
        lock.unlock();
        JobOutcome outcome = pack(i);
        // A job that failed because the output folder went is one of the
        // items that folder's loss stopped, not a failure of its own.
        const QString problem = outcome.delivered ? QString() : outputFolderProblem(outputFolder_);
        lock.lock();
        if (!problem.isEmpty())
            outputLost(problem);
        Slot& s = slot(i);
        s.endedByStop = !outcome.delivered && stopping();
        s.outcome = std::move(outcome);
        s.state = State::done;
        --running_;
        itemEnded_.notify_all();
        mayClaim_.notify_all(); // a namesake may start now
    }
}

void BatchRun::handOnEnded(std::unique_lock<std::mutex>& lock, BatchResult& result)
{
    // Display order only; once a stop has ended every job, what never
    // started is passed over.
    while (reported_ < count_) {
        const int i = reported_;
        Slot& s = slot(i);
        if (s.state == State::waiting && stopping() && running_ == 0) {
            result.notStarted << items_[std::size_t(i)].display;
            s.state = State::reported;
            ++reported_;
            continue;
        }
        if (s.state != State::done)
            break;
        ++reported_;
        s.state = State::reported;
        const bool byStop = s.endedByStop;
        const JobOutcome outcome = std::move(s.outcome);
        lock.unlock();
        const BatchItem& item = items_[std::size_t(i)];
        if (outcome.delivered)
            ++result.delivered;
        else if (byStop)
            result.stopped.push_back({i, item.display, outcome, item.source});
        else
            result.failures.push_back({i, item.display, outcome, item.source});
        if (hooks_.finished)
            hooks_.finished(i, outcome);
        lock.lock();
    }
}

std::vector<int> BatchRun::underway()
{
    std::vector<int> running;
    for (int i = reported_; i < count_; ++i)
        if (slot(i).state == State::running)
            running.push_back(i);
    return running;
}

void BatchRun::tellUnderway(std::unique_lock<std::mutex>& lock, const std::vector<int>& running)
{
    if (running == shown_ || running.empty())
        return;
    shown_ = running;
    if (!hooks_.progress)
        return;
    lock.unlock();
    hooks_.progress(batchProgressText(running, items_));
    lock.lock();
}

void BatchRun::tellChecking(std::unique_lock<std::mutex>& lock, const std::vector<int>& running)
{
    if (!hooks_.itemChecking)
        return;
    std::vector<int> checking;
    for (int i : running)
        if (Slot& s = slot(i); s.state == State::running && !s.checkingTold) {
            s.checkingTold = true;
            checking.push_back(i);
        }
    lock.unlock();
    for (int i : checking)
        hooks_.itemChecking(i);
    lock.lock();
}

void BatchRun::tellItemProgress(std::unique_lock<std::mutex>& lock, const std::vector<int>& running)
{
    if (!hooks_.itemProgress || sinceItemProgress_.elapsed() < kItemProgressMs)
        return;
    sinceItemProgress_.restart();
    struct Told {
        int index;
        std::uint64_t done, total;
    };
    std::vector<Told> news;
    for (int i : running)
        if (Slot& s = slot(i); s.state == State::running && !s.told) {
            s.told = true;
            news.push_back({i, s.done, s.total});
        }
    lock.unlock();
    for (const Told& t : news)
        hooks_.itemProgress(t.index, t.done, t.total);
    lock.lock();
}

void BatchRun::watchOutputFolder(std::unique_lock<std::mutex>& lock)
{
    if (sinceOutputCheck_.elapsed() < kOutputCheckMs)
        return;
    sinceOutputCheck_.restart();
    lock.unlock();
    const QString problem = outputFolderProblem(outputFolder_);
    lock.lock();
    if (!problem.isEmpty())
        outputLost(problem);
}

void BatchRun::waitForAnEnd(std::unique_lock<std::mutex>& lock)
{
    // The next item in display order, if it ended while the hooks ran, is
    // handed on at once; otherwise wait a little for a job to end. A later
    // item that ended waits for its turn: returning for it would spin here
    // with the lock held and keep the workers from it.
    if (reported_ < count_ && slot(reported_).state == State::done)
        return;
    itemEnded_.wait_for(lock, kHandOnPass);
}

void BatchRun::handOnAll(std::unique_lock<std::mutex>& lock, BatchResult& result)
{
    for (;;) {
        handOnEnded(lock, result);
        if (reported_ == count_)
            return;
        if (stopping()) {
            mayClaim_.notify_all();
            if (running_ == 0)
                continue; // what is left never started: passed over above
        }
        const std::vector<int> running = underway();
        tellUnderway(lock, running);
        tellChecking(lock, running);
        tellItemProgress(lock, running);
        watchOutputFolder(lock);
        waitForAnEnd(lock);
    }
}

void BatchRun::joinAll()
{
    for (auto& t : pool_)
        if (t.joinable())
            t.join();
}

BatchResult BatchRun::run(int jobs)
{
    BatchResult result;
    const int workers = std::clamp(jobs, 1, count_);
    sinceOutputCheck_.start();
    sinceItemProgress_.start();
    std::unique_lock lock(mutex_, std::defer_lock);
    try {
        // The first items are under way before any hook runs.
        pool_.reserve(std::size_t(workers));
        lock.lock();
        for (int w = 0; w < workers; ++w)
            pool_.emplace_back(&BatchRun::work, this, nothingLeft() ? -1 : claim());
        handOnAll(lock, result);
        lock.unlock();
    } catch (...) {
        // A hook threw, or a worker could not be started: stop the archivers
        // and wait for the workers, which hold references into this object,
        // before the exception goes on.
        if (!lock.owns_lock())
            lock.lock();
        raiseStop();
        lock.unlock();
        joinAll();
        throw;
    }
    joinAll();
    lock.lock();
    result.stopRequested = stopping();
    result.stopReason = stopReason_;
    return result;
}

} // namespace

BatchResult runBatch(const std::vector<BatchItem>& items, const PackEnvironment& env, int jobs, const BatchHooks& hooks,
                     const std::atomic<bool>* stop)
{
    if (items.empty())
        return {};
    return BatchRun(items, env, hooks, stop).run(jobs);
}
