#include "core/EntrySearch.h"

#include "core/FoundEntry.h"
#include "platform/PathRules.h"
#include "scanner/TreeScan.h"

#include <QElapsedTimer>

namespace {

// How often found entries and progress go to the window.
constexpr qint64 kFoundIntervalMs = 30;
constexpr qint64 kProgressIntervalMs = 100;

// Thrown from the scanner's per-folder hook when a stop was asked for: the
// scanner lets it through to StartSearch, which ends the walk there.
struct SearchStopped {};

} // namespace

std::optional<Entry> EntryCollector::take(const PathString& file, const PathString& searchedFolder)
{
    std::optional<Entry> entry = foundEntry(*mode_, file, searchedFolder);
    if (entry && entry->kind == EntryKind::modFolder) {
        PathString modFolder = entryLocation(*entry);
        if (modFolder == lastModFolder_)
            return std::nullopt;
        lastModFolder_ = std::move(modFolder);
    }
    return entry;
}

SearchFinds searchEntries(const ModeInfo& mode, const std::vector<PathString>& folders,
                          const std::function<void(const PathString& folder, std::error_code why)>& onUnreadable,
                          HiddenEntries hidden)
{
    SearchFinds finds;
    for (const PathString& folder : folders) {
        EntryCollector collector(mode);
        TTreeScanner scanner;
        scanner.setFileMaskCommaText(mode.scannerMask);
        scanner.setInitialDirectory(folder);
        scanner.setFindHiddenFiles(hidden == HiddenEntries::searched);
        scanner.setFindHiddenFolders(hidden == HiddenEntries::searched);
        scanner.setOnFileFound([&](TTreeScanner* s) {
            if (std::optional<Entry> entry = collector.take(s->FileFound(), s->InitialDirectory()))
                finds.entries.push_back(std::move(*entry));
        });
        if (onUnreadable)
            scanner.setOnDirectoryUnreadable([&](TTreeScanner* s) {
                onUnreadable(paths::withoutTrailingSeparator(s->FileFound(), kPathSeparator), s->ReadError());
            });
        scanner.StartSearch();
        finds.unreadable += scanner.UnreadableCount();
    }
    return finds;
}

SearchWorker::SearchWorker(QObject* parent)
    : QObject(parent)
{
}

SearchWorker::~SearchWorker()
{
    requestStop();
    wait();
}

void SearchWorker::wait()
{
    if (thread_.joinable())
        thread_.join();
}

void SearchWorker::start(TTreeScanner& scanner, const ModeInfo& mode)
{
    wait();
    stop_ = false;
    collector_.emplace(mode);
    pending_.clear();
    folders_ = 0;
    matches_ = 0;
    folder_ = scanner.InitialDirectory();
    unreadable_.clear();
    lastFound_ = 0;
    lastProgress_ = 0;
    scanner.setProcessPendingEvents([this] {
        deliver(false);
        if (stop_)
            throw SearchStopped{};
    });
    thread_ = std::thread([this, &scanner] { run(&scanner); });
}

void SearchWorker::run(TTreeScanner* scanner)
{
    QElapsedTimer clock;
    clock.start();
    lastFound_ = lastProgress_ = -kProgressIntervalMs;
    SearchOutcome outcome;
    // The timer is the worker's own; deliver reads it through this.
    clock_ = &clock;
    try {
        scanner->StartSearch();
    } catch (const SearchStopped&) {
        outcome.end = SearchEnd::stopped;
    } catch (const std::exception& e) {
        outcome.end = SearchEnd::failed;
        outcome.failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        outcome.end = SearchEnd::failed;
    }
    deliver(true);
    clock_ = nullptr;
    outcome.unreadable = scanner->UnreadableCount();
    outcome.firstUnreadable = std::move(unreadable_);
    emit finished(std::move(outcome));
}

void SearchWorker::deliver(bool force)
{
    const qint64 now = clock_ ? clock_->elapsed() : 0;
    if (!pending_.empty() && (force || now - lastFound_ >= kFoundIntervalMs)) {
        lastFound_ = now;
        emit found(std::exchange(pending_, {}));
    }
    if (force || now - lastProgress_ >= kProgressIntervalMs) {
        lastProgress_ = now;
        emit progress(folders_, matches_, folder_);
    }
}

void SearchWorker::fileFound(const PathString& file, const PathString& searchedFolder)
{
    if (std::optional<Entry> entry = collector_->take(file, searchedFolder)) {
        pending_.push_back(std::move(*entry));
        ++matches_;
    }
}

void SearchWorker::folderEntered(const PathString& folder)
{
    ++folders_;
    folder_ = folder;
}

void SearchWorker::folderUnreadable(const PathString& folder, std::error_code why)
{
    if (qsizetype(unreadable_.size()) < kUnreadableKept)
        unreadable_.push_back({folder, why});
}

void SearchWorker::searchDone() { deliver(true); }
