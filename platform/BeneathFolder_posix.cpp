/*
 * Opens files and folders with Linux calls so that each open is checked on the descriptor it
 * produced: every part is opened with O_NOFOLLOW and O_NONBLOCK, then classified by fstat.
 * openBelow first lets openat2 confine the lookup below root, and otherwise falls back to resolve,
 * which walks a queue of path parts while holding a stack of open folders. stageFile reflinks with
 * FICLONE, else copies through copyAll, which prefers copy_file_range over pread and pwrite.
 */
#include "platform/BeneathFolder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/openat2.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace beneath {

namespace {

// Never blocks (a named pipe opens at once and is never read), never follows
// the last part, never takes a terminal as the process's own.
constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
// As many links as the system itself follows in one path.
constexpr int kMaxLinks = 40;
// copy_file_range is asked for at most 8 MiB per call, so stop is asked at least once every 8 MiB.
constexpr std::size_t kPiece = std::size_t(8) << 20;

// Read by openBelow on each call: true skips openat2 and walks part by part.
std::atomic<bool> gPartByPart{false};

Opened kindOnly(Kind kind, int error = 0)
{
    Opened o;
    o.kind = kind;
    o.error = error;
    return o;
}

// What the open fd is, checked on the fd itself; fd is taken over.
Opened classify(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return kindOnly(Kind::Unreadable, err);
    }
    Opened o;
    if (S_ISREG(st.st_mode)) {
        // Reads of a regular file never wait anyway; the flag only mattered
        // until the kind was known.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        o.kind = Kind::File;
        o.bytes = std::uint64_t(st.st_size);
        o.handle = Handle(fd);
        return o;
    }
    // Only File and Folder keep the descriptor; anything else is closed unread and reported as
    // Special.
    if (S_ISDIR(st.st_mode)) {
        o.kind = Kind::Folder;
        o.handle = Handle(fd);
        return o;
    }
    ::close(fd);
    return kindOnly(Kind::Special);
}

Kind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return Kind::File;
    if (S_ISDIR(mode))
        return Kind::Folder;
    if (S_ISLNK(mode))
        return Kind::Link;
    return Kind::Special;
}

// After an open failed with err: what is there, looked at without following.
Opened failedOpen(int folder, const PathString& name, int err)
{
    // Missing covers both an absent name and a part on the way that is not a folder.
    if (err == ENOENT || err == ENOTDIR)
        return kindOnly(Kind::Missing);
    struct stat st {};
    // O_NOFOLLOW meeting a link gives ELOOP, and a socket or device gives the others. fstatat
    // decides which; when the name changed meanwhile, the errno alone decides.
    if (err == ELOOP || err == ENXIO || err == EOPNOTSUPP || err == ENODEV) {
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            const Kind k = kindOfMode(st.st_mode);
            if (k == Kind::Link || k == Kind::Special)
                return kindOnly(k);
        }
        if (err == ELOOP)
            return kindOnly(Kind::Link);
        return kindOnly(Kind::Special);
    }
    return kindOnly(Kind::Unreadable, err);
}

Opened openPart(int folder, const PathString& name)
{
    const int fd = ::openat(folder, name.c_str(), kOpenFlags);
    if (fd >= 0)
        return classify(fd);
    return failedOpen(folder, name, errno);
}

// Puts the parts of path in front of those still waiting: "x/y" before ["z"] gives ["x", "y",
// "z"]. Empty parts from a leading or doubled "/" are kept, and resolve skips them.
void pushParts(std::deque<PathString>& parts, const PathString& path)
{
    std::vector<PathString> split;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = path.find('/', from);
        split.push_back(path.substr(from, at == PathString::npos ? PathString::npos : at - from));
        if (at == PathString::npos)
            break;
        from = at + 1;
    }
    parts.insert(parts.begin(), split.begin(), split.end());
}

