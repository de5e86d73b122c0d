/*
 * Ends a pack job. It checks the archiver's run, verifies the archive and moves it into the output
 * folder without replacing anything. In every case it clears the job folder and strips that
 * folder's path from the outcome's words. The environment's stop flag is read before delivery and
 * during the move.
 */
#include "packaging/Delivery.h"

#include "packaging/JobFolder.h"
#include "packaging/RunFolder.h"
#include "platform/PathRules.h"

namespace {

bool stopRaised(const PackEnvironment& env) { return env.stop && env.stop->load(); }

} // namespace

void deliverArchive(const PathString& archive, const PathString& archiveName, const PathString& outputFolder,
                    JobOutcome& outcome, const fileops::MoveControl& control)
{
    // For example, output "D:\out" and name "dm1.exe" give "D:\out\dm1.exe".
    const PathString target = paths::withTrailingSeparator(outputFolder, kPathSeparator) + archiveName;
    const fileops::Failure failed = fileops::moveFileNoReplace(archive, target, control);
    if (failed.isEmpty()) {
        outcome.delivered = true;
        outcome.code = JobCode::Delivered;
        outcome.cause.clear();
        outcome.archive = target;
        return;
    }
    outcome.delivered = false;
    outcome.archive.clear();
    // A move that a stop ended is no failure of its own.
    const bool stopped = control.stopRequested && control.stopRequested();
    outcome.code = stopped ? JobCode::DeliveryStopped : JobCode::NotDelivered;
    // A stopped move keeps no cause, since its code already says what happened.
    outcome.cause = stopped ? QString() : failed;
}

JobOutcome finishJob(const ArchiverRun& run, const PathString& job, const PathString& archive,
                     const PathString& archiveName, std::vector<ExpectedFile> expected, const PathString& outputFolder,
                     const PackEnvironment& env)
{
    JobOutcome outcome;
    // Every return goes through this, so the job folder is cleared with nothing kept and its path
    // is taken out of the outcome's words.
    auto undelivered = [&]() {
        clearJobFolder(job);
        return withoutInternalFolder(std::move(outcome), job);
    };
    if (!run.ok()) {
        outcome.code = JobCode::ArchiverFailed;
        outcome.run = run;
        return undelivered();
    }

    const ExpectedArchive check{archive, env.target, std::move(expected)};
    if (env.checking)
        env.checking();
    // A verifier set in the environment replaces the built-in one; the built-in one gets the stop
    // flag and the stall and poll times.
    outcome.check
        = env.verifyArchive ? env.verifyArchive(check) : verifyArchive(check, {env.stop, env.stallMs, env.pollMs});
    if (outcome.check.code != CheckCode::Sound) {
        outcome.code = JobCode::CheckFailed;
        // The copy it was compared with, by its place in the job folder.
        outcome.check.found.source = paths::belowFolder(outcome.check.found.source, job, kPathSeparator);
        return undelivered();
    }
    // The stop is read after verification, so a stop raised during the check still keeps the
    // archive from being delivered.
    if (stopRaised(env)) {
        outcome.code = JobCode::StoppedBeforeDelivery;
        return undelivered();
    }

    fileops::MoveControl control;
    control.stopRequested = [&env] { return stopRaised(env); };
    control.record = deliveryRecordIn(job);
    deliverArchive(archive, archiveName, outputFolder, outcome, control);
    // The job folder is cleared whether or not the archive was delivered; a delivered archive has
    // already moved out of it.
    return undelivered();
}
