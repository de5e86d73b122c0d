#pragma once

#include "platform/NativePath.h"

#include <cstdint>

// The size in bytes of the file at path (a link counts with the size of its
// target); 0 when no file is there (nothing, a folder, a dangling link). All
// of it, not its low 32 bits: the jobs ask "not 0" to see an archive has been
// written, and a 4 GiB archive must not read as empty.
std::uint64_t FileSizeOf(const PathString& path);
