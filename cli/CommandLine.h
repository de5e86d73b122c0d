#pragma once
// The words Trelvik is started with, read into what to do. Arguments are
// taken as the bytes the system hands over, so a path whose name is not
// valid text still reaches the file system unchanged.
//
//   trelvik
//   trelvik --window [QT-OPTION]... [PATH]...
//   trelvik find MODE [OPTION]... [DIR]...
//   trelvik pack MODE [OPTION]... [PATH]...
//   trelvik --help | --version | -V
//
// The options are those of cli/OptionTable.h, read the GNU way; they may come
// before, between or after the other words, and "--" ends them. Each mistake
// is one error; a word that makes the rest moot (a misplaced --version, an
// unknown mode) is the only one told.

#include "core/Modes.h"
#include "platform/NativePath.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

enum class CliCommand { help, version, window, find, pack };

struct CliOptions {
    CliCommand command = CliCommand::help;
    const ModeInfo* mode = nullptr;
    std::vector<PathString> paths;    // find: the folders to search ("." when none is given); pack: maps or MOD folders
    std::vector<PathString> findDirs; // pack --find: folders whose finds are packed too
    PathString outputFolder;          // as given; empty: the current folder
    // Which kind of archive pack writes: a target's command-line word
    // (lower case, whatever was typed); empty leaves it to the
    // settings file.
    QString target;
    std::optional<int> jobs;         // --jobs: 0 (one per processor) to 64; else the settings file's
    std::optional<int> stallSeconds; // --stall-seconds: 1 to 86400; else the settings file's
    bool nulSeparated = false;       // -0: paths printed end with NUL
    bool hidden = false;             // -H: searches take hidden folders and files too
    bool dryRun = false;
    bool quiet = false;
};

struct ParsedCommandLine {
    CliOptions options;
    QStringList errors; // empty when the words make sense
};

// Reads the words after the program name.
ParsedCommandLine parseCommandLine(const std::vector<PathString>& words);

// Whether the first word after the program name asks for the window
// (--window, or a start of it), so that the rest goes to Qt.
bool asksForWindow(const PathString& firstWord);
// The error for an option Qt left over after --window.
QString windowWordError(const QString& word);

// The whole help text, each line at most 80 columns; the one line shown
// after a mistake; the version, copyright and licence.
QString helpText();
QString usageHint();
QString versionText();

// The closing paragraph of the option rules, shared by --help and the manual.
QString optionRulesText();
