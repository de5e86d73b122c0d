/*
 * Writes and flushes standard streams, recording each stream's first error number in one map
 * shared under a single lock; writeFailure later reports that number, or EIO when the stream's
 * error flag is set but nothing was recorded.
 */
#include "platform/Console.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace console {

namespace {

std::mutex failuresLock;
std::map<std::FILE*, int>& failures()
{
    static std::map<std::FILE*, int> byStream;
    return byStream;
}

bool noteFailure(std::FILE* stream, int error)
{
    const std::lock_guard lock(failuresLock);
    // try_emplace keeps only the first failure, and an errno of 0 is stored as EIO so that a
    // recorded failure never reads as none.
    failures().try_emplace(stream, error != 0 ? error : EIO);
    return false;
}

} // namespace

bool terminalIsDumb()
{
    const char* term = std::getenv("TERM");
    return term && std::strcmp(term, "dumb") == 0;
}

bool write(std::FILE* stream, const void* data, std::size_t size)
{
    errno = 0;
    if (size == 0 || std::fwrite(data, 1, size, stream) == size)
        return true;
    return noteFailure(stream, errno);
}

bool flush(std::FILE* stream)
{
    errno = 0;
    if (std::fflush(stream) == 0 && !std::ferror(stream))
        return true;
    return noteFailure(stream, errno);
}

int writeFailure(std::FILE* stream)
{
    const std::lock_guard lock(failuresLock);
    const auto it = failures().find(stream);
    if (it != failures().end())
        return it->second;
    return std::ferror(stream) ? EIO : 0;
}

} // namespace console
