#pragma once
// Windows self-extracting archives: a 64-bit Windows program made with NSIS
// (LZMA, solid) that unpacks what it holds into the folder it lies in. It
// shows no window but its questions: before it unpacks it asks about each
// file that is there (Replace, Keep, Replace all); run with "/S" it replaces
// none. It exits with 2 when it kept any. A Quake 1 MOD's archive (QuakeMod.h) run in a game's or
// another MOD's folder unpacks into a folder of the MOD's name there
// instead, asking first unless run with "/S". Links are followed: Windows
// has no portable way to carry them.

#include "ExitCode.h"
#include "WindowsArchiveLimits.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace standin {

using windowslimits::kMaxWindowsArchiveBytes;
using windowslimits::kMaxWindowsFileBytes;
using windowslimits::sizeInWords;

// Writes the archive to tempArchive, holding each operand (a file or folder
// path, relative to the current folder or absolute) under its last name
// component. workFolder is a private empty folder for the build; any entry
// named skip is left out. A name Windows cannot carry, two paths that differ
// only in letter case (as Windows compares names), a file or a whole too
// large for the format, a dangling link or a link loop fail the build before
// NSIS runs. NSIS's reasons name the user's files, a full disk the folder
// the archive is written in. modName, when not empty, names the Quake 1 MOD
// the operands are the contents of; a name Windows cannot carry fails too.
std::optional<Failure> buildWindowsArchive(const std::vector<std::string>& operands, const std::string& skip,
                                           const std::string& workFolder, const std::string& tempArchive,
                                           const std::string& modName = {});

// Why a file name cannot be carried into a Windows archive; empty when it can.
std::string windowsNameProblem(const std::string& name);


// What makensis said, in the user's words: the build's link names
// ("src/<group>/f<n>", n counting from 1) replaced by sources[n - 1], and
// any sign of a full disk as "no space left on <outFolder>".
std::string inUsersWords(const std::string& said, const std::vector<std::string>& sources,
                         const std::string& outFolder);

// name as text inside a double-quoted NSIS string: every "$" (the start of
// all that makensis expands: defines, "${U+..}", "$%VAR%", variables, "$\n"),
// quotes and line ends escaped so that nothing in it is read as script and
// the archive holds the name as spelt.
std::string nsisQuoted(const std::string& name);

} // namespace standin
