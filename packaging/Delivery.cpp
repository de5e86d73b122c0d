#include "packaging/Delivery.h"

#include "packaging/JobFolder.h"
#include "platform/FileOps.h"
#include "platform/PathRules.h"

void deliverArchive(const PathString& archive, const PathString& archiveName, const PathString& outputFolder,
                    JobOutcome& outcome)
{
    const PathString target = paths::withTrailingSeparator(outputFolder, kPathSeparator) + archiveName;
    const fileops::Failure failed = fileops::moveFileNoReplace(archive, target);
    if (failed.isEmpty()) {
        outcome.delivered = true;
        outcome.reason.clear();
        outcome.archive = target;
        return;
    }
    outcome.delivered = false;
    outcome.archive = archive;
    outcome.reason = QStringLiteral("The archive was not delivered (%1); it was left at \"%2\".")
                         .arg(failed.chopped(failed.endsWith(QLatin1Char('.')) ? 1 : 0), toDisplay(archive));
}

JobOutcome finishJob(const ArchiverRun& run, const PathString& job, const PathString& archive,
                     const PathString& archiveName, std::vector<ExpectedFile> expected, const PathString& outputFolder,
                     const PackEnvironment& env)
{
    JobOutcome outcome;
    const bool written = fileops::isFile(archive);
    auto keepArchive = [&](QString reason) {
        outcome.reason = std::move(reason);
        if (written) {
            outcome.archive = archive;
            outcome.reason += QStringLiteral(" What it wrote was left at \"%1\".").arg(toDisplay(archive));
        }
        clearJobFolder(job, written ? archive : PathString());
        return outcome;
    };
    if (!run.ok)
        return keepArchive(run.reason);

    const ExpectedArchive check{archive, env.target, std::move(expected)};
    const QString problem
        = env.verifyArchive ? env.verifyArchive(check) : verifyArchive(check, {env.stop, env.stallMs, env.pollMs});
    if (!problem.isEmpty())
        return keepArchive(problem);

    deliverArchive(archive, archiveName, outputFolder, outcome);
    clearJobFolder(job, outcome.delivered ? PathString() : archive);
    return outcome;
}
