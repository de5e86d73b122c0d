// The sandbox's own folder and its removal on POSIX systems.
#include "Sandbox.h"

#include <QDir>

#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The mount a name lies on (its own when it is a mount point), so that a
// bind mount, which keeps the device of the folder it shows, is told apart
// too. 0 where the system cannot say; st_dev still tells other file systems.
std::uint64_t mountOf(int dir, const char* name)
{
    struct statx sx;
    if (::statx(dir, name, AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &sx) != 0 || !(sx.stx_mask & STATX_MNT_ID))
        return 0;
    return sx.stx_mnt_id;
}

struct Place {
    dev_t device;
    std::uint64_t mount;
};

bool samePlace(int dir, const char* name, const struct stat& st, const Place& root)
{
    return st.st_dev == root.device && mountOf(dir, name) == root.mount;
}

// Removes name in the folder dir and, for a folder, everything in it first.
// Folders are walked through their descriptors, so neither the bytes of a
// name nor the depth of the tree matter. A mount (another file system, or a
// bind mount of a folder from anywhere) is detached, through the folder's
// descriptor, rather than emptied; one that cannot be detached is left.
void removeAt(int dir, const std::string& name, const Place& root)
{
    struct stat st;
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (!S_ISDIR(st.st_mode)) {
        ::unlinkat(dir, name.c_str(), 0);
        return;
    }
    if (!samePlace(dir, name.c_str(), st, root)) {
        const std::string viaDescriptor = "/proc/self/fd/" + std::to_string(dir) + "/" + name;
        ::umount2(viaDescriptor.c_str(), MNT_DETACH);
        if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !samePlace(dir, name.c_str(), st, root))
            return; // still someone else's: left alone
    }
    // Root may read a folder whatever its mode bits; anyone else needs them.
    // Best effort: where it fails, the open below says so.
    if (::fchmodat(dir, name.c_str(), 0700, 0) != 0) {
    }
    const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        if (DIR* listing = ::fdopendir(fd)) {
            std::vector<std::string> names;
            while (const dirent* e = ::readdir(listing)) {
                const std::string n = e->d_name;
                if (n != "." && n != "..")
                    names.push_back(n);
            }
            for (const std::string& n : names)
                removeAt(::dirfd(listing), n, root);
            ::closedir(listing);
        } else {
            ::close(fd);
        }
    }
    ::unlinkat(dir, name.c_str(), AT_REMOVEDIR);
}

} // namespace

bool removeTree(const PathString& path)
{
    const fs::path p(path);
    const PathString parent = p.has_parent_path() ? p.parent_path().native() : PathString(".");
    const int dir = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return errno == ENOENT;
    struct stat st;
    if (::fstatat(dir, p.filename().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        removeAt(dir, p.filename().native(), {st.st_dev, mountOf(dir, p.filename().c_str())});
    const bool gone = ::fstatat(dir, p.filename().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
    ::close(dir);
    return gone;
}

Sandbox::Sandbox()
{
    std::string folder
        = fromDisplay(QDir::tempPath() + QStringLiteral("/trelvik sandbox \u00C6r\u00F8-\u00DF\u00E9-XXXXXX"));
    if (::mkdtemp(folder.data()))
        root_ = fs::path(folder);
}

PathString Sandbox::makeFifo(const std::string& relative) const
{
    const PathString p = path(relative);
    return ::mkfifo(p.c_str(), 0600) == 0 ? p : PathString();
}
