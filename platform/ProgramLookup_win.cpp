#include "platform/ProgramLookup.h"

#include <windows.h>

namespace {

std::wstring wide(const std::string& utf8)
{
    const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring text(std::size_t(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), text.data(), n);
    return text;
}

bool isFile(const std::string& path)
{
    const std::wstring w = wide(path);
    if (w.empty())
        return false;
    const DWORD attributes = ::GetFileAttributesW(w.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

} // namespace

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
    std::string path = lookup::inFolder(folder, file, '\\');
    if (!isFile(path))
        return std::nullopt;
    return path;
}