// Walks relative below root one part at a time, every part opened below the
// folder reached before it; links followed (when follow) by their text, the
// same way, so that nothing is resolved by the system beyond one part.
Opened resolve(int root, const PathString& rootPath, const PathString& relative, bool follow)
{
    std::vector<Handle> way; // the folders below root reached so far
    auto current = [&] { return way.empty() ? root : way.back().native(); };
    std::deque<PathString> parts;
    pushParts(parts, relative);
    int links = 0;
    while (!parts.empty()) {
        const PathString part = parts.front();
        parts.pop_front();
        if (part.empty() || part == ".")
            continue;
        // ".." with no folder on the way would leave root, so it is Outside even if later parts
        // would come back down.
        if (part == "..") {
            if (way.empty())
                return kindOnly(Kind::Outside);
            way.pop_back();
            continue;
        }
        Opened o = openPart(current(), part);
        if (o.kind == Kind::Link) {
            if (!follow)
                return o;
            // Counted over the whole walk, so a chain of 41 links is a Loop even without a cycle.
            if (++links > kMaxLinks)
                return kindOnly(Kind::Loop);
            PathString target(PATH_MAX, '\0');
            const ssize_t n = ::readlinkat(current(), part.c_str(), target.data(), target.size());
            if (n <= 0)
                return kindOnly(Kind::Missing); // gone again meanwhile
            target.resize(std::size_t(n));
            // With rootPath "/r", a target "/r/a" becomes "/a" and the walk restarts at root.
            // "/rx/a" fails the separator check and is Outside, as is every absolute target when
            // rootPath is empty.
            if (target[0] == '/') {
                const bool below = !rootPath.empty()
                    && (target == rootPath
                        || (target.size() > rootPath.size() && target.compare(0, rootPath.size(), rootPath) == 0
                            && target[rootPath.size()] == '/'));
                if (!below)
                    return kindOnly(Kind::Outside);
                target = target.substr(rootPath.size());
                way.clear();
            }
            // A relative target is walked on from the folder that holds the link.
            pushParts(parts, target);
            continue;
        }
        if (o.kind == Kind::Folder) {
            if (parts.empty())
                return o;
            way.push_back(std::move(o.handle));
            continue;
        }
        // A file in the middle of the path reads as Missing, as ENOTDIR would in an ordinary
        // lookup.
        if ((o.kind == Kind::File || o.kind == Kind::Special) && !parts.empty())
            return kindOnly(Kind::Missing); // a file where a folder was to be
        return o;
    }
    // Ended on the folder reached ("sub/.", "a/.."): open it afresh.
    const int fd = ::openat(current(), ".", kOpenFlags | O_DIRECTORY);
    return fd >= 0 ? classify(fd) : kindOnly(Kind::Unreadable, errno);
}

// Copies the bytes of in to out from their starts, in the kernel where it can.
int copyAll(int in, int out, const std::function<bool()>& stop)
{
    // Explicit offsets leave both file positions alone, and the fallback resumes at inAt and
    // outAt, where copy_file_range stopped.
    off_t inAt = 0, outAt = 0;
    bool inKernel = true;
    std::vector<char> buf;
    for (;;) {
        if (stop && stop())
            return ECANCELED;
        if (inKernel) {
            const ssize_t n = ::copy_file_range(in, &inAt, out, &outAt, kPiece, 0);
            if (n > 0)
                continue;
            if (n == 0)
                return 0;
            if (errno == EINTR)
                continue;
            // Only errors meaning the kernel cannot copy between these files switch to buffered
            // copying; others, such as ENOSPC, are returned.
            if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
                return errno;
            inKernel = false;
            buf.resize(std::size_t(1) << 20);
        }
        const ssize_t n = ::pread(in, buf.data(), buf.size(), inAt);
        if (n == 0)
            return 0;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // Writes until all n bytes are out, retrying on EINTR and on short writes.
        for (ssize_t put = 0; put < n;) {
            const ssize_t w = ::pwrite(out, buf.data() + put, std::size_t(n - put), outAt);
            if (w < 0 && errno != EINTR)
                return errno;
            if (w > 0) {
                put += w;
                outAt += w;
            }
        }
        inAt += n;
    }
}

} // namespace

