#pragma once
// Starting an outside program without a shell: a program path and its words,
// an explicit working folder, empty standard input, output kept for the
// failure reason. The child runs in its own process group so that stopping it
// also stops whatever it started.

#include "platform/NativePath.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

class Process {
public:
    Process();
    ~Process(); // a child still running is stopped
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Starts program (a full path) with arguments in workingFolder, which must
    // be an existing folder. On failure nothing runs and errorString() says why.
    bool start(const PathString& program, const std::vector<PathString>& arguments, const PathString& workingFolder);
    QString errorString() const;

    // Waits up to ms for the child to end, collecting its output meanwhile;
    // returns as soon as it has ended (true) or when ms have passed (false).
    // What is left of its process group when it ends is stopped then.
    bool waitForExit(int ms);
    bool hasExited() const;
    bool exitedNormally() const;
    int exitCode() const;
    int exitSignal() const;

    // Keeps everything the child writes to standard output, not only its last
    // lines (for a listing read in full); call before start.
    void keepWholeOutput();
    // What the child wrote to standard output: all of it after
    // keepWholeOutput(), else at least its last 8 KB.
    const std::string& standardOutput() const;

    // True when the child has written anything since the last call.
    bool takeActivity();

    // The last non-empty line the child wrote to standard error, else to
    // standard output; empty when it wrote nothing.
    QString lastOutputLine() const;

    // The processor time, in ms, that the child's process group has used so
    // far (its members now, and the children they have reaped); -1 when the
    // system cannot tell.
    qint64 groupCpuMs() const;

    // The bytes the members of the child's process group now running have
    // read so far, from files and pipes (what a member that has ended read
    // no longer counts); -1 when the system cannot tell.
    qint64 groupBytesRead() const;

    // Stops the child and everything in its process group, and reaps it.
    void kill();

private:
    void readAvailable();
    void closeAll();

    // What the operating system hands out for a child lives with the
    // platform's implementation.
    struct State;
    std::unique_ptr<State> s_;
};

// The folders of the PATH environment variable, in order (searchPathFolders
// in ProgramLookup.h: empty and relative entries, which would mean the
// current folder, are left out).
std::vector<PathString> systemSearchPath();

// The first program named name in searchPath, else in fallbackFolder, by the
// rules of programInFolder in ProgramLookup.h; empty when there is none.
PathString findProgram(const PathString& name, const std::vector<PathString>& searchPath,
                       const PathString& fallbackFolder);
