/*
 * Implements the archive jobs' file operations with Win32 calls on wide paths, and reports each
 * failure in Windows' own words. A move first tries the no-replace rename, which takes native
 * bytes and answers in errno style. Only EXDEV leads to a copy. copyBytes writes a flushed copy
 * under a hidden temporary name beside the target, a second no-replace rename puts it in place,
 * and the source is deleted last. While that copy exists, writeRecord notes its path and its
 * volume and index, so that removeRecordedPartial can later delete it only while it is still that
 * file. forEachEntry drives both tree walks, which never descend into links.
 */
#include "platform/FileOps.h"

#include "platform/NativeBytes.h"
#include "platform/RenameNoReplace.h"

#include <QCoreApplication>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include <windows.h>

namespace fileops {

namespace {

QString q(const PathString& p) { return toDisplay(p); }

// Windows' own sentence for a failure, in the system's language.
QString why(DWORD error)
{
    wchar_t* text = nullptr;
    // FormatMessageW allocates the text itself, which is why a pointer to the pointer is cast and
    // passed, and LocalFree releases it afterwards.
    const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                         | FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // With no message for the code, n is 0 and the text is "error" followed by the number. The
    // trailing newline is trimmed and a final period is chopped, so "Access is denied." becomes
    // "Access is denied", which fits after a colon in the callers' messages.
    QString said = n ? QString::fromWCharArray(text, int(n)).trimmed() : QStringLiteral("error %1").arg(error);
    ::LocalFree(text);
    if (said.endsWith(QLatin1Char('.')))
        said.chop(1);
    return said;
}

// Turns the errno values that the no-replace rename returns into a Windows code, so the reason
// reads in the system's language. Any errno not listed gets the general-failure sentence.
QString whyErrno(int err)
{
    switch (err) {
    case EEXIST: return why(ERROR_FILE_EXISTS);
    case ENOENT: return why(ERROR_FILE_NOT_FOUND);
    case EACCES: return why(ERROR_ACCESS_DENIED);
    case EXDEV: return why(ERROR_NOT_SAME_DEVICE);
    default: return why(ERROR_GEN_FAILURE);
    }
}

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Either slash counts as a separator, so a path that mixes them still splits at its last one.
std::size_t lastSeparator(const PathString& path)
{
    const auto at = path.find_last_of(L"\\/");
    return at;
}

PathString fileNameOf(const PathString& path)
{
    const auto at = lastSeparator(path);
    return at == PathString::npos ? path : path.substr(at + 1);
}

PathString folderOf(const PathString& path)
{
    // Only the last separator matters: "D:\a\b.zip" gives "D:\a", and a bare name lies in the
    // current folder ".".
    const auto at = lastSeparator(path);
    if (at == PathString::npos)
        return L".";
    // "C:\name" lives in "C:\", the drive's root.
    return at == 2 && path[1] == L':' ? path.substr(0, 3) : path.substr(0, at);
}

// Adds a backslash only when folder does not already end in a separator: "C:\" with "x" gives
// "C:\x". An empty folder gives "\x".
PathString join(const PathString& folder, const PathString& name)
{
    return !folder.empty() && isSeparator(folder.back()) ? folder + name : folder + L'\\' + name;
}

DWORD attributesOf(const PathString& path) { return ::GetFileAttributesW(path.c_str()); }

// A name in folder that nothing has yet, for a file on its way in. Hidden,
// and saying whose it is, should it ever be seen.
PathString temporaryNameIn(const PathString& folder, const PathString& base)
{
    // Atomic, so threads running jobs at once never draw the same number; the process id keeps two
    // runs apart.
    static std::atomic<unsigned> counter = 0;
    return join(folder, L"." + base + L".trelvik-part-" + std::to_wstring(::GetCurrentProcessId()) + L"-"
                            + std::to_wstring(++counter));
}

// Every rename into a final name goes through this pointer, which setNoReplaceRenameForTesting may
// swap. It takes native bytes, so wide paths pass through nativeBytes first.
int (*gRenameNoReplace)(const char*, const char*) = renameNoReplace;

// Copies move at most a MiB at a time, so a stop request waits for one piece at most.
constexpr DWORD kPiece = DWORD(1) << 20;
constexpr DWORD kStopped = 0xFFFFFFFF; // copyBytes' result when asked to stop

// The volume serial number and file index of one file. The record stores them, so that another
// file later given the same path is not taken for the partial one.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
};

bool identityOf(HANDLE file, FileIdentity& identity)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file, &info))
        return false;
    identity.volume = info.dwVolumeSerialNumber;
    // The index comes in two 32-bit halves: high 0x1 and low 0x2 give 0x100000002.
    identity.index = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
}

