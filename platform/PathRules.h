#pragma once
// Pure path arithmetic. Every function takes the separator it works with, so the
// same rules are tested with "\" and "/"; callers pass kPathSeparator.
//
// The separator also says whose rules apply. With "\" (Windows) a ":" ends a
// drive prefix ("C:dm1.bsp" is dm1.bsp on drive C). With "/" (POSIX) only "/"
// separates: ":" and "\" are letters like any other, so "dm:1.bsp" and
// "a\b.bsp" are file names in their own right.

#include "platform/NativePath.h"

#include <string>

namespace paths {

template <class S> using Char = typename S::value_type;

// Whether paths written with sep have drive letters (Windows paths do).
template <class C> constexpr bool hasDrives(C sep) { return sep == C('\\'); }

// Appends sep unless text already ends with it (the empty text gets sep too).
template <class S> S withTrailingSeparator(S text, Char<S> sep)
{
    if (text.empty() || text.back() != sep)
        text.push_back(sep);
    return text;
}

// text without trailing seps; a root keeps its sep ("/" stays "/").
template <class S> S withoutTrailingSeparator(S text, Char<S> sep)
{
    while (text.size() > 1 && text.back() == sep)
        text.pop_back();
    return text;
}

// True when text ends with sep.
template <class S> bool endsWithSeparator(const S& text, Char<S> sep) { return !text.empty() && text.back() == sep; }

// Whether text is a root: sep alone, or with drives a drive root such as "C:\".
template <class S> bool isRoot(const S& text, Char<S> sep)
{
    if (text.size() == 1 && text[0] == sep)
        return true;
    return hasDrives(sep) && text.size() == 3 && text[1] == Char<S>(':') && text[2] == sep;
}

// The start folder rule of the scanner: end with sep, take the folder part
// (everything before the last sep; a root keeps its sep) and end with sep again.
// "C:\Quake" and "C:\Quake\" give "C:\Quake\"; "C:\" and "/" stay as they are.
template <class S> S normaliseFolder(S text, Char<S> sep)
{
    text = withTrailingSeparator(std::move(text), sep);
    if (!isRoot(text, sep))
        text = withTrailingSeparator(text.substr(0, text.rfind(sep)), sep);
    return text;
}

// The part after the last sep (a file name from a full path); with drives
// also after a ":".
template <class S> S fileNamePart(const S& path, Char<S> sep)
{
    for (std::size_t i = path.size(); i > 0; --i)
        if (path[i - 1] == sep || (hasDrives(sep) && path[i - 1] == Char<S>(':')))
            return path.substr(i);
    return path;
}

// The path without its last component and the separator before it
// ("C:\Quake\ctf\progs.dat" gives "C:\Quake\ctf"); empty when there is no sep.
template <class S> S withoutLastComponent(const S& path, Char<S> sep)
{
    const auto at = path.rfind(sep);
    return at == S::npos ? S() : path.substr(0, at);
}

// path relative to folder when it lies below it ("C:\Temp\job\files\a.pak"
// below "C:\Temp\job" gives "files\a.pak"); else path as it stands.
template <class S> S belowFolder(const S& path, const S& folder, Char<S> sep)
{
    const S start = withTrailingSeparator(folder, sep);
    if (folder.empty() || path.size() <= start.size() || path.compare(0, start.size(), start) != 0)
        return path;
    return path.substr(start.size());
}

// A MOD folder split into its own name and its parent with trailing sep
// ("C:\Quake\ctf" gives "ctf" and "C:\Quake\"). Only sep counts.
template <class S> struct ModSplit {
    S name;
    S parent;
};
template <class S> ModSplit<S> splitModPath(const S& folderPath, Char<S> sep)
{
    const auto at = folderPath.rfind(sep);
    if (at == S::npos)
        return {folderPath, S()};
    return {folderPath.substr(at + 1), folderPath.substr(0, at + 1)};
}

// A file name up to, not including, its first "." ("e1m1.new.bsp" gives "e1m1").
template <class S> S baseUpToFirstDot(const S& fileName)
{
    const auto at = fileName.find(Char<S>('.'));
    return at == S::npos ? fileName : fileName.substr(0, at);
}

// A drive-letter path: at least two characters, the second is ":".
template <class S> bool hasDriveLetter(const S& text) { return text.size() >= 2 && text[1] == Char<S>(':'); }

// A POSIX absolute path: begins with "/".
template <class S> bool isPosixAbsolute(const S& text) { return !text.empty() && text[0] == Char<S>('/'); }

// The path test for a folder the user chose: a drive path on Windows, an
// absolute path elsewhere.
template <class S> bool isAcceptedChosenFolder(const S& text)
{
    return hasDrives(kPathSeparator) ? hasDriveLetter(text) : isPosixAbsolute(text);
}

// How a folder isAcceptedChosenFolder takes begins, in the words of a
// message ("type one that starts with ...").
inline const char* chosenFolderStart() { return hasDrives(kPathSeparator) ? "a drive letter (\"C:\\\")" : "\"/\""; }

// A leading "~" alone or "~" followed by sep stands for home, as in a shell;
// "~name" and everything else are left as they are.
template <class S> S expandHome(const S& text, const S& home, Char<S> sep)
{
    if (text.empty() || text[0] != Char<S>('~') || home.empty())
        return text;
    if (text.size() == 1)
        return home;
    if (text[1] != sep)
        return text;
    S base = home;
    while (base.size() > 1 && base.back() == sep)
        base.pop_back();
    if (base.size() == 1 && base[0] == sep)
        base.clear(); // home is the root: "~/x" is "/x", not "//x"
    return base + text.substr(1);
}

} // namespace paths
