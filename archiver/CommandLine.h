#pragma once
// The RAR command lines the stand-in understands:
//   <a|m> [-r] [-sfx[<module>]] [--] <archive> [name...]
// The SFX module picks what the archive runs on, as RAR's own modules do: a
// bare "-sfx" or "-sfxlinux.sfx" makes a Linux program, "-sfxwindows.sfx" a
// 64-bit Windows program (module names without regard to case).

#include "ExitCode.h"

#include <string>
#include <variant>
#include <vector>

namespace standin {

enum class SfxTarget { Linux, Windows };

inline constexpr const char* kLinuxModule = "linux.sfx";
inline constexpr const char* kWindowsModule = "windows.sfx";

struct CommandLine {
    bool move = false;    // "m": delete what was archived once the archive is in place
    bool recurse = false; // "-r": take sub-folders along when no names are given
    bool sfx = false;     // "-sfx": self-extracting, ".exe" appended to the name
    SfxTarget target = SfxTarget::Linux;
    std::string archive;            // archive name as given
    std::vector<std::string> names; // empty: everything in the working folder
};

// Parses argv[1..]; any word it does not know is a bad command line.
std::variant<CommandLine, Failure> parseCommandLine(const std::vector<std::string>& words);

} // namespace standin
