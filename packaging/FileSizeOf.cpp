#include "packaging/FileSizeOf.h"

#include <sys/stat.h>

qint32 FileSizeOf(const PathString& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return 0;
    return qint32(quint32(quint64(st.st_size) & 0xffffffffu));
}
