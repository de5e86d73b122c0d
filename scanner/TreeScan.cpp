#include "scanner/TreeScan.h"

#include "platform/DirectoryListing.h"
#include "platform/PseudoFileSystems.h"
#include "platform/PathRules.h"
#include "scanner/CommaText.h"
#include "scanner/FolderContents.h"
#include "scanner/FolderReadAhead.h"
#include "scanner/FolderReadAheadTrigger.h"
#include "scanner/WildcardMatch.h"

#include <QCollator>
#include <QLocale>
#include <chrono>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unordered_set>

// What one search needs besides the scanner's own state. Masks cannot change
// while a search runs, so they are compiled once; the listing buffer is reused
// from folder to folder (it is never in use while a handler runs). The
// read-ahead threads are stopped and joined first when a search ends, also
// when a handler's exception ends it.
struct TTreeScanner::Search {
    std::stop_token stop;
    bool stopped = false; // seen once, so the unwinding walk agrees with itself
    std::vector<WildcardMatch> masks;
    QCollator collator;
    DirectoryListing listing;
    bool atStart = true;
    std::unique_ptr<FolderReadAhead> readAhead;
    TTreeScanner::ReadAheadMode readAheadMode = TTreeScanner::ReadAheadMode::Off;
    FolderReadAheadTrigger trigger; // watches the walk's reads while no threads read ahead
    // Mount points of the kernel's views (PseudoFileSystems.h), with a
    // trailing separator, that the walk passes by; empty when it started
    // inside one.
    std::unordered_set<PathString> passedBy;
};

struct TTreeScanner::FoundFile {
    PathString path;
    qint32 size;
};

struct TTreeScanner::Subfolder {
    PathString path;
    std::uint32_t index; // among all the folder's subfolders, hidden ones too
};

namespace {

// Reads at once: enough to keep a disk's queue busy, few enough that the
// slowest of them, which the walk waits for whenever it closes the gate,
// stays short. Measured on a cold tree of 20,000 folders (virtual disk, 8
// cores, a busy machine): 8 threads read it faster than 4, and 16 to 64 no
// faster than 8.
constexpr unsigned kReadAheadThreads = 8;

// TRELVIK_READ_AHEAD_THREADS=N reads with N threads instead (for measuring
// what a disk rewards).
std::unique_ptr<FolderReadAhead> newReadAhead(const std::vector<WildcardMatch>& masks)
{
    bool ok = false;
    const int chosen = qEnvironmentVariableIntValue("TRELVIK_READ_AHEAD_THREADS", &ok);
    return std::make_unique<FolderReadAhead>(masks, QLocale(), ok && chosen > 0 ? unsigned(chosen) : kReadAheadThreads);
}

TTreeScanner::ReadAheadMode defaultReadAheadMode()
{
    const QByteArray mode = qgetenv("TRELVIK_READ_AHEAD");
    if (mode == "off")
        return TTreeScanner::ReadAheadMode::Off;
    if (mode == "always")
        return TTreeScanner::ReadAheadMode::Always;
    return TTreeScanner::ReadAheadMode::WhenDiskIsSlow;
}

PathString currentFolder()
{
    std::error_code ec;
    const auto cwd = std::filesystem::current_path(ec);
    // Without a working folder (it was removed) search "." rather than the
    // root the empty text would normalise to.
    return ec ? PathString(TPATH(".")) : cwd.native();
}

} // namespace

TTreeScanner::TTreeScanner()
    : ReadAhead_(defaultReadAheadMode())
{
}
TTreeScanner::~TTreeScanner() = default;

QString TTreeScanner::FileMask() const { return Masks_.first(); }

void TTreeScanner::setFileMask(const QString& mask)
{
    if (MasksLocked_)
        return;
    Masks_.clear();
    Masks_.add(mask);
}

QString TTreeScanner::FileMaskCommaText() const { return commaText::join(Masks_.entries()); }

