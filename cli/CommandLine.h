#pragma once
// The words Trelvik is started with, read into what to do. Arguments are
// taken as the bytes the system hands over, so a path whose name is not
// valid text still reaches the file system unchanged.
//
//   trelvik --help | --version
//   trelvik find MODE [-0] DIR...
//   trelvik pack MODE [-o OUTDIR] [--find DIR]... [--target windows|linux]
//                [--dry-run] [-q] [PATH...]
//
// Options may come before, between or after the other words; "--" ends them.

#include "core/Modes.h"
#include "platform/NativePath.h"

#include <QString>
#include <QStringList>
#include <vector>

enum class CliCommand { help, version, find, pack };

struct CliOptions {
    CliCommand command = CliCommand::help;
    const ModeInfo* mode = nullptr;
    std::vector<PathString> paths;    // find: the folders to search; pack: maps or MOD folders
    std::vector<PathString> findDirs; // pack --find: folders whose finds are packed too
    PathString outputFolder;          // as given; empty: the current folder
    // Which kind of self-extracting archive pack writes: "windows" or
    // "linux"; empty leaves it to the settings file.
    QString target;
    bool nulSeparated = false; // find -0
    bool dryRun = false;
    bool quiet = false;
};

struct ParsedCommandLine {
    CliOptions options;
    QStringList errors; // empty when the words make sense
};

// Reads the words after the program name.
ParsedCommandLine parseCommandLine(const std::vector<PathString>& words);

// The whole help text, and the one line shown after a mistake.
QString helpText();
QString usageHint();
