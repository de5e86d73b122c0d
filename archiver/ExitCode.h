#pragma once
// Exit statuses of the stand-in archiver. They follow RAR's numbering so that a
// caller written for RAR reads them the same way.

#include <string>

namespace standin {

enum ExitCode : int {
    kSuccess = 0,
    kFatal = 2,        // the archive could not be written
    kBadCommand = 7,   // unknown command or switch, missing archive name
    kCannotCreate = 9, // the archive file cannot be created (or already exists)
    kNoFiles = 10,     // nothing to add
    // The archive's kind is not made on this system (Linux archives on
    // Windows); a number of its own, past RAR's list, so no caller reads it
    // as one of RAR's failures.
    kNotMadeHere = 13,
};

// A failure with the status to exit with and the one line to print.
struct Failure {
    int code;
    std::string reason;
};

} // namespace standin
