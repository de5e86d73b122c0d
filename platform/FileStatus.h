#pragma once
// What a path names, for the stand-in archiver: the Qt-free twin of the
// core's file calls. Paths in the system's spelling (bytes on POSIX, UTF-8 on
// Windows, where "/" separates as "\" does). Errors are errno values on both
// systems, so that one text (errorText) reads them.

#include <cstdint>
#include <string>

namespace filestatus {

enum class Kind {
    Missing, // nothing there, or it cannot be read: see error
    File,
    Folder,
    Link,  // only from entryStatus: a symbolic link (on Windows any reparse point)
    Other, // a pipe, socket or device
};

struct Status {
    Kind kind = Kind::Missing;
    int error = 0;           // errno value when kind is Missing
    std::uint64_t bytes = 0; // for a file
    // Which file it is, the same for every path that reaches it (to catch
    // a link that leads back up a tree).
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
};

// The file or folder path leads to, links followed.
Status statusOf(const std::string& path);

// The name itself: a link is Kind::Link, not what it leads to.
Status entryStatus(const std::string& path);

// A name is there, even a dangling link's.
inline bool exists(const std::string& path) { return entryStatus(path).kind != Kind::Missing; }

// A folder itself, not a link to one.
inline bool isRealFolder(const std::string& path) { return entryStatus(path).kind == Kind::Folder; }

// The system's own words for an errno value.
std::string errorText(int error);

} // namespace filestatus
