#include "packaging/ArchiveJobs.h"

#include "packaging/ArchiverRun.h"
#include "packaging/Delivery.h"
#include "packaging/FileSizeOf.h"
#include "platform/AppPaths.h"
#include "platform/FileOps.h"
#include "platform/PathRules.h"

namespace {
JobOutcome failedWith(const QString& reason)
{
    JobOutcome outcome;
    outcome.reason = reason;
    return outcome;
}
} // namespace

JobOutcome PackMap(const PathString& mapPath, const PathString& outputFolder, const PackEnvironment& env)
{
    constexpr PathChar sep = kPathSeparator;
    const PathString fileName = paths::fileNamePart(mapPath, sep);
    const PathString base = paths::baseUpToFirstDot(fileName);
    if (base.empty())
        return failedWith(QStringLiteral("The map \"%1\" has no name before its first \".\" to name its archive.")
                              .arg(toDisplay(mapPath)));
    if (!fileops::isFile(mapPath))
        return failedWith(QStringLiteral("The map \"%1\" is not there.").arg(toDisplay(mapPath)));

    const PathString staging = env.stagingFolder.empty() ? stagingFolder() : env.stagingFolder;
    if (auto failed = fileops::makePrivateFolder(staging); !failed.isEmpty())
        return failedWith(failed);
    // A fresh folder per job: "m" with no file list moves everything in its
    // working folder, so it must hold this map and nothing else.
    PathString job;
    if (auto failed = fileops::makeUniqueFolder(staging, TPATH("job-"), job); !failed.isEmpty())
        return failedWith(failed);
    const PathString maps = job + sep + TPATH("baseq2") + sep + TPATH("maps");
    const PathString staged = maps + sep + fileName;
    fileops::Failure failed = fileops::makeFolder(job + sep + TPATH("baseq2"));
    if (failed.isEmpty())
        failed = fileops::makeFolder(maps);
    if (failed.isEmpty())
        failed = fileops::copyFileNew(mapPath, staged);
    if (!failed.isEmpty()) {
        fileops::removeEmptyFolders(job);
        return failedWith(failed);
    }

    const PathString archiveName = base + TPATH(".exe");
    const PathString archive = job + sep + archiveName;
    const ArchiverRun run = runArchiver(
        TPATH("winrar95"), withNames({TPATH("m"), TPATH("-r"), TPATH("-sfx")}, {base}), job, env,
        [&] { return !fileops::isFile(staged) && fileops::isFile(archive) && FileSizeOf(archive) != 0; },
        QStringLiteral("writing \"%1\" and moving the map into it").arg(toDisplay(archiveName)));

    JobOutcome outcome;
    if (!run.ok) {
        outcome.reason = run.reason;
        if (fileops::isFile(staged))
            outcome.leftover = staged;
        if (fileops::isFile(archive)) {
            outcome.archive = archive;
            outcome.reason += QStringLiteral(" What it wrote was left at \"%1\".").arg(toDisplay(archive));
        }
        fileops::removeEmptyFolders(job);
        return outcome;
    }
    deliverArchive(archive, archiveName, outputFolder, outcome);
    fileops::removeEmptyFolders(job);
    return outcome;
}
