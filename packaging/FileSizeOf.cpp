/*
 * Returns the file's full 64-bit size, or 0 whenever file_size reports an error.
 */
#include "packaging/FileSizeOf.h"

#include <filesystem>

std::uint64_t FileSizeOf(const PathString& path)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    return ec ? 0 : std::uint64_t(size);
}
