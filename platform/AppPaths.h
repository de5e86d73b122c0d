#pragma once
// Where Trelvik's own things are: its program folder, the stand-in archiver
// shipped with it, the per-user staging folder for maps, the settings file
// and the window's state file.

#include "platform/NativePath.h"

#include <vector>

// The folder of the running program, with a trailing separator.
PathString executableFolder();

// The folder of the stand-in archiver shipped with Trelvik (relative to the
// program folder in the build tree and the installed tree alike).
PathString standInFolder();

// The user's home folder ($HOME, else the user database), without trailing
// separator; empty when neither says.
PathString homeFolder();

// The staging folder: "trelvik/omvd.tmp" in the user's cache folder
// ($XDG_CACHE_HOME, else ~/.cache), without trailing separator. It is not
// created here. The first time a cache folder is named this way, whether it
// was there already is noted, so that the clean-up removes only what Trelvik
// made.
PathString stagingFolder();

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute
// path, else ~/.config; without trailing separator.
PathString userConfigFolder();

// The configuration folders, most important first: the user's (as
// userConfigFolder()), then each folder of $XDG_CONFIG_DIRS in its order
// (/etc/xdg when it is unset), as QStandardPaths lists them. Relative and
// empty entries, which the XDG rules say to ignore, are left out, and so is
// a folder already listed; none has a trailing separator.
std::vector<PathString> configFolders();

// Whether a settings file beside the program counts: only when the program
// does not live under /usr. There the folder is the system's, and a file in
// it (/usr/bin/Omvard.ini) would override every user's own.
bool usesSettingsBesideProgram(const PathString& programFolder);

// The settings file to read, the first that is there of: "Omvard.ini" beside
// the program (when usesSettingsBesideProgram), then "trelvik/Omvard.ini" in
// each of configFolders, in order. Only a regular file (or a link to one)
// counts as being there. When there is none, the first of those places
// where something else lies (a folder, a pipe, a dangling link: reading it
// tells why it is not used); when there is nothing at all, the first of
// those places, which then reads as empty. The folders can be given, so that tests
// need not touch the real ones.
PathString settingsFile(const PathString& programFolder = executableFolder(),
                        const std::vector<PathString>& configFolders = ::configFolders());

// The user's state folder: $XDG_STATE_HOME when it is an absolute path, else
// ~/.local/state; without trailing separator.
PathString userStateFolder();

// The file the window remembers its choices in: "trelvik/state.ini" in the
// user's state folder (never the settings file, which is the user's).
// Neither it nor its folder is created here.
PathString windowStateFile();

// Where earlier versions kept that file: "trelvik/state.ini" in the user's
// configuration folder.
PathString oldWindowStateFile();

// Moves the window's state file from where earlier versions kept it to where
// it is kept now, once: only when there is a regular file at from and
// nothing at to (whose folder is made as needed). The old folder is removed
// when that leaves it empty. A move that fails leaves from as it was (the
// window then starts with nothing remembered). Empty when done or nothing
// was to be done, else why not.
QString moveOldWindowState(const PathString& from = oldWindowStateFile(), const PathString& to = windowStateFile());

// Close-time clean-up: removes the staging tree as far as it is empty,
// leaving every run's folder to its run. Anything holding a file stays, with
// the file. When staging is the one stagingFolder() names, its "trelvik"
// folder goes too when empty, and so does the cache folder when it was not
// there before Trelvik named it and is empty now. The process's working
// folder is left alone: only an archiver's child process ever changes its
// own (Process::start).
void removeStagingFolderIfEmpty(const PathString& staging);
