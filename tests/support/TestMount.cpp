/*
 * Makes a folder unwritable by mounting over it: readOnly binds the folder onto itself and then
 * remounts that bind read-only, and full mounts a 16 KiB tmpfs and fills it. Each mount is wrapped
 * in a TestMount as soon as it exists, so an early return drops it and the destructor detaches it
 * lazily, which succeeds even while files below are open.
 */
#include "TestMount.h"

#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

std::unique_ptr<TestMount> TestMount::readOnly(const PathString& folder)
{
    if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return nullptr;
    std::unique_ptr<TestMount> m(new TestMount(folder));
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
    while (fd >= 0 && ::write(fd, block, 1) > 0) {}
    if (fd >= 0)
        ::close(fd);
    return m;
}

TestMount::~TestMount() { ::umount2(folder_.c_str(), MNT_DETACH); }
