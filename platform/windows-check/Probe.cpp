// Calls each Qt-free platform function once, so that linking shows every
// Windows twin complete. Prints what it found, for a look under Wine.
#include "platform/ProgramLookup.h"
#include "platform/ShortenedPath.h"
#include "platform/UsableProcessors.h"

#include <cstdio>
#include <cstdlib>

int main()
{
    const char* path = std::getenv("PATH");
    for (const std::string& folder : searchPathFolders(path))
        std::printf("folder %s\n", folder.c_str());
    const std::optional<std::string> cmd = findProgramOnPath("cmd", path);
    std::printf("cmd %s\n", cmd ? cmd->c_str() : "(none)");
    std::printf("processors %d\n", usableProcessorCount());
    std::printf("shortened %s\n", paths::shortenedPath(std::string(150, 'a')).c_str());
    return 0;
}
