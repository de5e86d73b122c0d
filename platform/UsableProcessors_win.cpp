#include "platform/UsableProcessors.h"

#include <bit>
#include <thread>
#include <windows.h>

int usableProcessorCount()
{
    // The affinity mask covers the process's processor group (up to 64).
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0)
        return std::popcount(static_cast<unsigned long long>(process));
    const unsigned all = std::thread::hardware_concurrency();
    return all > 0 ? int(all) : 1;
}
