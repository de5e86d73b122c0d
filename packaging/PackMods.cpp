#include "packaging/ArchiveJobs.h"

#include <algorithm>

#include "packaging/ArchiveFormat.h"
#include "packaging/ArchiveNames.h"
#include "packaging/Delivery.h"
#include "packaging/FileSizeOf.h"
#include "packaging/JobFolder.h"
#include "packaging/ModTreeCheck.h"
#include "packaging/NameTaken.h"
#include "packaging/StagedTree.h"
#include "platform/AppPaths.h"
#include "platform/FileOps.h"
#include "platform/PathRules.h"

namespace {

constexpr PathChar sep = kPathSeparator;

// A MOD name is one folder name: anything that would lead elsewhere is refused.
bool isPlainName(const PathString& name)
{
    return !name.empty() && name != TPATH(".") && name != TPATH("..") && name.find(sep) == PathString::npos;
}


bool stopRaised(const PackEnvironment& env) { return env.stop && env.stop->load(); }

// The checks a MOD job makes before it stages anything: none when it goes
// on, with expected holding what its archive will hold. The walk of the MOD
// tree is made when it is asked for (a plan lists the files) or needed: a
// target whose names or sizes are limited must know them before a byte is
// copied. Otherwise the staging walk itself applies the same link rules.
std::optional<JobOutcome> plannedModJob(ItemKind kind, const PathString& name, const PathString& parent,
                                        const PathString& outputFolder, const PackEnvironment& env,
                                        std::vector<PathString>& expected, bool walk)
{
    const PathString modFolder = paths::withTrailingSeparator(parent, sep) + name;
    if (!isPlainName(name))
        return JobOutcome::failed(JobCode::NotAModName, name);
    if (!fileops::isRealFolder(modFolder))
        return JobOutcome::failed(JobCode::ModMissing, modFolder);

    const ArchiveFormat& format = archiveFormat(env.target);
    const PathString prefix = format.modPrefix(kind, name);
    std::vector<PathString> folders;
    const bool limited = format.namesRefusal || format.sizesRefusal;
    if (walk || limited)
        if (auto refused = checkModTree(modFolder, prefix, expected, &folders); !refused.isEmpty())
            return JobOutcome::refused(refused);
    if (PathString taken = takenArchiveName(outputFolder, archiveFileName(name, env.target, kind)); !taken.empty())
        return JobOutcome::failed(JobCode::NameTaken, std::move(taken));
    if (format.namesRefusal) {
        // An empty folder goes into the archive by its name as well.
        std::vector<PathString> names = expected;
        names.insert(names.end(), folders.begin(), folders.end());
        if (auto refused = format.namesRefusal(names); !refused.isEmpty())
            return JobOutcome::refused(refused);
        // A Quake 1 MOD's archive makes a folder of its name where it is run.
        if (kind == ItemKind::q1Mod)
            if (auto refused = format.namesRefusal({name}); !refused.isEmpty())
                return JobOutcome::refused(refused);
    }
    if (format.sizesRefusal)
        if (auto refused = format.sizesRefusal(prefix.empty() ? modFolder : parent, expected); !refused.isEmpty())
            return JobOutcome::refused(refused);
    return std::nullopt;
}

JobPlan planModJob(ItemKind kind, const PathString& name, const PathString& parent, const PathString& outputFolder,
                   const PackEnvironment& env)
{
    JobPlan plan;
    plan.refusal = plannedModJob(kind, name, parent, outputFolder, env, plan.inArchive, true);
    if (plan.refusal)
        plan.inArchive.clear();
    std::sort(plan.inArchive.begin(), plan.inArchive.end());
    if (!plan.refusal) {
        PathString folder = parent;
        while (folder.size() > 1 && folder.back() == sep)
            folder.pop_back();
        if (const QString where = placementNote(env.target, kind, paths::fileNamePart(folder, sep)); !where.isEmpty())
            plan.notes << where;
    }
    return plan;
}

// Both MOD jobs: the MOD folder is only read. Its files are staged into the
// job's private folder in the staging folder (StagedTree.h), and the
// archiver packs those copies there, writing the archive beside them (its
// name given as a path), so a read-only MOD packs, nothing is written into
// the user's folders, and nothing the archiver reads can be swapped.
JobOutcome runModJob(ItemKind kind, const PathString& name, const PathString& parent, const PathString& outputFolder,
                     const PackEnvironment& env)
{
    const PathString modFolder = paths::withTrailingSeparator(parent, sep) + name;
    const ArchiveFormat& format = archiveFormat(env.target);
    const PathString prefix = format.modPrefix(kind, name);
    std::vector<PathString> expected;
    if (auto refused = plannedModJob(kind, name, parent, outputFolder, env, expected, false))
        return *refused;

    const PathString staging = env.stagingFolder.empty() ? stagingFolder() : env.stagingFolder;
    PathString job;
    const PathString item = (kind == ItemKind::q1Mod ? TPATH("q1:") : TPATH("q2:")) + modFolder;
    if (auto failed = makeJobFolder(staging, item, job); !failed.isEmpty())
        return JobOutcome::refused(failed);
    auto undelivered = [&](const QString& reason) {
        clearJobFolder(job);
        return withoutInternalFolder(JobOutcome::refused(reason), job);
    };
    // The archiver's working folder: the MOD's contents (Q1), or the MOD
    // folder itself (Q2), as copies.
    const PathString files = job + sep + TPATH("files");
    if (auto failed = fileops::makeFolder(files); !failed.isEmpty())
        return undelivered(failed);
    StagedTree staged;
    const StageTarget target{files, {}, [&env] { return stopRaised(env); }, staging};
    if (auto refused = stageModTree(modFolder, prefix, target, staged); !refused.isEmpty())
        return undelivered(refused);
    if (format.stagedSizesRefusal)
        if (auto refused = format.stagedSizesRefusal(staged.sources); !refused.isEmpty())
            return undelivered(refused);

    const PathString archiveName = archiveFileName(name, env.target, kind);
    const PathString archive = job + sep + archiveName;
    const ArchiverRun run = format.build({kind, name, files, {}, archive, archiveName, job, &staged}, env);
    // The check compares the archive with the copies it was made from.
    return finishJob(run, job, archive, archiveName, std::move(staged.files), outputFolder, env);
}

} // namespace

JobOutcome PackQ1Mod(const PathString& name, const PathString& parent, const PathString& outputFolder,
                     const PackEnvironment& env)
{
    return runModJob(ItemKind::q1Mod, name, parent, outputFolder, env);
}

JobOutcome PackQ2Mod(const PathString& name, const PathString& parent, const PathString& outputFolder,
                     const PackEnvironment& env)
{
    return runModJob(ItemKind::q2Mod, name, parent, outputFolder, env);
}

JobPlan planQ1Mod(const PathString& name, const PathString& parent, const PathString& outputFolder,
                  const PackEnvironment& env)
{
    return planModJob(ItemKind::q1Mod, name, parent, outputFolder, env);
}

JobPlan planQ2Mod(const PathString& name, const PathString& parent, const PathString& outputFolder,
                  const PackEnvironment& env)
{
    return planModJob(ItemKind::q2Mod, name, parent, outputFolder, env);
}
