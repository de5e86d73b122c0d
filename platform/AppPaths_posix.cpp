#include "platform/AppPaths.h"

#include "platform/FileOps.h"
#include "platform/LockedFolder.h"
#include "platform/PathRules.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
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

namespace {

// $variable when it holds an absolute path (relative values are to be
// ignored), else fallback below the home folder; without trailing separator.
PathString xdgFolder(const char* variable, const char* fallback)
{
    PathString folder;
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/') {
        folder = xdg;
    } else {
        const PathString home = homeFolder();
        folder = (home.empty() ? PathString("/tmp") : home) + fallback;
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

constexpr const char kSettingsName[] = "Omvard.ini";

bool isRegularFile(const PathString& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

constexpr const char kOwnFolder[] = "/trelvik";

// The cache folders that were not there when the staging folder in them was
// first named.
std::mutex missingCachesLock;
std::set<PathString>& missingCaches()
{
    static std::set<PathString> folders;
    return folders;
}
std::set<PathString>& namedCaches()
{
    static std::set<PathString> folders;
    return folders;
}

PathString cacheFolder()
{
    PathString cache = xdgFolder("XDG_CACHE_HOME", "/.cache");
    const std::lock_guard lock(missingCachesLock);
    if (namedCaches().insert(cache).second && !fileops::isRealFolder(cache))
        missingCaches().insert(cache);
    return cache;
}

} // namespace

PathString stagingFolder() { return cacheFolder() + kOwnFolder + "/omvd.tmp"; }

PathString userConfigFolder() { return xdgFolder("XDG_CONFIG_HOME", "/.config"); }

std::vector<PathString> configFolders()
{
    std::vector<PathString> folders{userConfigFolder()};
    // Qt lists the user's folder first, by rules of its own that take a
    // relative $XDG_CONFIG_HOME as it is; userConfigFolder() stands for it.
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    for (const QString& location : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        if (location == own)
            continue;
        PathString folder = fromDisplay(location);
        if (folder.empty() || folder.front() != '/')
            continue;
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    return folders;
}

bool usesSettingsBesideProgram(const PathString& programFolder)
{
    return paths::withTrailingSeparator(programFolder, kPathSeparator).rfind("/usr/", 0) != 0;
}

PathString settingsFile(const PathString& programFolder, const std::vector<PathString>& configFolders)
{
    std::vector<PathString> candidates;
    if (usesSettingsBesideProgram(programFolder))
        candidates.push_back(paths::withTrailingSeparator(programFolder, kPathSeparator) + kSettingsName);
    for (const PathString& folder : configFolders)
        candidates.push_back(paths::withTrailingSeparator(folder, kPathSeparator) + "trelvik/" + kSettingsName);
    for (const PathString& candidate : candidates)
        if (isRegularFile(candidate))
            return candidate;
    // Something else where a settings file is looked for (a folder, a pipe,
    // a link that leads nowhere) is the one read, so that reading it says
    // why it is not used rather than passing it over without a word.
    struct stat st;
    for (const PathString& candidate : candidates)
        if (::lstat(candidate.c_str(), &st) == 0)
            return candidate;
    return candidates.empty() ? PathString() : candidates.front();
}

PathString userStateFolder() { return xdgFolder("XDG_STATE_HOME", "/.local/state"); }

PathString windowStateFile() { return userStateFolder() + kOwnFolder + "/state.ini"; }

PathString oldWindowStateFile() { return userConfigFolder() + kOwnFolder + "/state.ini"; }

QString moveOldWindowState(const PathString& from, const PathString& to)
{
    struct stat st;
    if (from == to || ::lstat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || fileops::exists(to))
        return {};
    const PathString folder = std::filesystem::path(to).parent_path().native();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return QCoreApplication::translate("AppPaths", "The folder \"%1\" cannot be created: %2")
            .arg(toDisplay(folder), QString::fromLocal8Bit(ec.message()));
    if (const fileops::Failure failed = fileops::moveFileNoReplace(from, to); !failed.isEmpty())
        return failed;
    ::rmdir(std::filesystem::path(from).parent_path().c_str()); // only when empty
    return {};
}

void removeStagingFolderIfEmpty(const PathString& staging)
{
    // A run's folder belongs to its run, which may be under way beside us
    // (RunFolder.h): only what no run owns is cleared here.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(staging, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().native().rfind("run-", 0) != 0)
            fileops::removeEmptyFolders(it->path().native());
    fileops::removeFolderIfEmpty(staging);
    if (staging != stagingFolder())
        return;
    // Both fail, as they should, while anything is inside: another
    // Trelvik's staging folder, or anything of anyone else's.
    const PathString cache = cacheFolder();
    fileops::removeFolderIfEmpty(cache + kOwnFolder);
    const std::lock_guard lock(missingCachesLock);
    if (missingCaches().count(cache))
        ::rmdir(cache.c_str());
}
