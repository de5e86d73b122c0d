#pragma once
// Files and folders opened below a folder that is already open, so that what
// was checked is what is read: nothing is looked up by path twice, and no
// link is followed by the system. A link is followed only here, one part at a
// time, and only while it stays below the folder everything is opened from
// (the root); anything that would lead above it is refused. Every open is
// non-blocking and the kind is checked on the open handle, so a named pipe
// or device put in a file's place is reported, never read from.
//
// The staging copies the archive jobs give the archiver come from such
// handles (stageFile): a reflink where the file system can make one, else a
// copy. Never a hard link: the staged file would be the source's own, and a
// later write to the source would change what was checked.
//
// Free of Qt. Names are one path part each; relative paths are
// "/"-separated. Errors are errno-style numbers (0: none).

#include "platform/NativePath.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace beneath {

// An open file or folder, closed with the object.
class Handle {
public:
#ifdef _WIN32
    using Native = void*;
    static constexpr Native kNone = nullptr;
#else
    using Native = int;
    static constexpr Native kNone = -1;
#endif
    Handle() = default;
    explicit Handle(Native native)
        : native_(native)
    {
    }
    Handle(Handle&& other) noexcept
        : native_(other.release())
    {
    }
    Handle& operator=(Handle&& other) noexcept;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle();

    bool valid() const { return native_ != kNone; }
    Native native() const { return native_; }
    Native release()
    {
        const Native n = native_;
        native_ = kNone;
        return n;
    }

private:
    Native native_ = kNone;
};

enum class Kind {
    Missing, // nothing of that name (or a part on the way is no folder)
    File,    // a regular file
    Folder,
    Link,    // a link where none may be followed
    Special, // a named pipe, socket or device
    Loop,    // links that lead round (or more of them than the system allows)
    Outside, // a link, or "..", that leads above the root
    Unreadable,
};

struct Opened {
    Kind kind = Kind::Missing;
    Handle handle;           // File and Folder: open on what was checked
    std::uint64_t bytes = 0; // File: its size on the handle
    int error = 0;           // Unreadable: why
};

// Opens what is at path, links on the way and at its end followed: a folder
// the user chose, to open everything else below it, or a file chosen as it
// stands.
Opened openPath(const PathString& path);

// Opens name, one part, in folder without following it.
Opened openIn(const Handle& folder, const PathString& name);

// Opens relative below root without following any link, on the way or at its
// end (a link anywhere: Kind::Link). By the kernel where it can resolve
// below a folder, else part by part.
Opened openBelow(const Handle& root, const PathString& relative);

// Opens relative below root, following links while every step stays below
// root: a relative link by its parts, an absolute one when it names a place
// below rootPath (the root's own path, see pathOf). A link that leads above
// root: Kind::Outside; to nothing: Kind::Missing.
Opened openFollowingInside(const Handle& root, const PathString& rootPath, const PathString& relative);

// What an open file or folder is, whatever name it was opened by.
struct Identity {
    std::uint64_t device = 0, node = 0;
    auto operator<=>(const Identity&) const = default;
};
Identity identityOf(const Handle& handle);

// The path the system knows the open folder by, or empty.
PathString pathOf(const Handle& folder);

// A path that names the open file itself, for a reader that can only open
// by path: it opens that very file, whatever has its name by then (on Linux
// /proc/self/fd/N). Valid while handle is open.
PathString pathToOpened(const Handle& handle);

// What one entry of a folder is, without following it.
struct Listed {
    PathString name;
    Kind kind = Kind::Missing; // File, Folder, Link, Special
};
// The entries of folder ("." and ".." left out), in the system's order.
std::vector<Listed> list(const Handle& folder, int& error);

// Where the link name in folder leads, as written; empty when it is no link.
PathString linkTarget(const Handle& folder, const PathString& name);

// Makes the folder name in folder (private to its owner) and opens it.
Opened makeFolderIn(const Handle& folder, const PathString& name);

// Gives to (a staged folder, once filled) the date and mode of from.
void keepDateAndMode(const Handle& from, const Handle& to);

// How stageFile put the bytes there.
enum class StagedBy { Reflink, Copy };

// Puts the bytes of file (an open regular file) under the new name name in
// folder, with file's date and mode (made readable and writable for its
// owner): a reflink of the open file where the file system makes one, else
// a copy read from the handle, piece by piece, asking stop between pieces.
// The name is created exclusively; on failure or stop nothing is left under
// it. Returns 0, ECANCELED when stopped, or why not.
int stageFile(const Handle& file, const Handle& folder, const PathString& name, StagedBy& by,
              const std::function<bool()>& stop = {});

// A second name for the staged file from (in fromFolder) as name in
// toFolder: a hard link, else a copy. Only for the job's own private files.
int secondName(const Handle& fromFolder, const PathString& from, const Handle& toFolder, const PathString& name);

// Whether a failure of the calls above means the disk (or the user's quota
// on it) is full.
bool isOutOfSpace(int err);

// For tests: resolving below a folder part by part, as where the kernel
// cannot; false restores the kernel's way.
void setPartByPartForTesting(bool partByPart);

} // namespace beneath
