// The stand-in archiver: answers to "rar" and "winrar95" for the command lines
// Trelvik's archive jobs use, and writes self-extracting archives with 7-Zip.
// It never asks anything; on failure it prints one line and exits non-zero.
#include "ArchiveBuilder.h"
#include "CommandLine.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> words(argv + 1, argv + argc);
    const std::string self = argc > 0 ? std::string(argv[0]) : std::string("rar");
    const std::string name = self.substr(self.rfind('/') == std::string::npos ? 0 : self.rfind('/') + 1);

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
