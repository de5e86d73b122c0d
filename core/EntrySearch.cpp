/*
 * Turns the files a tree scan reports into entries, either in one blocking pass over a list of
 * folders (searchEntries) or on a worker thread (SearchWorker) that batches what it finds into
 * throttled signals. Both paths go through EntryCollector, which drops a MOD folder reported again
 * by its next marking file. SearchWorker::start waits out any earlier run, resets the per-search
 * state and hooks the scanner's pending-events callback to deliver. run then starts the clock and
 * the scan, and end flushes everything with a forced deliver before emitting finished.
 */
#include "core/EntrySearch.h"

#include "core/FoundEntry.h"
#include "platform/PathRules.h"
#include "scanner/TreeScan.h"

#include <QElapsedTimer>

namespace {

// How often found entries and progress go to the window.
constexpr qint64 kFoundIntervalMs = 30;
constexpr qint64 kProgressIntervalMs = 100;

} // namespace

std::optional<Entry> EntryCollector::take(const PathString& file, const PathString& searchedFolder)
{
    std::optional<Entry> entry = foundEntry(*mode_, file, searchedFolder);
    // Only MOD folders are deduplicated, and only against the one taken just before: a folder
    // holding gamex86.dll and gamex86_64.so yields its entry for the first file and nothing for
    // the second. Map entries neither count nor reset lastModFolder_.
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
        // A fresh collector per searched folder, so the "taken just before" memory never carries
        // over from one folder's scan to the next.
        EntryCollector collector(mode);
        TTreeScanner scanner;
        scanner.setFileMaskCommaText(mode.scannerMask);
        scanner.setInitialDirectory(folder);
        scanner.setFindHiddenFiles(hidden == HiddenEntries::searched);
        scanner.setFindHiddenFolders(hidden == HiddenEntries::searched);
        // The handlers capture collector and finds by reference; this holds because StartSearch
        // runs to its end inside this iteration and the scanner dies with these locals.
        scanner.setOnFileFound([&](TTreeScanner* s) {
            if (std::optional<Entry> entry = collector.take(s->FileFound(), s->InitialDirectory()))
                finds.entries.push_back(std::move(*entry));
        });
        // With no callback set, unreadable folders are still counted by the scanner and summed
        // below.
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

// The stop must be requested before the wait, or the wait would last until the whole scan finished
// on its own.
SearchWorker::~SearchWorker()
{
    requestStop();
    wait();
}

void SearchWorker::wait() { thread_.wait(); }

void SearchWorker::start(TTreeScanner& scanner, const ModeInfo& mode)
{
    // The previous run has to end before its state is reset below, since its thread still reads
    // and writes it.
    wait();
    // A new stop source, so a stop requested for the earlier search does not end this one at once.
    stop_ = std::stop_source();
    collector_.emplace(mode);
    pending_.clear();
    folders_ = 0;
    matches_ = 0;
    folder_ = scanner.InitialDirectory();
    unreadable_.clear();
    lastFound_ = 0;
    lastProgress_ = 0;
    // Invalid until run starts it, so a deliver before then uses time 0.
    clock_.invalidate();
    scanner.setProcessPendingEvents([this] { deliver(false); });
    // The scanner is captured by reference, so the caller must keep it alive until finished is
    // emitted. The second task reports a failure through end with the exception's text.
    thread_.start([this, &scanner] { run(&scanner); },
                  [this, &scanner](const QString& why) { end(SearchEnd::failed, why, scanner); });
}

void SearchWorker::run(TTreeScanner* scanner)
{
    clock_.start();
    // Starting both marks at -100 lets the first deliver at time 0 pass both tests: 0 - (-100) =
    // 100, which is at least 30 and at least 100.
    lastFound_ = lastProgress_ = -kProgressIntervalMs;
    scanner->StartSearch(stop_.get_token());
    end(scanner->Stopped() ? SearchEnd::stopped : SearchEnd::done, QString(), *scanner);
}

void SearchWorker::end(SearchEnd how, const QString& failure, const TTreeScanner& scanner)
{
    // The final entries and progress are emitted before finished, and queued signals arrive in
    // that order.
    deliver(true);
    emit finished(SearchOutcome{how, failure, scanner.UnreadableCount(), std::move(unreadable_)});
}

void SearchWorker::deliver(bool force)
{
    const qint64 now = clock_.isValid() ? clock_.elapsed() : 0;
    // Found entries go out only when some are held; progress goes out on its own timer even when
    // nothing changed. For example, with lastFound_ at 0, a call at 20 ms holds the entries and a
    // call at 35 ms sends them.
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
        // Counts taken entries only, so a repeated MOD folder does not raise the match count.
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
    // Only the list is capped; the total in the outcome comes from the scanner's own count.
    if (qsizetype(unreadable_.size()) < kUnreadableKept)
        unreadable_.push_back({folder, why});
}

void SearchWorker::searchDone() { deliver(true); }
