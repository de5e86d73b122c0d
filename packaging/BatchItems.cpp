#include "packaging/BatchItems.h"

#include "packaging/ArchiveJobs.h"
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
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            total += it->file_size(ec);
    return total;
}

BatchItem withSize(BatchItem item, std::uint64_t size)
{
    item.size = size;
    return item;
}

} // namespace

BatchItem mapBatchItem(const QString& display, const PathString& mapPath, const PathString& outputFolder,
                       const PathString& searchedFolder)
{
    const PathString base = paths::baseUpToFirstDot(paths::fileNamePart(mapPath, kPathSeparator));
    return withSize({display, base + TPATH(".exe"),
                     [=](const PackEnvironment& env) {
                         JobOutcome refused;
                         refused.reason = refusedMapLink(mapPath, searchedFolder);
                         return refused.reason.isEmpty() ? PackMap(mapPath, outputFolder, env) : refused;
                     },
                     mapPath, outputFolder},
                    FileSizeOf(mapPath));
}

BatchItem q1ModBatchItem(const QString& display, const PathString& name, const PathString& parent,
                         const PathString& outputFolder)
{
    const PathString folder = paths::withTrailingSeparator(parent, kPathSeparator) + name;
    return withSize({display, name + TPATH(".exe"),
                     [=](const PackEnvironment& env) { return PackQ1Mod(name, parent, outputFolder, env); }, folder,
                     outputFolder},
                    bytesBelow(folder));
}

BatchItem q2ModBatchItem(const QString& display, const PathString& name, const PathString& parent,
                         const PathString& outputFolder)
{
    const PathString folder = paths::withTrailingSeparator(parent, kPathSeparator) + name;
    return withSize({display, name + TPATH(".exe"),
                     [=](const PackEnvironment& env) { return PackQ2Mod(name, parent, outputFolder, env); }, folder,
                     outputFolder},
                    bytesBelow(folder));
}
