#pragma once
// The names in a folder and the folder relative names are read in, for the
// stand-in archiver. Paths in the system's spelling (bytes on POSIX, UTF-8 on
// Windows). Qt-free.

#include <string>
#include <vector>

namespace foldernames {

// The names folder holds, without "." and "..", in the order the system
// lists them; error (an errno value) is set, and nothing returned, when the
// folder cannot be read.
std::vector<std::string> namesIn(const std::string& folder, int& error);

// The process's current folder; empty when it cannot be told.
std::string currentFolder();

} // namespace foldernames
