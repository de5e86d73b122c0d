/*
 * Classifies a path through stat, following links: any stat failure counts as missing, and
 * anything not regular is other with size 0.
 */
#include "platform/PathStatus.h"

#include <sys/stat.h>

PathStatus pathStatus(const PathString& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    if (!S_ISREG(st.st_mode))
        return {PathStatus::Kind::other, 0};
    return {PathStatus::Kind::regularFile, std::uint64_t(st.st_size)};
}