void TTreeScanner::setFileMaskCommaText(const QString& text)
{
    if (MasksLocked_)
        return;
    Masks_.clear();
    for (const QString& mask : commaText::split(text))
        Masks_.add(mask);
}

void TTreeScanner::Fire(const NotifyEvent& event)
{
    if (event)
        event(this);
}

void TTreeScanner::StartSearch(std::stop_token stop)
{
    SearchInProgress_ = true;
    MasksLocked_ = true;
    // A handler's exception leaves SearchInProgress as it was, as callers
    // are told, but the masks may be set for the next search.
    struct Unlock {
        bool& locked;
        ~Unlock() { locked = false; }
    } unlock{MasksLocked_};
    Stopped_ = false;
    FileFound_.clear();
    FileSize_ = 0;
    UnreadableCount_ = 0;
    if (InitialDirectory_.empty())
        InitialDirectory_ = currentFolder();
    InitialDirectory_ = paths::normaliseFolder(InitialDirectory_, kPathSeparator);

    Search search;
    search.stop = std::move(stop);
    search.masks.reserve(std::size_t(Masks_.entries().size()));
    for (const QString& mask : Masks_.entries())
        search.masks.emplace_back(mask);
    search.collator.setCaseSensitivity(Qt::CaseInsensitive);
    if (DirectoryListing::stampsSupported())
        search.readAheadMode = ReadAhead_;
    // /proc and its kind hold no maps and only unreadable or endless
    // entries; a search that starts inside one reads it as asked.
    bool insideOne = false;
    for (const PathString& mount : pseudoFileSystemMounts()) {
        PathString asFolder = paths::withTrailingSeparator(mount, kPathSeparator); // as subfolders are named
        insideOne = insideOne || InitialDirectory_.compare(0, asFolder.size(), asFolder) == 0;
        search.passedBy.insert(std::move(asFolder));
    }
    if (insideOne)
        search.passedBy.clear();
    if (search.readAheadMode == ReadAheadMode::Always)
        search.readAhead = newReadAhead(search.masks);

    FolderReadAhead::Place place;
    ScanDirectory(InitialDirectory_, place, search);
    search.readAhead.reset();

    Stopped_ = search.stopped;
    SearchInProgress_ = false;
    MasksLocked_ = false;
    Fire(OnSearchDone_);
}

bool TTreeScanner::Stopping(Search& search) const
{
    search.stopped = search.stopped || search.stop.stop_requested();
    return search.stopped;
}

void TTreeScanner::ScanDirectory(const PathString& dir, std::vector<std::uint32_t>& place, Search& search)
{
    if (ProcessPendingEvents_)
        ProcessPendingEvents_();
    if (Stopping(search))
        return;
    FileSize_ = 0;
    FileFound_ = dir;
    Fire(OnDirectoryFound_);

    std::vector<Subfolder> subfolders;
    {
        // Released before the first subfolder is entered, so only the
        // subfolder lists of the folders on the current path stay in memory.
        std::vector<FoundFile> files;
        if (const std::error_code error = ListDirectory(dir, place, search, subfolders, files)) {
            ++UnreadableCount_;
            ReadError_ = error;
            Fire(OnDirectoryUnreadable_);
            ReadError_.clear();
        }
        for (FoundFile& file : files) {
            FileFound_ = std::move(file.path);
            FileSize_ = file.size;
            Fire(OnFileFound_);
        }
    }
    FileSize_ = 0;

    place.push_back(0);
    for (const Subfolder& subfolder : subfolders) {
        if (Stopping(search))
            break;
        if (!search.passedBy.empty() && search.passedBy.contains(subfolder.path)) {
            if (search.readAhead) {
                place.back() = subfolder.index;
                search.readAhead->drop(place);
            }
            continue;
        }
        if (Recursive_) {
            place.back() = subfolder.index;
            ScanDirectory(subfolder.path, place, search);
        } else {
            FileFound_ = subfolder.path;
            Fire(OnDirectoryFound_);
        }
    }
    place.pop_back();
    if (Stopping(search))
        return;
    subfolders = {};
    if (search.readAhead)
        search.readAhead->dropBelow(place); // whatever was read ahead below and not entered
    Fire(OnDirectoryDone_);
}

