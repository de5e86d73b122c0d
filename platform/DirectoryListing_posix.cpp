#include "platform/DirectoryListing.h"

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

DirectoryListing::Kind kindOfMode(mode_t mode)
{
    if (S_ISDIR(mode))
        return DirectoryListing::Kind::Folder;
    if (S_ISREG(mode))
        return DirectoryListing::Kind::File;
    if (S_ISLNK(mode))
        return DirectoryListing::Kind::Link;
    return DirectoryListing::Kind::Other;
}

} // namespace

DirectoryListing::~DirectoryListing() { close(); }

namespace {

FolderStamp stampOfStat(const struct stat& st)
{
    return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::int64_t(st.st_ctim.tv_sec),
            std::int64_t(st.st_ctim.tv_nsec)};
}

// The path without trailing separators, so that a link in the last place is
// looked at rather than followed (the root "/" stays as it is).
PathString withoutTrailingSeparator(const PathString& folder)
{
    PathString target = folder;
    while (target.size() > 1 && target.back() == '/')
        target.pop_back();
    return target;
}

std::error_code lastError() { return {errno, std::system_category()}; }

// The kernel takes paths of fewer than PATH_MAX bytes. A longer one is
// opened a piece at a time: each piece (ending before a separator) relative
// to the folder the piece before it opened. Only the last piece sees flags;
// the folders on the way are opened for the walk only and closed at once.
int openAnyLength(const PathString& path, int flags)
{
    if (path.size() < PATH_MAX)
        return ::open(path.c_str(), flags);
    int at = AT_FDCWD;
    std::size_t from = 0;
    while (path.size() - from >= PATH_MAX) {
        const std::size_t cut = path.rfind('/', from + PATH_MAX - 1);
        if (cut == PathString::npos || cut < from) {
            if (at != AT_FDCWD)
                ::close(at);
            errno = ENAMETOOLONG; // one name longer than any path: no file system has it
            return -1;
        }
        const PathString piece = cut == 0 ? PathString("/") : path.substr(from, cut - from);
        if (piece.empty()) { // a doubled separator
            from = cut + 1;
            continue;
        }
        const int next = ::openat(at, piece.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const int saved = errno;
        if (at != AT_FDCWD)
            ::close(at);
        if (next < 0) {
            errno = saved;
            return -1;
        }
        at = next;
        from = cut + 1;
    }
    const int fd = ::openat(at, path.c_str() + from, flags);
    const int saved = errno;
    if (at != AT_FDCWD)
        ::close(at);
    errno = saved;
    return fd;
}

// stat() or lstat() (statFlags AT_SYMLINK_NOFOLLOW) of a path of any length.
int statAnyLength(const PathString& path, struct stat& st, int statFlags)
{
    if (path.size() < PATH_MAX)
        return ::fstatat(AT_FDCWD, path.c_str(), &st, statFlags);
    const std::size_t cut = path.rfind('/');
    const int parent = openAnyLength(path.substr(0, cut), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return -1;
    const int got = ::fstatat(parent, path.c_str() + cut + 1, &st, statFlags);
    const int saved = errno;
    ::close(parent);
    errno = saved;
    return got;
}

} // namespace

long threadWaitCount()
{
    rusage usage{};
    return ::getrusage(RUSAGE_THREAD, &usage) == 0 ? long(usage.ru_nvcsw) : -1;
}

bool DirectoryListing::stampsSupported() { return true; }

std::optional<FolderStamp> DirectoryListing::stampOf(const PathString& folder)
{
    const PathString target = withoutTrailingSeparator(folder);
    struct stat st;
    if (target.empty() || statAnyLength(target, st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return stampOfStat(st);
}

std::optional<std::uint64_t> DirectoryListing::fileSizeAt(const PathString& path)
{
    struct stat st;
    if (statAnyLength(path, st, 0) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return std::uint64_t(st.st_size);
}

bool DirectoryListing::open(const PathString& folder, bool followLink)
{
    return openHandle(folder, followLink) && readEntries();
}

bool DirectoryListing::openHandle(const PathString& folder, bool followLink)
{
    close();
    names_.clear();
    entries_.clear();
    stamp_.reset();
    settled_ = false;
    error_.clear();

    // O_NOFOLLOW looks at the last component only when there is no trailing
    // separator.
    const PathString target = withoutTrailingSeparator(folder);
    if (target.empty()) {
        error_ = std::make_error_code(std::errc::no_such_file_or_directory);
        return false;
    }

    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    if (!followLink)
        flags |= O_NOFOLLOW;
    const int fd = openAnyLength(target, flags);
    if (fd < 0) {
        error_ = lastError();
        return false;
    }
    handle_ = fd;

    // The file system stamps changes with the coarse real-time clock; read it
    // before the folder's own stamp, so a change stamped in this very step of
    // the clock counts as not settled.
    timespec openedAt{};
    const bool haveClock = ::clock_gettime(CLOCK_REALTIME_COARSE, &openedAt) == 0;
    struct stat st;
    if (::fstat(fd, &st) == 0) {
        stamp_ = stampOfStat(st);
        settled_ = haveClock
            && (st.st_ctim.tv_sec < openedAt.tv_sec
                || (st.st_ctim.tv_sec == openedAt.tv_sec && st.st_ctim.tv_nsec < openedAt.tv_nsec));
    }
    return true;
}

bool DirectoryListing::readEntries()
{
    if (handle_ < 0)
        return false;
    const int fd = int(handle_);

    // getdents64 straight into a reused buffer: opendir would add an fstat,
    // two fcntl calls and a fresh buffer for every folder.
    if (buffer_.empty())
        buffer_.resize(32 * 1024 / sizeof(buffer_[0]));
    const std::size_t bufferBytes = buffer_.size() * sizeof(buffer_[0]);
    for (;;) {
        const ssize_t got = ::getdents64(fd, buffer_.data(), bufferBytes);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error_ = lastError(); // what was read so far stays
            return false;
        }
        const char* at = reinterpret_cast<const char*>(buffer_.data());
        for (ssize_t pos = 0; pos < got;) {
            const auto* e = reinterpret_cast<const dirent64*>(at + pos);
            pos += e->d_reclen;
            const char* n = e->d_name;
            if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0')))
                continue;
            Kind kind = Kind::Other;
            switch (e->d_type) {
            case DT_DIR:
                kind = Kind::Folder;
                break;
            case DT_REG:
                kind = Kind::File;
                break;
            case DT_LNK:
                kind = Kind::Link;
                break;
            case DT_UNKNOWN: {
                // Some file systems do not fill d_type; ask without following links.
                struct stat st;
                if (::fstatat(fd, n, &st, AT_SYMLINK_NOFOLLOW) == 0)
                    kind = kindOfMode(st.st_mode);
                break;
            }
            default:
                break;
            }
            add(NameView(n), kind, n[0] == '.');
        }
    }
}

std::optional<std::uint64_t> DirectoryListing::fileSize(std::size_t i) const
{
    if (handle_ < 0)
        return std::nullopt;
    const Kind k = entries_[i].kind;
    if (k != Kind::File && k != Kind::Link)
        return std::nullopt;
    struct stat st;
    if (::fstatat(int(handle_), name(i).data(), &st, 0) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return std::uint64_t(st.st_size);
}

void DirectoryListing::close()
{
    if (handle_ >= 0) {
        ::close(int(handle_));
        handle_ = -1;
    }
}
