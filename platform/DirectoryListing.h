#pragma once
// One folder's entries, read in one go and held in a reusable buffer. The
// listing is open only between open() and close(); callers read everything
// they need (kinds, sizes of the files they keep) in between, so no folder
// handle stays open while other code runs.
//
// A listing read ahead of time can be checked later against the folder's
// stamp (its identity and last change): when the folder still has the stamp
// it had when it was read, its entries are still the same.
//
// Kinds follow the platform's idea of "a folder to enter" and "a file":
// - Folder: a real folder. A symbolic link to a folder (a reparse point on
//   Windows) is never a Folder, so a walk never enters one and cannot loop.
// - File: a regular file.
// - Link: a symbolic link whose target has not been looked at yet; fileSize()
//   tells whether it leads to a regular file.
// - Other: anything else (FIFOs, sockets, devices, links to folders, system
//   folders on Windows). Never reported.

#include "platform/NativePath.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

// Which folder, and when its entries last changed.
struct FolderStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;
    friend bool operator==(const FolderStamp&, const FolderStamp&) = default;
};

// How many times the calling thread has waited (for the disk, for a lock)
// rather than been interrupted; -1 where the platform does not say. Tells a
// read that went to the disk from one that was slow because other programs
// had the processor.
long threadWaitCount();

class DirectoryListing {
public:
    enum class Kind : std::uint8_t { Folder, File, Link, Other };
    using NameView = std::basic_string_view<PathChar>;

    // Whether this platform gives folder stamps (without them a listing read
    // ahead can never be trusted later).
    static bool stampsSupported();
    // The stamp of folder as it stands, without opening it; nullopt when it
    // is not a folder (a symbolic link to one is not) or cannot be looked at.
    static std::optional<FolderStamp> stampOf(const PathString& folder);
    // The size of the regular file at path (following a symbolic link);
    // nullopt for anything else.
    static std::optional<std::uint64_t> fileSizeAt(const PathString& path);

    DirectoryListing() = default;
    ~DirectoryListing();
    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;

    // Closes what was open and reads every entry of folder except "." and "..".
    // folder may end with the separator and may be longer than the system
    // takes in one path (it is then opened a piece at a time). With
    // followLink false a folder that is itself a symbolic link is not listed
    // (so a folder swapped for a link after its parent was listed is not
    // entered). Returns false when the folder cannot be opened, with no
    // entries, or when reading it failed part way, with what was read;
    // error() then says why.
    bool open(const PathString& folder, bool followLink);

    // open() in two steps: openHandle() opens the folder and takes its stamp
    // without reading any entry; readEntries() then reads them.
    bool openHandle(const PathString& folder, bool followLink);
    bool readEntries();

    // Why the last openHandle() or readEntries() failed; empty after success.
    std::error_code error() const { return error_; }

    // The stamp the open folder had when openHandle() opened it.
    std::optional<FolderStamp> stamp() const { return stamp_; }
    // The stamp, but only when the folder's last change lies before the
    // moment it was opened by at least the clock's step: then any later change
    // is sure to give a different stamp. A folder changed just before it was
    // opened cannot be told from one changed again just after, so it has none.
    std::optional<FolderStamp> settledStamp() const { return settled_ ? stamp_ : std::nullopt; }

    std::size_t count() const { return entries_.size(); }
    NameView name(std::size_t i) const { return NameView(names_.data() + entries_[i].offset, entries_[i].length); }
    Kind kind(std::size_t i) const { return entries_[i].kind; }
    // Hidden in the platform's sense: a name beginning with "." on POSIX, the
    // hidden attribute on Windows.
    bool hidden(std::size_t i) const { return entries_[i].hidden; }

    // Size in bytes of entry i when it is a regular file or a link to one
    // (the target's size); nullopt for anything else or when it vanished.
    // Only valid while the listing is open.
    std::optional<std::uint64_t> fileSize(std::size_t i) const;

    // Releases the folder handle; the entries stay readable until the next open().
    void close();

private:
    struct Entry {
        std::uint32_t offset;
        std::uint32_t length;
        Kind kind;
        bool hidden;
        std::uint64_t size; // filled by the platforms that list sizes for free
    };

    void add(NameView name, Kind kind, bool hidden, std::uint64_t size = 0)
    {
        entries_.push_back({std::uint32_t(names_.size()), std::uint32_t(name.size()), kind, hidden, size});
        names_.insert(names_.end(), name.begin(), name.end());
        names_.push_back(PathChar(0)); // so a name can be handed to the system as it is
    }

    // All names back to back, each followed by a terminator: one allocation
    // reused from folder to folder.
    std::vector<PathChar> names_;
    std::vector<Entry> entries_;
    std::vector<std::uint64_t> buffer_; // raw listing records, where the platform needs them
    std::intptr_t handle_ = -1;         // open folder (a file descriptor on POSIX)
    std::optional<FolderStamp> stamp_;
    bool settled_ = false;
    std::error_code error_;
};
