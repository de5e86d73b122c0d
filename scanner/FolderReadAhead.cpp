#include "scanner/FolderReadAhead.h"

#include "platform/DirectoryListing.h"
#include "scanner/FolderReadAheadTrigger.h"

#include <QCollator>
#include <algorithm>
#include <chrono>
#include <system_error>

namespace {

// Once the scanner waits for a folder, it waits until this many listings are
// ready (or nothing more can be read): each time it closes the gate the
// threads stop and it waits for the reads under way, so it should have
// plenty to report before that (half of what may wait to be taken).
constexpr std::size_t kBatch = 256;

bool isBelow(const FolderReadAhead::Place& candidate, const FolderReadAhead::Place& place)
{
    return candidate.size() > place.size() && std::equal(place.begin(), place.end(), candidate.begin());
}

} // namespace

FolderReadAhead::FolderReadAhead(const std::vector<WildcardMatch>& masks, const QLocale& locale, unsigned threads)
    : masks_(masks),
      locale_(locale)
{
    std::lock_guard lock(mutex_);
    addThreadsLocked(std::min(threads, kMaxThreads));
}

void FolderReadAhead::addThreadsLocked(unsigned count)
{
    try {
        threads_.reserve(threads_.size() + count);
        for (unsigned i = 0; i < count; ++i)
            threads_.emplace_back([this] { run(); });
    } catch (const std::exception&) {
        // Fewer threads only means less reading ahead; the scanner reads
        // whatever was not read ahead itself.
    }
}

FolderReadAhead::~FolderReadAhead()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workerWake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void FolderReadAhead::setSwitches(bool recursive, bool hiddenFolders)
{
    recursive_.store(recursive, std::memory_order_relaxed);
    hiddenFolders_.store(hiddenFolders, std::memory_order_relaxed);
}

bool FolderReadAhead::roomForMore() const { return ready_ < kMaxReady && readyBytes_ < kMaxReadyBytes; }

// The folder the scanner waits for is read first, even when the budget is
// spent, or the scanner would wait for ever: the folders queued before it are
// ones the walk passed by without taking (a mount it does not enter, or
// subfolders it only saw while Recursive was off), and their subfolders may
// well have spent the budget.
bool FolderReadAhead::awaitedIsQueued() const { return awaited_ && queued_.contains(*awaited_); }

bool FolderReadAhead::mayRead() const { return !queued_.empty() && (roomForMore() || awaitedIsQueued()); }

bool FolderReadAhead::enoughRead() const { return ready_ >= kBatch || queued_.empty() || !roomForMore(); }

void FolderReadAhead::queueSubfolders(const Place& place, const PathString& path, const FolderContents& contents)
{
    std::lock_guard lock(mutex_);
    queueLocked(place, path, contents);
}

void FolderReadAhead::queueLocked(const Place& place, const PathString& path, const FolderContents& contents)
{
    if (!recursive_.load(std::memory_order_relaxed) || threads_.empty())
        return;
    const bool hiddenFolders = hiddenFolders_.load(std::memory_order_relaxed);
    const bool wasEmpty = queued_.empty();
    Place child = place;
    child.push_back(0);
    for (std::size_t i = 0; i < contents.subfolders.size() && queued_.size() < kMaxQueued; ++i) {
        const FolderContents::Name& sub = contents.subfolders[i];
        if (sub.hidden && !hiddenFolders)
            continue;
        child.back() = std::uint32_t(i);
        const auto [it, added] = slots_.try_emplace(child);
        if (added) {
            it->second.path = path + sub.name;
            it->second.id = nextId_++;
            queued_.insert(child);
        }
    }
    if (wasEmpty && !queued_.empty() && gateOpen_)
        workerWake_.notify_all();
}

void FolderReadAhead::forget(std::map<Place, Slot>::iterator it)
{
    Slot& slot = it->second;
    if (slot.state == State::Queued)
        queued_.erase(it->first);
    else if (slot.state == State::Ready) {
        --ready_;
        readyBytes_ -= slot.bytes;
    }
    // A slot being read is simply forgotten; its thread drops the result.
    slots_.erase(it);
}

