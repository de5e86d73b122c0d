#include "platform/FileOps.h"

#include "platform/RenameNoReplace.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <vector>

namespace fileops {

namespace {

QString q(const PathString& p) { return toDisplay(p); }
QString why(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

PathString fileNameOf(const PathString& path)
{
    const auto at = path.rfind('/');
    return at == PathString::npos ? path : path.substr(at + 1);
}

PathString folderOf(const PathString& path)
{
    const auto at = path.rfind('/');
    if (at == PathString::npos)
        return ".";
    return at == 0 ? PathString("/") : path.substr(0, at);
}

// A name in folder that nothing has yet, for a file on its way in. Hidden,
// and saying whose it is, should it ever be seen.
PathString temporaryNameIn(const PathString& folder, const PathString& base)
{
    // Atomic: archive jobs may run on several threads at once.
    static std::atomic<unsigned> counter = 0;
    return folder + "/." + base + ".trelvik-part-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

int (*gRenameNoReplace)(const char*, const char*) = renameNoReplace;

// The errors of a file system that has neither a no-replace rename nor hard
// links (renameat2 says EINVAL, link EPERM on FUSE exFAT).
bool unsupported(int err)
{
    return err == EINVAL || err == EPERM || err == ENOSYS || err == EOPNOTSUPP || err == ENOTSUP;
}

// FUSE file systems rarely have either: a copy goes straight to its name.
bool isFuse(const PathString& folder)
{
    struct statfs fs {};
    constexpr decltype(fs.f_type) kFuseMagic = 0x65735546;
    return ::statfs(folder.c_str(), &fs) == 0 && fs.f_type == kFuseMagic;
}

constexpr std::size_t kPiece = std::size_t(1) << 20;
constexpr int kStopped = -1; // copyBytes' result when asked to stop

// Names the partial file and which file it is, so that a later run removes
// it only while it is that file. Between the file's creation and this record
// there is no byte of it yet and only a few instructions.
void writeRecord(const PathString& record, const PathString& partial, int fd)
{
    if (record.empty())
        return;
    struct stat st {};
    ::fstat(fd, &st);
    const std::string text
        = partial + "\n" + std::to_string(std::uint64_t(st.st_dev)) + " " + std::to_string(std::uint64_t(st.st_ino)) + "\n";
    const int out = ::open(record.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0)
        return;
    [[maybe_unused]] const auto n = ::write(out, text.data(), text.size());
    ::close(out);
}

// The bytes of in copied onto the end of out, piece by piece: in the kernel
// where it can, plain reads and writes where it cannot. A durable copy is
// written back piece by piece, so that the final sync (and a stop) never
// waits for much.
class PieceCopy {
public:
    PieceCopy(int in, int out, const MoveControl& control, bool durable)
        : in_(in),
          out_(out),
          control_(control),
          durable_(durable)
    {
    }

    // 0, kStopped, or the errno of what failed.
    int run()
    {
        bool inKernel = true;
        const int err = inTheKernel(inKernel);
        return err || inKernel ? err : byReadAndWrite();
    }

private:
    bool stopped() const { return control_.stopRequested && control_.stopRequested(); }

    void written(std::size_t n)
    {
        if (durable_) {
            // Start writing this piece back, and wait for the one before.
            ::sync_file_range(out_, done_, off_t(n), SYNC_FILE_RANGE_WRITE);
            if (done_ > 0)
                ::sync_file_range(out_, std::max<off_t>(0, done_ - off_t(kPiece)), off_t(kPiece),
                                  SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
        }
        done_ += off_t(n);
    }

    // Copies until the end of in, unless the kernel cannot copy between
    // these two: then supported turns false, and the rest is left to
    // byReadAndWrite.
    int inTheKernel(bool& supported)
    {
        for (;;) {
            if (stopped())
                return kStopped;
            const ssize_t n = ::copy_file_range(in_, nullptr, out_, nullptr, kPiece, 0);
            if (n > 0) {
                written(std::size_t(n));
                continue;
            }
            if (n == 0)
                return 0;
            if (errno == EINTR)
                continue;
            if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
                supported = false;
                return 0;
            }
            return errno;
        }
    }

    int byReadAndWrite()
    {
        std::vector<char> buf(kPiece);
        for (;;) {
            if (stopped())
                return kStopped;
            const ssize_t n = ::read(in_, buf.data(), buf.size());
            if (n == 0)
                return 0;
            if (n < 0) {
                if (errno != EINTR)
                    return errno;
                continue;
            }
            for (ssize_t put = 0; put < n;) {
                const ssize_t w = ::write(out_, buf.data() + put, std::size_t(n - put));
                if (w < 0 && errno != EINTR)
                    return errno;
                if (w > 0)
                    put += w;
            }
            written(std::size_t(n));
        }
    }

    const int in_;
    const int out_;
    const MoveControl& control_;
    const bool durable_;
    off_t done_ = 0;
};

// Copies the bytes of from into a new file at to, created exclusively, and
// (durable) syncs it; removes the partial file on failure or stop.
int copyBytes(const PathString& from, const PathString& to, const MoveControl& control, bool durable)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat st {};
    ::fstat(in, &st);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, (st.st_mode & 07777) | 0200);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return err;
    }
    writeRecord(control.record, to, out);
    // Only now, with the record naming it, does the file get any bytes.
    int err = PieceCopy(in, out, control, durable).run();
    if (!err && durable && ::fsync(out) != 0)
        err = errno;
    ::fchmod(out, st.st_mode & 07777);
    if (::close(out) != 0 && !err)
        err = errno;
    ::close(in);
    if (err) {
        ::unlink(to.c_str());
        if (!control.record.empty())
            ::unlink(control.record.c_str());
    }
    return err;
}

} // namespace

