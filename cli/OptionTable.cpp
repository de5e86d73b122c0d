/*
 * Holds the tables the command line is read, explained, documented and completed from: one row per
 * option, one per command, and the help phrases for each mode's items. Options are looked up by
 * long name, where any unique start of one will do, or by letter. Scope decides which command
 * takes an option. Texts are stored untranslated under the CommandLine context and translated
 * where they are shown.
 */
#include "cli/OptionTable.h"

#include "core/ArchiveTargets.h"
#include "core/Modes.h"

#include <QCoreApplication>
#include <array>

namespace {

// The targets' words, space separated, as the core's target table has them.
constexpr std::size_t kTargetChoicesSize = [] {
    // Counts each word plus one; the spaces between the words need one fewer than that, so one
    // char is spare. For words "ab" and "cde" this gives 7, filled as "ab cde" and a zero.
    std::size_t n = 0;
    for (const ArchiveTargetWords& t : kArchiveTargets)
        n += t.cliWord.size() + 1;
    return n;
}();
// This is built at compile time, so the string_view below points into storage that lasts the whole
// program and can sit in the constexpr table.
constexpr std::array<char, kTargetChoicesSize> kTargetChoiceChars = [] {
    std::array<char, kTargetChoicesSize> chars{};
    std::size_t at = 0;
    for (const ArchiveTargetWords& t : kArchiveTargets) {
        if (at > 0)
            chars[at++] = ' ';
        for (const char c : t.cliWord)
            chars[at++] = c;
    }
    return chars;
}();
// Drops the spare last char, so the view is exactly the words and their single spaces: "ab cde" in
// the example.
constexpr std::string_view kTargetChoices(kTargetChoiceChars.data(), kTargetChoicesSize - 1);

// The texts are in plain words: the help wraps them, the manual page escapes
// them and sets each option's value name in italics.
// One option a row:
// clang-format off
constexpr std::array<OptionSpec, 12> kOptions{{
    {OptionId::help, 'h', "help", {}, OptionValue::none, {}, OptionScope::anywhere, false,
     QT_TRANSLATE_NOOP("CommandLine", "print this help and exit"),
     QT_TRANSLATE_NOOP("CommandLine", "Prints a short help and exits, wherever it stands on the command line.")},
    {OptionId::version, 'V', "version", {}, OptionValue::none, {}, OptionScope::alone, false,
     QT_TRANSLATE_NOOP("CommandLine", "print the version, copyright and licence and exit"),
     QT_TRANSLATE_NOOP("CommandLine", "Prints the version, the copyright and the licence, and exits. It is "
                                      "given alone.")},
    {OptionId::window, '\0', "window", {}, OptionValue::none, {}, OptionScope::first, false,
     QT_TRANSLATE_NOOP("CommandLine", "open the window; Qt's own options (-platform xcb) and maps or MOD "
                                      "folders for the found list may follow"),
     QT_TRANSLATE_NOOP("CommandLine", "Opens the window, as starting trelvik without arguments does, and "
                                      "hands the words after it to Qt, which takes its own options from "
                                      "them (for example -platform xcb, -style Fusion, -reverse). The words "
                                      "left are maps or MOD folders: the mode becomes that of the first one, "
                                      "and those of that mode are put into the found list (the menu entry "
                                      "starts it so, for Open with). It comes first; any other option with "
                                      "it is an error. Without it, any argument makes trelvik a command line "
                                      "that needs no display.")},
    {OptionId::print0, '0', "print0", {}, OptionValue::none, {}, OptionScope::commands, false,
     QT_TRANSLATE_NOOP("CommandLine", "end each path printed with a NUL byte instead of a newline"),
     QT_TRANSLATE_NOOP("CommandLine", "Ends each path printed on standard output (what find finds, the "
                                      "archives pack writes) with a NUL byte instead of a newline, for "
                                      "xargs -0; a name holding a newline is then read back whole.")},
    {OptionId::hidden, 'H', "hidden", {}, OptionValue::none, {}, OptionScope::commands, false,
     QT_TRANSLATE_NOOP("CommandLine", "search hidden folders and files too"),
     QT_TRANSLATE_NOOP("CommandLine", "Searches hidden folders and files too (those whose names begin with "
                                      "a dot, such as ~/.yq2), which a search leaves out otherwise. It applies "
                                      "to the folders find searches and to those of pack --find.")},
    {OptionId::output, 'o', "output", "DIR", OptionValue::folder, {}, OptionScope::pack, false,
     QT_TRANSLATE_NOOP("CommandLine", "where the archives go (default: the current folder)"),
     QT_TRANSLATE_NOOP("CommandLine", "Writes the archives into DIR, which must exist and be writable; a "
                                      "relative DIR is taken from the current folder, and a leading ~ is "
                                      "the home folder. By default the archives go into the current folder. "
                                      "A file already in DIR is never replaced: the item whose archive "
                                      "has that name fails.")},
    {OptionId::find, '\0', "find", "DIR", OptionValue::folder, {}, OptionScope::pack, true,
     QT_TRANSLATE_NOOP("CommandLine", "pack everything a search below DIR finds, too (repeatable)"),
     QT_TRANSLATE_NOOP("CommandLine", "Packs everything a search below DIR finds in the mode, as trelvik "
                                      "find would list it, besides each PATH given. It may be given more "
                                      "than once.")},
    {OptionId::target, '\0', "target", "TARGET", OptionValue::choice, kTargetChoices, OptionScope::pack, false,
     // %1: the targets' words, %2: the default's.
     QT_TRANSLATE_NOOP("CommandLine", "%1: the kind of archive (default: as the settings file says, else %2)"),
     QT_TRANSLATE_NOOP("CommandLine", "Makes archives that run on Windows (windows, the default) or on Linux "
                                      "(linux), or packages that source ports load as they are (package: a "
                                      "map's .pk3, to be put into its game or MOD folder, a MOD's .zip, to be "
                                      "unzipped in the game folder), in any letter case, whatever the settings "
                                      "file says.")},
    {OptionId::jobs, 'j', "jobs", "N", OptionValue::number, {}, OptionScope::pack, false,
     QT_TRANSLATE_NOOP("CommandLine", "how many archivers run at once, up to 64 (0: one per processor)"),
     QT_TRANSLATE_NOOP("CommandLine", "Runs up to N archivers at once, at most 64; 0 runs one per processor "
                                      "trelvik may run on. Overrides Jobs in the settings file.")},
    {OptionId::stallSeconds, '\0', "stall-seconds", "N", OptionValue::number, {}, OptionScope::pack, false,
     QT_TRANSLATE_NOOP("CommandLine", "stop an archiver silent for N seconds, up to 86400 (default 60)"),
     QT_TRANSLATE_NOOP("CommandLine", "Stops an archiver that neither prints nor writes anything for N "
                                      "seconds (1 to 86400), failing its item. Overrides StallSeconds in the "
                                      "settings file; the default is 60.")},
    {OptionId::dryRun, '\0', "dry-run", {}, OptionValue::none, {}, OptionScope::pack, false,
     QT_TRANSLATE_NOOP("CommandLine", "say what would be written and what each archive would hold; write "
                                      "nothing"),
     QT_TRANSLATE_NOOP("CommandLine", "Writes nothing and starts no archiver: prints each archive it would "
                                      "write, and below it every file the archive would hold, with a map's "
                                      "notes in brackets (packed alone, left out, not loose); an archive "
                                      "whose name is taken is printed as one that would fail.")},
    {OptionId::quiet, 'q', "quiet", {}, OptionValue::none, {}, OptionScope::pack, false,
     QT_TRANSLATE_NOOP("CommandLine", "no progress and no summary; failures are still told"),
     QT_TRANSLATE_NOOP("CommandLine", "Prints no progress and no closing summary; each failure, and each "
                                      "folder that could not be read, is still told on standard error. When "
                                      "packing is stopped, the items it stopped or kept from starting are not "
                                      "named one by one: one line counts them.")},
}};

// Each command's scope is what optionOfCommand compares an option's scope with. No option in
// kOptions has scope find, so find takes only the options it shares with pack and those allowed
// anywhere.
constexpr std::array<CommandSpec, 2> kCommands{{
    {"find", OptionScope::find, "DIR",
     QT_TRANSLATE_NOOP("CommandLine", "Prints what a search below each DIR (default: the current folder) "
                                      "finds, one per line, in the window's order: the path of each map, "
                                      "the folder of each MOD.")},
    {"pack", OptionScope::pack, "PATH",
     QT_TRANSLATE_NOOP("CommandLine", "Packs each map file or MOD folder PATH, and what --find finds, into "
                                      "<name>.exe.")},
}};

// Each phrase's %1 is left for the caller to fill. All three are only marked for translation, and
// modeItemsHelp hands back the untranslated text.
const char* const kMapsHelp = QT_TRANSLATE_NOOP("CommandLine", "map files (%1), of either game");
const char* const kQ1ModsHelp = QT_TRANSLATE_NOOP("CommandLine", "Quake MOD folders: each folder holding %1");
const char* const kQ2ModsHelp =
    QT_TRANSLATE_NOOP("CommandLine", "Quake 2 MOD folders: each folder holding one of %1");

// clang-format on

} // namespace