std::optional<FolderContents> FolderReadAhead::take(const Place& place, const std::stop_token& stop)
{
    std::unique_lock lock(mutex_);
    const auto it = slots_.find(place);
    if (it == slots_.end())
        return std::nullopt;
    Slot& slot = it->second;
    if (slot.state != State::Ready) {
        // A queued one is the next a thread picks up: wait for it with the
        // rest of a batch.
        gateOpen_ = true;
        awaited_ = &place;
        batchWanted_ = true;
        workerWake_.notify_all();
        // Only the scanner forgets slots, so the iterator stays valid. A
        // walk that stops after this folder has no use for the batch.
        if (!scannerWake_.wait(lock, stop, [&] { return slot.state == State::Ready && enoughRead(); })) {
            batchWanted_ = false;
            scannerWake_.wait(lock, [&] { return slot.state == State::Ready; });
        }
        awaited_ = nullptr;
        gateOpen_ = false;
        scannerWake_.wait(lock, [&] { return holdingFolders_ == 0; });
    }
    std::optional<FolderContents> contents = std::move(slot.contents);
    forget(it);
    return contents;
}

void FolderReadAhead::dropBelow(const Place& place)
{
    std::lock_guard lock(mutex_);
    auto it = slots_.upper_bound(place);
    while (it != slots_.end() && isBelow(it->first, place)) {
        const auto next = std::next(it);
        forget(it);
        it = next;
    }
}

void FolderReadAhead::drop(const Place& place)
{
    {
        std::lock_guard lock(mutex_);
        if (const auto it = slots_.find(place); it != slots_.end())
            forget(it);
    }
    dropBelow(place);
}

void FolderReadAhead::openGate()
{
    std::lock_guard lock(mutex_);
    gateOpen_ = true;
    if (!queued_.empty())
        workerWake_.notify_all();
}

void FolderReadAhead::closeGate()
{
    std::unique_lock lock(mutex_);
    gateOpen_ = false;
    scannerWake_.wait(lock, [&] { return holdingFolders_ == 0; });
}

void FolderReadAhead::run()
{
    QCollator collator(locale_);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    DirectoryListing listing;

    std::unique_lock lock(mutex_);
    for (;;) {
        workerWake_.wait(lock, [&] { return stopping_ || (gateOpen_ && mayRead()); });
        if (stopping_)
            return;
        const Place place = awaitedIsQueued() ? *awaited_ : *queued_.begin();
        queued_.erase(place);
        Slot& slot = slots_.find(place)->second;
        slot.state = State::Reading;
        const std::uint64_t id = slot.id;
        const PathString path = slot.path;
        ++holdingFolders_;
        lock.unlock();

        // Links to folders are never entered, so never read through one.
        const auto started = std::chrono::steady_clock::now();
        const long waitsBefore = threadWaitCount();
        const bool read = listing.open(path, false);
        const bool fast
            = !FolderReadAheadTrigger::wentToDisk(std::chrono::steady_clock::now() - started, waitsBefore,
                                                  threadWaitCount());
        FolderContents contents;
        try {
            if (read)
                contents = folderContentsOf(listing, masks_, collator);
        } catch (...) {
            contents = FolderContents{}; // no stamp: the scanner reads the folder itself
        }
        listing.close();

        if (fast)
            fastReadsInARow_.fetch_add(1, std::memory_order_relaxed);
        else
            fastReadsInARow_.store(0, std::memory_order_relaxed);

        lock.lock();
        if (--holdingFolders_ == 0 && !gateOpen_)
            scannerWake_.notify_all();
        lock.unlock();
        // The scanner looks up the sizes of these at their turn; looking now
        // brings them into the cache, so that it does not wait for the disk
        // one file at a time. By path, once the folder is closed: a closing
        // gate waits for the folders held open, and these looks wait for the
        // disk too.
        try {
            for (const FolderContents::Name& file : contents.files)
                (void)DirectoryListing::fileSizeAt(path + file.name);
        } catch (...) {
            // Out of memory: the scanner looks them up itself.
        }
        const std::size_t bytes = contents.bytes();

        lock.lock();
        const auto it = slots_.find(place);
        if (it == slots_.end() || it->second.id != id)
            continue; // forgotten meanwhile
        Slot& done = it->second;
        if (read && contents.stamp) {
            try {
                queueLocked(place, path, contents);
            } catch (...) {
                // Out of memory: its subfolders are read by the scanner instead.
            }
        }
        done.contents = std::move(contents);
        done.bytes = bytes;
        done.state = State::Ready;
        ++ready_;
        readyBytes_ += bytes;
        // Wake the scanner only when what it waits for may have come true.
        if (awaited_ && (enoughRead() || !batchWanted_) && slots_.at(*awaited_).state == State::Ready)
            scannerWake_.notify_all();
    }
}
