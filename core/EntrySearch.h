#pragma once
// One search, for the window and the command line alike: a tree scanner run
// with a mode's file rule, every file it reports turned into an entry by the
// mode (a map as itself, a MOD as the folder holding the file), a MOD folder
// once however many of its files match.
//
// The command line searches on its own thread (searchEntries); the window
// runs its scanner on a worker thread (SearchWorker, on a WorkerThread) and
// takes what is found through queued signals, so its event loop never waits
// for the disk.

#include "core/EntryListModel.h"
#include "core/Modes.h"
#include "core/WorkerThread.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>
#include <stop_token>
#include <system_error>
#include <vector>

class TTreeScanner;

// Makes a search's entries by the mode's rule. The scanner reports a
// folder's files one after another, so a MOD folder holding several marking
// files is seen as a run and taken once.
class EntryCollector {
public:
    explicit EntryCollector(const ModeInfo& mode)
        : mode_(&mode)
    {
    }
    const ModeInfo& mode() const { return *mode_; }
    // The entry file (reported by a search of searchedFolder) makes, unless
    // it is the MOD folder taken just before, or the root.
    std::optional<Entry> take(const PathString& file, const PathString& searchedFolder);

private:
    const ModeInfo* mode_;
    PathString lastModFolder_;
};

struct SearchFinds {
    std::vector<Entry> entries; // in the order found
    int unreadable = 0;         // folders that could not be read
};

// Whether a search enters hidden folders and takes hidden files (names
// beginning with a dot): the window's search does not.
enum class HiddenEntries { skipped, searched };

// Searches below each folder (full paths) in turn with the mode's rule.
// onUnreadable, when set, hears of each folder that cannot be read (without
// a trailing separator except for the root) as the search meets it.
SearchFinds searchEntries(const ModeInfo& mode, const std::vector<PathString>& folders,
                          const std::function<void(const PathString& folder, std::error_code why)>& onUnreadable = {},
                          HiddenEntries hidden = HiddenEntries::skipped);

// How a search on a worker ended.
enum class SearchEnd { done, stopped, failed };

// A folder a search could not read, and why.
struct UnreadableFolder {
    PathString folder;
    std::error_code why;
};

// What a search on a worker ended in; the window words it.
struct SearchOutcome {
    SearchEnd end = SearchEnd::done;
    QString failure;                               // failed: the exception's own words; empty when it had none
    int unreadable = 0;                            // folders it could not read
    std::vector<UnreadableFolder> firstUnreadable; // the first kUnreadableKept of them
};

// Runs a scanner's search on a thread of its own. The scanner's event
// handlers then run on that thread; they hand what they make to this object
// (fileFound, folderEntered, folderUnreadable, searchDone), which passes it
// on as queued signals to the thread that started the search, in the order
// it happened: found entries at most every 30 ms, progress at most every
// 100 ms, then finished once. Nothing here touches a widget.
//
// A stop (requestStop, from any thread) ends the search before the next
// folder (the scanner's stop token); what was found until then is still
// delivered. An exception from a handler or from the scanner ends the search
// as failed, with its text, if any (WorkerThread's policy). Either way the scanner
// can search again.
class SearchWorker : public QObject {
    Q_OBJECT
public:
    explicit SearchWorker(QObject* parent = nullptr);
    // Stops a search under way and waits for it.
    ~SearchWorker() override;

    // Starts scanner.StartSearch() on the worker thread, entries made by
    // mode's rule. Its pending-events hook is taken for the timing. Not
    // while one runs.
    void start(TTreeScanner& scanner, const ModeInfo& mode);
    void requestStop() { stop_.request_stop(); }
    // Waits for the search to end.
    void wait();

    // For the scanner's handlers, on the worker thread.
    void fileFound(const PathString& file, const PathString& searchedFolder);
    void folderEntered(const PathString& folder);
    // The first kUnreadableKept unreadable folders are kept for finished.
    void folderUnreadable(const PathString& folder, std::error_code why);
    // The search is done: what is still held goes out now.
    void searchDone();

    static constexpr qsizetype kUnreadableKept = 50;

signals:
    void found(std::vector<Entry> entries);
    // Folders entered and entries found so far, the folder being read.
    void progress(int folders, int matches, PathString folder);
    void finished(SearchOutcome outcome);

private:
    void run(TTreeScanner* scanner);
    // On the worker: what is still held goes out, then finished.
    void end(SearchEnd how, const QString& failure, const TTreeScanner& scanner);
    // On the worker: hands over what is due (or everything, when forced).
    void deliver(bool force);

    // Asked for by the caller's thread or a handler, read by the scanner;
    // a fresh one for each search.
    std::stop_source stop_;
    // Worker-thread state; the start and the wait order it with the caller's.
    std::optional<EntryCollector> collector_;
    std::vector<Entry> pending_;
    int folders_ = 0;
    int matches_ = 0;
    PathString folder_;
    std::vector<UnreadableFolder> unreadable_;
    QElapsedTimer clock_;
    qint64 lastFound_ = 0;
    qint64 lastProgress_ = 0;
    // Last: it ends before the state its tasks use.
    WorkerThread thread_;
};
