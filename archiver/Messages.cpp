#include "Messages.h"

#include "platform/ShortenedPath.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace standin {

std::string quotedPath(const std::string& path)
{
    std::string quoted(1, '"');
    // Control characters (a line end in a name) would break the one line.
    for (const char c : paths::shortenedPath(path))
        quoted += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    quoted += '"';
    return quoted;
}

std::string readCause(const std::string& path, int err)
{
    struct stat st {};
    if (err == ELOOP)
        return "link loop";
    if (err == ENOENT && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        return "dangling link";
    return std::strerror(err);
}

bool saysDiskFull(const std::string& said)
{
    static const char* const signs[] = {"No space left", "errno=28 ", "fwrite(", "can't write", "Error writing",
                                        "not enough space", "Disk full"};
    for (const char* sign : signs)
        if (said.find(sign) != std::string::npos)
            return true;
    return false;
}

} // namespace standin
