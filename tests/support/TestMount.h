#pragma once
// A folder that cannot be written, made with a mount of its own: tests run as
// root, and permission bits do not stop root. Unmounted when destroyed.

#include "platform/NativePath.h"

#include <memory>

class TestMount {
public:
    // Whether the system has such mounts at all (Windows has none): a case
    // that needs one is then no case there, rather than a skip.
    static bool systemHasMounts();
    // folder bound onto itself read-only; null when mounting is not allowed.
    static std::unique_ptr<TestMount> readOnly(const PathString& folder);
    // A tiny tmpfs on folder, filled to the last byte; null when not allowed.
    static std::unique_ptr<TestMount> full(const PathString& folder);
    // A small ext2 image (made at image) mounted read-only on folder, holding
    //   good/in.bsp
    //   bad/            a folder whose inode points past the end of the image,
    //                   so the kernel refuses to open it ("Structure needs
    //                   cleaning"), as on a damaged disk
    //   zz/last.bsp
    // Null when mounting is not allowed or the ext2 tools are missing.
    static std::unique_ptr<TestMount> withDamagedFolder(const PathString& folder, const PathString& image);
    // A btrfs image (made at image, about 200 MB of sparse file) mounted on
    // folder: a file system that makes reflinks. Null when mounting is not
    // allowed or mkfs.btrfs is missing.
    static std::unique_ptr<TestMount> withReflinks(const PathString& folder, const PathString& image);
    ~TestMount();

    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;

private:
    explicit TestMount(PathString folder)
        : folder_(std::move(folder))
    {
    }
    PathString folder_;
};
