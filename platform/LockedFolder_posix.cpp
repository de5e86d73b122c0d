#include "platform/LockedFolder.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fileops {

namespace {

int openFolder(const PathString& path)
{
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

int lockWaiting(int fd, int how)
{
    while (::flock(fd, how) != 0)
        if (errno != EINTR)
            return errno;
    return 0;
}

// A file system that has no locks for folders (some network ones): runs there
// go unlocked, so nothing of theirs is ever taken for abandoned.
bool noLocksHere(int err) { return err == EBADF || err == ENOLCK || err == EOPNOTSUPP || err == ENOTSUP; }

// The short lock on parent itself. Holds the folder's descriptor; empty when
// parent is not there (or was removed and made again while we waited: then
// the lock would guard a folder nobody can reach, so it is taken again).
class ParentGuard {
public:
    explicit ParentGuard(const PathString& parent)
    {
        for (int tries = 0; tries < 8; ++tries) {
            fd_ = openFolder(parent);
            if (fd_ < 0)
                return;
            const int err = lockWaiting(fd_, LOCK_EX);
            if ((err == 0 || noLocksHere(err)) && stillThere(parent))
                return;
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~ParentGuard()
    {
        if (fd_ >= 0)
            ::close(fd_); // drops the lock
    }
    ParentGuard(const ParentGuard&) = delete;
    ParentGuard& operator=(const ParentGuard&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    bool stillThere(const PathString& parent) const
    {
        struct stat atPath {};
        struct stat held {};
        return ::lstat(parent.c_str(), &atPath) == 0 && ::fstat(fd_, &held) == 0 && atPath.st_dev == held.st_dev
            && atPath.st_ino == held.st_ino && held.st_nlink > 0;
    }
    int fd_ = -1;
};

} // namespace

LockedFolder::~LockedFolder()
{
    if (fd_ >= 0)
        ::close(fd_);
}

LockedFolder::LockedFolder(LockedFolder&& other) noexcept
    : path_(std::move(other.path_))
    , fd_(std::exchange(other.fd_, -1))
{
    other.path_.clear();
}

LockedFolder& LockedFolder::operator=(LockedFolder&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
        other.path_.clear();
    }
    return *this;
}

Failure LockedFolder::create(const PathString& parent, const PathString& prefix)
{
    remove();
    // The parent may be removed by a program ending beside us between our
    // making it and locking it: then it is made again.
    for (int tries = 0; tries < 8; ++tries) {
        if (Failure failed = makePrivateFolder(parent); !failed.isEmpty()) {
            // Removed again as it was made (and perhaps made once more by
            // yet another program, so that it is there now): try again. A
            // failure that stays is told after the last try.
            if (tries == 7)
                return failed;
            continue;
        }
        ParentGuard guard(parent);
        if (!guard.held())
            continue;
        PathString made;
        if (Failure failed = makeUniqueFolder(parent, prefix, made); !failed.isEmpty())
            return failed;
        const int fd = openFolder(made);
        if (fd < 0 || (::flock(fd, LOCK_EX | LOCK_NB) != 0 && !noLocksHere(errno))) {
            const int err = errno;
            if (fd >= 0)
                ::close(fd);
            ::rmdir(made.c_str());
            return QCoreApplication::translate("LockedFolder", "The folder \"%1\" cannot be locked: %2")
                .arg(toDisplay(made), QString::fromLocal8Bit(std::strerror(err)));
        }
        path_ = made;
        fd_ = fd;
        return {};
    }
    return QCoreApplication::translate("LockedFolder", "The folder \"%1\" keeps disappearing.").arg(toDisplay(parent));
}

void LockedFolder::remove()
{
    if (fd_ < 0)
        return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

void removeAbandonedFolders(const PathString& parent, const PathString& prefix,
                            const std::function<void(const PathString& folder)>& beforeRemoving)
{
    // Under the parent's lock only the choice is made: the chosen folders'
    // own locks then keep any other sweep off while they are removed.
    std::vector<std::pair<PathString, int>> abandoned;
    {
        ParentGuard guard(parent);
        if (!guard.held())
            return;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
            const PathString name = it->path().filename().native();
            if (name.compare(0, prefix.size(), prefix) != 0)
                continue;
            const int fd = openFolder(it->path().native());
            if (fd < 0)
                continue; // not a real folder: not one of ours
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                abandoned.emplace_back(it->path().native(), fd);
            else
                ::close(fd);
        }
    }
    for (auto& [folder, fd] : abandoned) {
        if (beforeRemoving)
            beforeRemoving(folder);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        ::close(fd);
    }
}

void removeFolderIfEmpty(const PathString& parent)
{
    ParentGuard guard(parent);
    if (guard.held())
        ::rmdir(parent.c_str()); // fails, as it should, while anything is inside
}

} // namespace fileops