// These are spans over the fixed arrays, valid for the whole run. Each row of kOptions gives id,
// letter ('\0' for none), long name, value name, kind of value, choices, scope, a flag set only on
// --find (the one option its text calls repeatable), the short help and the manual text. The
// array's declared count of 12 has to grow with the rows.
std::span<const OptionSpec> optionTable() { return kOptions; }

const OptionSpec& optionSpec(OptionId id)
{
    // The search is linear; an id with no row yields the first row, --help, rather than an error.
    for (const OptionSpec& s : kOptions)
        if (s.id == id)
            return s;
    return kOptions.front();
}

std::span<const CommandSpec> commandTable() { return kCommands; }

const char* modeItemsHelp(ModeKind kind)
{
    // The return after the switch serves a value outside the three named kinds, falling back to
    // the maps phrase.
    switch (kind) {
    case ModeKind::Maps:
        return kMapsHelp;
    case ModeKind::Q1Mods:
        return kQ1ModsHelp;
    case ModeKind::Q2Mods:
        return kQ2ModsHelp;
    }
    return kMapsHelp;
}

bool optionAllowedFor(const OptionSpec& spec, OptionScope command)
{
    // Options of scope anywhere (--help) go with any command; alone and first options (--version,
    // --window) pass neither test here.
    return spec.scope == OptionScope::anywhere || optionOfCommand(spec, command);
}

