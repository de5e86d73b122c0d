#pragma once
// The folder one run (one batch of the window or of `trelvik pack`) keeps its
// job folders in: "run-XXXXXX" in the staging folder, locked while the run
// lives. Runs at the same time, in one program or several, never touch each
// other's folders; what a run that died left (its folder, and a partial
// archive it was copying into an output folder) is removed by the next run.

#include "platform/LockedFolder.h"

class RunFolder {
public:
    // Clears what dead runs left in staging, then makes this run's folder.
    explicit RunFolder(const PathString& staging);
    // Removes the run's folder with everything in it, then the staging
    // folder when nothing else is left there.
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    // The run's folder; empty when it could not be made (see error()).
    const PathString& path() const { return folder_.path(); }
    const QString& error() const { return error_; }

private:
    PathString staging_;
    fileops::LockedFolder folder_;
    QString error_;
};

// Where a job delivering from job keeps the record of its partial file (see
// fileops::MoveControl::record); the next run reads it if the job's run dies.
PathString deliveryRecordIn(const PathString& job);
