/*
 * Builds archive names and MOD prefixes by asking the target's ArchiveFormat, so each suffix and
 * prefix rule lives only in that format table.
 */
#include "packaging/ArchiveNames.h"

#include "platform/PathRules.h"

PathString archiveFileName(const PathString& base, ArchiveTarget target, ItemKind kind)
{
    const ArchiveFormat& format = archiveFormat(target);
    return base + (kind == ItemKind::map ? format.mapSuffix : format.modSuffix);
}

PathString mapArchiveBase(const PathString& mapPath)
{
    // "maps/dm1.bsp" gives "dm1".
    return paths::baseUpToFirstDot(paths::fileNamePart(mapPath, kPathSeparator));
}

PathString modArchivePrefix(ArchiveTarget target, ItemKind kind, const PathString& name)
{
    return archiveFormat(target).modPrefix(kind, name);
}
