#include "packaging/Conversion.h"

#include "core/FoundEntry.h"
#include "platform/AppPaths.h"

ConversionSettings conversionSettings(const ArchiveSettings& archive)
{
    ConversionSettings settings;
    settings.env.target = archive.target;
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
    env.stagingFolder = conversionStagingFolder(env);
    const BatchResult result =
        runBatch(conversionItems(entries, outputFolder, env.target), env, batchJobCount(settings.jobs), hooks, stop);
    removeStagingFolderIfEmpty(env.stagingFolder);
    return result;
}

ConversionWorker::ConversionWorker(QObject* parent)
    : QObject(parent)
{
}

ConversionWorker::~ConversionWorker()
{
    requestStop();
    wait();
}

void ConversionWorker::wait()
{
    if (thread_.joinable())
        thread_.join();
}

void ConversionWorker::start(std::vector<Entry> entries, PathString outputFolder, ConversionSettings settings)
{
    wait();
    stop_ = false;
    result_ = {};
    thread_ = std::thread([this, entries = std::move(entries), out = std::move(outputFolder),
                           settings = std::move(settings)] {
        BatchHooks hooks;
        hooks.progress = [this](const QString& text) { emit progress(text); };
        hooks.finished = [this](int index, const JobOutcome& outcome) { emit itemFinished(index, outcome); };
        hooks.itemProgress = [this](int index, std::uint64_t done, std::uint64_t total) {
            emit itemProgress(index, done, total);
        };
        hooks.itemChecking = [this](int index) { emit itemChecking(index); };
        try {
            result_ = runConversion(entries, out, settings, hooks, &stop_);
        } catch (const std::exception& e) {
            // Out of memory or the like before any item ran: every item stays.
            result_ = {};
            const JobOutcome failed
                = JobOutcome::failed(JobCode::PackingFailed, {}, QString::fromLocal8Bit(e.what()));
            for (std::size_t i = 0; i < entries.size(); ++i)
                result_.failures.push_back({int(i), entries[i].display, failed, entryLocation(entries[i])});
        }
        emit finished();
    });
}
