#include "ArchiveBuilder.h"

#include "platform/RenameNoReplace.h"

#include "Messages.h"
#include "QuakeMod.h"
#include "SevenZip.h"
#include "WindowsArchive.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace standin {

namespace {

bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0; // a dangling link is still a name that is taken
}

bool isRealFolder(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string folderOf(const std::string& path)
{
    const auto at = path.rfind('/');
    if (at == std::string::npos)
        return ".";
    return at == 0 ? "/" : path.substr(0, at);
}

std::string errorText() { return std::strerror(errno); }

// What 7-Zip is to read, as words it will not take for switches, wildcards or
// list files.
struct Inputs {
    std::vector<std::string> words;
    std::vector<std::string> files;   // every non-folder that goes into the archive
    std::vector<std::string> folders; // every real folder that goes into it
};

void collect(const std::string& path, const std::string& skip, Inputs& in)
{
    if (!isRealFolder(path)) {
        in.files.push_back(path);
        return;
    }
    in.folders.push_back(path);
    std::error_code ec;
    for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string p = it->path().native();
        if (it->path().filename() == skip) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_directory(ec) && !it->is_symlink(ec))
            in.folders.push_back(p);
        else
            in.files.push_back(p);
    }
}

std::string asOperand(const std::string& name) { return name[0] == '/' ? name : "./" + name; }

std::optional<Failure> gatherInputs(const CommandLine& cmd, const std::string& tempName, Inputs& in)
{
    if (cmd.names.empty()) {
        std::error_code ec;
        fs::directory_iterator it(".", ec);
        if (ec)
            return Failure{kNoFiles, "cannot read the working folder: " + ec.message()};
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            const std::string name = it->path().filename().native();
            if (name == tempName)
                continue;
            const bool folder = isRealFolder(name) || (it->is_directory(ec));
            if (folder && !cmd.recurse)
                continue; // without -r only the files of the working folder count
            in.words.push_back(asOperand(name));
            collect(name, tempName, in);
        }
    } else {
        for (const auto& name : cmd.names) {
            if (!exists(name))
                return Failure{kNoFiles, "no files to add: " + quotedPath(name) + " does not exist"};
            in.words.push_back(asOperand(name));
            collect(name, tempName, in);
        }
    }
    if (in.words.empty())
        return Failure{kNoFiles, "no files to add"};
    return std::nullopt;
}

std::optional<Failure> removeInputs(const Inputs& in)
{
    std::string firstError;
    for (const auto& f : in.files)
        if (::unlink(f.c_str()) != 0 && errno != ENOENT && firstError.empty())
            firstError = quotedPath(f) + ": " + errorText();
    // Deepest first, so a folder is empty by the time its turn comes; a folder
    // that still holds something new simply stays.
    std::vector<std::string> folders = in.folders;
    std::sort(folders.begin(), folders.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const auto& d : folders)
        ::rmdir(d.c_str());
    if (!firstError.empty())
        return Failure{kFatal, "archive written, but cannot delete " + firstError};
    return std::nullopt;
}

// Makes the private folder the archive is written in, next to its final
// place, so the final name never shows a half-written file and the rename
// stays on one file system.
std::optional<Failure> makeTempFolder(const std::string& folder, const std::string& finalName,
                                      std::string& tempFolder)
{
    std::string tempTemplate = (folder == "/" ? "" : folder) + "/.standin-XXXXXX";
    if (folder == ".")
        tempTemplate = ".standin-XXXXXX";
    std::vector<char> buf(tempTemplate.begin(), tempTemplate.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data()))
        return Failure{kCannotCreate, "cannot create " + quotedPath(finalName) + ": " + errorText()};
    tempFolder = buf.data();
    return std::nullopt;
}

