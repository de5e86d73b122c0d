#pragma once
// What the command line finds and packs: entries made exactly as the window
// makes them, listed in the window's order.

#include "core/FoundEntry.h"

#include <QStringList>
#include <vector>

// Searches below each folder (full paths) with the mode's mask, as the
// window's search does, and returns the entries the finds make. Each folder
// that cannot be read is named on standard error, with why, as the search
// meets it; unreadable (when given) receives how many there were.
std::vector<Entry> searchEntries(const ModeInfo& mode, const std::vector<PathString>& folders,
                                 int* unreadable = nullptr);

// The closing line when folders could not be read.
QString unreadableSummary(int unreadable);

// The entries in the order the window lists them (by display text without
// regard to case in the user's locale, stable for equal texts), each item
// once: an item reached twice (folders that overlap, a path given twice)
// would only fail the second time for want of its archive name.
std::vector<Entry> inWindowOrder(const std::vector<Entry>& entries);

// A word from the command line as a full path: relative to the current
// folder, with "." parts and doubled or trailing separators left out, and
// ".." taken back wherever no link stands before it. Links themselves are
// kept, so a MOD folder that is a link keeps its own name. Empty when the
// current folder cannot be read.
PathString absolutePath(const PathString& given);

// Checks a folder to search: empty when usable, else one message.
QString checkSearchFolder(const PathString& given, const PathString& folder);
