#include "platform/UsableProcessors.h"

#include <cerrno>
#include <sched.h>
#include <thread>

int usableProcessorCount()
{
    // The set must be as large as the kernel's; a machine with more
    // processors than the default set holds answers EINVAL, so grow it.
    for (int size = CPU_SETSIZE; size <= (1 << 16); size *= 2) {
        cpu_set_t* set = CPU_ALLOC(size);
        if (!set)
            break;
        const std::size_t bytes = CPU_ALLOC_SIZE(size);
        CPU_ZERO_S(bytes, set);
        const int got = ::sched_getaffinity(0, bytes, set);
        const int count = got == 0 ? CPU_COUNT_S(bytes, set) : 0;
        const int err = errno;
        CPU_FREE(set);
        if (got == 0 && count > 0)
            return count;
        if (got != 0 && err != EINVAL)
            break;
    }
    const unsigned all = std::thread::hardware_concurrency();
    return all > 0 ? int(all) : 1;
}
