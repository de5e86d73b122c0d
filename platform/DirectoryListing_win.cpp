#include "platform/DirectoryListing.h"

#include <windows.h>

// Windows lists names, attributes and sizes in one pass, so the whole listing
// is read and closed inside open(); sizes come from the find data. There are
// no folder stamps here, so a listing read ahead is never trusted later.

DirectoryListing::~DirectoryListing() { close(); }

long threadWaitCount() { return -1; }

bool DirectoryListing::stampsSupported() { return false; }

std::optional<FolderStamp> DirectoryListing::stampOf(const PathString&) { return std::nullopt; }

std::optional<std::uint64_t> DirectoryListing::fileSizeAt(const PathString& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)
        || (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
        return std::nullopt;
    return (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool DirectoryListing::openHandle(const PathString& folder, bool followLink) { return open(folder, followLink); }

bool DirectoryListing::readEntries() { return !error_; }

bool DirectoryListing::open(const PathString& folder, bool followLink)
{
    close();
    names_.clear();
    entries_.clear();
    error_.clear();
    auto failed = [this](DWORD code) {
        error_ = std::error_code(int(code), std::system_category());
        return false;
    };
    if (folder.empty())
        return failed(ERROR_PATH_NOT_FOUND);

    PathString pattern = folder;
    while (pattern.size() > 1 && (pattern.back() == L'\\' || pattern.back() == L'/'))
        pattern.pop_back();
    if (!followLink) {
        // A junction or folder link swapped in after the parent was listed.
        const DWORD attributes = ::GetFileAttributesW(pattern.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return failed(::GetLastError());
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
            return failed(ERROR_DIRECTORY);
    }
    if (pattern.back() != L'\\')
        pattern.push_back(L'\\');
    pattern.push_back(L'*');

    WIN32_FIND_DATAW data;
    const HANDLE find = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                           FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return failed(::GetLastError());
    do {
        const wchar_t* n = data.cFileName;
        if (n[0] == L'.' && (n[1] == L'\0' || (n[1] == L'.' && n[2] == L'\0')))
            continue;
        const DWORD a = data.dwFileAttributes;
        Kind kind = Kind::File;
        if (a & FILE_ATTRIBUTE_DIRECTORY) {
            // Reparse-point and system folders are never entered.
            const bool enter = !(a & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_SYSTEM));
            kind = enter ? Kind::Folder : Kind::Other;
        } else if (a & FILE_ATTRIBUTE_DEVICE) {
            kind = Kind::Other;
        }
        const std::uint64_t size = (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        add(NameView(n), kind, (a & FILE_ATTRIBUTE_HIDDEN) != 0, size);
    } while (::FindNextFileW(find, &data));
    const DWORD ended = ::GetLastError();
    ::FindClose(find);
    return ended == ERROR_NO_MORE_FILES || failed(ended);
}

std::optional<std::uint64_t> DirectoryListing::fileSize(std::size_t i) const
{
    if (entries_[i].kind != Kind::File)
        return std::nullopt;
    return entries_[i].size;
}

void DirectoryListing::close() { handle_ = -1; }
