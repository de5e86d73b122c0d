/*
 * Applies the lookup rules with Windows separators and tests candidates by file attributes, since
 * Windows marks no file as executable.
 */
#include "platform/ProgramLookup.h"

#include "platform/Utf8Wide_win.h"

#include <windows.h>

bool isStartableFile(const std::string& path)
{
    const std::wstring w = wideFromUtf8(path);
    // A path whose wide form is empty gives false before any system call.
    if (w.empty())
        return false;
    const DWORD attributes = ::GetFileAttributesW(w.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

std::vector<std::string> searchPathFolders(const char* pathVariable)
{
    return pathVariable ? lookup::splitSearchPath(pathVariable, '\\') : std::vector<std::string>{};
}

std::optional<std::string> programInFolder(const std::string& name, const std::string& folder)
{
    if (!lookup::isPlainProgramName(name, '\\') || !lookup::isAbsoluteFolder(folder, '\\'))
        return std::nullopt;
    // Windows starts a file by its extension: a bare name means its ".exe".
    const std::string file = name.find('.') == std::string::npos ? name + ".exe" : name;
    // For name "7z" in "C:\Tools" this tests "C:\Tools\7z.exe"; a name with any dot, such as
    // "tool.cmd", is tested as given.
    std::string path = lookup::inFolder(folder, file, '\\');
    if (!isStartableFile(path))
        return std::nullopt;
    return path;
}
