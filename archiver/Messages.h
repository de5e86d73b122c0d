#pragma once
// Helpers for the one-line reasons the stand-in prints.

#include <string>

namespace standin {

// "\"<path>\"", for a reason: shortened in the middle as the core's messages
// shorten paths (platform/ShortenedPath.h); control characters show as "?".
std::string quotedPath(const std::string& path);

// The cause of a failure to read path, as a user reads it: "dangling link"
// and "link loop" for links, else the system's own text for err.
std::string readCause(const std::string& path, int err);

// Whether what a tool said on failure means the disk is full: 7-Zip names
// the system's error, makensis says only that a write failed ("fwrite(65536)
// failed", "can't write").
bool saysDiskFull(const std::string& said);

} // namespace standin
