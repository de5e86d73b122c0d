#pragma once
// Runs the outside tools the stand-in builds archives with (7-Zip, NSIS) and
// turns what they report on failure into one line.

#include "ExitCode.h"

#include <optional>
#include <string>
#include <vector>

namespace standin {

// Runs program with args (no shell) in workingFolder (empty: ours), standard
// input empty, its standard output passed through to ours (progress keeps a
// waiting caller informed), its standard error collected. Returns no failure
// when it exits with 0; else "<label>: <cause>", the cause read as 7-Zip
// reports it, or with firstLine the first line of its standard error (NSIS
// names the fault first and ends with a summary).
std::optional<Failure> runTool(const std::string& label, const std::string& program,
                               const std::vector<std::string>& args, const std::string& workingFolder = {},
                               bool firstLine = false);

inline std::optional<Failure> runSevenZip(const std::string& program, const std::vector<std::string>& args)
{
    return runTool("7-Zip", program, args);
}

// The cause in 7-Zip's error text: for a file it could not read, the file
// and why ("dangling link", "link loop", "Permission denied"); else its last
// line. Empty when it said nothing.
std::string sevenZipCause(const std::string& errors);

} // namespace standin
