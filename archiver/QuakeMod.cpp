#include "QuakeMod.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <sys/stat.h>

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
    DIR* dir = ::opendir(".");
    if (!dir)
        return {};
    bool found = false;
    while (const dirent* e = ::readdir(dir)) {
        struct stat st {};
        if (isProgsDat(e->d_name) && ::stat(e->d_name, &st) == 0 && S_ISREG(st.st_mode)) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    if (!found)
        return {};
    std::string name = cmd.archive;
    while (name.size() > 1 && name.back() == '/')
        name.pop_back();
    return name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
}

} // namespace standin
