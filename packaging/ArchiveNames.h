#pragma once
// The names a job gives what it makes, in one place for the jobs, the batch
// items and the command line's dry run.

#include "packaging/ArchiveFormat.h"
#include "platform/NativePath.h"

// The archive made of an item of kind called base (a map's name up to its
// first ".", a MOD folder's name) for target: "<base>.exe" for the
// self-extracting ones, "<base>.pk3" or "<base>.zip" for a package.
PathString archiveFileName(const PathString& base, ArchiveTarget target, ItemKind kind);

// The base a map's archive is named by: its file name up to its first "."
// ("dm1" for ".../dm1.bsp"); empty when nothing comes before it.
PathString mapArchiveBase(const PathString& mapPath);

// Where a MOD folder called name goes in its archive for target: for the
// self-extracting ones a Quake 2 MOD under its own name ("ctf/"), a Quake 1
// MOD's contents at the top (""); a package holds either under its name.
PathString modArchivePrefix(ArchiveTarget target, ItemKind kind, const PathString& name);
