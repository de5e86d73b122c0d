#pragma once

#include "packaging/ArchiverRun.h"
#include "packaging/JobOutcome.h"
#include "packaging/PackEnvironment.h"

#include <vector>

// Moves archive (named archiveName) into outputFolder (a separator is added
// when it lacks one) without replacing anything. Fills outcome: delivered and
// the new place, or the reason and where the archive still lies.
void deliverArchive(const PathString& archive, const PathString& archiveName, const PathString& outputFolder,
                    JobOutcome& outcome);

// The end of every job, once its archiver has run in or for the private job
// folder: a failed run, or an archive that fails its check against expected
// (see ArchiveVerifier.h), keeps the entry's archive (if any) in job and names
// it; a sound one is delivered. Everything else in job is removed either way,
// and job itself once nothing is left in it.
JobOutcome finishJob(const ArchiverRun& run, const PathString& job, const PathString& archive,
                     const PathString& archiveName, std::vector<ExpectedFile> expected, const PathString& outputFolder,
                     const PackEnvironment& env);
