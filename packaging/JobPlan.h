#pragma once
// What an archive job would do, worked out by the job's own checks before it
// stages or builds anything: a dry run asks the same questions the job asks,
// so it foretells the same verdict (ArchiveJobs.h).

#include "packaging/JobOutcome.h"
#include "platform/NativePath.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct JobPlan {
    std::optional<JobOutcome> refusal; // how the job would fail; none when it would pack
    std::vector<PathString> inArchive; // what the archive would hold ("/"-separated), in order
    QStringList notes;                 // for a map, what does not come along (mapContentsNotes)
};
