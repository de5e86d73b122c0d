/*
 * Lists a folder through opendir and readdir, leaving out the dot entries, and reads the current
 * folder through getcwd.
 */
#include "platform/FolderNames.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <unistd.h>

namespace foldernames {

std::vector<std::string> namesIn(const std::string& folder, int& error)
{
    error = 0;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        error = errno;
        return {};
    }
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..")
            names.push_back(n);
    }
    ::closedir(dir);
    return names;
}

std::string currentFolder()
{
    // A null buffer with size zero lets getcwd allocate the needed size, freed below; null means
    // failure and is returned as empty.
    char* here = ::getcwd(nullptr, 0);
    const std::string folder = here ? here : "";
    std::free(here);
    return folder;
}

} // namespace foldernames
