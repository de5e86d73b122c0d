#pragma once
// What a MOD folder may hold to be packed: files, folders, and links that
// stay inside it. Nothing is followed out of a MOD: a link leading outside
// would put the outside file or folder into an archive the user shares.

#include "packaging/StagedTree.h"
#include "platform/NativePath.h"

#include <QString>
#include <filesystem>
#include <vector>

// Where a link leads, by the rule of this file: only a link whose target is a
// file or folder inside root (a canonical path) may be packed. Works as well
// for a path that passes through links on the way.
enum class LinkTarget { Inside, Loop, Dangling, Outside, Special };
LinkTarget judgeLink(const std::filesystem::path& link, const std::filesystem::path& canonicalRoot);

// Walks modFolder by the rule its job stages it by (stageModTree in
// StagedTree.h), copying nothing. Empty when everything may be packed; else
// one sentence naming the first entry that may not: a link whose target
// lies outside the folder (named with its target), a dangling link, a link
// loop, a named pipe, socket or device. files receives every file found
// (through a link inside: at the link's place), as prefix followed by its
// "/"-separated path relative to modFolder; folders, when given, every
// folder below it in the same form.
QString checkModTree(const PathString& modFolder, const PathString& prefix, std::vector<PathString>& files,
                     std::vector<PathString>* folders = nullptr);

// Why the files cannot go into a Windows (NSIS) archive, which holds each
// file only below 2 GiB and all of them together below 2 GiB too; empty when
// they can. Each file is folder + "/" + one of relativeFiles (or, with folder
// empty, the path as it stands) (links counted
// with their target's size, folders as nothing). The sentence names the file
// and its size, or the total and the largest file, and suggests the Linux
// target. Reads only the files' sizes, so it answers at once for any size.
QString checkWindowsSizes(const PathString& folder, const std::vector<PathString>& relativeFiles);
// The same for files whose sizes are known (as they were staged).
QString checkWindowsSizes(const std::vector<SizedFile>& files);

// Why the paths cannot be carried into a Windows archive by name (see
// WindowsArchiveNames.h): a file or folder name Windows cannot hold, or two
// that differ only in letter case. archivePaths are "/"-separated, as the
// archive would hold them. Empty when they can; else one sentence naming
// the first such path and suggesting the Linux target. Reads nothing.
QString checkWindowsNames(const std::vector<PathString>& archivePaths);
