#include "platform/RenameNoReplace.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <windows.h>

namespace {

std::wstring wide(const char* utf8)
{
    const int length = int(std::strlen(utf8));
    const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, length, nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring text(std::size_t(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, length, text.data(), n);
    return text;
}

} // namespace

int renameNoReplace(const char* from, const char* to)
{
    const std::wstring source = wide(from);
    const std::wstring target = wide(to);
    if (source.empty() || target.empty())
        return EINVAL;
    // Without MOVEFILE_REPLACE_EXISTING the move fails when to exists; and
    // without MOVEFILE_COPY_ALLOWED it stays on one volume (EXDEV), as the
    // POSIX rename does: callers copy across themselves.
    if (::MoveFileExW(source.c_str(), target.c_str(), 0))
        return 0;
    switch (::GetLastError()) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    default:
        return EIO;
    }
}
