/*
 * Carries out each file change with a single POSIX call, returning 0 on success or the errno that
 * call left. Only makeUniqueFolder does more: it builds the pattern that mkdtemp fills in.
 */
#include "platform/FileChanges.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace filechanges {

int removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

int removeEmptyFolder(const std::string& path) { return ::rmdir(path.c_str()) == 0 ? 0 : errno; }

int makeFolder(const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0 ? 0 : errno; }

int makeUniqueFolder(const std::string& prefix, std::string& created)
{
    // mkdtemp rewrites six trailing X's in place, so it needs a writable, NUL-ended buffer: prefix
    // "tmp/a" becomes "tmp/aXXXXXX", then a name such as "tmp/a3fQz9".
    std::vector<char> buf(prefix.begin(), prefix.end());
    for (const char c : std::string("XXXXXX"))
        buf.push_back(c);
    buf.push_back('\0');
    if (!::mkdtemp(buf.data()))
        return errno;
    created = buf.data();
    return 0;
}

void markExecutable(const std::string& path, bool executable) { ::chmod(path.c_str(), executable ? 0755 : 0644); }

int referTo(const std::string& source, const std::string& name)
{
    return ::symlink(source.c_str(), name.c_str()) == 0 ? 0 : errno;
}

std::filesystem::path streamPath(const std::string& path) { return std::filesystem::path(path); }

} // namespace filechanges
