/*
 * Lists a folder through a FindFirstFileExW search of folder\*, skipping the dot entries and
 * turning each name into UTF-8. Reads the current folder in two GetCurrentDirectoryW calls.
 */
#include "platform/FolderNames.h"

#include "platform/Utf8Wide_win.h"

#include <windows.h>

namespace foldernames {

std::vector<std::string> namesIn(const std::string& folder, int& error)
{
    error = 0;
    std::wstring pattern = wideFromUtf8(folder);
    if (pattern.empty()) {
        error = ENOENT;
        return {};
    }
    if (pattern.back() != L'\\' && pattern.back() != L'/')
        pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                             nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD why = ::GetLastError();
        error = why == ERROR_FILE_NOT_FOUND ? 0 : errnoFor(why); // an empty drive root lists nothing
        return {};
    }
    std::vector<std::string> names;
    do {
        const std::wstring n = found.cFileName;
        if (n != L"." && n != L"..")
            names.push_back(utf8FromWide(n));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

std::string currentFolder()
{
    // Asked with no buffer, the call returns the size needed, null included.
    const DWORD needed = ::GetCurrentDirectoryW(0, nullptr);
    if (needed == 0)
        return {};
    std::wstring folder(needed, L'\0');
    const DWORD got = ::GetCurrentDirectoryW(needed, folder.data());
    // Success returns the length without the null, below needed; any other result, such as when
    // the folder grew between the calls, gives empty.
    folder.resize(got < needed ? got : 0);
    return utf8FromWide(folder);
}

} // namespace foldernames
