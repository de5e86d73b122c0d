#include "platform/Console.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace console {

bool isTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

int columns(std::FILE* stream)
{
    winsize size{};
    if (::ioctl(::fileno(stream), TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
}

} // namespace console
