#pragma once
// One conversion, for the window and the command line alike: entries made
// into batch items for one output folder, each by the rule of the mode that
// listed it (Entry::mode), whatever mode the caller is in,
// run as one batch with settings read once, the staging folder chosen once
// and cleaned up afterwards; ui/ConversionSummary.h words what happened.
//
// runConversion runs on the calling thread. ConversionWorker runs the same
// on a WorkerThread of its own and tells the thread that started it through
// queued signals, in the batch's order: progress texts and finished items as
// they come, then finished once (also when the conversion throws: see
// ConversionWorker); no caller needs to run events meanwhile.

#include "core/ArchiveSettings.h"
#include "core/EntryListModel.h"
#include "core/Modes.h"
#include "core/WorkerThread.h"
#include "packaging/Batch.h"
#include "packaging/PackEnvironment.h"

#include <QObject>
#include <atomic>
#include <vector>

// What a conversion runs with: how the jobs work and how many run at once.
struct ConversionSettings {
    PackEnvironment env;
    int jobs = 0; // 0: one per processor this process may run on
};

// The settings file's [Archive] section as a conversion's settings.
ConversionSettings conversionSettings(const ArchiveSettings& archive);

// The folder the conversion's batch makes its run folder in: env's staging
// folder, or the per-user one when that is empty.
PathString conversionStagingFolder(const PackEnvironment& env);

// The batch items of entries, in their order, each made by its own mode's
// rule, their archives named for target.
std::vector<BatchItem> conversionItems(const std::vector<Entry>& entries, const PathString& outputFolder,
                                       ArchiveTarget target);

// Packs entries (in display order) into outputFolder (checked by the caller,
// see OutputFolder.h), then removes the staging folder when nothing else is
// left in it. hooks and stop as for runBatch.
BatchResult runConversion(const std::vector<Entry>& entries, const PathString& outputFolder,
                          const ConversionSettings& settings, const BatchHooks& hooks,
                          const std::atomic<bool>* stop = nullptr);

// A conversion that throws (WorkerThread's policy) ends with every item not
// yet told finished as failed, with the reason.
class ConversionWorker : public QObject {
    Q_OBJECT
public:
    explicit ConversionWorker(QObject* parent = nullptr);
    // Stops a conversion under way and waits for it.
    ~ConversionWorker() override;

    // Starts runConversion on the worker thread. Not while one runs.
    void start(std::vector<Entry> entries, PathString outputFolder, ConversionSettings settings);
    // The archivers stop at once and no further item starts.
    void requestStop() { stop_ = true; }
    bool stopRequested() const { return stop_; }
    // Waits for the conversion to end.
    void wait();
    // The batch's result, once finished has been emitted (or wait() returned).
    const BatchResult& result() const { return result_; }

signals:
    // The items under way changed (see batchProgressText).
    void progress(QString text);
    // Item index is done, in display order.
    void itemFinished(int index, JobOutcome outcome);
    // How far item index has come: bytes of its input done of total.
    void itemProgress(int index, quint64 done, quint64 total);
    // Item index is written and its check before delivery runs.
    void itemChecking(int index);
    void finished();

private:
    // On the worker thread: the result when the conversion threw.
    void fail(const std::vector<Entry>& entries, const QString& why);

    std::atomic<bool> stop_{false};
    BatchResult result_; // written by the worker before finished
    // On the worker thread: the first item not yet told finished, and how
    // many told were delivered.
    int untold_ = 0;
    int delivered_ = 0;
    // Last: it ends before the state its tasks use.
    WorkerThread thread_;
};
