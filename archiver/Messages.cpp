#include "Messages.h"

#include "platform/FileStatus.h"
#include "platform/ShortenedPath.h"

#include <cerrno>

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
    if (err == ELOOP)
        return "link loop";
    // ENOENT on an entry that is itself a link means its target is missing.
    if (err == ENOENT && filestatus::entryStatus(path).kind == filestatus::Kind::Link)
        return "dangling link";
    return filestatus::errorText(err);
}

bool saysDiskFull(const std::string& said)
{
    // These are substring tests, so a sign anywhere in the text counts.
    static const char* const signs[] = {"No space left", "errno=28 ", "fwrite(", "can't write", "Error writing",
                                        "not enough space", "Disk full"};
    for (const char* sign : signs)
        if (said.find(sign) != std::string::npos)
            return true;
    return false;
}

} // namespace standin
