#pragma once
// The batch items of each mode: what the window's lists and the command line
// hand to runBatch, each with its size (a map's file, every file below a MOD
// folder) for the order the batch starts them in. An entry's is
// ModeInfo::batchItemOf (core/Modes.h), defined here.

#include "packaging/Batch.h"

// Each item's archive is named for target (archiveFileName), which the
// environment it is packed with names too.

// A map: packed with PackMap into <base>.exe. searchedFolder: the folder
// whose search found it, empty when it was given by its path (see
// MapLinkRule.h).
BatchItem mapBatchItem(const QString& display, const PathString& mapPath, const PathString& outputFolder,
                       const PathString& searchedFolder = {}, ArchiveTarget target = ArchiveTarget::Windows);

// A Quake MOD folder parent/name, packed with PackQ1Mod into <name>.exe.
BatchItem q1ModBatchItem(const QString& display, const PathString& name, const PathString& parent,
                         const PathString& outputFolder, ArchiveTarget target = ArchiveTarget::Windows);

// A Quake 2 MOD folder parent/name, packed with PackQ2Mod into <name>.exe.
BatchItem q2ModBatchItem(const QString& display, const PathString& name, const PathString& parent,
                         const PathString& outputFolder, ArchiveTarget target = ArchiveTarget::Windows);
