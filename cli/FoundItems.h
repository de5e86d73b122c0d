#pragma once
// What the command line finds and packs: the core's search, with each folder
// that cannot be read told on standard error, and the words it is given
// turned into full paths.

#include "core/EntrySearch.h"

#include <QStringList>
#include <vector>

// Searches below each folder (full paths) as the window's search does, and
// hidden folders and files too when hidden says so. Each folder that cannot
// be read is named on standard error, with why, as the search meets it.
SearchFinds searchAndTell(const ModeInfo& mode, const std::vector<PathString>& folders, bool hidden);

// The closing line when folders could not be read.
QString unreadableSummary(int unreadable);

// A word from the command line as a full path: relative to the current
// folder, with "." parts and doubled or trailing separators left out, and
// ".." taken back wherever no link stands before it. Links themselves are
// kept, so a MOD folder that is a link keeps its own name. Empty when the
// current folder cannot be read.
PathString absolutePath(const PathString& given);

// Checks a folder to search: empty when usable, else one message.
QString checkSearchFolder(const PathString& given, const PathString& folder);
