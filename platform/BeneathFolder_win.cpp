/*
 * Opens files and folders below a root folder handle without letting a path or a link lead outside
 * that root. resolve splits the relative path into a queue of parts and opens each one through
 * openPart without following reparse points. classify then sorts what was opened and trades a
 * folder's handle for one that shares writing. Links are followed by the system only on request,
 * and the result is kept only if its final path is below the root. Folders passed on the way stay
 * open in a vector until resolve returns. The remaining functions work from a folder handle's
 * final path to list, create, copy and hard-link entries, and errnoOf turns Win32 error codes into
 * errno values.
 */
#include "platform/BeneathFolder.h"

#include "platform/LongPath_win.h"

#include <cerrno>
#include <cwctype>
#include <deque>
#include <windows.h>

// Windows opens by path only. Each part is opened on its own, without
// following a reparse point (a link or a junction), and every folder on the
// way stays open without FILE_SHARE_DELETE, so it can be neither renamed nor
// removed, nor swapped for a link, until the open below it is done: what was
// checked is what is opened. Files are opened without FILE_SHARE_WRITE, so
// their bytes stay as checked while they are read.

namespace beneath {

namespace {

// At most this many links are followed in one resolve; one more gives Kind::Loop.
constexpr int kMaxLinks = 40;
// Copy piece size: 8 << 20 = 8,388,608 bytes (8 MiB) per read.
constexpr DWORD kPiece = DWORD(8) << 20;

// An Opened with only a kind and an optional errno value, holding no handle.
Opened kindOnly(Kind kind, int error = 0)
{
    Opened o;
    o.kind = kind;
    o.error = error;
    return o;
}

// Any code not listed becomes EIO; ERROR_INVALID_NAME and ERROR_DIRECTORY count as ENOENT, just
// like a missing file.
int errnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ELOOP;
    default:
        return EIO;
    }
}

// Shares reading only, so while the handle lives no one else can write, rename or delete the
// entry. BACKUP_SEMANTICS is what lets a folder be opened at all, and OPEN_REPARSE_POINT opens a
// link itself rather than its target.
HANDLE openAt(const PathString& path, bool followLink, DWORD access = GENERIC_READ)
{
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
    if (!followLink)
        flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    return ::CreateFileW(longPathForm(path).c_str(), access, FILE_SHARE_READ, nullptr, OPEN_EXISTING, flags, nullptr);
}

// What the open handle is; a folder is reopened to let others write in it
// (FILE_SHARE_WRITE means new entries for a folder), still not removable.
Opened classify(HANDLE h, const PathString& path)
{
    BY_HANDLE_FILE_INFORMATION info{};
    // On failure the handle is closed here, so the caller never owns it afterwards.
    if (!::GetFileInformationByHandle(h, &info)) {
        const DWORD err = ::GetLastError();
        ::CloseHandle(h);
        return kindOnly(Kind::Unreadable, errnoOf(err));
    }
    const DWORD type = ::GetFileType(h);
    Opened o;
    // Checked before the folder bit, so a junction, which also carries the folder attribute,
    // counts as a Link.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        ::CloseHandle(h);
        return kindOnly(Kind::Link);
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        // The path is opened a second time, not following links, while h is still held; because h
        // refuses deletion, the folder cannot be swapped between the two opens.
        const HANDLE shared = ::CreateFileW(longPathForm(path).c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                            FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        BY_HANDLE_FILE_INFORMATION again{};
        // Same volume serial and same file index mean both handles are on one folder; a failed
        // reopen or a mismatch gives Unreadable with EIO.
        const bool same = shared != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(shared, &again)
            && again.dwVolumeSerialNumber == info.dwVolumeSerialNumber && again.nFileIndexHigh == info.nFileIndexHigh
            && again.nFileIndexLow == info.nFileIndexLow;
        ::CloseHandle(h);
        if (!same) {
            if (shared != INVALID_HANDLE_VALUE)
                ::CloseHandle(shared);
            return kindOnly(Kind::Unreadable, EIO);
        }
        o.kind = Kind::Folder;
        // The caller gets the write-sharing handle; the first one was closed above.
        o.handle = Handle(shared);
        return o;
    }
    // Pipes, character devices and entries flagged as devices are Special and are not kept open.
    if (type != FILE_TYPE_DISK || (info.dwFileAttributes & FILE_ATTRIBUTE_DEVICE)) {
        ::CloseHandle(h);
        return kindOnly(Kind::Special);
    }
    o.kind = Kind::File;
    // The two 32-bit halves are joined; high 1 and low 5 give 4,294,967,301 bytes.
    o.bytes = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    o.handle = Handle(h);
    return o;
}

