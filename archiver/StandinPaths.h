#pragma once
// The stand-in's path logic, pure, for either system's separators: "/"
// always separates; with Windows rules ("\" as separator) "\" does too, and
// a drive's colon ends the drive. By default the rules of the system built for.

#include "platform/ProgramLookup.h"

#include <filesystem>
#include <string>

namespace standin {

inline constexpr char kSeparator = char(std::filesystem::path::preferred_separator);

inline bool isSeparator(char c, char separator = kSeparator) { return c == '/' || c == separator; }

// path without the separators it ends with (a lone root keeps its own).
inline std::string withoutTrailingSeparators(std::string path, char separator = kSeparator)
{
    while (path.size() > 1 && isSeparator(path.back(), separator)
           && !(separator == '\\' && path.size() == 3 && path[1] == ':'))
        path.pop_back();
    return path;
}

// Where the last name of path begins.
inline std::size_t lastNameStart(const std::string& path, char separator = kSeparator)
{
    for (std::size_t i = path.size(); i > 0; --i)
        if (isSeparator(path[i - 1], separator) || (separator == '\\' && path[i - 1] == ':'))
            return i;
    return 0;
}

// The last name of path, trailing separators ignored: "maps" for "id1/maps/".
inline std::string lastName(const std::string& path, char separator = kSeparator)
{
    const std::string trimmed = withoutTrailingSeparators(path, separator);
    return trimmed.substr(lastNameStart(trimmed, separator));
}

// The folder path lies in: "." for a bare name, the root for a name in it
// ("/", "C:\"), "C:" for "C:name".
inline std::string folderOf(const std::string& path, char separator = kSeparator)
{
    const std::size_t start = lastNameStart(path, separator);
    if (start == 0)
        return ".";
    std::string folder = path.substr(0, start);
    if (folder.size() > 1 && !(separator == '\\' && folder.back() == ':')
        && !(separator == '\\' && folder.size() == 3 && folder[1] == ':'))
        folder.pop_back();
    return folder;
}

// Whether path is absolute: "/..."; with Windows rules "C:\", "C:/" or a share.
inline bool isAbsolutePath(const std::string& path, char separator = kSeparator)
{
    return lookup::isAbsoluteFolder(path, separator);
}

// name in folder (none added when folder ends with a separator).
inline std::string inFolder(const std::string& folder, const std::string& name, char separator = kSeparator)
{
    return folder.empty() || isSeparator(folder.back(), separator) ? folder + name : folder + separator + name;
}

} // namespace standin
