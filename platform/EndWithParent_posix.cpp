#include "platform/EndWithParent.h"

#include <csignal>
#include <initializer_list>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Ends the whole process group, the tools included, when asked to stop or
// when the program that started us has gone.
void endGroup(int)
{
    if (::getpgrp() == ::getpid())
        ::kill(0, SIGKILL);
    ::_exit(2);
}

} // namespace

void endWithParent()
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
