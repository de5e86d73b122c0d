#pragma once
// One folder's entries, read in one go and held in a reusable buffer. The
// listing is open only between open() and close(); callers read everything
// they need (kinds, sizes of the files they keep) in between, so no folder
// handle stays open while other code runs.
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
#include <vector>

class DirectoryListing {
public:
    enum class Kind : std::uint8_t { Folder, File, Link, Other };
    using NameView = std::basic_string_view<PathChar>;

    DirectoryListing() = default;
    ~DirectoryListing();
    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;

    // Closes what was open and reads every entry of folder except "." and "..".
    // folder may end with the separator. With followLink false a folder that
    // is itself a symbolic link is not listed (so a folder swapped for a link
    // after its parent was listed is not entered). Returns false, with no
    // entries, when the folder cannot be listed.
    bool open(const PathString& folder, bool followLink);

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
};