bool isFile(const PathString& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isRealFolder(const PathString& path)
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
                    return QCoreApplication::translate("FileOps", "The folder \"%1\" cannot be created: %2")
                        .arg(q(walked), why(errno));
            }
        }
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            return QCoreApplication::translate("FileOps", "The folder \"%1\" cannot be created: %2")
                .arg(q(path), why(errno));
        if (::lstat(path.c_str(), &st) != 0)
            return QCoreApplication::translate("FileOps", "The folder \"%1\" cannot be created: %2")
                .arg(q(path), why(errno));
    }
    if (!S_ISDIR(st.st_mode))
        return QCoreApplication::translate("FileOps",
                                           "The folder \"%1\" cannot be created: something else has that name.")
            .arg(q(path));
    if (st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
        ::chmod(path.c_str(), 0700);
    return {};
}

Failure makeUniqueFolder(const PathString& parent, const PathString& prefix, PathString& created)
{
    PathString pattern = parent + "/" + prefix + "XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return QCoreApplication::translate("FileOps", "A folder cannot be created in \"%1\": %2")
            .arg(q(parent), why(errno));
    created = pattern;
    return {};
}

Failure makeFolder(const PathString& path)
{
    if (::mkdir(path.c_str(), 0755) == 0 || isRealFolder(path))
        return {};
    return QCoreApplication::translate("FileOps", "The folder \"%1\" cannot be created: %2").arg(q(path), why(errno));
}

Failure copyFileNew(const PathString& from, const PathString& to)
{
    if (!isFile(from))
        return QCoreApplication::translate("FileOps", "\"%1\" is not a file that can be read.").arg(q(from));
    const PathString part = temporaryNameIn(folderOf(to), PathString("copy"));
    if (const int err = copyBytes(from, part, {}, false))
        return QCoreApplication::translate("FileOps", "\"%1\" cannot be copied to \"%2\": %3")
            .arg(q(from), q(to), why(err));
    if (const int err = gRenameNoReplace(part.c_str(), to.c_str())) {
        ::unlink(part.c_str());
        return QCoreApplication::translate("FileOps", "\"%1\" cannot be copied to \"%2\": %3")
            .arg(q(from), q(to), why(err));
    }
    return {};
}

