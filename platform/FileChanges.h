#pragma once
// The changes the stand-in archiver makes to files and folders, Qt-free.
// Paths in the system's spelling (bytes on POSIX, UTF-8 on Windows). Each
// returns 0 or the errno value of its failure.

#include <filesystem>
#include <string>

namespace filechanges {

// Removes a file (or a link, never what it leads to).
int removeFile(const std::string& path);

// Removes a folder when it is empty; one that holds anything stays.
int removeEmptyFolder(const std::string& path);

// Makes a folder only this user may enter.
int makeFolder(const std::string& path);

// Makes a new private folder named prefix followed by six characters that
// no other name in its folder has; created holds its path.
int makeUniqueFolder(const std::string& prefix, std::string& created);

// Lets a file be run as a program (POSIX modes 0755; else 0644). Windows
// runs a program by its name: nothing to do there.
void markExecutable(const std::string& path, bool executable);

// Makes name refer to the file source, so that a tool given name reads
// source: a symbolic link; on Windows, where one needs a privilege, a hard
// link, and on a volume without links a copy.
int referTo(const std::string& source, const std::string& name);

// path as the standard library's streams and file calls take it.
std::filesystem::path streamPath(const std::string& path);

} // namespace filechanges
