#pragma once
// Windows self-extracting archives: a 64-bit Windows program made with NSIS
// (LZMA, solid) that unpacks what it holds, silently, into the folder it lies
// in. Links are followed: Windows has no portable way to carry them.

#include "ExitCode.h"

#include <optional>
#include <string>
#include <vector>

namespace standin {

// Writes the archive to tempArchive, holding each operand (a file or folder
// path, relative to the current folder or absolute) under its last name
// component. workFolder is a private empty folder for the build; any entry
// named skip is left out. A name Windows cannot carry, a dangling link or a
// link loop fails the build.
std::optional<Failure> buildWindowsArchive(const std::vector<std::string>& operands, const std::string& skip,
                                           const std::string& workFolder, const std::string& tempArchive);

// Why a file name cannot be carried into a Windows archive; empty when it can.
std::string windowsNameProblem(const std::string& name);

// name as text inside a double-quoted NSIS string: "$", quotes and line ends
// escaped so that nothing in it is read as script.
std::string nsisQuoted(const std::string& name);

} // namespace standin
