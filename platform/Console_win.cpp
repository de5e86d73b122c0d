#include "platform/Console.h"

#include <io.h>
#include <windows.h>

namespace console {

bool isTerminal(std::FILE* stream) { return ::_isatty(::_fileno(stream)) != 0; }

int columns(std::FILE* stream)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (handle == INVALID_HANDLE_VALUE || !::GetConsoleScreenBufferInfo(handle, &info))
        return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

} // namespace console
