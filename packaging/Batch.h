#pragma once
// One batch of archive jobs, shared by the window and the command line.
//
// A fixed pool of `jobs` worker threads (never more than there are items),
// started when the batch begins and joined before it returns, packs the
// items; each worker takes the next item as soon as it is free, the largest
// first (by BatchItem::size; equal ones in display order), so that the last
// job to end is a small one, skipping an item while an earlier item of that
// archive name (in display order) has not ended. No thread is started per
// item. The calling thread only hands on what the workers did, through the
// hooks; it may be any thread, but it is busy until the batch ends (a window
// runs the batch on a worker of its own, Conversion.h). Whatever the jobs'
// timing, everything the caller sees is as if they ran one after another in
// display order: `finished` is called on the calling thread for item 0, then
// 1, and so on; two items with the same archive name never run at the same
// time, and the earlier one always runs first, so it gets the name in the
// output folder. When a stop keeps items from starting, `finished` skips
// them (they are BatchResult::notStarted).
//
// Stopping: the jobs watch one switch, the batch's own (their env.stop). It
// is raised when the caller's `stop` or env.stop is raised (either is enough;
// the calling thread looks at both between its waits, at least 50 times a
// second while it is not in a hook), when the output folder goes, and when a
// hook throws. Once it is raised no further item starts and the running
// archivers, and checks before delivery, are stopped.
//
// Each batch is a run of its own (see RunFolder.h): its jobs work in its own
// locked folder in the staging folder, which is gone when the batch returns,
// however it ended; a batch beside it, in this program or another, is never
// touched. A batch whose output folder disappears or can no longer be
// written stops as if asked to, and says so once (BatchResult::stopReason).

#include "packaging/JobOutcome.h"
#include "packaging/JobPlan.h"
#include "packaging/PackEnvironment.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

struct BatchItem {
    BatchItem() = default;
    BatchItem(QString display, PathString outputName, std::function<JobOutcome(const PackEnvironment&)> pack,
              PathString source = {}, PathString outputFolder = {})
        : display(std::move(display))
        , outputName(std::move(outputName))
        , pack(std::move(pack))
        , source(std::move(source))
        , outputFolder(std::move(outputFolder))
    {
    }

    QString display;       // what the user knows the item by
    PathString outputName; // the archive's name in the output folder
    std::function<JobOutcome(const PackEnvironment&)> pack;
    PathString source;       // the map file or MOD folder, for the report; may be empty
    PathString outputFolder; // where the archive goes, watched while the batch runs; may be empty
    // What pack would do, by its own checks, without doing it (JobPlan.h);
    // may be empty.
    std::function<JobPlan(const PackEnvironment&)> plan;
    std::uint64_t size = 0;  // how many bytes it packs, as far as known beforehand: the largest start first
};

struct BatchHooks {
    // The items under way changed: "Packing 3–4 of 7: dm3.bsp, e1m1.bsp".
    std::function<void(const QString& progress)> progress;
    // Item index is done, in display order.
    std::function<void(int index, const JobOutcome& outcome)> finished;
    // How far item index, under way, has come: done of total bytes of its
    // input, as far as its archiver lets that be seen (PackEnvironment's
    // progress). Called on the calling thread, at most four times a second,
    // only when the item has moved on, never once it is finished.
    std::function<void(int index, std::uint64_t done, std::uint64_t total)> itemProgress;
    // Item index, under way, is written and its check before delivery runs
    // (PackEnvironment's checking). Called on the calling thread, once per
    // item at most, never once it is finished.
    std::function<void(int index)> itemChecking;
};

struct BatchFailure {
    int index = 0;
    QString item;
    JobOutcome outcome;
    PathString source; // the item's source, as BatchItem::source
};

struct BatchResult {
    int delivered = 0;
    std::vector<BatchFailure> failures; // in display order, stopped items excluded
    std::vector<BatchFailure> stopped;  // items under way when the stop came
    QStringList notStarted;             // items the stop kept from starting
    bool stopRequested = false;
    QString stopReason; // why the batch stopped itself (its output folder went); else empty
};

// Runs items with env (env.stagingFolder, or the per-user staging folder
// when empty, holds the run's folder; env.stop and stop, when given, stop
// the batch as said above; env.progress is replaced per item by the batch,
// with one that feeds hooks.itemProgress when that is set;
// env.checking likewise feeds hooks.itemChecking). Outcomes never name the
// run's folder or a job's.
BatchResult runBatch(const std::vector<BatchItem>& items, const PackEnvironment& env, int jobs, const BatchHooks& hooks,
                     const std::atomic<bool>* stop = nullptr);

// The number of jobs to run at once: setting when positive, else the
// processors this process may run on (usableProcessorCount).
int batchJobCount(int setting);

// "Packing 2 of 7: dm3.bsp" or "Packing 3–4 of 7: dm3.bsp, e1m1.bsp"; running
// holds the indexes under way, ascending.
QString batchProgressText(const std::vector<int>& running, const std::vector<BatchItem>& items);
