#pragma once
// Where the kernel's own views are mounted: proc, sysfs, devtmpfs, cgroup and
// the like, by file system type as updatedb prunes them. They hold no files
// a person keeps, only endless or unreadable entries, so a walk of the disk
// passes them by.

#include "platform/NativePath.h"

#include <string_view>
#include <vector>

// Whether a file system of this type (as /proc/self/mounts names it) is one
// of those views.
bool isPseudoFileSystemType(std::string_view type);

// The mount points of such file systems, as the system lists them now (no
// trailing separator except for the root); empty where it lists none.
std::vector<PathString> pseudoFileSystemMounts();
