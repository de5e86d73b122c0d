#pragma once
// The private folder one try of one item works in, inside the staging folder
// (the run's folder, see RunFolder.h): "job-<item key>-XXXXXX". Every try gets
// a fresh one, so jobs running at the same time never share a folder, and no
// job ever touches another's, whatever item it packs.

#include "platform/FileOps.h"

// Makes staging (private) and a fresh job folder for item (any text naming
// the item and its kind) in it. The new folder's path goes to job.
fileops::Failure makeJobFolder(const PathString& staging, const PathString& item, PathString& job);

// After a try: removes everything in job except the file keep (empty: keep
// nothing), and job itself when nothing is kept.
void clearJobFolder(const PathString& job, const PathString& keep = {});
