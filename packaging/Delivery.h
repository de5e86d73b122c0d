#pragma once

#include "packaging/ArchiverRun.h"
#include "packaging/JobOutcome.h"
#include "packaging/PackEnvironment.h"
#include "platform/FileOps.h"

#include <vector>

// Moves archive (named archiveName) into outputFolder (a separator is added
// when it lacks one) without replacing anything, as control allows (see
// fileops::moveFileNoReplace). Fills outcome: delivered and the new place, or
// why not (a stop, which control tells, or the move's failure).
void deliverArchive(const PathString& archive, const PathString& archiveName, const PathString& outputFolder,
                    JobOutcome& outcome, const fileops::MoveControl& control = {});

// The end of every job, once its archiver has run in or for the private job
// folder: a failed run, an archive that fails its check against expected
// (see ArchiveVerifier.h) or a stop raised before delivery ends the job
// undelivered; a sound one is delivered, and a stop during its copy into
// the output folder abandons it (nothing is delivered after a stop). The job
// folder is removed either way. The words it carries speak of the archive
// by its name, never by the job folder's.
JobOutcome finishJob(const ArchiverRun& run, const PathString& job, const PathString& archive,
                     const PathString& archiveName, std::vector<ExpectedFile> expected, const PathString& outputFolder,
                     const PackEnvironment& env);