std::error_code TTreeScanner::ListDirectory(const PathString& dir, const std::vector<std::uint32_t>& place,
                                            Search& search, std::vector<Subfolder>& subfolders,
                                            std::vector<FoundFile>& files) const
{
    // Threads whose reads have all been fast for a while are not worth
    // their hand-over: stop them; the walk reads on by itself.
    if (search.readAhead && search.readAheadMode == ReadAheadMode::WhenDiskIsSlow && search.readAhead->diskLooksFast())
        search.readAhead.reset();
    FolderReadAhead* readAhead = search.readAhead.get();
    std::optional<FolderContents> ahead;
    if (readAhead) {
        readAhead->setSwitches(Recursive_, FindHiddenFolders_);
        ahead = readAhead->take(place, search.stop);
    }

    // A listing read ahead holds only while the folder keeps the stamp it
    // had then (and the sizes are looked up now, as they stand); otherwise,
    // or without a stamp, the folder is read now, and whatever was read
    // ahead below it is dropped.
    if (ahead && ahead->stamp && DirectoryListing::stampOf(dir) == ahead->stamp) {
        collectEntries(dir, *ahead, subfolders, files,
                       [&](const FolderContents::Name& file) { return DirectoryListing::fileSizeAt(dir + file.name); });
        return {};
    }

    DirectoryListing& listing = search.listing;
    // The start folder may be given as a link to a folder; below it, links to
    // folders are never entered.
    const bool followLink = search.atStart;
    search.atStart = false;
    const bool timed = !readAhead && search.readAheadMode == ReadAheadMode::WhenDiskIsSlow;
    const auto started = timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
    const long waitsBefore = timed ? threadWaitCount() : -1;
    if (!listing.openHandle(dir, followLink)) {
        if (readAhead)
            readAhead->dropBelow(place);
        return listing.error();
    }
    if (readAhead)
        readAhead->openGate(); // no handler runs while this folder is read
    const bool readWhole = listing.readEntries();
    const std::error_code error = readWhole ? std::error_code() : listing.error();
    if (readAhead)
        readAhead->closeGate();
    if (timed
        && search.trigger.startsAfter(FolderReadAheadTrigger::wentToDisk(std::chrono::steady_clock::now() - started,
                                                                         waitsBefore, threadWaitCount()))) {
        search.readAhead = newReadAhead(search.masks);
        readAhead = search.readAhead.get();
        readAhead->setSwitches(Recursive_, FindHiddenFolders_);
    }
    const FolderContents contents = folderContentsOf(listing, search.masks, search.collator);
    if (readAhead) {
        readAhead->dropBelow(place);
        readAhead->queueSubfolders(place, dir, contents);
    }
    collectEntries(dir, contents, subfolders, files,
                   [&](const FolderContents::Name& file) { return listing.fileSize(file.entry); });
    listing.close();
    return error;
}

template <class SizeOf>
void TTreeScanner::collectEntries(const PathString& dir, const FolderContents& contents,
                                  std::vector<Subfolder>& subfolders, std::vector<FoundFile>& files,
                                  SizeOf sizeOf) const
{
    // The indices in a place count every subfolder, hidden ones too, so the
    // read-ahead and the walk agree on them whatever the switches say.
    for (std::size_t i = 0; i < contents.subfolders.size(); ++i) {
        const FolderContents::Name& sub = contents.subfolders[i];
        if (sub.hidden && !FindHiddenFolders_)
            continue;
        subfolders.push_back({dir + sub.name, std::uint32_t(i)});
    }
    for (const FolderContents::Name& file : contents.files) {
        if (file.hidden && !FindHiddenFiles_)
            continue;
        const auto size = sizeOf(file);
        if (!size)
            continue; // a link to something other than a file, or gone meanwhile
        files.push_back({dir + file.name, qint32(quint32(*size & 0xFFFFFFFFu))});
    }
}
