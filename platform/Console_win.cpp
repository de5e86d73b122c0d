#include "platform/Console.h"

#include <cstdio>
#include <string>
#include <io.h>
// windows.h first: shellapi.h builds on its types.
#include <windows.h>
#include <shellapi.h>

namespace console {

void openClosedStandardStreams()
{
    // A program started without standard handles (from a window, with
    // nothing redirected) gets the null device for each, so that what it
    // prints goes nowhere instead of into a file opened later.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::_get_osfhandle(fd) != -1 && ::_get_osfhandle(fd) != -2)
            continue;
        std::FILE* stream = fd == 0 ? stdin : fd == 1 ? stdout : stderr;
        std::FILE* reopened = nullptr;
        ::freopen_s(&reopened, "NUL", "r", stream);
    }
}

std::vector<PathString> arguments(int, char*[])
{
    std::vector<PathString> words;
    int count = 0;
    wchar_t** split = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!split)
        return words;
    for (int i = 1; i < count; ++i)
        words.emplace_back(split[i]);
    ::LocalFree(split);
    return words;
}

bool writePath(std::FILE* stream, const PathString& path)
{
    if (path.empty())
        return true;
    const HANDLE out = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode = 0;
    if (::GetConsoleMode(out, &mode)) {
        // What is buffered goes first, so the order holds.
        if (!flush(stream))
            return false;
        DWORD written = 0;
        if (::WriteConsoleW(out, path.data(), DWORD(path.size()), &written, nullptr) && written == path.size())
            return true;
    }
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, path.data(), int(path.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(std::size_t(n > 0 ? n : 0), '\0');
    if (n > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, path.data(), int(path.size()), bytes.data(), n, nullptr, nullptr);
    return write(stream, bytes.data(), bytes.size());
}

bool isTerminal(std::FILE* stream)
{
    DWORD mode = 0;
    return ::GetConsoleMode(reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream))), &mode) != 0;
}

int columns(std::FILE* stream)
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream))), &info))
        return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

} // namespace console
