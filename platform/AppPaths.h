#pragma once
// Where Trelvik's own things are: its program folder, the stand-in archiver
// shipped with it, and the per-user staging folder for maps.

#include "platform/NativePath.h"

// The folder of the running program, with a trailing separator.
PathString executableFolder();

// The folder of the stand-in archiver shipped with Trelvik (relative to the
// program folder in the build tree and the installed tree alike).
PathString standInFolder();

// The user's home folder ($HOME, else the user database), without trailing
// separator; empty when neither says.
PathString homeFolder();

// The staging folder: "omvd.tmp" in the user's cache folder ($XDG_CACHE_HOME,
// else ~/.cache), without trailing separator. It is not created here.
PathString stagingFolder();

// Close-time clean-up: makes "/" the working folder, then removes the staging
// tree as far as it is empty. Anything holding a file stays, with the file.
void removeStagingFolderIfEmpty(const PathString& staging);
