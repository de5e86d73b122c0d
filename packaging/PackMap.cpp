#include "packaging/ArchiveJobs.h"

#include "packaging/ArchiverRun.h"
#include "packaging/BspHeader.h"
#include "packaging/Delivery.h"
#include "packaging/FileSizeOf.h"
#include "packaging/JobFolder.h"
#include "packaging/ModTreeCheck.h"
#include "packaging/SfxSwitch.h"
#include "platform/AppPaths.h"
#include "platform/FileOps.h"
#include "platform/PathRules.h"

#include <filesystem>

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
    // Known before a byte is copied: a map too large for the target fails at once.
    if (env.target == ArchiveTarget::Windows)
        if (auto refused = checkWindowsSizes({}, {mapPath}); !refused.isEmpty())
            return failedWith(refused);

    // The map unpacks where its game looks for it.
    const PathString game = gameFolder(readMapGame(mapPath));
    const PathString staging = env.stagingFolder.empty() ? stagingFolder() : env.stagingFolder;
    // A fresh folder per job: "m" with no file list moves everything in its
    // working folder, so it must hold this map and nothing else.
    PathString job;
    if (auto failed = makeJobFolder(staging, TPATH("map:") + mapPath, job); !failed.isEmpty())
        return failedWith(failed);
    const PathString maps = job + sep + game + sep + TPATH("maps");
    const PathString staged = maps + sep + fileName;
    fileops::Failure failed = fileops::makeFolder(job + sep + game);
    if (failed.isEmpty())
        failed = fileops::makeFolder(maps);
    if (failed.isEmpty())
        failed = fileops::copyFileNew(mapPath, staged);
    if (failed.isEmpty()) {
        // The archive carries the map's own date, not the copy's.
        std::error_code ec;
        std::filesystem::last_write_time(staged, std::filesystem::last_write_time(mapPath, ec), ec);
        if (ec)
            failed = QStringLiteral("The date of \"%1\" cannot be kept on its copy: %2")
                         .arg(toDisplay(mapPath), QString::fromLocal8Bit(ec.message()));
    }
    if (!failed.isEmpty()) {
        clearJobFolder(job);
        return failedWith(failed);
    }

    const PathString archiveName = base + TPATH(".exe");
    const PathString archive = job + sep + archiveName;
    const ArchiverRun run = runArchiver(
        TPATH("winrar95"), withNames({TPATH("m"), TPATH("-r"), sfxSwitch(env.target)}, {base}), job, env,
        [&] { return !fileops::isFile(staged) && fileops::isFile(archive) && FileSizeOf(archive) != 0; },
        QStringLiteral("writing \"%1\" and moving the map into it").arg(toDisplay(archiveName)));
    return finishJob(run, job, archive, archiveName, {game + TPATH("/maps/") + fileName}, outputFolder, env);
}
