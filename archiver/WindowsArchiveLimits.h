#pragma once
// What an NSIS archive can hold, shared by the job (which refuses an item
// before staging it) and the stand-in archiver (which refuses it again before
// makensis runs), so the two never disagree. Qt-free for the stand-in.

#include <cstdint>
#include <cstdio>
#include <string>

namespace windowslimits {

// Each file below 2 GiB, and all of them together below 2 GiB as well (the
// format keeps its sizes and offsets in signed 32 bits; a larger file would
// be cut down, not refused).
inline constexpr std::uint64_t kMaxWindowsFileBytes = std::uint64_t(1) << 31;
inline constexpr std::uint64_t kMaxWindowsArchiveBytes = kMaxWindowsFileBytes - (std::uint64_t(16) << 20);

// "2,684,354,560 bytes (2.5 GiB)".
inline std::string sizeInWords(std::uint64_t bytes)
{
    const std::string plain = std::to_string(bytes);
    std::string digits;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (i > 0 && (plain.size() - i) % 3 == 0)
            digits += ',';
        digits += plain[i];
    }
    char gib[32];
    std::snprintf(gib, sizeof gib, "%.1f GiB", double(bytes) / double(1ull << 30));
    return digits + " bytes (" + gib + ")";
}

} // namespace windowslimits