// Not found, path not found and ERROR_DIRECTORY become Missing, an unresolvable name becomes Loop,
// and anything else is Unreadable with its errno.
Opened openPart(const PathString& path, bool followLink)
{
    const HANDLE h = openAt(path, followLink);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = ::GetLastError();
        if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND || err == ERROR_DIRECTORY)
            return kindOnly(Kind::Missing);
        if (err == ERROR_CANT_RESOLVE_FILENAME)
            return kindOnly(Kind::Loop);
        return kindOnly(Kind::Unreadable, errnoOf(err));
    }
    return classify(h, path);
}

// A backslash is added only when folder lacks a trailing separator: "C:\" plus "a" gives "C:\a",
// and "C:\x" plus "a" gives "C:\x\a".
PathString joined(const PathString& folder, const PathString& name)
{
    if (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/'))
        return folder + name;
    return folder + L'\\' + name;
}

// A path as the system knows an open handle by: "\\?\C:\..." made "C:\...".
PathString finalPathOf(HANDLE h)
{
    // Starts with MAX_PATH characters. A result at least as large as the buffer is the size
    // needed, so the buffer grows and the call is repeated; a smaller result is the length
    // written.
    PathString path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetFinalPathNameByHandleW(h, path.data(), DWORD(path.size()), FILE_NAME_NORMALIZED);
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(n + 1);
    }
    // "\\?\UNC\srv\share" loses its 8-character prefix and gets "\\" back, giving "\\srv\share";
    // "\\?\C:\x" loses 4 characters and becomes "C:\x".
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0)
        return L"\\\\" + path.substr(8);
    if (path.rfind(L"\\\\?\\", 0) == 0)
        return path.substr(4);
    return path;
}

bool sameText(wchar_t a, wchar_t b) { return std::towlower(a) == std::towlower(b); }

// Whether path is root or below it; Windows names compare without case.
bool isBelow(const PathString& path, const PathString& root)
{
    // Trailing backslashes are trimmed except from a 3-character drive root: "C:\dir\" becomes
    // "C:\dir", while "C:\" stays.
    PathString base = root;
    while (base.size() > 3 && base.back() == L'\\')
        base.pop_back();
    if (path.size() < base.size())
        return false;
    for (std::size_t i = 0; i < base.size(); ++i)
        if (!sameText(path[i], base[i]))
            return false;
    // The prefix must end at a name boundary. Root "C:\dir" accepts "C:\dir" and "C:\dir\a" but
    // not "C:\dirt", and a base ending in a backslash such as "C:\" accepts anything after it.
    return path.size() == base.size() || base.back() == L'\\' || path[base.size()] == L'\\';
}

void pushParts(std::deque<PathString>& parts, const PathString& path)
{
    std::vector<PathString> split;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = path.find_first_of(L"/\\", from);
        split.push_back(path.substr(from, at == PathString::npos ? PathString::npos : at - from));
        if (at == PathString::npos)
            break;
        from = at + 1;
    }
    parts.insert(parts.begin(), split.begin(), split.end());
}

bool plainName(const PathString& name)
{
    // One name only: not empty, not "." or "..", and without a separator or colon, so it cannot
    // carry a drive or stream part.
    return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"/\\:") == PathString::npos;
}

