#include "platform/Console.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace console {

void openClosedStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The ones below fd are open by now, so the lowest free number is
        // fd itself.
        const int opened = ::open("/dev/null", O_RDONLY);
        if (opened < 0)
            return; // no null device: nothing better can be done
        if (opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

bool isTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

int columns(std::FILE* stream)
{
    winsize size{};
    if (::ioctl(::fileno(stream), TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
}

bool writePath(std::FILE* stream, const PathString& path) { return write(stream, path.data(), path.size()); }

std::vector<PathString> arguments(int argc, char* argv[])
{
    return argc > 1 ? std::vector<PathString>(argv + 1, argv + argc) : std::vector<PathString>();
}

} // namespace console
