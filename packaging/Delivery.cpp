#include "packaging/Delivery.h"

#include <QCoreApplication>

#include "packaging/JobFolder.h"
#include "packaging/RunFolder.h"
#include "platform/PathRules.h"

namespace {

bool stopRaised(const PackEnvironment& env) { return env.stop && env.stop->load(); }

} // namespace

QString withoutInternalFolder(QString reason, const PathString& folder)
{
    if (folder.empty())
        return reason;
    return reason.replace(toDisplay(paths::withTrailingSeparator(folder, kPathSeparator)), QString());
}

void deliverArchive(const PathString& archive, const PathString& archiveName, const PathString& outputFolder,
                    JobOutcome& outcome, const fileops::MoveControl& control)
{
    const PathString target = paths::withTrailingSeparator(outputFolder, kPathSeparator) + archiveName;
    const fileops::Failure failed = fileops::moveFileNoReplace(archive, target, control);
    if (failed.isEmpty()) {
        outcome.delivered = true;
        outcome.reason.clear();
        outcome.archive = target;
        return;
    }
    outcome.delivered = false;
    outcome.archive.clear();
    if (failed == fileops::moveStoppedText()) {
        outcome.reason = failed;
        return;
    }
    outcome.reason = QCoreApplication::translate("Delivery", "The archive was not delivered (%1).")
                         .arg(failed.chopped(failed.endsWith(QLatin1Char('.')) ? 1 : 0));
}

JobOutcome finishJob(const ArchiverRun& run, const PathString& job, const PathString& archive,
                     const PathString& archiveName, std::vector<ExpectedFile> expected, const PathString& outputFolder,
                     const PackEnvironment& env)
{
    JobOutcome outcome;
    auto undelivered = [&](const QString& reason) {
        outcome.reason = withoutInternalFolder(reason, job);
        clearJobFolder(job);
        return outcome;
    };
    if (!run.ok)
        return undelivered(run.reason);

    const ExpectedArchive check{archive, env.target, std::move(expected)};
    if (env.checking)
        env.checking();
    const QString problem
        = env.verifyArchive ? env.verifyArchive(check) : verifyArchive(check, {env.stop, env.stallMs, env.pollMs});
    if (!problem.isEmpty())
        return undelivered(problem);
    if (stopRaised(env))
        return undelivered(QCoreApplication::translate("Delivery", "Stopped before the archive was delivered."));

    fileops::MoveControl control;
    control.stopRequested = [&env] { return stopRaised(env); };
    control.record = deliveryRecordIn(job);
    deliverArchive(archive, archiveName, outputFolder, outcome, control);
    return undelivered(outcome.reason);
}