Opened resolve(const Handle& root, const PathString& rootPath, const PathString& relative, bool follow)
{
    // The walk starts at the root's own final path; without one, the result is EIO.
    const PathString base = finalPathOf(root.native());
    if (base.empty())
        return kindOnly(Kind::Unreadable, EIO);
    std::vector<std::pair<Handle, PathString>> way; // the folders below root reached so far, held open
    // The path of the deepest folder held so far, or the root's when none is held.
    auto current = [&] { return way.empty() ? base : way.back().second; };
    std::deque<PathString> parts;
    pushParts(parts, relative);
    int links = 0;
    while (!parts.empty()) {
        const PathString part = parts.front();
        parts.pop_front();
        // Empty parts, from doubled or trailing separators, and "." are skipped.
        if (part.empty() || part == L".")
            continue;
        if (part == L"..") {
            // ".." releases the last held folder; with none held it would climb above the root.
            if (way.empty())
                return kindOnly(Kind::Outside);
            way.pop_back();
            continue;
        }
        if (!plainName(part))
            return kindOnly(Kind::Missing);
        const PathString path = joined(current(), part);
        // Opened without following, so a link shows up as Kind::Link.
        Opened o = openPart(path, false);
        if (o.kind == Kind::Link) {
            // Without following (openBelow), the link itself is the answer.
            if (!follow)
                return o;
            if (++links > kMaxLinks)
                return kindOnly(Kind::Loop);
            // Followed by the system, then judged by where the handle
            // actually is: only a place below the root counts.
            Opened reached = openPart(path, true);
            if (reached.kind != Kind::File && reached.kind != Kind::Folder)
            {
                // ENOENT here comes from codes such as ERROR_INVALID_NAME; every other failure
                // kind is returned unchanged.
                if (reached.kind == Kind::Unreadable && reached.error == ENOENT)
                    return kindOnly(Kind::Missing);
                return reached;
            }
            const PathString at = finalPathOf(reached.handle.native());
            // With root "C:\r", a link reaching "C:\r\sub" is kept and one reaching "C:\other" is
            // Outside; rootPath is used when given, else the root's final path.
            if (at.empty() || !isBelow(at, rootPath.empty() ? base : rootPath))
                return kindOnly(Kind::Outside);
            if (reached.kind == Kind::File) {
                if (!parts.empty())
                    return kindOnly(Kind::Missing);
                return reached;
            }
            if (parts.empty())
                return reached;
            // The link's final path is stored, so the remaining parts continue from where the link
            // really led.
            way.emplace_back(std::move(reached.handle), at);
            continue;
        }
        if (o.kind == Kind::Folder) {
            if (parts.empty())
                return o;
            // Holding the handle keeps this folder from being renamed or removed until resolve
            // returns.
            way.emplace_back(std::move(o.handle), path);
            continue;
        }
        if ((o.kind == Kind::File || o.kind == Kind::Special) && !parts.empty())
            return kindOnly(Kind::Missing); // a file where a folder was to be
        return o;
    }
    // Reached when no part opened anything, as with "" or "a\..": the current folder itself is
    // reopened.
    return openPart(current(), false);
}

// Attributes from the find data alone, tested in the same order as classify: a reparse point wins
// over the folder bit.
Kind kindOfFound(const WIN32_FIND_DATAW& data)
{
    if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return Kind::Link;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return Kind::Folder;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE)
        return Kind::Special;
    return Kind::File;
}

// Reads at explicit offsets from 0 and writes at out's current position. stop is checked before
// each piece and gives ECANCELED, and end of file gives 0.
int copyAll(HANDLE in, HANDLE out, const std::function<bool()>& stop)
{
    std::vector<char> buf(kPiece);
    std::uint64_t at = 0;
    for (;;) {
        if (stop && stop())
            return ECANCELED;
        OVERLAPPED where{};
        where.Offset = DWORD(at);
        where.OffsetHigh = DWORD(at >> 32);
        DWORD got = 0;
        if (!::ReadFile(in, buf.data(), kPiece, &got, &where)) {
            const DWORD err = ::GetLastError();
            // A synchronous read at the end may fail with ERROR_HANDLE_EOF or succeed with 0
            // bytes; both end the copy.
            if (err == ERROR_HANDLE_EOF)
                return 0;
            return errnoOf(err);
        }
        if (got == 0)
            return 0;
        DWORD put = 0;
        if (!::WriteFile(out, buf.data(), got, &put, nullptr) || put != got)
            return ::GetLastError() ? errnoOf(::GetLastError()) : ENOSPC;
        at += got;
    }
}

} // namespace

