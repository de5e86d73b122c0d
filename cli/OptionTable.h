#pragma once
// Every option of the command line, once. The parser reads the words by this
// table, and --help, the manual page's OPTIONS section and the bash
// completion are all written from it, so none of them can name an option the
// others do not know.
//
// Options follow GNU conventions: a short option's value follows it directly
// or as the next word (-oDIR, -o DIR), short flags bundle (-qo DIR), a long
// option's value follows "=" or comes as the next word (--output=DIR,
// --output DIR), a long option may be shortened while it stays unambiguous
// (--out), and "--" ends the options.

#include "core/Modes.h"

#include <QString>
#include <span>
#include <string_view>

enum class OptionId { help, version, window, print0, hidden, output, find, target, jobs, stallSeconds, dryRun, quiet };

// Where an option may stand.
enum class OptionScope {
    anywhere, // any command (--help)
    alone,    // the only word (--version)
    first,    // the first word, the rest being Qt's own (--window)
    find,     // trelvik find
    pack,     // trelvik pack
    commands, // both: trelvik find and trelvik pack
};

// What an option's value is, for the completion.
enum class OptionValue { none, folder, choice, number };

struct OptionSpec {
    OptionId id;
    char shortName;             // '\0': none
    std::string_view longName;  // without the leading "--"
    std::string_view valueName; // "DIR", "N"; empty: the option is a flag
    OptionValue value;
    std::string_view choices; // OptionValue::choice: the words, space separated
    OptionScope scope;
    bool repeatable;    // may be given more than once, each adding
    const char* help;   // for --help: short, wrapped to fit 80 columns
    const char* manual; // for the manual page: the whole story
};

// The options in the order --help and the manual page list them.
std::span<const OptionSpec> optionTable();

const OptionSpec& optionSpec(OptionId id);

// The commands, and the modes each command takes, for help and completion.
struct CommandSpec {
    std::string_view name;
    OptionScope scope;
    std::string_view operand; // "DIR", "PATH"
    const char* help;
};
std::span<const CommandSpec> commandTable();

// What a mode's items are, for help (untranslated; %1: the mode's masks).
// The modes themselves and their words are the core's mode table.
const char* modeItemsHelp(ModeKind kind);

// Whether the option may be given to command (OptionScope::find or ::pack).
bool optionAllowedFor(const OptionSpec& spec, OptionScope command);

// Whether the option is one of command's own (OptionScope::find or ::pack):
// its scope is that command, or both commands. --help is not.
bool optionOfCommand(const OptionSpec& spec, OptionScope command);

// The long option a word after "--" names (up to any "="): the one spelt
// exactly so, else the only one it is the start of; ambiguous when it is the
// start of several.
struct LongMatch {
    const OptionSpec* spec = nullptr;
    bool ambiguous = false;
};
LongMatch matchLongOption(std::string_view name);
const OptionSpec* matchShortOption(char name);
