#pragma once
// What is at a path, following links, in one look: for readers that must
// not open a FIFO or a device by mistake and want to bound what they read.
// It may change the moment after; a reader still checks what it reads.

#include "platform/NativePath.h"

#include <cstdint>

struct PathStatus {
    enum class Kind { missing, regularFile, other };
    Kind kind = Kind::missing;
    std::uint64_t size = 0; // of a regular file; 0 otherwise
};

PathStatus pathStatus(const PathString& path);
