#pragma once
// Windows takes paths of fewer than MAX_PATH characters unless they are
// given in the "\\?\" form, which the system passes on unparsed: only an
// absolute path with "\" separators may be written so.

#include "platform/NativePath.h"

inline PathString longPathForm(const PathString& path)
{
    if (path.size() < 240 || path.rfind(L"\\\\", 0) == 0 || path.size() < 3 || path[1] != L':' || path[2] != L'\\')
        return path;
    return L"\\\\?\\" + path;
}
