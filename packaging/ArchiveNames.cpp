#include "packaging/ArchiveNames.h"

PathString archiveFileName(const PathString& base, ArchiveTarget target, ItemKind kind)
{
    const ArchiveFormat& format = archiveFormat(target);
    return base + (kind == ItemKind::map ? format.mapSuffix : format.modSuffix);
}

PathString modArchivePrefix(ArchiveTarget target, ItemKind kind, const PathString& name)
{
    return archiveFormat(target).modPrefix(kind, name);
}
