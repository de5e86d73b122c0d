/*
 * Applies the lookup rules with '/' and tests each candidate with stat and access.
 */
#include "platform/ProgramLookup.h"

#include <sys/stat.h>
#include <unistd.h>

std::vector<std::string> searchPathFolders(const char* pathVariable)
{
    return pathVariable ? lookup::splitSearchPath(pathVariable, '/') : std::vector<std::string>{};
}

std::optional<std::string> programInFolder(const std::string& name, const std::string& folder)
{
    if (!lookup::isPlainProgramName(name, '/') || !lookup::isAbsoluteFolder(folder, '/'))
        return std::nullopt;
    std::string path = lookup::inFolder(folder, name, '/');
    if (!isStartableFile(path))
        return std::nullopt;
    return path;
}

bool isStartableFile(const std::string& path)
{
    struct stat st {};
    // stat follows links, so a link to a regular executable file passes; a folder fails S_ISREG
    // even when it has execute permission.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}