Failure moveFileNoReplace(const PathString& from, const PathString& to, const MoveControl& control)
{
    struct stat st {};
    auto exists = [&] {
        return QCoreApplication::translate("FileOps", "\"%1\" already exists and is not replaced.").arg(q(to));
    };
    auto cannot = [&](int err) {
        return err == kStopped ? moveStoppedText()
            : err == EEXIST    ? exists()
                               : QCoreApplication::translate("FileOps", "\"%1\" cannot be moved to \"%2\": %3")
                                  .arg(q(from), q(to), why(err));
    };
    if (::lstat(to.c_str(), &st) == 0)
        return exists();
    const PathString target = folderOf(to);
    if (!isRealFolder(target) && !(::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
        return QCoreApplication::translate("FileOps", "The folder \"%1\" does not exist.").arg(q(target));

    // Where the file system can neither rename without replacing nor link:
    // the final name, taken exclusively, is the only name that cannot be
    // taken twice, so the copy is written there.
    auto copyInPlace = [&](const PathString& source) {
        const int err = copyBytes(source, to, control, true);
        if (err == 0 && !control.record.empty())
            ::unlink(control.record.c_str());
        return err;
    };

    int err = gRenameNoReplace(from.c_str(), to.c_str());
    if (err == 0)
        return {};
    if (unsupported(err) || (err == EXDEV && isFuse(target))) {
        err = copyInPlace(from);
        if (err != 0)
            return cannot(err);
        ::unlink(from.c_str());
        return {};
    }
    if (err != EXDEV)
        return cannot(err);

    // Another file system: the copy is complete and synced before it takes
    // the name, and the original goes only after that.
    const PathString part = temporaryNameIn(target, fileNameOf(to));
    err = copyBytes(from, part, control, true);
    if (err == 0) {
        err = gRenameNoReplace(part.c_str(), to.c_str());
        if (unsupported(err) && !(control.stopRequested && control.stopRequested()))
            err = copyInPlace(part);
        ::unlink(part.c_str());
        if (!control.record.empty())
            ::unlink(control.record.c_str());
    }
    if (err != 0)
        return cannot(err);
    ::unlink(from.c_str());
    return {};
}

QString moveStoppedText()
{
    return QCoreApplication::translate("FileOps", "Stopped while the archive was being copied.");
}

void removeRecordedPartial(const PathString& record)
{
    std::string text;
    if (const int fd = ::open(record.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        char buf[8192];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0 && text.size() < 65536)
            text.append(buf, std::size_t(n));
        ::close(fd);
    }
    const auto nl = text.find('\n');
    if (nl != std::string::npos) {
        const PathString partial = text.substr(0, nl);
        unsigned long long dev = 0, ino = 0;
        struct stat st {};
        if (std::sscanf(text.c_str() + nl + 1, "%llu %llu", &dev, &ino) == 2 && ::lstat(partial.c_str(), &st) == 0
            && S_ISREG(st.st_mode) && std::uint64_t(st.st_dev) == dev && std::uint64_t(st.st_ino) == ino)
            ::unlink(partial.c_str());
    }
    ::unlink(record.c_str());
}

void setNoReplaceRenameForTesting(int (*rename)(const char* from, const char* to))
{
    gRenameNoReplace = rename ? rename : renameNoReplace;
}

void removeEmptyFolders(const PathString& root)
{
    if (!isRealFolder(root))
        return;
    if (DIR* dir = ::opendir(root.c_str())) {
        std::vector<PathString> subfolders;
        while (const dirent* e = ::readdir(dir)) {
            const PathString name(e->d_name);
            if (name == "." || name == "..")
                continue;
            const PathString child = root + "/" + name;
            if (isRealFolder(child))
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
