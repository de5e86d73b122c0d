#include "Sandbox.h"

#include <QDir>
#include <QRandomGenerator>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdint>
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
    ::fchmodat(dir, name.c_str(), 0700, 0);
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

Sandbox::~Sandbox()
{
    if (!root_.empty())
        removeTree(root_.native());
}

PathString Sandbox::path(const std::string& relative) const { return (root_ / fs::path(relative)).native(); }

PathString Sandbox::writeFile(const std::string& relative, const QByteArray& content) const
{
    const fs::path p = root_ / fs::path(relative);
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(content.constData(), content.size());
    return p.native();
}

PathString Sandbox::makeDir(const std::string& relative) const
{
    const fs::path p = root_ / fs::path(relative);
    fs::create_directories(p);
    return p.native();
}

QByteArray readWholeFile(const PathString& path)
{
    std::ifstream in(fs::path(path), std::ios::binary);
    if (!in)
        return {};
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QByteArray noise(int size, quint32 seed)
{
    QByteArray b(size, '\0');
    QRandomGenerator gen(seed);
    for (auto& c : b)
        c = char(gen.bounded(256));
    return b;
}

FileTree treeOf(const std::filesystem::path& root)
{
    FileTree t;
    if (!std::filesystem::exists(root))
        return t;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file())
            t[std::filesystem::relative(e.path(), root).generic_string()] = readWholeFile(e.path().native());
    return t;
}
