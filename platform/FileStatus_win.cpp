/*
 * Answers both status calls by opening the path for its attributes alone and reading the handle's
 * information. statusOf lets the system follow links, while entryStatus adds
 * FILE_FLAG_OPEN_REPARSE_POINT so that the reparse point itself is opened. Windows error codes
 * become errno values through errnoFor, so errorText reads them as on POSIX.
 */
#include "platform/FileStatus.h"

#include "platform/Utf8Wide_win.h"

#include <cstring>
#include <windows.h>

namespace filestatus {

namespace {

Status missing(DWORD error)
{
    Status status;
    status.error = errnoFor(error);
    return status;
}

// Opens path for reading its attributes only (folders too), sharing it with
// every other reader and writer.
Status statusThrough(const std::string& path, DWORD flags)
{
    const std::wstring wide = wideFromUtf8(path);
    // A path that gives no wide text is told as an invalid name and never reaches CreateFileW.
    if (wide.empty())
        return missing(ERROR_INVALID_NAME);
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder at all.
    const HANDLE handle = ::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return missing(::GetLastError());
    BY_HANDLE_FILE_INFORMATION info{};
    const bool read = ::GetFileInformationByHandle(handle, &info);
    const DWORD type = ::GetFileType(handle);
    // The last error is taken before CloseHandle, which could overwrite it; it is used only when
    // the read failed.
    const DWORD error = ::GetLastError();
    ::CloseHandle(handle);
    if (!read)
        return missing(error);
    Status status;
    if ((flags & FILE_FLAG_OPEN_REPARSE_POINT) && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        status.kind = Kind::Link;
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        status.kind = Kind::Folder;
    else if (type == FILE_TYPE_DISK && !(info.dwFileAttributes & FILE_ATTRIBUTE_DEVICE))
        status.kind = Kind::File;
    else
        status.kind = Kind::Other;
    if (status.kind == Kind::File)
        status.bytes = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    status.volume = info.dwVolumeSerialNumber;
    status.index = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return status;
}

} // namespace

Status statusOf(const std::string& path) { return statusThrough(path, 0); }

Status entryStatus(const std::string& path) { return statusThrough(path, FILE_FLAG_OPEN_REPARSE_POINT); }

std::string errorText(int error) { return std::strerror(error); }

} // namespace filestatus
