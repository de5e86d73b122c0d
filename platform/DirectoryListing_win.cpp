#include "platform/DirectoryListing.h"

#include "platform/LongPath_win.h"

#include <windows.h>

namespace {

// Windows' attribute for a DOS volume label, which Win32 itself never sets
// but a FAT volume may still carry.
constexpr DWORD kVolumeLabel = 0x8;

std::error_code lastError() { return {int(::GetLastError()), std::system_category()}; }

PathString withoutTrailingSeparator(PathString folder)
{
    // A drive's root keeps its separator: "C:" alone is the drive's current folder.
    while (folder.size() > 1 && folder.back() == L'\\' && !(folder.size() == 3 && folder[1] == L':'))
        folder.pop_back();
    return folder;
}

// What an entry is by the scanner's rules: a folder with the system or the
// volume-label attribute is not one to enter, and a reparse point (a link or
// a junction) is never entered; a file counts whatever its attributes, but
// a reparse point is looked at only by following it.
DirectoryListing::Kind kindOf(DWORD attributes)
{
    if (attributes & kVolumeLabel)
        return DirectoryListing::Kind::Other;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        if (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_SYSTEM))
            return DirectoryListing::Kind::Other;
        return DirectoryListing::Kind::Folder;
    }
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return DirectoryListing::Kind::Other;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return DirectoryListing::Kind::Link;
    return DirectoryListing::Kind::File;
}

std::optional<std::uint64_t> sizeFollowing(const PathString& path)
{
    const HANDLE h = ::CreateFileW(longPathForm(path).c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(h, &info) && ::GetFileType(h) == FILE_TYPE_DISK;
    ::CloseHandle(h);
    if (!known || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

// The path of the open folder, as the system knows it: what is listed is
// the folder that was opened, whatever has its name by now.
PathString pathOfOpen(std::intptr_t handle)
{
    const HANDLE h = reinterpret_cast<HANDLE>(handle);
    PathString path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetFinalPathNameByHandleW(h, path.data(), DWORD(path.size()), FILE_NAME_NORMALIZED);
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            return path; // in the "\\?\" form, which takes paths of any length
        }
        path.resize(n + 1);
    }
}

// The folder opened for a look at it, not following a link in the last place
// unless asked; INVALID_HANDLE_VALUE when it is no folder.
HANDLE openFolder(const PathString& folder, bool followLink)
{
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
    if (!followLink)
        flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    const HANDLE h = ::CreateFileW(longPathForm(folder).c_str(), FILE_READ_ATTRIBUTES | FILE_LIST_DIRECTORY,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   flags, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return h;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info) || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        || (!followLink && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))) {
        ::CloseHandle(h);
        ::SetLastError(ERROR_DIRECTORY);
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

} // namespace

DirectoryListing::~DirectoryListing() { close(); }

// Windows counts no waits per thread where a program can ask.
long threadWaitCount() { return -1; }

// A folder's last-write time is the only change stamp Windows keeps, and
// not every file system updates it when an entry is added: a listing read
// ahead is never trusted later.
bool DirectoryListing::stampsSupported() { return false; }

std::optional<FolderStamp> DirectoryListing::stampOf(const PathString& folder)
{
    const PathString target = withoutTrailingSeparator(folder);
    if (target.empty())
        return std::nullopt;
    const HANDLE h = openFolder(target, false);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    std::optional<FolderStamp> stamp;
    if (::GetFileInformationByHandle(h, &info)) {
        const std::uint64_t written
            = (std::uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
        stamp = FolderStamp{info.dwVolumeSerialNumber, (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
                            std::int64_t(written / 10000000), std::int64_t(written % 10000000) * 100};
    }
    ::CloseHandle(h);
    return stamp;
}

std::optional<std::uint64_t> DirectoryListing::fileSizeAt(const PathString& path) { return sizeFollowing(path); }

bool DirectoryListing::open(const PathString& folder, bool followLink)
{
    return openHandle(folder, followLink) && readEntries();
}

bool DirectoryListing::openHandle(const PathString& folder, bool followLink)
{
    close();
    names_.clear();
    entries_.clear();
    stamp_.reset();
    settled_ = false;
    error_.clear();
    const PathString target = withoutTrailingSeparator(folder);
    if (target.empty()) {
        error_ = std::make_error_code(std::errc::no_such_file_or_directory);
        return false;
    }
    const HANDLE h = openFolder(target, followLink);
    if (h == INVALID_HANDLE_VALUE) {
        error_ = lastError();
        return false;
    }
    handle_ = reinterpret_cast<std::intptr_t>(h);
    stamp_ = stampOf(target);
    return true;
}

bool DirectoryListing::readEntries()
{
    if (handle_ == -1)
        return false;
    PathString pattern = pathOfOpen(handle_);
    if (pattern.empty()) {
        error_ = lastError();
        return false;
    }
    if (pattern.back() != L'\\')
        pattern.push_back(L'\\');
    pattern.push_back(L'*');
    WIN32_FIND_DATAW data{};
    const HANDLE find = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data,
                                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        if (::GetLastError() == ERROR_FILE_NOT_FOUND || ::GetLastError() == ERROR_NO_MORE_FILES)
            return true; // a drive's empty root lists nothing at all
        error_ = lastError();
        return false;
    }
    bool complete = true;
    do {
        const wchar_t* n = data.cFileName;
        if (n[0] == L'.' && (n[1] == L'\0' || (n[1] == L'.' && n[2] == L'\0')))
            continue;
        const std::uint64_t size = (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        add(NameView(n), kindOf(data.dwFileAttributes), (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0, size);
    } while (::FindNextFileW(find, &data));
    if (::GetLastError() != ERROR_NO_MORE_FILES) {
        error_ = lastError();
        complete = false;
    }
    ::FindClose(find);
    return complete;
}

std::optional<std::uint64_t> DirectoryListing::fileSize(std::size_t i) const
{
    if (handle_ == -1)
        return std::nullopt;
    switch (entries_[i].kind) {
    case Kind::File:
        return entries_[i].size;
    case Kind::Link: {
        PathString path = pathOfOpen(handle_);
        if (path.empty())
            return std::nullopt;
        if (path.back() != L'\\')
            path.push_back(L'\\');
        path.append(name(i));
        return sizeFollowing(path);
    }
    default:
        return std::nullopt;
    }
}

void DirectoryListing::close()
{
    if (handle_ != -1) {
        ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
        handle_ = -1;
    }
}
