#pragma once
// How a search turns what it finds into entries, the same for the window's
// found list and the command line: a map is listed by its file name and
// keeps its full path; a MOD is the folder holding the file that marks it,
// listed by the folder's own name and kept as its parent folder.

#include "core/EntryListModel.h"
#include "core/Modes.h"

#include <optional>

// The entry of a map file: its file name, its full path.
Entry mapEntry(const PathString& file);

// The entry of a MOD folder (no trailing separator) of the MOD mode `mode`:
// its own name, its parent with a trailing separator, and the name's own bytes. None for the root,
// which has no name and no parent. A MOD folder that is a symbolic link is
// taken here, once, as the folder it leads to, so the entry names and packs
// that folder (the archive jobs never follow a link to a MOD).
std::optional<Entry> modEntry(const PathString& modFolder, ModeKind mode);

// The entry a file a search of searchedFolder reported makes in mode: the
// map itself (which remembers the folder searched), or the MOD folder that
// holds it.
std::optional<Entry> foundEntry(const ModeInfo& mode, const PathString& file, const PathString& searchedFolder = {});

// Where an entry's item lies: a map's file, a MOD's folder (no trailing
// separator); by the entry's kind.
PathString entryLocation(const Entry& entry);
