/*
 * Shortens paths for messages; the native overload passes through toDisplay first.
 */
#include "packaging/MessagePath.h"

#include "platform/ShortenedPath.h"

QString messagePath(const QString& path)
{
    return QString::fromStdU16String(paths::shortenedPath(path.toStdU16String()));
}

QString messagePath(const PathString& path) { return messagePath(toDisplay(path)); }
