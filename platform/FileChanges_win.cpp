#include "platform/FileChanges.h"

#include "platform/Utf8Wide_win.h"

#include <random>
#include <windows.h>

namespace filechanges {

namespace {

int lastError() { return errnoFor(::GetLastError()); }

} // namespace

int removeFile(const std::string& path)
{
    const std::wstring wide = wideFromUtf8(path);
    if (::DeleteFileW(wide.c_str()))
        return 0;
    // A link to a folder is a folder's entry on Windows.
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        && (attributes & FILE_ATTRIBUTE_DIRECTORY) && ::RemoveDirectoryW(wide.c_str()))
        return 0;
    return lastError();
}

int removeEmptyFolder(const std::string& path)
{
    return ::RemoveDirectoryW(wideFromUtf8(path).c_str()) ? 0 : lastError();
}

// A new folder inherits its parent's rights, which on Windows are the
// user's own below the profile: nothing to narrow.
int makeFolder(const std::string& path) { return ::CreateDirectoryW(wideFromUtf8(path).c_str(), nullptr) ? 0 : lastError(); }

int makeUniqueFolder(const std::string& prefix, std::string& created)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::mt19937 pick(seed() ^ ::GetCurrentProcessId() ^ ::GetTickCount());
    std::uniform_int_distribution<int> letter(0, int(sizeof kLetters) - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (int i = 0; i < 6; ++i)
            name += kLetters[letter(pick)];
        if (::CreateDirectoryW(wideFromUtf8(name).c_str(), nullptr)) {
            created = name;
            return 0;
        }
        if (::GetLastError() != ERROR_ALREADY_EXISTS)
            return lastError();
    }
    return EEXIST;
}

void markExecutable(const std::string&, bool) {}

int referTo(const std::string& source, const std::string& name)
{
    const std::wstring from = wideFromUtf8(source), to = wideFromUtf8(name);
    // A link's target is not a Win32 path: "/" does not separate in it.
    std::wstring target = from;
    for (auto& c : target)
        if (c == L'/')
            c = L'\\';
    // Some systems (Wine) report a link made that is not there: only a name
    // that leads to the file counts.
    if (::CreateSymbolicLinkW(to.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)
        && ::GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES)
        return 0;
    if (::CreateHardLinkW(to.c_str(), from.c_str(), nullptr))
        return 0;
    return ::CopyFileW(from.c_str(), to.c_str(), TRUE) ? 0 : lastError();
}

std::filesystem::path streamPath(const std::string& path) { return std::filesystem::path(wideFromUtf8(path)); }

} // namespace filechanges