// Names the partial file and which file it is, so that a later run removes
// it only while it is that file.
void writeRecord(const PathString& record, const PathString& partial, HANDLE file)
{
    if (record.empty())
        return;
    FileIdentity id;
    // If the lookup fails, the record holds 0 and 0.
    identityOf(file, id);
    // Two lines: the partial file's path as native bytes, then "volume index" in decimal, the
    // layout that removeRecordedPartial parses.
    const std::string text
        = nativeBytes(partial) + "\n" + std::to_string(id.volume) + " " + std::to_string(id.index) + "\n";
    // CREATE_ALWAYS overwrites any record left behind by an earlier move.
    const HANDLE out = ::CreateFileW(record.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                     nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    ::WriteFile(out, text.data(), DWORD(text.size()), &written, nullptr);
    ::CloseHandle(out);
}

// Copies the bytes of from into a new file at to, created exclusively, and
// (durable) flushes it to the disk; removes the partial file on failure or
// stop. Returns 0 or the system's error.
DWORD copyBytes(const PathString& from, const PathString& to, const MoveControl& control, bool durable)
{
    // With FILE_SHARE_READ only, no one else may open the source for writing or deleting while it
    // is copied.
    const HANDLE in = ::CreateFileW(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (in == INVALID_HANDLE_VALUE)
        return ::GetLastError();
    // The source's last-write time is stamped on the copy after all its bytes, because each write
    // moves that time.
    FILETIME written{};
    ::GetFileTime(in, nullptr, nullptr, &written);
    // CREATE_NEW fails when anything already has the name, so nothing is ever overwritten. Share
    // mode 0 keeps others out until the handle closes.
    const HANDLE out = ::CreateFileW(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        const DWORD err = ::GetLastError();
        ::CloseHandle(in);
        return err;
    }
    // When a record is asked for, it is written before the first byte. A partial file then never
    // exists without the record naming it.
    writeRecord(control.record, to, out);
    DWORD err = 0;
    std::vector<char> buf(kPiece);
    for (;;) {
        // Stop is checked before each piece, so a copy is abandoned between pieces, never in the
        // middle of one.
        if (control.stopRequested && control.stopRequested()) {
            err = kStopped;
            break;
        }
        DWORD got = 0;
        if (!::ReadFile(in, buf.data(), kPiece, &got, nullptr)) {
            err = ::GetLastError();
            break;
        }
        // ReadFile reports end of file as a success with 0 bytes read.
        if (got == 0)
            break;
        DWORD put = 0;
        if (!::WriteFile(out, buf.data(), got, &put, nullptr) || put != got) {
            // A short write may set no error; it then counts as a full disk.
            err = ::GetLastError() ? ::GetLastError() : DWORD(ERROR_DISK_FULL);
            break;
        }
    }
    // Only a durable copy is flushed, and only when all its bytes arrived; copyFileNew asks for no
    // flush.
    if (!err && durable && !::FlushFileBuffers(out))
        err = ::GetLastError();
    ::SetFileTime(out, nullptr, nullptr, &written);
    // A failed close also fails the copy, unless an earlier error is already the result.
    if (!::CloseHandle(out) && !err)
        err = ::GetLastError();
    ::CloseHandle(in);
    // On any failure or stop, including kStopped, the partial file and its record are deleted, so
    // the caller has nothing left to clean.
    if (err) {
        ::DeleteFileW(to.c_str());
        if (!control.record.empty())
            ::DeleteFileW(control.record.c_str());
    }
    return err;
}

} // namespace

bool isFile(const PathString& path)
{
    const DWORD a = attributesOf(path);
    // Folders and devices are never files. A plain entry with no reparse point is one.
    if (a == INVALID_FILE_ATTRIBUTES || (a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
        return false;
    if (!(a & FILE_ATTRIBUTE_REPARSE_POINT))
        return true;
    // A link counts by what it leads to.
    const HANDLE h = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    // The handle's attributes are the target's. BACKUP_SEMANTICS lets the open succeed even on a
    // link to a folder, which is refused here. A dangling link fails the open above.
    const bool file = ::GetFileInformationByHandle(h, &info) && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    ::CloseHandle(h);
    return file;
}

bool isRealFolder(const PathString& path)
{
    const DWORD a = attributesOf(path);
    // A junction or folder link carries both the directory and the reparse-point attributes, so
    // the last test leaves it out.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool leadsToFolder(const PathString& path)
{
    const DWORD a = attributesOf(path);
    if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    if (!(a & FILE_ATTRIBUTE_REPARSE_POINT))
        return true;
    // The open follows a link to its target, so a link to a folder counts only when that folder
    // can be reached.
    const HANDLE h = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(h);
    return true;
}

// Any attributes at all count, so a dangling link, which has attributes of its own, exists.
bool exists(const PathString& path) { return attributesOf(path) != INVALID_FILE_ATTRIBUTES; }

// Windows gives a new folder the rights of its parent; the user's own
// folders are the user's, and "c:\omvd.tmp" is as private as drive C lets it be.
Failure makePrivateFolder(const PathString& path)
{
    const DWORD a = attributesOf(path);
    // Something is already there: a real folder is accepted as it stands, while a file or a link
    // in its place is refused.
    if (a != INVALID_FILE_ATTRIBUTES) {
        if ((a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT))
            return {};
        return QCoreApplication::translate("FileOps",
                                           "The folder \"%1\" cannot be created: something else has that name.")
            .arg(q(path));
    }
    const PathString parent = folderOf(path);
    // Missing parents are made first, recursively. A parent of three characters or fewer, such as
    // "C:\", is a root and is never created.
    if (parent != path && parent.size() > 3 && attributesOf(parent) == INVALID_FILE_ATTRIBUTES)
        if (Failure failed = makePrivateFolder(parent); !failed.isEmpty())
            return failed;
    // ERROR_ALREADY_EXISTS is accepted, because the folder may appear in between; the check below
    // still requires a real folder.
    if (!::CreateDirectoryW(path.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        return QCoreApplication::translate("FileOps", "The folder \"%1\" cannot be created: %2")
            .arg(q(path), why(::GetLastError()));
    if (!isRealFolder(path))
        return QCoreApplication::translate("FileOps",
                                           "The folder \"%1\" cannot be created: something else has that name.")
            .arg(q(path));
    return {};
}

Failure makeUniqueFolder(const PathString& parent, const PathString& prefix, PathString& created)
{
    static constexpr wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    static std::atomic<unsigned> counter = 0;
    DWORD err = 0;
    for (int tries = 0; tries < 100; ++tries) {
        // Each try mixes the process id, the uptime in milliseconds and a per-process counter, so
        // two calls in the same tick still differ.
        std::uint64_t seed = (std::uint64_t(::GetCurrentProcessId()) << 32) ^ ::GetTickCount64() ^ (++counter * 0x9E3779B97F4A7C15ull);
        PathString name = prefix;
        for (int i = 0; i < 6; ++i, seed /= 36)
            name.push_back(kLetters[seed % 36]);
        const PathString path = join(parent, name);
        if (::CreateDirectoryW(path.c_str(), nullptr)) {
            created = path;
            return {};
        }
        // Only a name clash leads to another try. Any other error, or 100 clashes, ends with the
        // last error's sentence.
        err = ::GetLastError();
        if (err != ERROR_ALREADY_EXISTS)
            break;
    }
    return QCoreApplication::translate("FileOps", "A folder cannot be created in \"%1\": %2").arg(q(parent), why(err));
}

Failure makeFolder(const PathString& path)
{
    // An existing real folder counts as made; a file or link of that name does not.
    if (::CreateDirectoryW(path.c_str(), nullptr) || isRealFolder(path))
        return {};
    return QCoreApplication::translate("FileOps", "The folder \"%1\" cannot be created: %2")
        .arg(q(path), why(::GetLastError()));
}

Failure copyFileNew(const PathString& from, const PathString& to)
{
    if (!isFile(from))
        return QCoreApplication::translate("FileOps", "\"%1\" is not a file that can be read.").arg(q(from));
    // The copy is built under a hidden name beside to, so to appears only when it is complete. No
    // record or flush is asked for.
    const PathString part = temporaryNameIn(folderOf(to), L"copy");
    if (const DWORD err = copyBytes(from, part, {}, false))
        return QCoreApplication::translate("FileOps", "\"%1\" cannot be copied to \"%2\": %3")
            .arg(q(from), q(to), why(err));
    // If to appeared meanwhile, the rename refuses to replace it, and the finished copy is
    // deleted.
    if (const int err = gRenameNoReplace(nativeBytes(part).c_str(), nativeBytes(to).c_str())) {
        ::DeleteFileW(part.c_str());
        return QCoreApplication::translate("FileOps", "\"%1\" cannot be copied to \"%2\": %3")
            .arg(q(from), q(to), whyErrno(err));
    }
    return {};
}

Failure moveFileNoReplace(const PathString& from, const PathString& to, const MoveControl& control)
{
    auto alreadyThere = [&] {
        return QCoreApplication::translate("FileOps", "\"%1\" already exists and is not replaced.").arg(q(to));
    };
    // A quick refusal when to is already taken. The no-replace rename still guards against a file
    // that appears after this check.
    if (exists(to))
        return alreadyThere();
    const PathString target = folderOf(to);
    // The target folder may be a link that leads to a folder.
    if (!leadsToFolder(target))
        return QCoreApplication::translate("FileOps", "The folder \"%1\" does not exist.").arg(q(target));
    // On the same volume, one rename moves the file and nothing is copied.
    const int err = gRenameNoReplace(nativeBytes(from).c_str(), nativeBytes(to).c_str());
    if (err == 0)
        return {};
    if (err == EEXIST)
        return alreadyThere();
    // Only another volume calls for a copy. Every other rename error ends the move with from
    // untouched.
    if (err != EXDEV)
        return QCoreApplication::translate("FileOps", "\"%1\" cannot be moved to \"%2\": %3")
            .arg(q(from), q(to), whyErrno(err));

    // Another volume: the copy is complete and on the disk before it takes
    // the name, and the original goes only after that.
    const PathString part = temporaryNameIn(target, fileNameOf(to));
    DWORD copied = copyBytes(from, part, control, true);
    int renamed = 0;
    // On failure copyBytes deletes its own partial file. Here the partial file is deleted only
    // when the rename into place fails, and the record goes once the copy has finished.
    if (copied == 0) {
        renamed = gRenameNoReplace(nativeBytes(part).c_str(), nativeBytes(to).c_str());
        if (renamed != 0)
            ::DeleteFileW(part.c_str());
        if (!control.record.empty())
            ::DeleteFileW(control.record.c_str());
    }
    // The copy's result is judged before the rename's, so a stop is reported as a stop.
    if (copied == kStopped)
        return moveStoppedText();
    if (copied != 0)
        return QCoreApplication::translate("FileOps", "\"%1\" cannot be moved to \"%2\": %3")
            .arg(q(from), q(to), why(copied));
    if (renamed == EEXIST)
        return alreadyThere();
    // from is deleted only once to holds the complete, flushed copy, so a failure at any step
    // leaves from as it was.
    if (renamed != 0)
        return QCoreApplication::translate("FileOps", "\"%1\" cannot be moved to \"%2\": %3")
            .arg(q(from), q(to), whyErrno(renamed));
    ::DeleteFileW(from.c_str());
    return {};
}

QString moveStoppedText()
{
    return QCoreApplication::translate("FileOps", "Stopped while the archive was being copied.");
}

void removeRecordedPartial(const PathString& record)
{
    std::string text;
    const HANDLE in = ::CreateFileW(record.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (in != INVALID_HANDLE_VALUE) {
        char buf[8192];
        DWORD n = 0;
        // Reading stops once 64 KiB are held, far more than a path and two numbers need.
        while (::ReadFile(in, buf, sizeof buf, &n, nullptr) && n > 0 && text.size() < 65536)
            text.append(buf, n);
        ::CloseHandle(in);
    }
    // A record with no newline (missing, empty or cut short) names no file, and only the record
    // itself is deleted.
    const auto nl = text.find('\n');
    if (nl != std::string::npos) {
        const PathString partial = fromNativeBytes(text.substr(0, nl));
        unsigned long long volume = 0, index = 0;
        if (std::sscanf(text.c_str() + nl + 1, "%llu %llu", &volume, &index) == 2) {
            // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself rather than its target, and DELETE
            // access lets this same handle mark the file for deletion.
            const HANDLE h = ::CreateFileW(partial.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
            if (h != INVALID_HANDLE_VALUE) {
                FileIdentity id;
                // Deleted through the handle that was checked, so that it is that very file.
                if (identityOf(h, id) && id.volume == volume && id.index == index) {
                    // The file disappears once its last handle closes.
                    FILE_DISPOSITION_INFO dispose{TRUE};
                    ::SetFileInformationByHandle(h, FileDispositionInfo, &dispose, sizeof dispose);
                }
                ::CloseHandle(h);
            }
        }
    }
    ::DeleteFileW(record.c_str());
}

void setNoReplaceRenameForTesting(int (*rename)(const char* from, const char* to))
{
    gRenameNoReplace = rename ? rename : renameNoReplace;
}

namespace {

// Hands each entry of folder, except "." and "..", with its name and find data to each; a missing
// or unreadable folder yields no calls. FindExInfoBasic skips short names, and LARGE_FETCH asks
// for bigger batches.
template <typename Each> void forEachEntry(const PathString& folder, Each&& each)
{
    WIN32_FIND_DATAW data{};
    const HANDLE find = ::FindFirstFileExW(join(folder, L"*").c_str(), FindExInfoBasic, &data,
                                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const PathString name = data.cFileName;
        if (name != L"." && name != L"..")
            each(name, data);
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
}

// A folder that is not a link. The walks descend only into these, so a junction never leads them
// out of the tree.
bool realFolder(const WIN32_FIND_DATAW& data)
{
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

} // namespace

void removeEmptyFolders(const PathString& root)
{
    if (!isRealFolder(root))
        return;
    // Subfolders are emptied first, so a folder whose subfolders were all empty is itself empty by
    // the time it is removed.
    std::vector<PathString> subfolders;
    forEachEntry(root, [&](const PathString& name, const WIN32_FIND_DATAW& data) {
        if (realFolder(data))
            subfolders.push_back(join(root, name));
    });
    for (const auto& sub : subfolders)
        removeEmptyFolders(sub);
    ::RemoveDirectoryW(root.c_str()); // fails, as it should, while anything is left inside
}

Failure probeWritable(const PathString& folder)
{
    static std::atomic<unsigned> counter = 0;
    // The process id and the counter keep probes of several threads and runs apart.
    const PathString probe = join(folder, L".trelvik-probe-" + std::to_wstring(::GetCurrentProcessId()) + L"-"
                                              + std::to_wstring(++counter));
    // FILE_FLAG_DELETE_ON_CLOSE removes the probe when the handle closes, whether the write
    // succeeded or failed.
    const HANDLE h = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return why(::GetLastError());
    // An empty file fits on a full disk; a byte shows whether data does.
    const char byte = 0;
    DWORD put = 0;
    DWORD err = 0;
    // A write may only reach the cache. The flush makes the volume take the byte, so a full or
    // read-only disk shows here.
    if (!::WriteFile(h, &byte, 1, &put, nullptr) || put != 1)
        err = ::GetLastError() ? ::GetLastError() : DWORD(ERROR_DISK_FULL);
    else if (!::FlushFileBuffers(h))
        err = ::GetLastError();
    ::CloseHandle(h);
    return err ? why(err) : Failure{};
}

qint64 bytesBelow(const PathString& folder, int depth)
{
    // Depth 1 counts only folder's own files, depth 2 adds its subfolders' files, and depth 0 or
    // less counts nothing.
    if (depth <= 0)
        return 0;
    qint64 total = 0;
    std::vector<PathString> subfolders;
    forEachEntry(folder, [&](const PathString& name, const WIN32_FIND_DATAW& data) {
        // Links to files or folders are neither counted nor followed; the size comes in two 32-bit
        // halves.
        if (realFolder(data))
            subfolders.push_back(join(folder, name));
        else if (!(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            total += qint64((std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    });
    for (const auto& sub : subfolders)
        total += bytesBelow(sub, depth - 1);
    return total;
}

} // namespace fileops
