/*
 * Creates this run's locked "run-" folder in the staging folder, after first removing abandoned
 * run folders and any partial deliveries their jobs recorded. On destruction it removes its own
 * folder, then the staging folder if that is empty.
 */
#include "packaging/RunFolder.h"

#include <filesystem>

namespace {

const PathString kRunPrefix = TPATH("run-");

// A dead run's jobs may have been copying into an output folder.
void removeDeadRunsPartials(const PathString& run)
{
    std::error_code ec;
    for (std::filesystem::directory_iterator it(run, ec), end; !ec && it != end; it.increment(ec)) {
        // Each entry of a dead run is taken as a job folder; only one holding a delivery record
        // has a partial to remove.
        const PathString record = deliveryRecordIn(it->path().native());
        if (fileops::isFile(record))
            fileops::removeRecordedPartial(record);
    }
}

} // namespace

PathString deliveryRecordIn(const PathString& job) { return job + kPathSeparator + TPATH("delivering"); }

RunFolder::RunFolder(const PathString& staging)
    : staging_(staging)
{
    if (fileops::isRealFolder(staging))
        fileops::removeAbandonedFolders(staging, kRunPrefix, removeDeadRunsPartials);
    // On failure the folder's path stays empty, which both path() and the destructor test.
    error_ = folder_.create(staging, kRunPrefix);
}

RunFolder::~RunFolder()
{
    if (folder_.path().empty())
        return;
    folder_.remove();
    fileops::removeFolderIfEmpty(staging_);
}
