#include "packaging/BatchItems.h"

#include "packaging/ArchiveJobs.h"
#include "platform/PathRules.h"

BatchItem mapBatchItem(const QString& display, const PathString& mapPath, const PathString& outputFolder)
{
    const PathString base = paths::baseUpToFirstDot(paths::fileNamePart(mapPath, kPathSeparator));
    return {display, base + TPATH(".exe"),
            [=](const PackEnvironment& env) { return PackMap(mapPath, outputFolder, env); }, mapPath, outputFolder};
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