// Packs words into tempArchive with 7-Zip, as a console SFX with the module
// sfx unless that is empty; skip (the private folder's name) stays out.
std::optional<Failure> packWithSevenZip(const std::string& sfx, const std::vector<std::string>& words,
                                        const std::string& skip, const std::string& tempArchive,
                                        const std::string& folder)
{
    // LZMA2 without the newer branch filters: every 7zCon.sfx can unpack
    // it. Links are followed, not stored as links: the console module
    // unpacks a stored link as an empty file. Progress goes to standard
    // output so a caller waiting on us sees life.
    std::vector<std::string> args = {"a", "-t7z", "-m0=LZMA2", "-mf=off", "-spd", "-bsp1", "-y", "-xr!" + skip};
    if (!sfx.empty())
        args.push_back("-sfx" + sfx);
    args.push_back("--");
    args.push_back(tempArchive);
    args.insert(args.end(), words.begin(), words.end());
    auto failed = runSevenZip(sevenZipProgram(), args);
    if (failed && saysDiskFull(failed->reason))
        failed->reason = "no space left on " + quotedPath(folder == "." ? std::string(".") : folder);
    return failed;
}

// Moves the archive the packer (named) wrote to its final name, never
// over anything there.
std::optional<Failure> placeArchive(const std::string& tempArchive, const std::string& finalName, bool sfx,
                                    const char* packer)
{
    struct stat st {};
    if (::stat(tempArchive.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
        return Failure{kFatal, std::string(packer) + " reported success but wrote no archive"};
    ::chmod(tempArchive.c_str(), sfx ? 0755 : 0644);
    if (const int err = renameNoReplace(tempArchive.c_str(), finalName.c_str())) {
        if (err == EEXIST)
            return Failure{kCannotCreate, quotedPath(finalName) + " appeared meanwhile; it is not replaced"};
        return Failure{kCannotCreate, "cannot create " + quotedPath(finalName) + ": " + std::strerror(err)};
    }
    return std::nullopt;
}

} // namespace

std::optional<Failure> buildArchive(const CommandLine& cmd)
{
    const std::string finalName = cmd.archive + (cmd.sfx ? ".exe" : ".7z");
    if (exists(finalName))
        return Failure{kCannotCreate, quotedPath(finalName) + " already exists; it is not replaced"};
    const std::string folder = folderOf(finalName);
    if (!isRealFolder(folder))
        return Failure{kCannotCreate, "cannot create " + quotedPath(finalName) + ": no folder " + quotedPath(folder)};

    const bool windows = cmd.sfx && cmd.target == SfxTarget::Windows;
    std::string sfx;
    if (cmd.sfx && !windows) {
        sfx = sfxModule();
        if (sfx.empty())
            return Failure{kFatal, "the 7-Zip console SFX module (7zCon.sfx) is not installed"};
    }

    std::string tempFolder;
    if (auto failed = makeTempFolder(folder, finalName, tempFolder))
        return failed;
    const std::string tempName = fs::path(tempFolder).filename().native();
    const std::string tempArchive = tempFolder + "/archive";
    auto dropTemp = [&] {
        ::unlink(tempArchive.c_str());
        ::rmdir(tempFolder.c_str());
    };

    Inputs in;
    if (auto failed = gatherInputs(cmd, tempName, in)) {
        dropTemp();
        return failed;
    }

    if (windows) {
        if (auto failed = buildWindowsArchive(in.words, tempName, tempFolder, tempArchive, quakeModName(cmd))) {
            std::error_code ec;
            fs::remove_all(tempFolder, ec); // the build's links and script; never the inputs
            return failed;
        }
    } else if (auto failed = packWithSevenZip(sfx, in.words, tempName, tempArchive, folder)) {
        dropTemp();
        return failed;
    }

    if (auto failed = placeArchive(tempArchive, finalName, cmd.sfx, windows ? "NSIS" : "7-Zip")) {
        dropTemp();
        return failed;
    }
    if (windows) {
        std::error_code ec;
        fs::remove_all(tempFolder, ec); // what is left is the build's own links and script
    } else
        ::rmdir(tempFolder.c_str());

    if (cmd.move)
        return removeInputs(in);
    return std::nullopt;
}

} // namespace standin
