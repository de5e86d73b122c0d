#pragma once

#include "platform/NativePath.h"

#include <QString>

// A path as a message shows it: in full up to 100 characters (UTF-16 units),
// else its start and end around "...", as the stand-in archiver's reasons
// show theirs (platform/ShortenedPath.h), so that a long path (a link
// loop's, say) keeps the message readable.
QString messagePath(const PathString& path);
QString messagePath(const QString& path);
