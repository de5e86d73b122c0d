#include "ArchiveBuilder.h"

#include "platform/ArchiverTools.h"
#include "platform/FileChanges.h"
#include "platform/FileStatus.h"
#include "platform/FolderNames.h"
#include "platform/RenameNoReplace.h"

#include "Messages.h"
#include "QuakeMod.h"
#include "SevenZip.h"
#include "StandinPaths.h"
#include "WindowsArchive.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace fs = std::filesystem;

namespace standin {

namespace {

using filestatus::exists;
using filestatus::isRealFolder;

std::string errorText(int err) { return filestatus::errorText(err); }

// What 7-Zip is to read, as words it will not take for switches, wildcards or
// list files.
struct Inputs {
    std::vector<std::string> words;
    std::vector<std::string> files;   // every non-folder that goes into the archive
    std::vector<std::string> folders; // every real folder that goes into it
};

// Links are entries of their own: one to a folder is removed, never entered.
void collect(const std::string& path, const std::string& skip, Inputs& in)
{
    if (!isRealFolder(path)) {
        in.files.push_back(path);
        return;
    }
    in.folders.push_back(path);
    int error = 0;
    for (const std::string& name : foldernames::namesIn(path, error))
        if (name != skip)
            collect(path + "/" + name, skip, in);
}

std::string asOperand(const std::string& name) { return isAbsolutePath(name) ? name : "./" + name; }

std::optional<Failure> gatherInputs(const CommandLine& cmd, const std::string& tempName, Inputs& in)
{
    if (cmd.names.empty()) {
        int error = 0;
        const std::vector<std::string> names = foldernames::namesIn(".", error);
        if (error)
            return Failure{kNoFiles, "cannot read the working folder: " + errorText(error)};
        for (const std::string& name : names) {
            if (name == tempName)
                continue;
            const bool folder = filestatus::statusOf(name).kind == filestatus::Kind::Folder;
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
        if (const int err = filechanges::removeFile(f); err != 0 && err != ENOENT && firstError.empty())
            firstError = quotedPath(f) + ": " + errorText(err);
    // Deepest first, so a folder is empty by the time its turn comes; a folder
    // that still holds something new simply stays.
    std::vector<std::string> folders = in.folders;
    std::sort(folders.begin(), folders.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const auto& d : folders)
        filechanges::removeEmptyFolder(d);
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
    const std::string prefix = folder == "." ? std::string(".standin-") : inFolder(folder, ".standin-");
    if (const int err = filechanges::makeUniqueFolder(prefix, tempFolder))
        return Failure{kCannotCreate, "cannot create " + quotedPath(finalName) + ": " + errorText(err)};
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
    const filestatus::Status written = filestatus::statusOf(tempArchive);
    if (written.kind != filestatus::Kind::File || written.bytes == 0)
        return Failure{kFatal, std::string(packer) + " reported success but wrote no archive"};
    filechanges::markExecutable(tempArchive, sfx);
    if (const int err = renameNoReplace(tempArchive.c_str(), finalName.c_str())) {
        if (err == EEXIST)
            return Failure{kCannotCreate, quotedPath(finalName) + " appeared meanwhile; it is not replaced"};
        return Failure{kCannotCreate, "cannot create " + quotedPath(finalName) + ": " + errorText(err)};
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
    if (!windows && !makesLinuxArchives())
        return Failure{kNotMadeHere, "Linux archives are not made on " + std::string(systemName())
                                         + "; make a Windows archive (-sfx" + kWindowsModule + ")"};
    std::string sfx;
    if (cmd.sfx && !windows) {
        sfx = sevenZipSfxModule();
        if (sfx.empty())
            return Failure{kFatal, "the 7-Zip console SFX module (7zCon.sfx) is not installed"};
    }

    std::string tempFolder;
    if (auto failed = makeTempFolder(folder, finalName, tempFolder))
        return failed;
    const std::string tempName = lastName(tempFolder);
    const std::string tempArchive = tempFolder + "/archive";
    auto dropTemp = [&] {
        filechanges::removeFile(tempArchive);
        filechanges::removeEmptyFolder(tempFolder);
    };

    Inputs in;
    if (auto failed = gatherInputs(cmd, tempName, in)) {
        dropTemp();
        return failed;
    }

    if (windows) {
        if (auto failed = buildWindowsArchive(in.words, tempName, tempFolder, tempArchive, quakeModName(cmd))) {
            std::error_code ec;
            fs::remove_all(filechanges::streamPath(tempFolder), ec); // the build's links and script; never the inputs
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
        fs::remove_all(filechanges::streamPath(tempFolder), ec); // what is left is the build's own links and script
    } else
        filechanges::removeEmptyFolder(tempFolder);

    if (cmd.move)
        return removeInputs(in);
    return std::nullopt;
}

} // namespace standin
