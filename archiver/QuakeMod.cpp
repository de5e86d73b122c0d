/*
 * Decides whether a command packs a Quake 1 MOD by looking in the working folder for a regular
 * file named progs.dat in any letter case, and then names the MOD after the archive.
 */
#include "QuakeMod.h"

#include "StandinPaths.h"

#include "platform/FileStatus.h"
#include "platform/FolderNames.h"

#include <algorithm>
#include <cctype>

namespace standin {

namespace {

bool isProgsDat(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name == "progs.dat";
}

} // namespace

std::string quakeModName(const CommandLine& cmd)
{
    if (!cmd.names.empty())
        return {};
    int error = 0;
    bool found = false;
    for (const std::string& name : foldernames::namesIn(".", error))
        if (isProgsDat(name) && filestatus::statusOf(name).kind == filestatus::Kind::File) {
            found = true;
            break;
        }
    if (!found)
        return {};
    // For an archive given as "out/mymod" the MOD is "mymod".
    return standin::lastName(cmd.archive);
}

} // namespace standin
