#pragma once
// The archive jobs, one per mode. Each turns one entry into one archive of
// env.target's format (ArchiveFormat.h), named after the map or MOD plus the
// format's suffix (a self-extracting ".exe", a package's ".pk3" or ".zip"),
// and moves it into the output folder. A self-extracting archive is made by
// the archiver, run as a separate program and waited for on the thread that
// calls the job (a batch's worker, see Batch.h), looked at every env.pollMs;
// a package is written on that thread.
//
// Contracts shared by all three:
// - the archiver runs only in the folder the job means; if that folder cannot
//   be prepared, the job fails and no archiver runs;
// - each name reaches the archiver as one word; one that starts with "-"
//   comes after "--";
// - a job is done only once the archiver has ended successfully and its
//   archive is there, not empty, and passes its check (ArchiveVerifier.h);
// - an item whose archive name is already taken in the output folder fails
//   before anything is staged or run (see NameTaken.h);
// - delivery never replaces a file in the output folder, on any file system
//   (see fileops::moveFileNoReplace); nothing is delivered after a stop;
// - every archive is written into the job's own fresh folder in the staging
//   folder; the user's maps and MOD folders are only read, so read-only ones
//   pack; a MOD holding a link that leads out of it, a dangling link, a link
//   loop, a named pipe, socket or device is refused before anything runs;
// - a job, failed or not, leaves nothing behind: its job folder goes with
//   what was in it; an outcome (JobOutcome.h) names the item's files and the
//   output folder, never the job folder;
// - the process's working folder is left alone and no state is shared, so
//   jobs may run at the same time on several threads.
//
// The self-extracting switch follows env.target: "-sfx" (Linux) or
// "-sfxwindows.sfx" (Windows, made only by Trelvik's own archiver). The
// command lines below are the self-extracting targets'; for a package no
// archiver runs, and its files go below the folder it is put into (a map's)
// or below the MOD folder's own name (a MOD's).

#include "packaging/JobOutcome.h"
#include "packaging/JobPlan.h"
#include "packaging/PackEnvironment.h"

// Stages mapPath and, with env.companions, its companions and the loose
// files it names (MapContents.h), each with its date, at its place in the
// archive below <job>/files (the map as <game>/maps/<file name>), each read
// from a handle opened below its folder (StagedTree.h), gives the copies
// second names below <job>/pack, runs "winrar95 m -r -sfx <base>" there and
// delivers <base>.exe, base being the file name up to its first ".". The
// per-job folder keeps the archiver's "everything in the working folder" to
// this one map's files. searchedFolder: the folder whose search found the
// map (empty for a map given by its path); a found map that is a link is
// staged only as what it leads to below that folder (MapLinkRule.h's rule,
// kept while the job reads it).
JobOutcome PackMap(const PathString& mapPath, const PathString& outputFolder, const PackEnvironment& env,
                   const PathString& searchedFolder = {});

// Runs "rar a -r -sfx <job>/<name>" in the MOD folder parent/name and
// delivers <name>.exe: the archive holds the MOD folder's contents.
JobOutcome PackQ1Mod(const PathString& name, const PathString& parent, const PathString& outputFolder,
                     const PackEnvironment& env);

// Runs "winrar95 a -r -sfx <job>/<name> <name>" in parent and delivers
// <name>.exe: the archive holds the MOD folder itself.
JobOutcome PackQ2Mod(const PathString& name, const PathString& parent, const PathString& outputFolder,
                     const PackEnvironment& env);

// What each job would do, by the very checks it makes before it stages
// anything (the MOD's links, the archive name in the output folder, the
// target's names and sizes, the map's contents), without staging or running
// anything: for a dry run.
JobPlan planMap(const PathString& mapPath, const PathString& outputFolder, const PackEnvironment& env);
JobPlan planQ1Mod(const PathString& name, const PathString& parent, const PathString& outputFolder,
                  const PackEnvironment& env);
JobPlan planQ2Mod(const PathString& name, const PathString& parent, const PathString& outputFolder,
                  const PackEnvironment& env);
