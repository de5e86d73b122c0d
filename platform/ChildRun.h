#pragma once
// Runs one outside program to its end, for the stand-in archiver: no shell
// (an argument vector, quoted by the Windows rules there), standard input
// empty so no prompt can wait forever, its standard output passed through to
// ours, its standard error collected for the reason of a failure. When we
// are ended, it is ended with us (EndWithParent.h; a job object on Windows).
// Qt-free; paths and words in the system's spelling (UTF-8 on Windows).

#include <functional>
#include <string>
#include <vector>

namespace childrun {

struct Ending {
    int startError = 0;   // errno value when it could not be started at all
    bool exited = false;  // ended by itself, with exitCode; else by signal
    int exitCode = 0;
    int signal = 0;
    std::string errors;   // its standard error
};

// Runs program with args in workingFolder (empty: ours) and returns once it
// has ended. quietSecond is called with the count so far for each second in
// which it said nothing on standard error.
Ending run(const std::string& program, const std::vector<std::string>& args, const std::string& workingFolder,
           const std::function<void(int quietSeconds)>& quietSecond);

} // namespace childrun
