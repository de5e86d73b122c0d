#pragma once
// TTreeScanner walks a folder tree and reports, through events, every folder it
// enters, every file that matches one of its masks, the end of each folder and
// the end of the whole search. It runs in the calling thread; a hook run once
// per folder lets the caller look in, and a stop token given to StartSearch
// lets any thread end it between folders. The calling thread may be a
// worker: its handlers then run there, SearchInProgress may be read from any
// thread.
//
// Order of events for one folder dir (always ending with the separator):
//   OnDirectoryFound (FileFound = dir, FileSize = 0)
//   OnFileFound for each matching file, sorted (FileFound = path, FileSize = size)
//   for each subfolder, sorted: the whole walk of it when Recursive, otherwise
//     only its OnDirectoryFound (FileFound = subfolder path)
//   OnDirectoryDone (FileFound still holds whatever was set last)
// and at the very end OnSearchDone. So within a folder all files come before
// any subfolder, and the tree is walked depth first.
//
// Sorting is case-insensitive in the user's locale, over the names as the
// lists hold them (subfolders with their trailing separator); names that the
// locale calls equal are ordered by their bytes, so the order never depends on
// the order the file system lists them in.
//
// What counts (Linux): a folder is a real folder, never a symbolic link to one;
// a file is a regular file or a symbolic link to one (with the target's size);
// FIFOs, sockets and devices are neither. Hidden means a name beginning with
// ".". Masks ("*", "?") match without regard to case. A file matched by several
// masks is reported once.
//
// Failures: a folder that cannot be listed (or whose listing breaks off part
// way) still gets its OnDirectoryFound and OnDirectoryDone, and in between
// OnDirectoryUnreadable (FileFound = the folder, ReadError = why); what was
// read of it is reported and the search goes on. UnreadableCount says how
// many folders that was. A folder path longer than the system takes in one
// go is walked all the same. No folder listing is open while a handler runs. An exception thrown by a handler (or by
// the pending-events hook) is not caught: it ends the search and reaches the caller of StartSearch; SearchInProgress
// then stays true and OnSearchDone is not fired.
//
// Stopping: once a stop is requested on the token StartSearch was given, the
// files of the folder being reported still come, and then no event but
// OnSearchDone: no further folder is entered (the walk looks right after each
// folder's hook, which may ask for the stop itself) or seen, and no folder is
// told done. A wait for listings read ahead then waits only for the folder's
// own. The search ends as a whole one does (SearchInProgress false, then
// OnSearchDone), with Stopped true.
//
// A scanner is as good as new after a stop, and after a handler's exception:
// its masks can be set and the next StartSearch starts afresh.
//
// While a search runs, writes to FileMask and FileMaskCommaText are ignored;
// Recursive and the two hidden switches may be changed by handlers and apply
// to the folders handled after the change; InitialDirectory is read once at
// the start. StartSearch must not be called from a handler.

#include "platform/NativePath.h"
#include "scanner/MaskList.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <system_error>
#include <vector>

class DirectoryListing;
struct FolderContents;
class QCollator;
class WildcardMatch;

class TTreeScanner {
public:
    using NotifyEvent = std::function<void(TTreeScanner* sender)>;

    TTreeScanner();
    ~TTreeScanner();
    TTreeScanner(const TTreeScanner&) = delete;
    TTreeScanner& operator=(const TTreeScanner&) = delete;

    // Events; each is called only when set and receives this scanner.
    const NotifyEvent& OnDirectoryFound() const { return OnDirectoryFound_; }
    void setOnDirectoryFound(NotifyEvent handler) { OnDirectoryFound_ = std::move(handler); }
    const NotifyEvent& OnDirectoryDone() const { return OnDirectoryDone_; }
    void setOnDirectoryDone(NotifyEvent handler) { OnDirectoryDone_ = std::move(handler); }
    const NotifyEvent& OnSearchDone() const { return OnSearchDone_; }
    void setOnSearchDone(NotifyEvent handler) { OnSearchDone_ = std::move(handler); }
    const NotifyEvent& OnFileFound() const { return OnFileFound_; }
    void setOnFileFound(NotifyEvent handler) { OnFileFound_ = std::move(handler); }
    const NotifyEvent& OnDirectoryUnreadable() const { return OnDirectoryUnreadable_; }
    void setOnDirectoryUnreadable(NotifyEvent handler) { OnDirectoryUnreadable_ = std::move(handler); }

    // Run once at the start of every folder, before its OnDirectoryFound (the
    // window's search worker hands over what was found and checks for a stop
    // here).
    void setProcessPendingEvents(std::function<void()> hook) { ProcessPendingEvents_ = std::move(hook); }

