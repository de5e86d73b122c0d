#include "packaging/ArchiveJobs.h"

#include "packaging/ArchiveFormat.h"
#include "packaging/ArchiveNames.h"
#include "packaging/Delivery.h"
#include "packaging/FileSizeOf.h"
#include "packaging/JobFolder.h"
#include "packaging/MapContents.h"
#include "packaging/ModTreeCheck.h"
#include "packaging/NameTaken.h"
#include "packaging/StagedTree.h"
#include "platform/AppPaths.h"
#include "platform/FileOps.h"
#include "platform/PathRules.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr PathChar sep = kPathSeparator;

bool stopRaised(const PackEnvironment& env) { return env.stop && env.stop->load(); }

// The checks a map job makes before it stages anything, and what it packs.
struct PlannedMap {
    std::optional<JobOutcome> refusal; // none when the job goes on
    PathString base;
    MapContents contents;
    PathString unpacksInto; // the game or MOD folder the map goes under
};

PlannedMap plannedMapJob(const PathString& mapPath, const PathString& outputFolder, const PackEnvironment& env,
                         const PathString& searchedFolder)
{
    PlannedMap p;
    p.base = mapArchiveBase(mapPath);
    if (p.base.empty()) {
        p.refusal = JobOutcome::failed(JobCode::MapUnnamed, mapPath);
        return p;
    }
    if (!fileops::isFile(mapPath)) {
        p.refusal = JobOutcome::failed(JobCode::MapMissing, mapPath);
        return p;
    }
    if (PathString taken = takenArchiveName(outputFolder, archiveFileName(p.base, env.target, ItemKind::map));
        !taken.empty()) {
        p.refusal = JobOutcome::failed(JobCode::NameTaken, std::move(taken));
        return p;
    }

    // Where the map unpacks, and what goes with it; read from the map now,
    // when its job runs.
    p.contents = mapContents(mapPath, env.companions, env.stop);
    if (p.contents.stopped) {
        p.refusal = JobOutcome::failed(JobCode::StoppedReadingMap);
        return p;
    }
    ArchiveFile& map = p.contents.files.front();
    if (map.root.empty() && !searchedFolder.empty()) {
        // A found map that is a link: what it leads to is opened below the
        // searched folder, following links only while they stay in it.
        const PathString start = paths::withTrailingSeparator(searchedFolder, sep);
        if (mapPath.size() > start.size() && mapPath.compare(0, start.size(), start) == 0) {
            map.root = searchedFolder;
            map.belowRoot = mapPath.substr(start.size());
        }
    }
    // Each file at the target's place for it.
    const ArchiveFormat& format = archiveFormat(env.target);
    p.unpacksInto = mapUnpacksInto(map.inArchive);
    for (ArchiveFile& f : p.contents.files)
        f.inArchive = format.mapPlace(f.inArchive);
    // Known before a byte is copied: what the target cannot carry fails at once.
    std::vector<PathString> sources, inArchive;
    for (const ArchiveFile& f : p.contents.files) {
        sources.push_back(f.source);
        inArchive.push_back(f.inArchive);
    }
    QString refused;
    if (format.namesRefusal)
        refused = format.namesRefusal(inArchive);
    if (refused.isEmpty() && format.sizesRefusal)
        refused = format.sizesRefusal({}, sources);
    if (!refused.isEmpty())
        p.refusal = JobOutcome::refused(std::move(refused));
    return p;
}

} // namespace

JobPlan planMap(const PathString& mapPath, const PathString& outputFolder, const PackEnvironment& env)
{
    const PlannedMap p = plannedMapJob(mapPath, outputFolder, env, {});
    JobPlan plan;
    plan.refusal = p.refusal;
    if (p.refusal)
        return plan;
    for (const ArchiveFile& f : p.contents.files)
        plan.inArchive.push_back(f.inArchive);
    plan.notes = mapContentsNotes(p.contents);
    if (const QString where = placementNote(env.target, ItemKind::map, p.unpacksInto); !where.isEmpty())
        plan.notes.prepend(where);
    return plan;
}

JobOutcome PackMap(const PathString& mapPath, const PathString& outputFolder, const PackEnvironment& env,
                   const PathString& searchedFolder)
{
    const PlannedMap planned = plannedMapJob(mapPath, outputFolder, env, searchedFolder);
    if (planned.refusal)
        return *planned.refusal;
    const PathString& base = planned.base;
    const MapContents& contents = planned.contents;
    const PathString staging = env.stagingFolder.empty() ? stagingFolder() : env.stagingFolder;
    // A fresh folder per job: "m" with no file list moves everything in its
    // working folder, so it must hold this map's files and nothing else.
    PathString job;
    if (auto failed = makeJobFolder(staging, TPATH("map:") + mapPath, job); !failed.isEmpty())
        return JobOutcome::refused(failed);
    auto undelivered = [&](const QString& reason) {
        clearJobFolder(job);
        return withoutInternalFolder(JobOutcome::refused(reason), job);
    };
    // The copies the check compares with ("files"), and second names of
    // them that the archiver moves into the archive ("pack", its working
    // folder).
    const PathString files = job + sep + TPATH("files");
    const PathString pack = job + sep + TPATH("pack");
    for (const PathString& folder : {files, pack})
        if (auto failed = fileops::makeFolder(folder); !failed.isEmpty())
            return undelivered(failed);
    StagedTree staged;
    const StageTarget target{files, pack, [&env] { return stopRaised(env); }, staging};
    if (auto failed = stageMapFiles(contents.files, target, staged); !failed.isEmpty())
        return undelivered(failed);
    const ArchiveFormat& format = archiveFormat(env.target);
    if (format.stagedSizesRefusal)
        if (auto refused = format.stagedSizesRefusal(staged.sources); !refused.isEmpty())
            return undelivered(refused);

    const PathString archiveName = archiveFileName(base, env.target, ItemKind::map);
    const PathString archive = pack + sep + archiveName;
    const ArchiverRun run = format.build({ItemKind::map, base, files, pack, archive, archiveName, job, &staged}, env);
    return finishJob(run, job, archive, archiveName, std::move(staged.files), outputFolder, env);
}
