#pragma once
// The builder of the package target: a zip written here, with libarchive,
// from the job's staged copies; no archiver runs. Each entry is deflated
// under its name as the bytes it has (flagged UTF-8 where it is UTF-8), with
// its copy's date; each folder staged gets an entry of its own, so an empty
// one comes along. A file of 4 GiB or more gets zip64 sizes.
//
// The zip is written under a temporary name in the job's folder and given
// its own name, never replacing a file, only once it is complete.

#include "packaging/ArchiveFormat.h"

ArchiverRun buildPackage(const ArchiveBuild& build, const PackEnvironment& env);
