/*
 * POSIX twins of the fake archiver's system helpers.
 */
#include "FakeSystem.h"

#include <unistd.h>

long processId() { return long(::getpid()); }

bool standardInputEmpty()
{
    char c;
    // Only a read of zero bytes counts as end of input.
    return ::read(0, &c, 1) == 0;
}

long startHangingChild()
{
    const pid_t kid = ::fork();
    if (kid == 0)
        for (;;)
            ::pause();
    return long(kid);
}

void handOn(const char* program, char** argv) { ::execv(program, argv); }
