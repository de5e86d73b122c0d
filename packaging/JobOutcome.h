#pragma once
// What one archive job did, for the batch to tell the user.

#include "platform/NativePath.h"

#include <QString>

struct JobOutcome {
    bool delivered = false;
    QString reason;      // empty when delivered; else one user-facing sentence
    PathString archive;  // where the archive now lies: in the output folder when
                         // delivered; else empty (a failed job keeps nothing)
    PathString leftover; // a staged copy of a map left behind, if any (a failed
                         // job removes its own, so normally empty)
};
