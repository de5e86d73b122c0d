#pragma once
// Helpers for the one-line reasons the stand-in prints.

#include <string>

namespace standin {

// Paths longer than this many characters are shortened in the middle.
inline constexpr std::size_t kMaxShownPathLength = 100;

// path itself when it is short enough, else its start and its end around
// "...", cut only between whole UTF-8 characters.
std::string shortenedPath(const std::string& path, std::size_t limit = kMaxShownPathLength);

// "\"<shortened path>\"", for a reason; control characters show as "?".
std::string quotedPath(const std::string& path);

// The cause of a failure to read path, as a user reads it: "dangling link"
// and "link loop" for links, else the system's own text for err.
std::string readCause(const std::string& path, int err);

// Whether what a tool said on failure means the disk is full: 7-Zip names
// the system's error, makensis says only that a write failed ("fwrite(65536)
// failed", "can't write").
bool saysDiskFull(const std::string& said);

} // namespace standin
