#include "platform/AppPaths.h"

#include "platform/FileOps.h"
#include "platform/LockedFolder.h"
#include "platform/PathRules.h"

#include <QCoreApplication>
#include <QDir>
#include <cwchar>
#include <filesystem>
#include <windows.h>

#ifndef TRELVIK_STANDIN_RELDIR
#define TRELVIK_STANDIN_RELDIR "."
#endif

namespace {

// The value of a variable, without trailing separators; empty when unset.
PathString environmentFolder(const wchar_t* name)
{
    const DWORD needed = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (needed == 0)
        return {};
    PathString value(needed, L'\0');
    const DWORD got = ::GetEnvironmentVariableW(name, value.data(), needed);
    value.resize(got < needed ? got : 0);
    // Only an absolute path counts: a relative one would mean the current folder.
    if (value.size() < 3 || value[1] != L':' || (value[2] != L'\\' && value[2] != L'/'))
        if (value.rfind(L"\\\\", 0) != 0)
            return {};
    while (value.size() > 3 && (value.back() == L'\\' || value.back() == L'/'))
        value.pop_back();
    return value;
}

constexpr const wchar_t kSettingsName[] = L"Omvard.ini";
constexpr const wchar_t kOwnFolder[] = L"\\trelvik";

bool isRegularFile(const PathString& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

bool existsAtAll(const PathString& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

} // namespace

PathString executableFolder()
{
    PathString self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, self.data(), DWORD(self.size()));
        if (n == 0) {
            self.clear();
            break;
        }
        if (n < self.size()) {
            self.resize(n);
            break;
        }
        self.resize(self.size() * 2);
    }
    PathString folder = self.substr(0, self.find_last_of(L'\\') == PathString::npos ? 0 : self.find_last_of(L'\\'));
    if (folder.empty() && QCoreApplication::instance())
        folder = fromDisplay(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    return paths::withTrailingSeparator(folder, kPathSeparator);
}

PathString standInFolder()
{
    PathString relative = fromDisplay(QStringLiteral(TRELVIK_STANDIN_RELDIR));
    if (relative == L".")
        return executableFolder(); // beside the program, as the Windows build lays it
    for (auto& c : relative)
        if (c == L'/')
            c = L'\\';
    return executableFolder() + relative;
}

PathString homeFolder() { return environmentFolder(L"USERPROFILE"); }

// The staging folder is fixed on drive C, as the archiver's own
// documentation and older archives expect.
PathString stagingFolder() { return L"c:\\omvd.tmp"; }

PathString userConfigFolder()
{
    PathString folder = environmentFolder(L"APPDATA");
    return folder.empty() ? executableFolder().substr(0, executableFolder().size() - 1) : folder;
}

// The settings file is the one beside the program: a Windows program's
// folder is its own, so no other folder is searched.
std::vector<PathString> configFolders() { return {}; }

bool usesSettingsBesideProgram(const PathString&) { return true; }

PathString settingsFile(const PathString& programFolder, const std::vector<PathString>& configFolders)
{
    std::vector<PathString> candidates;
    if (usesSettingsBesideProgram(programFolder))
        candidates.push_back(paths::withTrailingSeparator(programFolder, kPathSeparator) + kSettingsName);
    for (const PathString& folder : configFolders)
        candidates.push_back(paths::withTrailingSeparator(folder, kPathSeparator) + L"trelvik\\" + kSettingsName);
    for (const PathString& candidate : candidates)
        if (isRegularFile(candidate))
            return candidate;
    for (const PathString& candidate : candidates)
        if (existsAtAll(candidate))
            return candidate;
    return candidates.empty() ? PathString() : candidates.front();
}

PathString userStateFolder()
{
    PathString folder = environmentFolder(L"LOCALAPPDATA");
    return folder.empty() ? userConfigFolder() : folder;
}

PathString windowStateFile() { return userStateFolder() + kOwnFolder + L"\\state.ini"; }

PathString oldWindowStateFile() { return userConfigFolder() + kOwnFolder + L"\\state.ini"; }

QString moveOldWindowState(const PathString& from, const PathString& to)
{
    if (from == to || !isRegularFile(from) || fileops::exists(to))
        return {};
    const PathString folder = std::filesystem::path(to).parent_path().native();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return QCoreApplication::translate("AppPaths", "The folder \"%1\" cannot be created: %2")
            .arg(toDisplay(folder), QString::fromLocal8Bit(ec.message()));
    if (const fileops::Failure failed = fileops::moveFileNoReplace(from, to); !failed.isEmpty())
        return failed;
    ::RemoveDirectoryW(std::filesystem::path(from).parent_path().c_str()); // only when empty
    return {};
}

void removeStagingFolderIfEmpty(const PathString& staging)
{
    // A run's folder belongs to its run, which may be under way beside us
    // (RunFolder.h): only what no run owns is cleared here.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(staging, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().native().rfind(L"run-", 0) != 0)
            fileops::removeEmptyFolders(it->path().native());
    fileops::removeFolderIfEmpty(staging);
}
