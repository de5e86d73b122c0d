/*
 * Makes folders a test cannot write, or backs them with other file systems, by mounting over them:
 * a read-only self-bind, a full tmpfs, or loop-mounted ext2 and btrfs images built by running
 * mkfs, mount and debugfs through runQuietly. Each factory returns null at the first failing step;
 * a mount already made by then is first wrapped in a TestMount, whose destructor detaches it
 * lazily.
 */
#include "TestMount.h"

#include <QProcess>
#include <QStringList>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

std::unique_ptr<TestMount> TestMount::readOnly(const PathString& folder)
{
    if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return nullptr;
    std::unique_ptr<TestMount> m(new TestMount(folder));
    // A bind mount takes no read-only flag when first made; only this remount applies it, and
    // returning here drops m, which undoes the bind.
    if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return nullptr;
    return m;
}

std::unique_ptr<TestMount> TestMount::full(const PathString& folder)
{
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16k") != 0)
        return nullptr;
    std::unique_ptr<TestMount> m(new TestMount(folder));
    const std::string fill = folder + "/fill";
    const int fd = ::open(fill.c_str(), O_WRONLY | O_CREAT, 0644);
    char block[4096] = {};
    while (fd >= 0 && ::write(fd, block, sizeof block) > 0) {}
    // Whole blocks stop once less than a block is free; single bytes then take what remains, so
    // even a one-byte write to this mount fails.
    while (fd >= 0 && ::write(fd, block, 1) > 0) {}
    if (fd >= 0)
        ::close(fd);
    return m;
}

namespace {

bool runQuietly(const QString& program, const QStringList& words)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, words);
    // A program that cannot start also lands here, so a missing tool gives false; one still
    // running after 60 seconds is killed.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

std::unique_ptr<TestMount> TestMount::withDamagedFolder(const PathString& folder, const PathString& image)
{
    const QString img = toDisplay(image);
    const QString at = toDisplay(folder);
    const int made = ::open(image.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (made < 0)
        return nullptr;
    ::close(made);
    // The 1 MiB image stays sparse until mkfs writes it; -F lets mkfs.ext2 work on a plain file.
    if (::truncate(image.c_str(), 1024 * 1024) != 0
        || !runQuietly(QStringLiteral("mkfs.ext2"), {QStringLiteral("-q"), QStringLiteral("-F"), img}))
        return nullptr;
    // Filled while mounted writable, then damaged while not mounted at all.
    if (!runQuietly(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), img, at}))
        return nullptr;
    bool filled = true;
    for (const char* dir : {"/good", "/bad", "/zz"})
        filled = filled && ::mkdir((folder + dir).c_str(), 0755) == 0;
    for (const char* file : {"/good/in.bsp", "/bad/lost.bsp", "/zz/last.bsp"}) {
        const int fd = ::open((folder + file).c_str(), O_WRONLY | O_CREAT, 0644);
        filled = filled && fd >= 0 && ::write(fd, "map", 3) == 3;
        if (fd >= 0)
            ::close(fd);
    }
    ::umount2(folder.c_str(), 0);
    // The folder was unmounted above so that debugfs edits the image while no kernel holds it;
    // pointing bad's first block past the image makes that folder, and lost.bsp in it, unreadable
    // once mounted again.
    if (!filled
        || !runQuietly(QStringLiteral("debugfs"),
                       {QStringLiteral("-w"), QStringLiteral("-R"), QStringLiteral("set_inode_field bad block[0] 999999"),
                        img}))
        return nullptr;
    if (!runQuietly(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop,ro"), img, at}))
        return nullptr;
    return std::unique_ptr<TestMount>(new TestMount(folder));
}

std::unique_ptr<TestMount> TestMount::withReflinks(const PathString& folder, const PathString& image)
{
    const QString img = toDisplay(image);
    const int made = ::open(image.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (made < 0)
        return nullptr;
    ::close(made);
    if (::truncate(image.c_str(), 200 * 1024 * 1024) != 0
        || !runQuietly(QStringLiteral("mkfs.btrfs"), {QStringLiteral("-q"), QStringLiteral("-f"), img})
        || !runQuietly(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), img, toDisplay(folder)}))
        return nullptr;
    return std::unique_ptr<TestMount>(new TestMount(folder));
}

TestMount::~TestMount() { ::umount2(folder_.c_str(), MNT_DETACH); }
