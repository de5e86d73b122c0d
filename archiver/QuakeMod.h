#pragma once
// Which archives hold a Quake 1 MOD. The MOD job's command line is RAR's
// ("rar a -r -sfx <name>" in the MOD folder, or in a copy of it), so the
// stand-in learns it from what it is given: an archive of the whole working
// folder (no names listed) whose top holds a file "progs.dat" (any letter
// case, as the games find it) is the MOD's, and the MOD is named as the
// archive, without its folders. Map archives hold game folders at their top
// and Q2 MOD archives list the MOD folder by name, so neither is taken for
// one. A folder packed that way without a progs.dat is not a MOD to us
// either: its archive unpacks beside itself, as any other does.

#include "CommandLine.h"

#include <string>

namespace standin {

// The MOD's name when cmd archives a Quake 1 MOD (see above), read in the
// current folder; empty otherwise.
std::string quakeModName(const CommandLine& cmd);

} // namespace standin
