// The stand-in archiver: answers to "rar" and "winrar95" for the command lines
// Trelvik's archive jobs use, and writes self-extracting archives with 7-Zip.
// It never asks anything; on failure it prints one line and exits non-zero.
#include "ArchiveBuilder.h"
#include "CommandLine.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

namespace {

// Ends the whole process group, 7-Zip included, when asked to stop or when
// the program that started us has gone.
void endGroup(int)
{
    if (::getpgrp() == ::getpid())
        ::kill(0, SIGKILL);
    ::_exit(2);
}

// 7-Zip is started in our process group; a request to stop, or the death
// of our parent, must take it along rather than leave it writing alone.
void stopWithParent()
{
    struct sigaction action {};
    action.sa_handler = endGroup;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(sig, &action, nullptr);
    const pid_t parent = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent)
        endGroup(0);
}

} // namespace

int main(int argc, char** argv)
{
    stopWithParent();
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
