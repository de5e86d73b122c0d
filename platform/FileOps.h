#pragma once
// File operations the archive jobs need, each reporting why it failed. None
// ever replaces a file at its target or leaves a partial file there.

#include "platform/NativePath.h"

#include <QString>
#include <functional>

namespace fileops {

// Empty when the operation succeeded, else one sentence saying why not.
using Failure = QString;

// True for a regular file (or a link to one); a folder of that name is not a file.
bool isFile(const PathString& path);

// True for a real folder (a link to a folder does not count).
bool isRealFolder(const PathString& path);

// True for a folder or a link that leads to one (an output folder may be a link).
bool leadsToFolder(const PathString& path);

// True when anything at all is at path, a dangling link included.
bool exists(const PathString& path);

// Makes sure path is a folder only its owner can use: creates it (and its
// parents) with mode 0700 when missing; refuses a link or anything else in
// its place.
Failure makePrivateFolder(const PathString& path);

// Creates a fresh folder of mode 0700 inside parent whose name starts with
// prefix; returns its path without trailing separator in created.
Failure makeUniqueFolder(const PathString& parent, const PathString& prefix, PathString& created);

// Creates the folder path (one level) unless it is already a folder.
Failure makeFolder(const PathString& path);

// Copies from to the new file to (which must not exist yet); the copy shows
// under its name only when complete.
Failure copyFileNew(const PathString& from, const PathString& to);

// What a move that has to copy may be told.
struct MoveControl {
    // Asked between pieces of a copy (each at most a MiB): true abandons the
    // move, the partial file is removed and from stays.
    std::function<bool()> stopRequested;
    // When not empty: while a partial file exists, this file names it (and
    // which file it is), so that if this program dies a later one can remove
    // it with removeRecordedPartial. Gone again when the move ends.
    PathString record;
};

// Moves a file to to without replacing anything there: a rename; across file
// systems a copy under a hidden temporary name in to's folder
// (".<name>.trelvik-part-…"), synced, a no-replace rename into place and only
// then the removal of from. Where the file system has neither a no-replace
// rename nor hard links (FUSE, such as exFAT sticks), to itself is created
// exclusively and the bytes copied into it, then synced. On failure or stop
// nothing is left at to or beside it, and from is as it was.
Failure moveFileNoReplace(const PathString& from, const PathString& to, const MoveControl& control = {});

// The failure moveFileNoReplace gives when control.stopRequested stopped it.
QString moveStoppedText();

// Removes the partial file a MoveControl::record names, when the file there
// is still that very file, and the record itself.
void removeRecordedPartial(const PathString& record);

// For tests: the no-replace rename every move uses first (errno-style result,
// as renameNoReplace in RenameNoReplace.h); null restores the real one.
void setNoReplaceRenameForTesting(int (*rename)(const char* from, const char* to));

// Whether a file can be written in folder: a small probe file is created,
// written, and removed again. Empty when it can, else why not.
Failure probeWritable(const PathString& folder);

// The bytes of the regular files in folder and below it, down to depth
// levels (1: folder's own files); links are not followed. 0 when unreadable.
qint64 bytesBelow(const PathString& folder, int depth);

// Removes the empty folders of the tree under root, deepest first, and root
// itself when it ends up empty. Files, links and folders that hold them stay.
void removeEmptyFolders(const PathString& root);

} // namespace fileops
