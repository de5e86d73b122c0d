#include "packaging/ArchiveJobs.h"

#include "packaging/ArchiverRun.h"
#include "packaging/Delivery.h"
#include "packaging/FileSizeOf.h"
#include "platform/FileOps.h"
#include "platform/PathRules.h"

namespace {

constexpr PathChar sep = kPathSeparator;

JobOutcome failedWith(const QString& reason)
{
    JobOutcome outcome;
    outcome.reason = reason;
    return outcome;
}

// A MOD name is one folder name: anything that would lead elsewhere is refused.
bool isPlainName(const PathString& name)
{
    return !name.empty() && name != TPATH(".") && name != TPATH("..") && name.find(sep) == PathString::npos;
}

// The checks both MOD jobs make before the archiver may run in folder.
QString cannotPack(const PathString& name, const PathString& modFolder, const PathString& archive)
{
    if (!isPlainName(name))
        return QStringLiteral("\"%1\" is not a MOD folder name.").arg(toDisplay(name));
    if (!fileops::isFolder(modFolder))
        return QStringLiteral("The MOD folder \"%1\" is not there.").arg(toDisplay(modFolder));
    // An archive left from before would look finished at once, and the
    // archiver would add to it; it is not ours to change.
    if (fileops::isFile(archive) || fileops::isFolder(archive))
        return QStringLiteral("\"%1\" already exists; move it away to pack this MOD again.").arg(toDisplay(archive));
    return {};
}

JobOutcome runModJob(const PathString& program, const std::vector<PathString>& words, const PathString& name,
                     const PathString& workingFolder, const PathString& modFolder, const PathString& outputFolder,
                     const PackEnvironment& env)
{
    const PathString archiveName = name + TPATH(".exe");
    const PathString archive = paths::withTrailingSeparator(workingFolder, sep) + archiveName;
    if (auto refused = cannotPack(name, modFolder, archive); !refused.isEmpty())
        return failedWith(refused);

    const ArchiverRun run = runArchiver(
        program, words, workingFolder, env, [&] { return fileops::isFile(archive) && FileSizeOf(archive) != 0; },
        QStringLiteral("writing \"%1\"").arg(toDisplay(archiveName)));
    JobOutcome outcome;
    if (!run.ok) {
        outcome.reason = run.reason;
        if (fileops::isFile(archive)) {
            outcome.archive = archive;
            outcome.reason += QStringLiteral(" What it wrote was left at \"%1\".").arg(toDisplay(archive));
        }
        return outcome;
    }
    deliverArchive(archive, archiveName, outputFolder, outcome);
    return outcome;
}

} // namespace

JobOutcome PackQ1Mod(const PathString& name, const PathString& parent, const PathString& outputFolder,
                     const PackEnvironment& env)
{
    const PathString modFolder = paths::withTrailingSeparator(parent, sep) + name;
    return runModJob(TPATH("rar"), withNames({TPATH("a"), TPATH("-r"), TPATH("-sfx")}, {name}), name, modFolder,
                     modFolder, outputFolder, env);
}

JobOutcome PackQ2Mod(const PathString& name, const PathString& parent, const PathString& outputFolder,
                     const PackEnvironment& env)
{
    const PathString modFolder = paths::withTrailingSeparator(parent, sep) + name;
    return runModJob(TPATH("winrar95"), withNames({TPATH("a"), TPATH("-r"), TPATH("-sfx")}, {name, name}), name, parent,
                     modFolder, outputFolder, env);
}
