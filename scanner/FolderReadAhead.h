#pragma once
// Reads folder listings ahead of the scanner with a few threads, so that on a
// cold disk several folders are being read at once while the scanner reports
// the ones already read. The scanner stays single-threaded towards its
// handlers; this class only hands it listings.
//
// Folders are named by their place in the walk: the indices of the subfolders
// taken from the start folder down (each index into its parent's sorted
// subfolder list, hidden ones included). Comparing two places element by
// element gives the order the walk reaches them in, so the threads read the
// earliest folder still waiting (the one the scanner waits for first, since
// folders the walk passed by may come before it), and the folders below a
// place form one run of the queue.
//
// Rules that keep the scanner's contract:
// - The gate: the threads open folders only while the scanner has opened the
//   gate; closeGate() returns once no thread holds a folder open. The scanner
//   keeps the gate closed while any handler can run, so no folder handle is
//   open during a handler.
// - A listing read ahead is only a proposal: the scanner opens the folder at
//   its turn and uses the listing only when the folder's stamp is the one it
//   was read with (see DirectoryListing::settledStamp).
// - Memory is bounded: at most kMaxReady listings (and kMaxReadyBytes of them)
//   wait to be taken and at most kMaxQueued folders wait to be read; beyond
//   that folders are simply not read ahead and the scanner reads them itself.
// - The destructor stops and joins the threads, also when a handler's
//   exception unwinds the search.
//
// More threads are not better: each time the scanner closes the gate it
// waits for the slowest read under way, and the more reads are under way the
// longer that tends to be, while each thread reads less of a batch. So their
// number stays as it starts (see TreeScan.cpp for how many), and a batch is
// large.

#include "platform/NativePath.h"
#include "scanner/FolderContents.h"

#include <QLocale>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <thread>
#include <vector>

class WildcardMatch;

class FolderReadAhead {
public:
    using Place = std::vector<std::uint32_t>;

    static constexpr std::size_t kMaxReady = 512;
    static constexpr std::size_t kMaxReadyBytes = 2 * 1024 * 1024;
    static constexpr std::size_t kMaxQueued = 1 << 16;
    static constexpr unsigned kMaxThreads = 64;

    // masks must outlive this object. The gate starts closed; threads is
    // the number that read (at most kMaxThreads).
    FolderReadAhead(const std::vector<WildcardMatch>& masks, const QLocale& locale, unsigned threads);
    ~FolderReadAhead();
    FolderReadAhead(const FolderReadAhead&) = delete;
    FolderReadAhead& operator=(const FolderReadAhead&) = delete;

    // The walk's switches as they stand; the threads only guess from them
    // which subfolders the walk will enter (a wrong guess costs time, never
    // a wrong result).
    void setSwitches(bool recursive, bool hiddenFolders);

    // Queues the subfolders of the folder at place (path ends with the
    // separator) that the walk will enter as the switches stand.
    void queueSubfolders(const Place& place, const PathString& path, const FolderContents& contents);

    // The listing read ahead for the folder at place, waiting (with the gate
    // open) while a thread is reading it, and for the rest of a batch; once
    // stop is requested, only for the folder itself. nullopt when it was not
    // read ahead.
    std::optional<FolderContents> take(const Place& place, const std::stop_token& stop = {});

    // Forgets every folder below place, read or not (the walk is past them,
    // or their parent's listing turned out to be stale).
    void dropBelow(const Place& place);
    // Forgets the folder at place and every folder below it (the walk passes
    // it by).
    void drop(const Place& place);

    void openGate();
    void closeGate();

    // True once none of the last kFastReadsToStop folder reads of the
    // threads waited for the disk (see FolderReadAheadTrigger.h; a read made
    // slow only by a busy processor did not).
    bool diskLooksFast() const { return fastReadsInARow_.load(std::memory_order_relaxed) >= kFastReadsToStop; }
    static constexpr unsigned kFastReadsToStop = 256;

private:
    enum class State : std::uint8_t { Queued, Reading, Ready };
    struct Slot {
        PathString path;
        std::uint64_t id = 0;
        State state = State::Queued;
        std::optional<FolderContents> contents;
        std::size_t bytes = 0;
    };

    void run();
    void addThreadsLocked(unsigned count);
    bool roomForMore() const;
    bool enoughRead() const;
    bool awaitedIsQueued() const;
    bool mayRead() const;
    void queueLocked(const Place& place, const PathString& path, const FolderContents& contents);
    void forget(std::map<Place, Slot>::iterator it);

    const std::vector<WildcardMatch>& masks_;
    const QLocale locale_;
    std::atomic<bool> recursive_{true};
    std::atomic<bool> hiddenFolders_{false};
    std::atomic<unsigned> fastReadsInARow_{0};

    std::mutex mutex_;
    std::condition_variable workerWake_;
    std::condition_variable_any scannerWake_; // also woken by the scanner's stop
    std::map<Place, Slot> slots_;
    std::set<Place> queued_;
    std::uint64_t nextId_ = 0;
    std::size_t ready_ = 0;
    std::size_t readyBytes_ = 0;
    unsigned holdingFolders_ = 0; // threads with a folder open right now
    bool gateOpen_ = false;
    const Place* awaited_ = nullptr; // the folder the scanner waits for, if it waits
    bool batchWanted_ = true;        // whether it waits for a batch beside that folder
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};
