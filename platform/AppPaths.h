#pragma once
// Where Trelvik's own things are: its program folder, the stand-in archiver
// shipped with it, the per-user staging folder for maps, and the settings
// file.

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

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute
// path, else ~/.config; without trailing separator.
PathString userConfigFolder();

// The settings file to read: "Omvard.ini" beside the program when there is
// one; otherwise "trelvik/Omvard.ini" in the user's configuration folder;
// otherwise the one in the system's configuration folder (/etc/xdg). Only a
// regular file (or a link to one) counts as being there. When there is none
// at all, the one beside the program, which then reads as empty. The folders
// can be given, so that tests need not touch the real ones.
PathString settingsFile(const PathString& programFolder = executableFolder(),
                        const PathString& userConfig = userConfigFolder(),
                        const PathString& systemConfig = PathString(TPATH("/etc/xdg")));

// Close-time clean-up: makes "/" the working folder, then removes the staging
// tree as far as it is empty, leaving every run's folder to its run. Anything
// holding a file stays, with the file.
void removeStagingFolderIfEmpty(const PathString& staging);
