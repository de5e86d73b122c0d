#pragma once
// The archive jobs, one per mode. Each turns one entry into one
// self-extracting archive named after the map or MOD plus ".exe" and moves it
// into the output folder. They run the archiver as a separate program and wait
// for it on the calling (UI) thread, calling env.processEvents between polls.
//
// Contracts shared by all three:
// - the archiver runs only in the folder the job means; if that folder cannot
//   be prepared, the job fails and no archiver runs;
// - each name reaches the archiver as one word; one that starts with "-"
//   comes after "--";
// - a job is done only once the archiver has ended successfully and its
//   archive is there and not empty;
// - delivery never replaces a file in the output folder; a failed delivery
//   leaves the archive complete where it was, and the outcome says where;
// - the user's maps and MOD folders are not changed, apart from the Q1 MOD
//   archive the archiver writes into the MOD folder, which is then moved out;
// - the process's working folder is left alone.

#include "packaging/JobOutcome.h"
#include "packaging/PackEnvironment.h"

// Stages mapPath as <staging>/<job>/baseq2/maps/<file name>, runs
// "winrar95 m -r -sfx <base>" in <staging>/<job> and delivers <base>.exe,
// base being the file name up to its first ".". The per-job folder keeps the
// archiver's "everything in the working folder" to this one map.
JobOutcome PackMap(const PathString& mapPath, const PathString& outputFolder, const PackEnvironment& env);

// Runs "rar a -r -sfx <name>" in the MOD folder parent/name and delivers
// <name>.exe from there: the archive holds the MOD folder's contents.
JobOutcome PackQ1Mod(const PathString& name, const PathString& parent, const PathString& outputFolder,
                     const PackEnvironment& env);

// Runs "winrar95 a -r -sfx <name> <name>" in parent and delivers <name>.exe
// from there: the archive holds the MOD folder itself.
JobOutcome PackQ2Mod(const PathString& name, const PathString& parent, const PathString& outputFolder,
                     const PackEnvironment& env);
