/*
 * Finds the Linux archiver tools: makensis and 7zz by a PATH search, with a fixed /usr/bin path
 * when that search finds nothing, and the 7-Zip console module in two fixed places.
 */
#include "platform/ArchiverTools.h"

#include "platform/ProgramLookup.h"

#include <cstdlib>
#include <initializer_list>
#include <sys/stat.h>

namespace {

std::string programOnPath(const std::string& name, const std::string& fallback)
{
    return findProgramOnPath(name, std::getenv("PATH")).value_or(fallback);
}

} // namespace

std::string makensisProgram() { return programOnPath("makensis", "/usr/bin/makensis"); }

bool makesLinuxArchives() { return true; }

const char* systemName() { return "Linux"; }

std::string sevenZipProgram() { return programOnPath("7zz", "/usr/bin/7zz"); }

std::string sevenZipSfxModule()
{
    // Only a regular file counts, and the p7zip place is tried first.
    for (const char* candidate : {"/usr/lib/p7zip/7zCon.sfx", "/usr/lib/7zip/7zCon.sfx"}) {
        struct stat st {};
        if (::stat(candidate, &st) == 0 && S_ISREG(st.st_mode))
            return candidate;
    }
    return {};
}
