/*
 * Builds entries from found paths. A map keeps its full path and is shown by its file name. A MOD
 * folder is first resolved if it is a symbolic link, then split into its parent and its name.
 * entryLocation rebuilds the path an entry stands for.
 */
#include "core/FoundEntry.h"

#include "platform/PathRules.h"

#include <filesystem>

Entry mapEntry(const PathString& file)
{
    return {toDisplay(paths::fileNamePart(file, kPathSeparator)), file, {}, {}, EntryKind::map, ModeKind::Maps};
}

std::optional<Entry> modEntry(const PathString& modFolder, ModeKind mode)
{
    std::error_code ec;
    PathString folder = modFolder;
    // If the link cannot be resolved (canonical sets ec), the link's own path is kept.
    if (std::filesystem::is_symlink(std::filesystem::path(modFolder), ec)) {
        const std::filesystem::path target = std::filesystem::canonical(std::filesystem::path(modFolder), ec);
        if (!ec)
            folder = target.native();
    }
    const auto split = paths::splitModPath(folder, kPathSeparator);
    // An empty name means the root, which has no MOD entry.
    if (split.name.empty())
        return std::nullopt;
    return Entry{toDisplay(split.name), split.parent, split.name, {}, EntryKind::modFolder, mode};
}

std::optional<Entry> foundEntry(const ModeInfo& mode, const PathString& file, const PathString& searchedFolder)
{
    return mode.entryOfFoundFile(file, searchedFolder);
}

PathString entryLocation(const Entry& entry)
{
    if (entry.kind == EntryKind::map)
        return entry.path;
    // A MOD's location is its parent and its name joined, e.g. "/games/quake/" and "mymod" give
    // "/games/quake/mymod".
    return paths::withTrailingSeparator(entry.path, kPathSeparator) + entry.name;
}
