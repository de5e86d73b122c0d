#include "packaging/BatchItems.h"

#include "packaging/ArchiveJobs.h"
#include "packaging/MapLinkRule.h"
#include "platform/PathRules.h"

BatchItem mapBatchItem(const QString& display, const PathString& mapPath, const PathString& outputFolder,
                       const PathString& searchedFolder)
{
    const PathString base = paths::baseUpToFirstDot(paths::fileNamePart(mapPath, kPathSeparator));
    return {display, base + TPATH(".exe"),
            [=](const PackEnvironment& env) {
                JobOutcome refused;
                refused.reason = refusedMapLink(mapPath, searchedFolder);
                return refused.reason.isEmpty() ? PackMap(mapPath, outputFolder, env, searchedFolder) : refused;
            },
            mapPath, outputFolder};
}

BatchItem q1ModBatchItem(const QString& display, const PathString& name, const PathString& parent,
                         const PathString& outputFolder)
{
    return {display, name + TPATH(".exe"),
            [=](const PackEnvironment& env) { return PackQ1Mod(name, parent, outputFolder, env); },
            paths::withTrailingSeparator(parent, kPathSeparator) + name, outputFolder};
}

BatchItem q2ModBatchItem(const QString& display, const PathString& name, const PathString& parent,
                         const PathString& outputFolder)
{
    return {display, name + TPATH(".exe"),
            [=](const PackEnvironment& env) { return PackQ2Mod(name, parent, outputFolder, env); },
            paths::withTrailingSeparator(parent, kPathSeparator) + name, outputFolder};
}
