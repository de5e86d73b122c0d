/*
 * Fills a Status from stat for statusOf, which follows links, and from lstat for entryStatus,
 * which sees the name itself. Both hand their result to one converter, so they differ only in that
 * call. Device and inode numbers become volume and index.
 */
#include "platform/FileStatus.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace filestatus {

namespace {

Status fromStat(int result, const struct stat& st)
{
    Status status;
    if (result != 0) {
        // errno is read at once, before any other call can change it, and kind stays Missing.
        status.error = errno;
        return status;
    }
    if (S_ISREG(st.st_mode))
        status.kind = Kind::File;
    else if (S_ISDIR(st.st_mode))
        status.kind = Kind::Folder;
    else if (S_ISLNK(st.st_mode))
        status.kind = Kind::Link;
    else
        status.kind = Kind::Other;
    status.bytes = status.kind == Kind::File ? std::uint64_t(st.st_size) : 0;
    status.volume = std::uint64_t(st.st_dev);
    status.index = std::uint64_t(st.st_ino);
    return status;
}

} // namespace

Status statusOf(const std::string& path)
{
    struct stat st {};
    const int result = ::stat(path.c_str(), &st);
    return fromStat(result, st);
}

Status entryStatus(const std::string& path)
{
    struct stat st {};
    const int result = ::lstat(path.c_str(), &st);
    return fromStat(result, st);
}

std::string errorText(int error) { return std::strerror(error); }

} // namespace filestatus
