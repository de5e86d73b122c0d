#include "platform/RenameNoReplace.h"

#include "platform/Utf8Wide_win.h"

#include <windows.h>

int renameNoReplace(const char* from, const char* to)
{
    const std::wstring source = wideFromUtf8(from);
    const std::wstring target = wideFromUtf8(to);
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
