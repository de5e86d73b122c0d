/*
 * Runs a list of entries as one batch. The archive settings become a pack environment and a job
 * count, and each entry becomes a batch item by its own mode. runConversion fixes the staging
 * folder and then calls runBatch. ConversionWorker runs the same on its own thread, forwards the
 * batch's hooks as signals and keeps the result. Its counts of told and delivered items let a
 * conversion that threw still produce a result.
 */
#include "packaging/Conversion.h"

#include <QScopeGuard>
#include <memory>

#include "core/FoundEntry.h"
#include "platform/AppPaths.h"

ConversionSettings conversionSettings(const ArchiveSettings& archive)
{
    ConversionSettings settings;
    settings.env.target = archive.target;
    // Seconds become milliseconds; for example, 30 becomes 30000.
    settings.env.stallMs = archive.stallSeconds * 1000;
    settings.env.companions = archive.companions;
    settings.jobs = archive.jobs;
    return settings;
}

PathString conversionStagingFolder(const PackEnvironment& env)
{
    return env.stagingFolder.empty() ? stagingFolder() : env.stagingFolder;
}

std::vector<BatchItem> conversionItems(const std::vector<Entry>& entries, const PathString& outputFolder,
                                       ArchiveTarget target)
{
    std::vector<BatchItem> items;
    items.reserve(entries.size());
    for (const Entry& e : entries)
        items.push_back(modeInfo(e.mode).batchItemOf(e, outputFolder, target));
    return items;
}

BatchResult runConversion(const std::vector<Entry>& entries, const PathString& outputFolder,
                          const ConversionSettings& settings, const BatchHooks& hooks,
                          const std::atomic<bool>* stop)
{
    PackEnvironment env = settings.env;
    // The staging folder is fixed once here, so the batch and the clean-up below use the same one.
    env.stagingFolder = conversionStagingFolder(env);
    // Also when a hook throws: the batch has removed its own folder by then.
    const auto cleanUp = qScopeGuard([&env] { removeStagingFolderIfEmpty(env.stagingFolder); });
    return runBatch(conversionItems(entries, outputFolder, env.target), env, batchJobCount(settings.jobs), hooks,
                    stop);
}

ConversionWorker::ConversionWorker(QObject* parent)
    : QObject(parent)
{
}

ConversionWorker::~ConversionWorker()
{
    // The stop is raised first, so the wait below ends as soon as the batch honours it.
    requestStop();
    wait();
}

void ConversionWorker::wait() { thread_.wait(); }

void ConversionWorker::start(std::vector<Entry> entries, PathString outputFolder, ConversionSettings settings)
{
    // Waiting first means an earlier run's task can no longer write result_ or the counters while
    // they are reset below.
    wait();
    stop_ = false;
    result_ = {};
    untold_ = 0;
    delivered_ = 0;
    // Shared by the task and its failure handler, which runs after it.
    auto items = std::make_shared<const std::vector<Entry>>(std::move(entries));
    thread_.start(
        [this, items, out = std::move(outputFolder), settings = std::move(settings)] {
            BatchHooks hooks;
            hooks.progress = [this](const QString& text) { emit progress(text); };
            hooks.finished = [this](int index, const JobOutcome& outcome) {
                // Since items are told finished in display order, index plus one is the first item
                // not yet told.
                untold_ = index + 1;
                delivered_ += outcome.delivered ? 1 : 0;
                emit itemFinished(index, outcome);
            };
            hooks.itemProgress = [this](int index, std::uint64_t done, std::uint64_t total) {
                emit itemProgress(index, done, total);
            };
            hooks.itemChecking = [this](int index) { emit itemChecking(index); };
            result_ = runConversion(*items, out, settings, hooks, &stop_);
            emit finished();
        },
        [this, items](const QString& why) {
            fail(*items, why);
            emit finished();
        });
}

void ConversionWorker::fail(const std::vector<Entry>& entries, const QString& why)
{
    // Out of memory or the like. Items are told finished in display order:
    // the ones after the last told stay, as failed.
    result_ = {};
    result_.delivered = delivered_;
    const JobOutcome failed = JobOutcome::failed(JobCode::PackingFailed, {}, why);
    // Items from untold_ on become failures carrying the thrown reason. For example, five entries
    // with three told give failures for indices 3 and 4, and delivered keeps the count already
    // told.
    for (std::size_t i = std::size_t(untold_); i < entries.size(); ++i)
        result_.failures.push_back({int(i), entries[i].display, failed, entryLocation(entries[i])});
}
