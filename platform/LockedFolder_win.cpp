#include "platform/LockedFolder.h"

#include <QCoreApplication>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>

// A folder cannot be locked on Windows, so each run folder has a lock file
// beside it, "<folder>.lock", held with LockFileEx for as long as its owner
// lives: the system drops the lock when the owner ends, however it ends.
// The short lock on the parent is a named mutex, which an owner that dies
// leaves abandoned, and so free, too.

namespace fileops {

namespace {

QString why(DWORD error)
{
    wchar_t* text = nullptr;
    const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                         | FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString said = n ? QString::fromWCharArray(text, int(n)).trimmed() : QStringLiteral("error %1").arg(error);
    ::LocalFree(text);
    return said;
}

PathString lockFileOf(const PathString& folder) { return folder + L".lock"; }

// The lock file opened, and locked when it is free; null when it is held by
// another (or cannot be opened at all).
HANDLE lockIfFree(const PathString& lockFile, DWORD disposition)
{
    const HANDLE h = ::CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
                                   FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return nullptr;
    OVERLAPPED all{};
    if (!::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &all)) {
        ::CloseHandle(h);
        return nullptr;
    }
    return h;
}

// The short lock on parent itself, by the parent's name (without case, as
// Windows compares names).
class ParentGuard {
public:
    explicit ParentGuard(const PathString& parent)
    {
        std::wstring name = L"Local\\trelvik-folder-";
        std::size_t hash = 14695981039346656037ull;
        for (wchar_t c : parent) {
            hash ^= std::size_t(::towlower(c == L'/' ? L'\\' : c));
            hash *= 1099511628211ull;
        }
        name += std::to_wstring(hash);
        mutex_ = ::CreateMutexW(nullptr, FALSE, name.c_str());
        if (!mutex_)
            return;
        const DWORD got = ::WaitForSingleObject(mutex_, INFINITE);
        held_ = got == WAIT_OBJECT_0 || got == WAIT_ABANDONED;
        held_ = held_ && (::GetFileAttributesW(parent.c_str()) & FILE_ATTRIBUTE_DIRECTORY)
            && ::GetFileAttributesW(parent.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    ~ParentGuard()
    {
        if (mutex_) {
            ::ReleaseMutex(mutex_);
            ::CloseHandle(mutex_);
        }
    }
    ParentGuard(const ParentGuard&) = delete;
    ParentGuard& operator=(const ParentGuard&) = delete;
    bool held() const { return held_; }

private:
    HANDLE mutex_ = nullptr;
    bool held_ = false;
};

void removeTree(const PathString& folder)
{
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(folder), ec);
}

} // namespace

LockedFolder::~LockedFolder()
{
    if (fd_ != -1)
        ::CloseHandle(reinterpret_cast<HANDLE>(std::intptr_t(fd_)));
}

LockedFolder::LockedFolder(LockedFolder&& other) noexcept
    : path_(std::move(other.path_))
    , fd_(std::exchange(other.fd_, -1))
{
    other.path_.clear();
}

LockedFolder& LockedFolder::operator=(LockedFolder&& other) noexcept
{
    if (this != &other) {
        if (fd_ != -1)
            ::CloseHandle(reinterpret_cast<HANDLE>(std::intptr_t(fd_)));
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
        other.path_.clear();
    }
    return *this;
}

Failure LockedFolder::create(const PathString& parent, const PathString& prefix)
{
    remove();
    for (int tries = 0; tries < 8; ++tries) {
        if (Failure failed = makePrivateFolder(parent); !failed.isEmpty()) {
            if (tries == 7)
                return failed;
            continue;
        }
        ParentGuard guard(parent);
        if (!guard.held())
            continue;
        PathString made;
        if (Failure failed = makeUniqueFolder(parent, prefix, made); !failed.isEmpty())
            return failed;
        const HANDLE lock = lockIfFree(lockFileOf(made), CREATE_NEW);
        if (!lock) {
            const DWORD err = ::GetLastError();
            ::RemoveDirectoryW(made.c_str());
            return QCoreApplication::translate("LockedFolder", "The folder \"%1\" cannot be locked: %2")
                .arg(toDisplay(made), why(err));
        }
        path_ = made;
        // A HANDLE's value fits the descriptor's int: Windows keeps handle
        // values below 2^24.
        fd_ = int(reinterpret_cast<std::intptr_t>(lock));
        return {};
    }
    return QCoreApplication::translate("LockedFolder", "The folder \"%1\" keeps disappearing.").arg(toDisplay(parent));
}

void LockedFolder::remove()
{
    if (fd_ == -1)
        return;
    removeTree(path_);
    // The lock file goes with its lock: deleted while still held, so no
    // sweep can take the folder for abandoned before it is gone.
    ::DeleteFileW(lockFileOf(path_).c_str());
    ::CloseHandle(reinterpret_cast<HANDLE>(std::intptr_t(fd_)));
    fd_ = -1;
    path_.clear();
}

void removeAbandonedFolders(const PathString& parent, const PathString& prefix,
                            const std::function<void(const PathString& folder)>& beforeRemoving)
{
    std::vector<std::pair<PathString, HANDLE>> abandoned;
    {
        ParentGuard guard(parent);
        if (!guard.held())
            return;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(std::filesystem::path(parent), ec), end; !ec && it != end;
             it.increment(ec)) {
            const PathString name = it->path().filename().native();
            if (name.compare(0, prefix.size(), prefix) != 0)
                continue;
            const DWORD attributes = ::GetFileAttributesW(it->path().c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)
                || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
                continue; // not a real folder (a lock file among them): not one of ours
            // A folder whose lock file is missing was never locked by a
            // run of this kind or its owner is past removing it.
            if (const HANDLE lock = lockIfFree(lockFileOf(it->path().native()), OPEN_ALWAYS))
                abandoned.emplace_back(it->path().native(), lock);
        }
    }
    for (auto& [folder, lock] : abandoned) {
        if (beforeRemoving)
            beforeRemoving(folder);
        removeTree(folder);
        ::DeleteFileW(lockFileOf(folder).c_str());
        ::CloseHandle(lock);
    }
}

void removeFolderIfEmpty(const PathString& parent)
{
    ParentGuard guard(parent);
    if (guard.held())
        ::RemoveDirectoryW(parent.c_str()); // fails, as it should, while anything is inside
}

} // namespace fileops
