// The stand-in archiver: answers to "rar" and "winrar95" for the command lines
// Trelvik's archive jobs use, and writes self-extracting archives with 7-Zip
// or NSIS. It never asks anything; on failure it prints one line and exits
// non-zero.
#include "ArchiveBuilder.h"
#include "CommandLine.h"

#include "platform/EndWithParent.h"
#include "platform/ProgramArguments.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // The tools are started as our children; a request to stop, or the end
    // of our parent, must take them along rather than leave them writing alone.
    endWithParent();
    const std::vector<std::string> words = programArguments(argc, argv);
    const std::string name = programName(argc, argv, "rar");

    auto parsed = standin::parseCommandLine(words);
    if (auto* failure = std::get_if<standin::Failure>(&parsed)) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), failure->reason.c_str());
        return failure->code;
    }
    if (auto failure = standin::buildArchive(std::get<standin::CommandLine>(parsed))) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), failure->reason.c_str());
        return failure->code;
    }
    return standin::kSuccess;
}
