#pragma once
// A path as a one-line message shows it: whole up to a limit, else its start
// and its end around "...", so that a long path (a link loop's, say) keeps
// the message readable. Header-only and free of Qt: the stand-in archiver
// shortens its paths (UTF-8 bytes) as the core does its own (UTF-16).

#include <cstddef>
#include <string>

namespace paths {

// Paths longer than this many code units are shortened.
inline constexpr std::size_t kShownPathLimit = 100;

// Whether c continues a character begun before it: a UTF-8 continuation
// byte, or the low half of a UTF-16 surrogate pair.
template <class C> constexpr bool continuesCharacter(C c)
{
    if constexpr (sizeof(C) == 1)
        return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    else if constexpr (sizeof(C) == 2)
        return (static_cast<char16_t>(c) & 0xFC00) == 0xDC00;
    else
        return false; // UTF-32: every unit is a character
}

// path itself when it has at most limit code units, else its first and last
// units around "...", at most limit in all (but never shorter than "..."),
// cut only between whole characters.
template <class S> S shortenedPath(const S& path, std::size_t limit = kShownPathLimit)
{
    using C = typename S::value_type;
    const S gap{C('.'), C('.'), C('.')};
    if (path.size() <= limit)
        return path;
    const std::size_t kept = limit > gap.size() ? limit - gap.size() : 0;
    std::size_t head = kept / 2;
    std::size_t tail = path.size() - (kept - head);
    while (head > 0 && continuesCharacter(path[head]))
        --head;
    while (tail < path.size() && continuesCharacter(path[tail]))
        ++tail;
    return path.substr(0, head) + gap + path.substr(tail);
}

} // namespace paths
