#include "core/FoundEntry.h"

#include "platform/PathRules.h"

Entry mapEntry(const PathString& file) { return {toDisplay(paths::fileNamePart(file, kPathSeparator)), file}; }

std::optional<Entry> modEntry(const PathString& modFolder)
{
    const auto split = paths::splitModPath(modFolder, kPathSeparator);
    if (split.name.empty())
        return std::nullopt;
    return Entry{toDisplay(split.name), split.parent, split.name};
}

std::optional<Entry> foundEntry(const ModeInfo& mode, const PathString& file)
{
    if (mode.name == kModeMaps)
        return mapEntry(file);
    return modEntry(paths::withoutLastComponent(file, kPathSeparator));
}

PathString entryLocation(const Entry& entry)
{
    if (entry.name.empty())
        return entry.path;
    return paths::withTrailingSeparator(entry.path, kPathSeparator) + entry.name;
}
