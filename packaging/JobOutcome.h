#pragma once
// What one archive job did: a code and the paths and numbers its words need,
// for the batch to tell the user. The words are made where a person reads
// them (OutcomeWords.h), never here.

#include "packaging/ArchiveVerifier.h"
#include "packaging/ArchiverRun.h"
#include "platform/NativePath.h"

#include <QString>

enum class JobCode {
    Delivered,
    // Refused before anything was staged or run:
    MapUnnamed,        // path: the map, with no name before its first "."
    MapMissing,        // path: the map
    NotAModName,       // path: the name
    ModMissing,        // path: the MOD folder
    NameTaken,         // path: what already lies in the output folder
    StoppedReadingMap, // a stop came while the map was read
    Refused,           // cause: why the files cannot be staged or packed
    // The archiver and the check before delivery:
    ArchiverFailed,        // run: how
    CheckFailed,           // check: why
    StoppedBeforeDelivery, // a stop came after the check
    // Delivery into the output folder:
    NotDelivered,    // cause: why the move failed
    DeliveryStopped, // a stop came during the move; nothing was delivered
    // Around the job:
    PackingFailed, // cause: what went wrong in the program, when known
};

struct JobOutcome {
    bool delivered = false;
    JobCode code = JobCode::PackingFailed; // Delivered when delivered
    PathString path;                       // the path the code speaks of
    QString cause;                         // the words of the layer below (file system, MOD tree, staging, limits)
    ArchiverRun run;                       // for ArchiverFailed
    CheckOutcome check;                    // for CheckFailed
    PathString archive;                    // where the archive now lies: in the output folder when
                                           // delivered; else empty (a failed job keeps nothing)
    PathString leftover;                   // a staged copy of a map left behind, if any (a failed
                                           // job removes its own, so normally empty)

    static JobOutcome failed(JobCode code, PathString path = {}, QString cause = {})
    {
        JobOutcome o;
        o.code = code;
        o.path = std::move(path);
        o.cause = std::move(cause);
        return o;
    }
    // A failure the layer below has put in words.
    static JobOutcome refused(QString cause) { return failed(JobCode::Refused, {}, std::move(cause)); }
};

// outcome with every mention of folder (a job's or a batch's run folder, and
// a job folder below it) taken out of the words it carries from below, so
// that "<folder>/dm1.exe" reads "dm1.exe": the user knows nothing of them.
JobOutcome withoutInternalFolder(JobOutcome outcome, const PathString& folder);
