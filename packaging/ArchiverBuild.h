#pragma once
// The builder of the targets whose archives a RAR command line makes: the
// archiver runs on the job's staged copies, asked for the target's
// self-extracting archive.

#include "packaging/ArchiveFormat.h"

// A map: "winrar95 m -r -sfx… <base>" in build.pack, done once the map's
// copy has gone into the archive. A Quake MOD: "rar a -r -sfx… <archive
// base>" in build.files (its contents); a Quake 2 MOD: "winrar95 a -r -sfx…
// <archive base> <name>" there (the MOD folder itself).
ArchiverRun buildWithArchiver(const ArchiveBuild& build, const PackEnvironment& env);