// Closes any handle it holds, then takes over other's; assigning to itself changes nothing.
Handle& Handle::operator=(Handle&& other) noexcept
{
    if (this != &other) {
        if (valid())
            ::CloseHandle(native_);
        native_ = other.release();
    }
    return *this;
}

Handle::~Handle()
{
    if (valid())
        ::CloseHandle(native_);
}

Opened openPath(const PathString& path)
{
    // Follows links through the system along a full path, with no root check.
    Opened o = openPart(path, true);
    // Still a reparse point after the system followed it: one it cannot follow.
    if (o.kind == Kind::Link)
        return kindOnly(Kind::Loop);
    return o;
}

Opened openIn(const Handle& folder, const PathString& name)
{
    // One plain name, opened through the folder's final path without following a link.
    if (!plainName(name))
        return kindOnly(Kind::Missing);
    const PathString base = finalPathOf(folder.native());
    if (base.empty())
        return kindOnly(Kind::Unreadable, EIO);
    return openPart(joined(base, name), false);
}

// Links are not followed: the first link met is returned as Kind::Link.
Opened openBelow(const Handle& root, const PathString& relative) { return resolve(root, {}, relative, false); }

Opened openFollowingInside(const Handle& root, const PathString& rootPath, const PathString& relative)
{
    // Links are followed, but the result must lie below rootPath, or below the root's final path
    // when rootPath is empty.
    return resolve(root, rootPath, relative, true);
}

