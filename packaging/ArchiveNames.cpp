#include "packaging/ArchiveNames.h"

#include "platform/PathRules.h"

PathString archiveFileName(const PathString& base) { return base + TPATH(".exe"); }

PathString mapArchiveBase(const PathString& mapPath)
{
    return paths::baseUpToFirstDot(paths::fileNamePart(mapPath, kPathSeparator));
}

PathString modArchivePrefix(bool quake2, const PathString& name) { return quake2 ? name + TPATH("/") : PathString(); }
