#pragma once
// The two commands. Each checks everything it was given before it starts
// anything, and returns the program's exit status: 0 when all went well, 1
// when an item failed, 2 when what it was given cannot be followed.

#include "cli/CommandLine.h"

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Prints what a search below each folder finds, one per line (or NUL
// separated) on standard output: a map's path, a MOD's folder.
int runFind(const CliOptions& options);

// Packs each given item, and everything found below the --find folders, into
// the output folder with the batch the window uses; progress and failures on
// standard error.
int runPack(const CliOptions& options);
