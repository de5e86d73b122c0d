#include "platform/PathStatus.h"

#include <windows.h>

PathStatus pathStatus(const PathString& path)
{
    // Opened rather than asked by name, so that a link is followed to what
    // it leads to, as on POSIX.
    const HANDLE file = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(file, &info);
    const DWORD type = ::GetFileType(file);
    ::CloseHandle(file);
    if (!known || type != FILE_TYPE_DISK || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return {PathStatus::Kind::other, 0};
    return {PathStatus::Kind::regularFile, (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow};
}