// The self-check keeps x = std::move(x) from closing the descriptor it keeps.
Handle& Handle::operator=(Handle&& other) noexcept
{
    if (this != &other) {
        if (valid())
            ::close(native_);
        native_ = other.release();
    }
    return *this;
}

Handle::~Handle()
{
    if (valid())
        ::close(native_);
}

Opened openPath(const PathString& path)
{
    // Links are followed here, the last one too, since the path is one the user gave; ELOOP
    // therefore means a real loop.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0)
        return classify(fd);
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR)
        return kindOnly(Kind::Missing);
    if (err == ELOOP)
        return kindOnly(Kind::Loop);
    if (err == ENXIO || err == ENODEV || err == EOPNOTSUPP)
        return kindOnly(Kind::Special);
    return kindOnly(Kind::Unreadable, err);
}

Opened openIn(const Handle& folder, const PathString& name)
{
    // Anything but one plain name could lead out of folder, so it is reported as Missing.
    if (name.empty() || name == "." || name == ".." || name.find('/') != PathString::npos)
        return kindOnly(Kind::Missing);
    return openPart(folder.native(), name);
}

Opened openBelow(const Handle& root, const PathString& relative)
{
    if (!gPartByPart.load()) {
        struct open_how how {};
        how.flags = std::uint64_t(kOpenFlags);
        // RESOLVE_BENEATH refuses escapes with EXDEV and RESOLVE_NO_SYMLINKS refuses any link with
        // ELOOP. These are mapped below to Outside and Link, as resolve would give them.
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
        const long fd = ::syscall(SYS_openat2, root.native(), relative.c_str(), &how, sizeof how);
        if (fd >= 0)
            return classify(int(fd));
        const int err = errno;
        if (err == ELOOP)
            return kindOnly(Kind::Link);
        if (err == EXDEV)
            return kindOnly(Kind::Outside);
        if (err == ENOENT || err == ENOTDIR)
            return kindOnly(Kind::Missing);
        if (err == ENXIO || err == ENODEV || err == EOPNOTSUPP)
            return kindOnly(Kind::Special);
        // ENOSYS, EPERM and EAGAIN leave no answer, so the walk is redone part by part.
        if (err != ENOSYS && err != EPERM && err != EAGAIN) // EPERM: a seccomp filter that does not know it
            return kindOnly(Kind::Unreadable, err);
    }
    return resolve(root.native(), {}, relative, false);
}

Opened openFollowingInside(const Handle& root, const PathString& rootPath, const PathString& relative)
{
    return resolve(root.native(), rootPath, relative, true);
}

