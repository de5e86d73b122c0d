#pragma once
// Runs 7-Zip's console program and collects what it reports on failure.

#include "ExitCode.h"

#include <optional>
#include <string>
#include <vector>

namespace standin {

// The 7-Zip program: "7zz" on PATH, else the Debian location.
std::string sevenZipProgram();

// The console self-extracting module the archives start with; empty when none
// is installed.
std::string sfxModule();

// Runs program with args (no shell), standard input empty, its standard output
// passed through to ours (progress keeps a waiting caller informed), its
// standard error collected. Returns no failure when it exits with 0.
std::optional<Failure> runSevenZip(const std::string& program, const std::vector<std::string>& args);

} // namespace standin
