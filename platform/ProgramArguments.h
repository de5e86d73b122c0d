#pragma once
// A console program's own words, Qt-free: main's argv on POSIX (bytes as
// given); on Windows the wide command line, as UTF-8, since the narrow argv
// there holds only what the ANSI code page can spell.

#include <string>
#include <vector>

// The words after the program's name.
std::vector<std::string> programArguments(int argc, char** argv);

// The name the program was started by, without its folder (and on Windows
// without ".exe"), for the start of its messages; fallback when there is none.
std::string programName(int argc, char** argv, const std::string& fallback);
