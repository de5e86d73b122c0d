#include "packaging/ArchiveJobs.h"

#include "packaging/ArchiverRun.h"
#include "packaging/Delivery.h"
#include "packaging/FileSizeOf.h"
#include "packaging/JobFolder.h"
#include "packaging/MapContents.h"
#include "packaging/ModTreeCheck.h"
#include "packaging/NameTaken.h"
#include "packaging/SfxSwitch.h"
#include "platform/AppPaths.h"
#include "platform/FileOps.h"
#include "platform/PathRules.h"

#include <QCoreApplication>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

JobOutcome failedWith(const QString& reason)
{
    JobOutcome outcome;
    outcome.reason = reason;
    return outcome;
}

// Copies each file to its place in the archive below job, with its own date:
// the archive carries the files' dates, not the copies'.
fileops::Failure stage(const std::vector<ArchiveFile>& files, const PathString& job)
{
    for (const ArchiveFile& f : files) {
        const fs::path staged = fs::path(job) / fs::path(f.inArchive).make_preferred();
        std::error_code ec;
        fs::create_directories(staged.parent_path(), ec);
        if (ec)
            return QCoreApplication::translate("PackMap", "The folder \"%1\" cannot be made: %2")
                .arg(toDisplay(staged.parent_path().native()), QString::fromLocal8Bit(ec.message()));
        if (auto failed = fileops::copyFileNew(f.source, staged.native()); !failed.isEmpty())
            return failed;
        fs::last_write_time(staged, fs::last_write_time(f.source, ec), ec);
        if (ec)
            return QCoreApplication::translate("PackMap", "The date of \"%1\" cannot be kept on its copy: %2")
                .arg(toDisplay(f.source), QString::fromLocal8Bit(ec.message()));
    }
    return {};
}

// The checks a map job makes before it stages anything, and what it packs.
struct PlannedMap {
    QString refusal; // empty when the job goes on
    PathString base;
    MapContents contents;
};

PlannedMap plannedMapJob(const PathString& mapPath, const PathString& outputFolder, const PackEnvironment& env)
{
    PlannedMap p;
    const PathString fileName = paths::fileNamePart(mapPath, kPathSeparator);
    p.base = paths::baseUpToFirstDot(fileName);
    if (p.base.empty()) {
        p.refusal = QCoreApplication::translate(
                        "PackMap", "The map \"%1\" has no name before its first \".\" to name its archive.")
                        .arg(toDisplay(mapPath));
        return p;
    }
    if (!fileops::isFile(mapPath)) {
        p.refusal = QCoreApplication::translate("PackMap", "The map \"%1\" is not there.").arg(toDisplay(mapPath));
        return p;
    }
    if (p.refusal = nameTakenReason(outputFolder, p.base + TPATH(".exe")); !p.refusal.isEmpty())
        return p;

    // Where the map unpacks, and what goes with it; read from the map now,
    // when its job runs.
    p.contents = mapContents(mapPath, env.companions, env.stop);
    if (p.contents.stopped) {
        p.refusal = QCoreApplication::translate("PackMap", "Stopped while the map was being read.");
        return p;
    }
    // Known before a byte is copied: what the target cannot carry fails at once.
    if (env.target == ArchiveTarget::Windows) {
        std::vector<PathString> sources, inArchive;
        for (const ArchiveFile& f : p.contents.files) {
            sources.push_back(f.source);
            inArchive.push_back(f.inArchive);
        }
        p.refusal = checkWindowsNames(inArchive);
        if (p.refusal.isEmpty())
            p.refusal = checkWindowsSizes({}, sources);
    }
    return p;
}

} // namespace

JobPlan planMap(const PathString& mapPath, const PathString& outputFolder, const PackEnvironment& env)
{
    const PlannedMap p = plannedMapJob(mapPath, outputFolder, env);
    JobPlan plan;
    plan.refusal = p.refusal;
    if (!p.refusal.isEmpty())
        return plan;
    for (const ArchiveFile& f : p.contents.files)
        plan.inArchive.push_back(f.inArchive);
    plan.notes = mapContentsNotes(p.contents);
    return plan;
}

JobOutcome PackMap(const PathString& mapPath, const PathString& outputFolder, const PackEnvironment& env)
{
    constexpr PathChar sep = kPathSeparator;
    const PlannedMap planned = plannedMapJob(mapPath, outputFolder, env);
    if (!planned.refusal.isEmpty())
        return failedWith(planned.refusal);
    const PathString& base = planned.base;
    const MapContents& contents = planned.contents;
    const PathString staging = env.stagingFolder.empty() ? stagingFolder() : env.stagingFolder;
    // A fresh folder per job: "m" with no file list moves everything in its
    // working folder, so it must hold this map's files and nothing else.
    PathString job;
    if (auto failed = makeJobFolder(staging, TPATH("map:") + mapPath, job); !failed.isEmpty())
        return failedWith(failed);
    if (auto failed = stage(contents.files, job); !failed.isEmpty()) {
        clearJobFolder(job);
        return failedWith(failed);
    }

    // The archiver moves every staged file into the archive; the map's going
    // is what the job waits for.
    const PathString staged = (fs::path(job) / fs::path(contents.files.front().inArchive).make_preferred()).native();
    const PathString archiveName = base + TPATH(".exe");
    const PathString archive = job + sep + archiveName;
    std::vector<ExpectedFile> expected;
    for (const ArchiveFile& f : contents.files)
        expected.push_back({f.inArchive, f.source});
    const ArchiverRun run = runArchiver(
        TPATH("winrar95"), withNames({TPATH("m"), TPATH("-r"), sfxSwitch(env.target)}, {base}), job, env,
        [&] { return !fileops::isFile(staged) && fileops::isFile(archive) && FileSizeOf(archive) != 0; },
        QCoreApplication::translate("PackMap", "writing \"%1\" and moving the map into it").arg(toDisplay(archiveName)),
        {}, inputBytesOf(expected));
    return finishJob(run, job, archive, archiveName, std::move(expected), outputFolder, env);
}
