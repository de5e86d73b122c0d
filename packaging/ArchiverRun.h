#pragma once
// Starts the archiver for one job and waits, keeping the window live, until
// it has ended and its archive is complete.

#include "packaging/PackEnvironment.h"

#include <QString>
#include <functional>
#include <vector>

struct ArchiverRun {
    bool ok = false;
    QString reason; // empty when ok
};

// Runs program (looked up by name: search path, then the stand-in folder)
// with words in workingFolder. Done only once the archiver has ended with
// status 0 and complete() holds; an archiver that cannot start, fails or ends
// without its archive ends the run at once. One that stalls (see
// PackEnvironment::stallMs; its output is measured in outputFolder, by
// default the working folder) or is stopped through env.stop is killed with
// everything it started.
ArchiverRun runArchiver(const PathString& program, const std::vector<PathString>& words,
                        const PathString& workingFolder, const PackEnvironment& env,
                        const std::function<bool()>& complete, const QString& whatIsMissing,
                        const PathString& outputFolder = {});

// Words for names: a name that starts with "-" comes after "--" so the
// archiver never reads it as a switch.
std::vector<PathString> withNames(std::vector<PathString> words, const std::vector<PathString>& names);
