#pragma once
// The names a job gives what it makes, in one place for the jobs, the batch
// items and the command line's dry run.

#include "platform/NativePath.h"

// The archive made of an item called base (a map's name up to its first
// ".", a MOD folder's name): "<base>.exe", for either target.
PathString archiveFileName(const PathString& base);

// The base a map's archive is named by: its file name up to its first "."
// ("dm1" for ".../dm1.bsp"); empty when nothing comes before it.
PathString mapArchiveBase(const PathString& mapPath);

// Where a MOD folder called name goes in its archive: a Quake 2 MOD under
// its own name ("ctf/"), a Quake 1 MOD's contents at the top ("").
PathString modArchivePrefix(bool quake2, const PathString& name);
