#pragma once
// A folder that cannot be written, made with a mount of its own: tests run as
// root, and permission bits do not stop root. Unmounted when destroyed.

#include "platform/NativePath.h"

#include <memory>

class TestMount {
public:
    // folder bound onto itself read-only; null when mounting is not allowed.
    static std::unique_ptr<TestMount> readOnly(const PathString& folder);
    // A tiny tmpfs on folder, filled to the last byte; null when not allowed.
    static std::unique_ptr<TestMount> full(const PathString& folder);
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