    // The path the latest event is about.
    const PathString& FileFound() const { return FileFound_; }
    // The low 32 bits of the size of FileFound during OnFileFound; 0 otherwise.
    qint32 FileSize() const { return FileSize_; }
    // True from the start of a search until just before OnSearchDone.
    bool SearchInProgress() const { return SearchInProgress_; }
    // Why FileFound could not be read, during OnDirectoryUnreadable; empty
    // otherwise.
    std::error_code ReadError() const { return ReadError_; }
    // How many folders the current (or last) search could not read.
    int UnreadableCount() const { return UnreadableCount_; }
    // Whether the last search ended on a stop, before it had walked the
    // whole tree.
    bool Stopped() const { return Stopped_; }

    // The folder to search from; empty means the current working folder. A
    // search leaves the normalised form (ending with one separator) here.
    PathString InitialDirectory() const { return InitialDirectory_; }
    void setInitialDirectory(PathString folder) { InitialDirectory_ = std::move(folder); }

    // The first mask in sorted order; writing makes the text the only mask.
    QString FileMask() const;
    void setFileMask(const QString& mask);
    // The whole mask list as comma text (see CommaText.h).
    QString FileMaskCommaText() const;
    void setFileMaskCommaText(const QString& text);

    bool Recursive() const { return Recursive_; }
    void setRecursive(bool on) { Recursive_ = on; }
    bool FindHiddenFiles() const { return FindHiddenFiles_; }
    void setFindHiddenFiles(bool on) { FindHiddenFiles_ = on; }
    bool FindHiddenFolders() const { return FindHiddenFolders_; }
    void setFindHiddenFolders(bool on) { FindHiddenFolders_ = on; }

    // Runs one whole search, or one until stop is requested (from any
    // thread); returns after OnSearchDone has run.
    void StartSearch(std::stop_token stop = {});

    // Whether a few threads read folder listings ahead of the walk. It
    // changes how fast a search is, never what it reports or in which order:
    // handlers still run in the calling thread only, no folder handle is open
    // while one runs, and a folder is reported as it stands at its turn.
    // Reading ahead pays on a slow (cold) disk only: with the folders in the
    // cache, handing listings between threads costs more than reading them.
    // So by default (WhenDiskIsSlow) the threads start once the walk's folder
    // reads wait for the disk (however busy the processor is, see
    // FolderReadAheadTrigger.h), and stop once their reads have not waited
    // for a good while. The environment variable TRELVIK_READ_AHEAD (off, always)
    // changes the default, for measuring and testing. Read at the start of a
    // search.
    enum class ReadAheadMode { Off, WhenDiskIsSlow, Always };
    ReadAheadMode ReadAhead() const { return ReadAhead_; }
    void setReadAhead(ReadAheadMode mode) { ReadAhead_ = mode; }

private:
    struct Search;
    struct FoundFile;
    struct Subfolder;

    // place: where dir stands in the walk (see FolderReadAhead).
    void ScanDirectory(const PathString& dir, std::vector<std::uint32_t>& place, Search& search);
    // Whether a stop has been requested; once it has, the walk unwinds.
    bool Stopping(Search& search) const;
    // Returns why dir could not be read, or nothing.
    std::error_code ListDirectory(const PathString& dir, const std::vector<std::uint32_t>& place, Search& search,
                                  std::vector<Subfolder>& subfolders, std::vector<FoundFile>& files) const;
    // Applies the hidden switches as they stand and looks up the files' sizes.
    template <class SizeOf>
    void collectEntries(const PathString& dir, const FolderContents& contents, std::vector<Subfolder>& subfolders,
                        std::vector<FoundFile>& files, SizeOf sizeOf) const;
    void Fire(const NotifyEvent& event);

    NotifyEvent OnDirectoryFound_;
    NotifyEvent OnDirectoryDone_;
    NotifyEvent OnSearchDone_;
    NotifyEvent OnFileFound_;
    NotifyEvent OnDirectoryUnreadable_;
    std::function<void()> ProcessPendingEvents_;

    PathString FileFound_;
    qint32 FileSize_ = 0;
    std::atomic<bool> SearchInProgress_{false}; // read by other threads while a search runs
    // Mask writes are ignored while set: as long as SearchInProgress, except
    // that a handler's exception clears it on its way out.
    bool MasksLocked_ = false;
    bool Stopped_ = false;
    std::error_code ReadError_;
    int UnreadableCount_ = 0;
    PathString InitialDirectory_;
    MaskList Masks_;
    bool Recursive_ = true;
    bool FindHiddenFiles_ = false;
    bool FindHiddenFolders_ = false;
    ReadAheadMode ReadAhead_;
};
