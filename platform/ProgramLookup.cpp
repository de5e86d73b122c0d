/*
 * Keeps the PATH rules apart from the system by taking the path separator as a parameter, so POSIX
 * and Windows rules share one code. findProgramOnPath combines them with each system's folder
 * split and file test.
 */
#include "platform/ProgramLookup.h"

namespace lookup {

namespace {
// With Windows rules, '/' counts as a separator too.
bool isSeparator(char c, char pathSeparator) { return c == pathSeparator || (pathSeparator == '\\' && c == '/'); }
} // namespace

bool isAbsoluteFolder(std::string_view folder, char pathSeparator)
{
    if (pathSeparator != '\\')
        return !folder.empty() && folder[0] == pathSeparator;
    const bool drive = folder.size() >= 3
        && ((folder[0] >= 'A' && folder[0] <= 'Z') || (folder[0] >= 'a' && folder[0] <= 'z')) && folder[1] == ':'
        && isSeparator(folder[2], pathSeparator);
    // "C:tools" is relative to drive C's current folder, "\tools" to the current drive.
    const bool share
        = folder.size() >= 2 && isSeparator(folder[0], pathSeparator) && isSeparator(folder[1], pathSeparator);
    return drive || share;
}

std::vector<std::string> splitSearchPath(std::string_view value, char pathSeparator)
{
    const char listSeparator = listSeparatorFor(pathSeparator);
    std::vector<std::string> folders;
    std::size_t from = 0;
    // Runs while from is at most the size, so the entry after a final separator is seen too. Empty
    // entries fail isAbsoluteFolder and drop out: C:\bin;;"D:\x y";tools gives C:\bin and D:\x y.
    while (from <= value.size()) {
        std::size_t to = value.find(listSeparator, from);
        if (to == std::string_view::npos)
            to = value.size();
        std::string_view entry = value.substr(from, to - from);
        if (pathSeparator == '\\' && entry.size() >= 2 && entry.front() == '"' && entry.back() == '"')
            entry = entry.substr(1, entry.size() - 2);
        if (isAbsoluteFolder(entry, pathSeparator))
            folders.emplace_back(entry);
        from = to + 1;
    }
    return folders;
}

bool isPlainProgramName(std::string_view name, char pathSeparator)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name)
        if (isSeparator(c, pathSeparator) || (pathSeparator == '\\' && c == ':'))
            return false;
    return true;
}

// A folder ending in a separator gets no second one: "C:\" and "a.exe" make "C:\a.exe".
std::string inFolder(const std::string& folder, const std::string& name, char pathSeparator)
{
    if (!folder.empty() && isSeparator(folder.back(), pathSeparator))
        return folder + name;
    return folder + pathSeparator + name;
}

} // namespace lookup

// The first folder in PATH order that holds a startable program wins.
std::optional<std::string> findProgramOnPath(const std::string& name, const char* pathVariable)
{
    for (const std::string& folder : searchPathFolders(pathVariable))
        if (auto found = programInFolder(name, folder))
            return found;
    return std::nullopt;
}
