#include "platform/AppPaths.h"

#include "platform/FileOps.h"
#include "platform/PathRules.h"

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

#ifndef TRELVIK_STANDIN_RELDIR
#define TRELVIK_STANDIN_RELDIR "../lib/trelvik"
#endif

PathString executableFolder()
{
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    PathString folder;
    if (!ec)
        folder = self.parent_path().native();
    else if (QCoreApplication::instance())
        folder = fromDisplay(QCoreApplication::applicationDirPath());
    return paths::withTrailingSeparator(folder, kPathSeparator);
}

PathString standInFolder() { return executableFolder() + PathString(TRELVIK_STANDIN_RELDIR); }

PathString homeFolder()
{
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        if (const passwd* pw = ::getpwuid(::getuid()))
            home = pw->pw_dir;
    PathString folder = home ? home : "";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

PathString stagingFolder()
{
    PathString cache;
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/') { // relative values are to be ignored
        cache = xdg;
    } else {
        const PathString home = homeFolder();
        cache = (home.empty() ? PathString("/tmp") : home) + "/.cache";
    }
    while (cache.size() > 1 && cache.back() == '/')
        cache.pop_back();
    return cache + "/omvd.tmp";
}

void removeStagingFolderIfEmpty(const PathString& staging)
{
    // So that the staging folder is not anyone's working folder.
    [[maybe_unused]] const int rc = ::chdir("/");
    fileops::removeEmptyFolders(staging);
}
