#pragma once
// What an archive job hands its archiver: copies of the item's files in the
// job's private folder, each read from a handle that was opened below the
// item's folder without following a link the rule does not allow, and
// checked as a regular file on that very handle (platform/BeneathFolder.h).
// The archiver reads only these copies, and the check before delivery
// compares the archive with them, never with the source paths again: a file
// swapped for a link, a named pipe or a folder at any moment either is
// packed with the bytes it had when it was opened, or fails the item with
// its reason; nothing from outside the item's folder reaches the archive.
//
// The copies are reflinks where the file system makes them (no second copy
// of the bytes on disk, and a later write to the source changes nothing),
// else plain copies.

#include "packaging/ArchiveVerifier.h"
#include "packaging/MapContents.h"
#include "platform/NativePath.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// A file of the item with its size as it was read.
struct SizedFile {
    PathString path; // as the user knows it: below the MOD or game folder
    std::uint64_t bytes = 0;
};

struct StagedTree {
    // Each staged file: where the archive holds it, and its copy.
    std::vector<ExpectedFile> files;
    std::vector<SizedFile> sources; // the same files, in the same order
    // Each folder below the top, where the archive holds it: an empty one
    // has a name in the archive too.
    std::vector<PathString> folders;
    std::uint64_t bytes = 0;
    int reflinked = 0; // how many copies are reflinks
};

struct StageTarget {
    // Where the copies go, each at its place in the archive below it (made
    // here, private). Empty: the files are only walked and checked.
    PathString folder;
    // When not empty: each copy gets a second name at the same place below
    // this folder, for an archiver that moves what it packs away ("m"), so
    // that the first names stay for the check.
    PathString packFolder;
    // Asked between files and between pieces of a copy: true ends the
    // staging as stopped.
    std::function<bool()> stop;
    // The folder a full disk is reported on (the staging folder): the job's
    // own folders inside it mean nothing to the user.
    PathString shownFolder;
};

// Walks modFolder without following a link out of it, and stages every file
// into target.folder as prefix + its "/"-separated path relative to
// modFolder. A link whose target lies inside the folder is packed as what
// it leads to (a folder as all its files). Empty when everything was
// staged; else one sentence naming the first entry that may not be packed:
// a link leading outside (named with its target), a dangling link, a link
// loop, a named pipe, socket or device, or a file or folder that cannot be
// read or changed under the walk.
QString stageModTree(const PathString& modFolder, const PathString& prefix, const StageTarget& target,
                     StagedTree& tree);

// Stages each of files (as mapContents found them) at its inArchive place
// below target.folder, opened again by the rule it was found by. Empty when
// all were staged, else why not (naming the file).
QString stageMapFiles(const std::vector<ArchiveFile>& files, const StageTarget& target, StagedTree& tree);

// The sentence a stop during staging gives.
QString stagingStoppedText();