bool optionOfCommand(const OptionSpec& spec, OptionScope command)
{
    // Scope commands marks options both find and pack take, such as -0 and -H. In contrast, -o
    // (scope pack) is allowed for pack but not for find.
    return spec.scope == command || spec.scope == OptionScope::commands;
}

LongMatch matchLongOption(std::string_view name)
{
    LongMatch match;
    // Without this check, an empty name would be a start of every long name and come back as
    // ambiguous.
    if (name.empty())
        return match;
    int starts = 0;
    for (const OptionSpec& s : kOptions) {
        // An exact name wins at once, even over others it is a start of.
        if (s.longName == name)
            return {&s, false};
        // Counting starts gives a unique abbreviation its option: "out" finds only "output" and
        // "d" only "dry-run", while "h" starts both "help" and "hidden".
        if (s.longName.starts_with(name)) {
            ++starts;
            match.spec = &s;
        }
    }
    // Two or more starts give no option and the ambiguous mark, so an ambiguous word differs from
    // an unknown one, which returns the match as constructed.
    if (starts > 1)
        return {nullptr, true};
    return match;
}

const OptionSpec* matchShortOption(char name)
{
    // Letters are compared exactly, so 'h' is --help and 'H' is --hidden. Options with no letter
    // store '\0', which the first test keeps from ever matching.
    for (const OptionSpec& s : kOptions)
        if (s.shortName != '\0' && s.shortName == name)
            return &s;
    return nullptr;
}
