#include "platform/FileOps.h"

#include "platform/RenameNoReplace.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fileops {

namespace {

QString q(const PathString& p) { return toDisplay(p); }
QString why(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

PathString folderOf(const PathString& path)
{
    const auto at = path.rfind('/');
    if (at == PathString::npos)
        return ".";
    return at == 0 ? PathString("/") : path.substr(0, at);
}

// A name in folder that nothing has yet, for a file on its way in.
PathString temporaryNameIn(const PathString& folder, const PathString& base)
{
    // Atomic: archive jobs may run on several threads at once.
    static std::atomic<unsigned> counter = 0;
    return folder + "/." + base + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

// Copies the bytes of from into a new file at to; removes the partial file on failure.
int copyBytes(const PathString& from, const PathString& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat st {};
    ::fstat(in, &st);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return err;
    }
    int err = 0;
    // In the kernel where it can; plain reads and writes where it cannot.
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, std::size_t(1) << 30, 0);
        if (n > 0)
            continue;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            err = errno;
        break;
    }
    std::vector<char> buf(err ? 0 : 1 << 16);
    for (; !err;) {
        const ssize_t n = ::read(in, buf.data(), buf.size());
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buf.data() + done, std::size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                err = errno;
                break;
            }
            done += w;
        }
        if (err)
            break;
    }
    ::fchmod(out, st.st_mode & 07777);
    if (::close(out) != 0 && !err)
        err = errno;
    ::close(in);
    if (err)
        ::unlink(to.c_str());
    return err;
}

} // namespace

bool isFile(const PathString& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const PathString& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Failure makePrivateFolder(const PathString& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        const PathString parent = folderOf(path);
        if (parent != path && ::lstat(parent.c_str(), &st) != 0) {
            // The parent (such as ~/.cache) gets the ordinary mode.
            PathString walked;
            for (std::size_t at = 0; at != PathString::npos;) {
                at = parent.find('/', at + 1);
                walked = parent.substr(0, at);
                if (!walked.empty() && ::mkdir(walked.c_str(), 0755) != 0 && errno != EEXIST)
                    return QStringLiteral("The folder \"%1\" cannot be created: %2").arg(q(walked), why(errno));
            }
        }
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            return QStringLiteral("The folder \"%1\" cannot be created: %2").arg(q(path), why(errno));
        if (::lstat(path.c_str(), &st) != 0)
            return QStringLiteral("The folder \"%1\" cannot be created: %2").arg(q(path), why(errno));
    }
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("The folder \"%1\" cannot be created: something else has that name.").arg(q(path));
    if (st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
        ::chmod(path.c_str(), 0700);
    return {};
}

Failure makeUniqueFolder(const PathString& parent, const PathString& prefix, PathString& created)
{
    PathString pattern = parent + "/" + prefix + "XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return QStringLiteral("A folder cannot be created in \"%1\": %2").arg(q(parent), why(errno));
    created = pattern;
    return {};
}

Failure makeFolder(const PathString& path)
{
    if (::mkdir(path.c_str(), 0755) == 0 || isFolder(path))
        return {};
    return QStringLiteral("The folder \"%1\" cannot be created: %2").arg(q(path), why(errno));
}

Failure copyFileNew(const PathString& from, const PathString& to)
{
    if (!isFile(from))
        return QStringLiteral("\"%1\" is not a file that can be read.").arg(q(from));
    const PathString part = temporaryNameIn(folderOf(to), PathString("copy"));
    if (const int err = copyBytes(from, part))
        return QStringLiteral("\"%1\" cannot be copied to \"%2\": %3").arg(q(from), q(to), why(err));
    if (const int err = renameNoReplace(part.c_str(), to.c_str())) {
        ::unlink(part.c_str());
        return QStringLiteral("\"%1\" cannot be copied to \"%2\": %3").arg(q(from), q(to), why(err));
    }
    return {};
}

Failure moveFileNoReplace(const PathString& from, const PathString& to)
{
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0)
        return QStringLiteral("\"%1\" already exists and is not replaced.").arg(q(to));
    const PathString target = folderOf(to);
    if (!isFolder(target) && !(::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
        return QStringLiteral("The folder \"%1\" does not exist.").arg(q(target));

    int err = renameNoReplace(from.c_str(), to.c_str());
    if (err == 0)
        return {};
    if (err != EXDEV) {
        if (err == EEXIST)
            return QStringLiteral("\"%1\" already exists and is not replaced.").arg(q(to));
        return QStringLiteral("\"%1\" cannot be moved to \"%2\": %3").arg(q(from), q(to), why(err));
    }
    // Another file system: the copy is complete before it takes the name, and
    // the original goes only after that.
    const PathString part = temporaryNameIn(target, PathString("move"));
    err = copyBytes(from, part);
    if (err == 0) {
        err = renameNoReplace(part.c_str(), to.c_str());
        if (err != 0)
            ::unlink(part.c_str());
    }
    if (err == EEXIST)
        return QStringLiteral("\"%1\" already exists and is not replaced.").arg(q(to));
    if (err != 0)
        return QStringLiteral("\"%1\" cannot be moved to \"%2\": %3").arg(q(from), q(to), why(err));
    ::unlink(from.c_str());
    return {};
}

void removeEmptyFolders(const PathString& root)
{
    if (!isFolder(root))
        return;
    if (DIR* dir = ::opendir(root.c_str())) {
        std::vector<PathString> subfolders;
        while (const dirent* e = ::readdir(dir)) {
            const PathString name(e->d_name);
            if (name == "." || name == "..")
                continue;
            const PathString child = root + "/" + name;
            if (isFolder(child))
                subfolders.push_back(child);
        }
        ::closedir(dir);
        for (const auto& sub : subfolders)
            removeEmptyFolders(sub);
    }
    ::rmdir(root.c_str()); // fails, as it should, while anything is left inside
}

bool leadsToFolder(const PathString& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const PathString& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

Failure probeWritable(const PathString& folder)
{
    PathString probe = folder + "/.trelvik-probe-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    // An empty file fits on a full disk; a byte shows whether data does.
    const char byte = 0;
    int err = 0;
    if (::write(fd, &byte, 1) != 1)
        err = errno ? errno : ENOSPC;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    ::unlink(probe.c_str());
    return err ? QString::fromLocal8Bit(std::strerror(err)) : Failure{};
}

qint64 bytesBelow(const PathString& folder, int depth)
{
    if (depth <= 0)
        return 0;
    qint64 total = 0;
    std::vector<PathString> subfolders;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            const PathString name(e->d_name);
            if (name == "." || name == "..")
                continue;
            const PathString child = folder + "/" + name;
            struct stat st {};
            if (::lstat(child.c_str(), &st) != 0)
                continue;
            if (S_ISREG(st.st_mode))
                total += qint64(st.st_size);
            else if (S_ISDIR(st.st_mode))
                subfolders.push_back(child);
        }
        ::closedir(dir);
    }
    for (const auto& sub : subfolders)
        total += bytesBelow(sub, depth - 1);
    return total;
}

} // namespace fileops
