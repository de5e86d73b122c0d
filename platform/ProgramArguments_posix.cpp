/*
 * Reads a program's arguments and bare name straight from POSIX argv, with the bytes as given.
 */
#include "platform/ProgramArguments.h"

std::vector<std::string> programArguments(int argc, char** argv)
{
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

std::string programName(int argc, char** argv, const std::string& fallback)
{
    const std::string self = argc > 0 ? std::string(argv[0]) : fallback;
    // Keeps what follows the last '/': "/usr/bin/tool" gives "tool".
    return self.substr(self.rfind('/') == std::string::npos ? 0 : self.rfind('/') + 1);
}