Identity identityOf(const Handle& handle)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle.native(), &info))
        return {};
    // Volume serial plus the 64-bit file index; an empty Identity if the query fails.
    return {info.dwVolumeSerialNumber, (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

PathString pathOf(const Handle& folder) { return finalPathOf(folder.native()); }

// Windows has no name for an open handle; the final path names the file the
// handle is open on, which cannot be renamed or removed while it stays open.
PathString pathToOpened(const Handle& handle) { return finalPathOf(handle.native()); }

// Enumerates "base\*" and skips "." and "..", taking kinds from attributes without opening
// entries. An empty match leaves error at 0, and a failure partway keeps the entries already
// found.
std::vector<Listed> list(const Handle& folder, int& error)
{
    error = 0;
    std::vector<Listed> entries;
    const PathString base = finalPathOf(folder.native());
    if (base.empty()) {
        error = EIO;
        return entries;
    }
    WIN32_FIND_DATAW data{};
    const HANDLE find = ::FindFirstFileExW(longPathForm(joined(base, L"*")).c_str(), FindExInfoBasic, &data,
                                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        if (::GetLastError() != ERROR_FILE_NOT_FOUND)
            error = errnoOf(::GetLastError());
        return entries;
    }
    do {
        const PathString name = data.cFileName;
        if (name != L"." && name != L"..")
            entries.push_back({name, kindOfFound(data)});
    } while (::FindNextFileW(find, &data));
    // FindNextFileW has failed by now; ERROR_NO_MORE_FILES is the normal end.
    if (::GetLastError() != ERROR_NO_MORE_FILES)
        error = errnoOf(::GetLastError());
    ::FindClose(find);
    return entries;
}

// Where the link leads as the system resolves it, for messages: Windows
// keeps a link's text in a reparse buffer of its own kind per link type.
PathString linkTarget(const Handle& folder, const PathString& name)
{
    const PathString base = finalPathOf(folder.native());
    if (base.empty() || !plainName(name))
        return {};
    // Followed, with attribute access only, so the final path names the target; any failure gives
    // an empty string.
    const HANDLE h = openAt(joined(base, name), true, FILE_READ_ATTRIBUTES);
    if (h == INVALID_HANDLE_VALUE)
        return {};
    PathString target = finalPathOf(h);
    ::CloseHandle(h);
    return target;
}

Opened makeFolderIn(const Handle& folder, const PathString& name)
{
    const PathString base = finalPathOf(folder.native());
    if (base.empty() || !plainName(name))
        return kindOnly(Kind::Unreadable, EINVAL);
    // An existing entry of that name is accepted and opened as it is; any other failure is
    // Unreadable with its errno.
    if (!::CreateDirectoryW(longPathForm(joined(base, name)).c_str(), nullptr)
        && ::GetLastError() != ERROR_ALREADY_EXISTS)
        return kindOnly(Kind::Unreadable, errnoOf(::GetLastError()));
    return openIn(folder, name);
}

void keepDateAndMode(const Handle& from, const Handle& to)
{
    FILETIME created{}, accessed{}, written{};
    // Only access and write times are carried over. to is reopened by its path for
    // FILE_WRITE_ATTRIBUTES, and any failure silently leaves the times unchanged.
    if (!::GetFileTime(from.native(), &created, &accessed, &written))
        return;
    const HANDLE writable = openAt(finalPathOf(to.native()), false, FILE_WRITE_ATTRIBUTES);
    if (writable == INVALID_HANDLE_VALUE)
        return;
    ::SetFileTime(writable, nullptr, &accessed, &written);
    ::CloseHandle(writable);
}

int stageFile(const Handle& file, const Handle& folder, const PathString& name, StagedBy& by,
              const std::function<bool()>& stop)
{
    const PathString base = finalPathOf(folder.native());
    if (base.empty() || !plainName(name))
        return EINVAL;
    FILETIME accessed{}, written{};
    // Times are read before copying, so the copy gets the source's times.
    if (!::GetFileTime(file.native(), nullptr, &accessed, &written))
        return errnoOf(::GetLastError());
    const PathString path = longPathForm(joined(base, name));
    // CREATE_NEW fails on an existing name (EEXIST), and a share mode of 0 keeps everyone else out
    // while it is filled.
    const HANDLE out = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return errnoOf(::GetLastError());
    by = StagedBy::Copy; // Windows volumes here make no block clones
    int err = copyAll(file.native(), out, stop);
    if (!err && !::SetFileTime(out, nullptr, &accessed, &written))
        err = errnoOf(::GetLastError());
    // A close failure counts only if nothing failed earlier; on any error the partial file is
    // deleted.
    if (!::CloseHandle(out) && !err)
        err = errnoOf(::GetLastError());
    if (err)
        ::DeleteFileW(path.c_str());
    return err;
}

int secondName(const Handle& fromFolder, const PathString& from, const Handle& toFolder, const PathString& name)
{
    const PathString source = finalPathOf(fromFolder.native());
    const PathString target = finalPathOf(toFolder.native());
    if (source.empty() || target.empty() || !plainName(from) || !plainName(name))
        return EINVAL;
    // A hard link is tried first. An existing name gives EEXIST, and any other failure falls back
    // to a full copy through stageFile without a stop callback.
    if (::CreateHardLinkW(longPathForm(joined(target, name)).c_str(), longPathForm(joined(source, from)).c_str(),
                          nullptr))
        return 0;
    const DWORD err = ::GetLastError();
    if (err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS)
        return EEXIST;
    Opened opened = openIn(fromFolder, from);
    if (opened.kind != Kind::File)
        return opened.error ? opened.error : EINVAL;
    StagedBy by = StagedBy::Copy;
    return stageFile(opened.handle, toFolder, name, by);
}

// A full quota is ERROR_DISK_FULL as well, which errnoOf makes ENOSPC.
bool isOutOfSpace(int err) { return err == ENOSPC; }

// Windows always resolves part by part.
void setPartByPartForTesting(bool) {}

} // namespace beneath
