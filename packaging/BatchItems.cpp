/*
 * Builds the batch items for maps and for Quake and Quake 2 MOD folders. Each item pairs a display
 * name and an archive file name with a pack closure and a plan closure over the item's paths, plus
 * its source, output folder and size in bytes. A map's size is the size of its file; a MOD's size
 * is the sum of the regular files found by walking its folder. ModeInfo::batchItemOf picks the
 * builder by the mode's kind, so each entry becomes an item by its own mode's rule.
 */
#include "packaging/BatchItems.h"

#include "core/FoundEntry.h"
#include "core/Modes.h"
#include "packaging/ArchiveJobs.h"
#include "packaging/ArchiveNames.h"
#include "packaging/FileSizeOf.h"
#include "packaging/MapLinkRule.h"
#include "platform/PathRules.h"

#include <filesystem>

namespace {

// The bytes of the files below folder, for the order the batch starts its
// items in: links are not followed and what cannot be read counts nothing.
std::uint64_t bytesBelow(const PathString& folder)
{
    namespace fs = std::filesystem;
    std::uint64_t total = 0;
    std::error_code ec;
    // Every call takes an error_code, so the walk never throws. A folder that cannot be opened or
    // stepped past ends the loop with the total so far, and folders denied by permission are
    // skipped.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            total += it->file_size(ec);
    return total;
}

} // namespace

BatchItem mapBatchItem(const QString& display, const PathString& mapPath, const PathString& outputFolder,
                       const PathString& searchedFolder, ArchiveTarget target)
{
    BatchItem item{display, archiveFileName(mapArchiveBase(mapPath), target, ItemKind::map),
                   [=](const PackEnvironment& env) {
                       // The link rule is checked when the pack closure runs, not when the item is
                       // built. A map refused at that moment gets the rule's words instead of
                       // being packed.
                       const QString refused = refusedMapLink(mapPath, searchedFolder);
                       return refused.isEmpty() ? PackMap(mapPath, outputFolder, env, searchedFolder)
                                                : JobOutcome::refused(refused);
                   },
                   mapPath, outputFolder};
    // The plan makes the same check, so a planned map and a packed one are refused alike. A
    // refusal plans nothing else: the plan's other two parts are left empty.
    item.plan = [=](const PackEnvironment& env) {
        const QString refused = refusedMapLink(mapPath, searchedFolder);
        return refused.isEmpty() ? planMap(mapPath, outputFolder, env) : JobPlan{JobOutcome::refused(refused), {}, {}};
    };
    // This is 0 when no file is at mapPath.
    item.size = FileSizeOf(mapPath);
    return item;
}

BatchItem q1ModBatchItem(const QString& display, const PathString& name, const PathString& parent,
                         const PathString& outputFolder, ArchiveTarget target)
{
    BatchItem item{display, archiveFileName(name, target, ItemKind::q1Mod),
                   [=](const PackEnvironment& env) { return PackQ1Mod(name, parent, outputFolder, env); },
                   paths::withTrailingSeparator(parent, kPathSeparator) + name, outputFolder};
    item.plan = [=](const PackEnvironment& env) { return planQ1Mod(name, parent, outputFolder, env); };
    // The size is measured from the joined source, not from parent, so only this MOD's files
    // count.
    item.size = bytesBelow(item.source);
    return item;
}

BatchItem q2ModBatchItem(const QString& display, const PathString& name, const PathString& parent,
                         const PathString& outputFolder, ArchiveTarget target)
{
    BatchItem item{display, archiveFileName(name, target, ItemKind::q2Mod),
                   [=](const PackEnvironment& env) { return PackQ2Mod(name, parent, outputFolder, env); },
                   paths::withTrailingSeparator(parent, kPathSeparator) + name, outputFolder};
    item.plan = [=](const PackEnvironment& env) { return planQ2Mod(name, parent, outputFolder, env); };
    item.size = bytesBelow(item.source);
    return item;
}

BatchItem ModeInfo::batchItemOf(const Entry& e, const PathString& out, ArchiveTarget target) const
{
    // Any kind other than Maps or Q1Mods is packed as a Quake 2 MOD. MOD items take the entry's
    // native name as their name and its path as the parent.
    if (kind == ModeKind::Maps)
        return mapBatchItem(e.display, e.path, out, e.searchedFolder, target);
    if (kind == ModeKind::Q1Mods)
        return q1ModBatchItem(e.display, e.nativeName(), e.path, out, target);
    return q2ModBatchItem(e.display, e.nativeName(), e.path, out, target);
}
