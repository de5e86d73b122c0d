#pragma once
// Starts the archiver for one job and waits, on the calling thread, until it
// has ended and its archive is complete, telling env.progress how far it has
// come meanwhile.

#include "packaging/PackEnvironment.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// How an archiver's run ended; OutcomeWords.h makes the sentence.
enum class ArchiverCode {
    Ran,                // ended with status 0, its archive complete
    StoppedBeforeStart, // a stop was raised before it started
    NotFound,
    CouldNotStart,      // startError: the system's words
    Stopped,            // killed for a stop
    Stalled,            // did nothing for limitMs
    KeptPrinting,       // printed for limitMs without writing its archive
    Crashed,            // number: the signal
    Failed,             // number: the exit code
    EndedWithout,       // ended well, but without what awaited says
    NotWritten,         // no archiver ran; the package written here could not be (startError: why)
};

// What a run waits for besides the archiver's end: its archive, and for a
// map the map moved into it.
struct ArchiverAwaits {
    PathString archiveName;
    bool mapMoved = false;
};

struct ArchiverRun {
    ArchiverCode code = ArchiverCode::Ran;
    PathString program; // as asked for
    int number = 0;
    qint64 limitMs = 0;
    QString startError;
    QString said; // its last line, its own words, in its own language
    ArchiverAwaits awaited;
    bool ok() const { return code == ArchiverCode::Ran; }
};

// Runs program (looked up by name: search path, then the stand-in folder)
// with words in workingFolder. Done only once the archiver has ended with
// status 0 and complete() holds; an archiver that cannot start, fails or ends
// without its archive ends the run at once. One that stalls (see
// PackEnvironment::stallMs; its output is measured in outputFolder, by
// default the working folder) or is stopped through env.stop is killed with
// everything it started. While it runs, env.progress hears how much of
// inputBytes (the size of what it packs; 0: nothing is told) it has come
// through, and all of it once it has ended with its archive complete.
ArchiverRun runArchiver(const PathString& program, const std::vector<PathString>& words,
                        const PathString& workingFolder, const PackEnvironment& env,
                        const std::function<bool()>& complete, const ArchiverAwaits& awaited,
                        const PathString& outputFolder = {}, std::uint64_t inputBytes = 0);

// Words for names: a name that starts with "-" comes after "--" so the
// archiver never reads it as a switch.
std::vector<PathString> withNames(std::vector<PathString> words, const std::vector<PathString>& names);

// The bytes of the files an archive is made of, a folder's counting all the
// files below it.
std::uint64_t inputBytesOf(const std::vector<ExpectedFile>& files);
