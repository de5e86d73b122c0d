#pragma once
// The RAR command lines the stand-in understands:
//   <a|m> [-r] [-sfx] [--] <archive> [name...]

#include "ExitCode.h"

#include <string>
#include <variant>
#include <vector>

namespace standin {

struct CommandLine {
    bool move = false;              // "m": delete what was archived once the archive is in place
    bool recurse = false;           // "-r": take sub-folders along when no names are given
    bool sfx = false;               // "-sfx": self-extracting, ".exe" appended to the name
    std::string archive;            // archive name as given
    std::vector<std::string> names; // empty: everything in the working folder
};

// Parses argv[1..]; any word it does not know is a bad command line.
std::variant<CommandLine, Failure> parseCommandLine(const std::vector<std::string>& words);

} // namespace standin
