#include "packaging/BatchItems.h"

#include "packaging/ArchiveJobs.h"
#include "packaging/MapLinkRule.h"
#include "platform/PathRules.h"

BatchItem mapBatchItem(const QString& display, const PathString& mapPath, const PathString& outputFolder,
                       const PathString& searchedFolder)
{
    const PathString base = paths::baseUpToFirstDot(paths::fileNamePart(mapPath, kPathSeparator));
    BatchItem item{display, base + TPATH(".exe"),
                   [=](const PackEnvironment& env) {
                       JobOutcome refused;
                       refused.reason = refusedMapLink(mapPath, searchedFolder);
                       return refused.reason.isEmpty() ? PackMap(mapPath, outputFolder, env) : refused;
                   },
                   mapPath, outputFolder};
    item.plan = [=](const PackEnvironment& env) {
        JobPlan refused;
        refused.refusal = refusedMapLink(mapPath, searchedFolder);
        return refused.refusal.isEmpty() ? planMap(mapPath, outputFolder, env) : refused;
    };
    return item;
}

BatchItem q1ModBatchItem(const QString& display, const PathString& name, const PathString& parent,
                         const PathString& outputFolder)
{
    BatchItem item{display, name + TPATH(".exe"),
                   [=](const PackEnvironment& env) { return PackQ1Mod(name, parent, outputFolder, env); },
                   paths::withTrailingSeparator(parent, kPathSeparator) + name, outputFolder};
    item.plan = [=](const PackEnvironment& env) { return planQ1Mod(name, parent, outputFolder, env); };
    return item;
}

BatchItem q2ModBatchItem(const QString& display, const PathString& name, const PathString& parent,
                         const PathString& outputFolder)
{
    BatchItem item{display, name + TPATH(".exe"),
                   [=](const PackEnvironment& env) { return PackQ2Mod(name, parent, outputFolder, env); },
                   paths::withTrailingSeparator(parent, kPathSeparator) + name, outputFolder};
    item.plan = [=](const PackEnvironment& env) { return planQ2Mod(name, parent, outputFolder, env); };
    return item;
}