Identity identityOf(const Handle& handle)
{
    struct stat st {};
    if (::fstat(handle.native(), &st) != 0)
        return {};
    return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

PathString pathOf(const Handle& folder)
{
    PathString path(PATH_MAX, '\0');
    const std::string proc = "/proc/self/fd/" + std::to_string(folder.native());
    const ssize_t n = ::readlink(proc.c_str(), path.data(), path.size());
    if (n <= 0 || path[0] != '/')
        return {};
    path.resize(std::size_t(n));
    return path;
}

// No lookup happens here: the name reaches the open file even after a rename, but only while
// handle is open.
PathString pathToOpened(const Handle& handle) { return "/proc/self/fd/" + std::to_string(handle.native()); }

std::vector<Listed> list(const Handle& folder, int& error)
{
    error = 0;
    std::vector<Listed> entries;
    // Its own open, so that its reading position is its own.
    const int fd = ::openat(folder.native(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return entries;
    }
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        error = errno;
        ::close(fd);
        return entries;
    }
    // Cleared before each readdir so that a null return with errno 0 means the end, not an error.
    errno = 0;
    while (const dirent* e = ::readdir(dir)) {
        const PathString name(e->d_name);
        if (name == "." || name == "..")
            continue;
        Kind kind = Kind::Special;
        switch (e->d_type) {
        case DT_REG: kind = Kind::File; break;
        case DT_DIR: kind = Kind::Folder; break;
        case DT_LNK: kind = Kind::Link; break;
        case DT_UNKNOWN: {
            struct stat st {};
            // Without a type from the file system, the entry is looked at unfollowed; one gone
            // meanwhile is Missing.
            kind = ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? kindOfMode(st.st_mode) : Kind::Missing;
            break;
        }
        default: break;
        }
        entries.push_back({name, kind});
        errno = 0;
    }
    error = errno;
    ::closedir(dir);
    return entries;
}

PathString linkTarget(const Handle& folder, const PathString& name)
{
    PathString target(PATH_MAX, '\0');
    const ssize_t n = ::readlinkat(folder.native(), name.c_str(), target.data(), target.size());
    if (n <= 0)
        return {};
    target.resize(std::size_t(n));
    return target;
}

Opened makeFolderIn(const Handle& folder, const PathString& name)
{
    // An existing name is accepted and opened unfollowed, so the caller must check the kind: it
    // may be a file, a link or a folder with a wider mode.
    if (::mkdirat(folder.native(), name.c_str(), 0700) != 0 && errno != EEXIST)
        return kindOnly(Kind::Unreadable, errno);
    return openIn(folder, name);
}

void keepDateAndMode(const Handle& from, const Handle& to)
{
    struct stat st {};
    if (::fstat(from.native(), &st) != 0)
        return;
    ::fchmod(to.native(), (st.st_mode & 0777) | 0700);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(to.native(), times);
}

int stageFile(const Handle& file, const Handle& folder, const PathString& name, StagedBy& by,
              const std::function<bool()>& stop)
{
    struct stat st {};
    if (::fstat(file.native(), &st) != 0)
        return errno;
    // O_EXCL with O_NOFOLLOW: an existing file or link of that name fails with EEXIST and is left
    // untouched.
    const int out = ::openat(folder.native(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0)
        return errno;
    int err = 0;
    // A reflink shares the source's blocks copy-on-write, so later writes to the source do not
    // reach the staged file. Across file systems, or where it is unsupported, it fails and the
    // bytes are copied instead.
    if (::ioctl(out, FICLONE, file.native()) == 0)
        by = StagedBy::Reflink;
    else {
        by = StagedBy::Copy;
        err = copyAll(file.native(), out, stop);
    }
    if (!err) {
        ::fchmod(out, (st.st_mode & 0777) | 0600);
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        if (::futimens(out, times) != 0)
            err = errno;
    }
    // A close error counts too; any error removes the half-made name.
    if (::close(out) != 0 && !err)
        err = errno;
    if (err)
        ::unlinkat(folder.native(), name.c_str(), 0);
    return err;
}

int secondName(const Handle& fromFolder, const PathString& from, const Handle& toFolder, const PathString& name)
{
    // Only errors saying no hard link can be made here fall back to copying; any other error is
    // returned.
    if (::linkat(fromFolder.native(), from.c_str(), toFolder.native(), name.c_str(), 0) == 0)
        return 0;
    const int err = errno;
    if (err != EXDEV && err != EPERM && err != EMLINK && err != EOPNOTSUPP && err != ENOSYS)
        return err;
    Opened source = openPart(fromFolder.native(), from);
    if (source.kind != Kind::File)
        return source.error ? source.error : EINVAL;
    StagedBy by = StagedBy::Copy;
    return stageFile(source.handle, toFolder, name, by);
}

bool isOutOfSpace(int err) { return err == ENOSPC || err == EDQUOT; }

void setPartByPartForTesting(bool partByPart) { gPartByPart = partByPart; }

} // namespace beneath
