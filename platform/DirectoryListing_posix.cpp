#include "platform/DirectoryListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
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

bool DirectoryListing::open(const PathString& folder, bool followLink)
{
    close();
    names_.clear();
    entries_.clear();

    // O_NOFOLLOW looks at the last component only when there is no trailing
    // separator, so drop it (the root "/" stays as it is).
    PathString target = folder;
    while (target.size() > 1 && target.back() == '/')
        target.pop_back();
    if (target.empty())
        return false;

    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    if (!followLink)
        flags |= O_NOFOLLOW;
    const int fd = ::open(target.c_str(), flags);
    if (fd < 0)
        return false;
    handle_ = fd;

    // getdents64 straight into a reused buffer: opendir would add an fstat,
    // two fcntl calls and a fresh buffer for every folder.
    if (buffer_.empty())
        buffer_.resize(32 * 1024 / sizeof(buffer_[0]));
    const std::size_t bufferBytes = buffer_.size() * sizeof(buffer_[0]);
    for (;;) {
        const ssize_t got = ::getdents64(fd, buffer_.data(), bufferBytes);
        if (got <= 0)
            break; // end, or a read error: keep what was read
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
    return true;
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
