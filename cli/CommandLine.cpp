/*
 * Turns the program's argument words into a ParsedCommandLine and builds the help, usage and
 * version texts. tokenise reads every word into positional words and options, with long options
 * matched by unambiguous prefix and short ones unbundled. parseCommandLine then lets --help,
 * --version and --window end the reading, rejects an unknown first word, takes the first
 * positional word as the command, checks and applies each option through OptionReader, and reads
 * the mode and paths. Most mistakes are collected in parsed.errors rather than stopping the
 * reading, so several can be reported at once. The help text is assembled from the option, command
 * and mode tables and wrapped to 80 columns.
 */
#include "cli/CommandLine.h"

#include "cli/OptionTable.h"
#include "core/ArchiveSettings.h"

#include <QCoreApplication>
#include <charconv>
#include <set>
#include <type_traits>

namespace {

// The texts' translation context.
struct Text {
    // Gives Text::tr the translation context CommandLine, so every message here is looked up under
    // that one context.
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

QString shown(const PathString& word) { return toDisplay(word); }
// Built from data and size, so the view needs no terminating nul.
QString latin(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

// Option names, commands, modes and numbers are ASCII, and are compared as
// such whatever the width of the system's characters; any other character
// becomes "?", which none of them holds.
char asciiChar(PathChar c) { return c != 0 && std::make_unsigned_t<PathChar>(c) < 0x80 ? char(c) : '?'; }
// One char per PathChar, so the result is as long as the word and can be compared against the
// ASCII tables.
std::string ascii(const PathString& word)
{
    std::string text;
    for (const PathChar c : word)
        text.push_back(asciiChar(c));
    return text;
}
// Widens each char on its own, so it is meant only for the ASCII names of the tables.
PathString native(std::string_view text) { return PathString(text.begin(), text.end()); }

// One word or part of a word, read the same way whatever the command.
struct Token {
    // option has a non-null spec; unknown and ambiguous keep only the text typed, for the
    // messages.
    enum Kind { positional, option, unknown, ambiguous } kind = positional;
    PathString word;                  // positional: the word; else the option as typed ("-x", "--out")
    const OptionSpec* spec = nullptr; // option
    std::optional<PathString> value;  // option with a value, when one was there
    bool valueGiven = false;          // "=" after a flag
    bool first = false;               // the first word
};

// Keeps the order of the words; a word used as an option's value becomes no token of its own.
// Example: pack -qo DIR maps gives positional pack, option -q, option -o with value DIR,
// positional maps.
std::vector<Token> tokenise(const std::vector<PathString>& words)
{
    std::vector<Token> tokens;
    bool optionsEnded = false;
    for (std::size_t at = 0; at < words.size(); ++at) {
        const PathString& w = words[at];
        const bool first = at == 0;
        // A lone "-" or any word not starting with '-' is positional, and after "--" every word
        // is.
        if (optionsEnded || w.size() < 2 || w[0] != PathChar('-')) {
            tokens.push_back({Token::positional, w, nullptr, {}, false, first});
            continue;
        }
        // The "--" itself leaves no token.
        if (w == TPATH("--")) {
            optionsEnded = true;
            continue;
        }
        if (w[1] == PathChar('-')) {
            const std::size_t eq = w.find(PathChar('='));
            // For "--out=DIR", eq is 5 and the name is substr(2, 3), "out"; with no '=' the name
            // runs to the end.
            const PathString name = w.substr(2, eq == PathString::npos ? PathString::npos : eq - 2);
            const LongMatch match = matchLongOption(ascii(name));
            // The word is first the text before '=', as typed; unknown and ambiguous tokens keep
            // it so.
            Token t{match.spec            ? Token::option
                        : match.ambiguous ? Token::ambiguous
                                          : Token::unknown,
                    w.substr(0, eq),
                    match.spec,
                    {},
                    false,
                    first};
            if (match.spec) {
                // Replaced by the full name, so messages say "--output" even when "--out" was
                // typed.
                t.word = TPATH("--") + native(match.spec->longName);
                // A flag only records that '=' was there, for a "takes no value" error later. A
                // value option takes the text after '=' (possibly empty), or else the next word;
                // with neither, value stays unset and mayTake reports it as missing.
                if (match.spec->valueName.empty())
                    t.valueGiven = eq != PathString::npos;
                else if (eq != PathString::npos)
                    t.value = w.substr(eq + 1);
                else if (at + 1 < words.size())
                    t.value = words[++at];
            }
            tokens.push_back(std::move(t));
            continue;
        }
        // A bundle of short options; one that takes a value takes the rest
        // of the word, or else the next word. A word whose first letter is
        // no option is one unknown option (-platform), not nine.
        if (!matchShortOption(asciiChar(w[1]))) {
            tokens.push_back({Token::unknown, w, nullptr, {}, false, first});
            continue;
        }
        // Each letter becomes a token "-x". Example: -qoDIR gives -q, then -o with value "DIR",
        // and the loop stops there.
        for (std::size_t j = 1; j < w.size(); ++j) {
            const OptionSpec* spec = matchShortOption(asciiChar(w[j]));
            Token t{spec ? Token::option : Token::unknown, PathString(TPATH("-")) + w[j], spec, {}, false, first};
            if (spec && !spec->valueName.empty()) {
                if (j + 1 < w.size())
                    t.value = w.substr(j + 1);
                else if (at + 1 < words.size())
                    t.value = words[++at];
                tokens.push_back(std::move(t));
                break;
            }
            // Read before the move, since t is moved from on the next line.
            const bool known = spec;
            tokens.push_back(std::move(t));
            // For -qZx, -q and an unknown -Z are kept and x is never read.
            if (!known)
                break; // the rest of the word is not read as options either
        }
    }
    return tokens;
}

// A whole number of plain digits from low to high, or nothing.
std::optional<int> numberIn(const PathString& text, int low, int high)
{
    // n stays 0 on failure, but nothing is returned then anyway.
    int n = 0;
    const std::string digits = ascii(text);
    const char* end = digits.data() + digits.size();
    const auto [stop, ec] = std::from_chars(digits.data(), end, n);
    // from_chars would accept a leading '-', so signs are rejected by hand; stop != end rejects
    // trailing text such as "4x", and non-ASCII characters became '?' and fail the same way.
    // Example: "08" gives 8, "+3" nothing.
    if (text.empty() || text[0] == PathChar('-') || text[0] == PathChar('+') || ec != std::errc() || stop != end
        || n < low || n > high)
        return std::nullopt;
    return n;
}

QString candidatesFor(const PathString& typed)
{
    QStringList names;
    // typed still starts with "--", hence substr(2); every long name beginning with the rest is
    // listed.
    for (const OptionSpec& s : optionTable())
        if (s.longName.starts_with(std::string_view(ascii(typed)).substr(2)))
            names << QStringLiteral("--") + latin(s.longName);
    return names.join(QStringLiteral(", "));
}

// The command of the table named word, or nullptr.
const CommandSpec* commandNamed(const PathString& word)
{
    // Commands must match exactly; unlike long options they are not shortened.
    for (const CommandSpec& c : commandTable())
        if (ascii(word) == c.name)
            return &c;
    return nullptr;
}

// The name of the command whose options are not scope's.
QString otherCommand(OptionScope scope)
{
    // The first command whose scope differs, used to tell which command an option belongs to.
    for (const CommandSpec& c : commandTable())
        if (c.scope != scope)
            return latin(c.name);
    return {};
}

// "a, b or c", as the messages list the words one may use.
QString oneOf(const QStringList& words)
{
    // With one word that word, with none an empty text. Example: a, b, c gives "a, b or c".
    if (words.size() < 2)
        return words.value(0);
    return Text::tr("%1 or %2").arg(words.first(words.size() - 1).join(QStringLiteral(", ")), words.last());
}

QString modeChoices()
{
    QStringList words;
    for (const ModeInfo& m : modeTable())
        words << latin(m.word);
    return Text::tr("use %1").arg(oneOf(words));
}

QString commandChoices()
{
    QStringList words;
    for (const CommandSpec& c : commandTable())
        words << latin(c.name);
    return Text::tr("use %1").arg(oneOf(words));
}

QString targetWord(const ArchiveTargetWords& t) { return latin(t.cliWord); }

QString targetChoices()
{
    QStringList words;
    for (const ArchiveTargetWords& t : kArchiveTargets)
        words << targetWord(t);
    return oneOf(words);
}

} // namespace

bool asksForWindow(const PathString& firstWord)
{
    // Only a long form counts: "--" and at least one more character, matched by prefix, so a
    // shortened form of the window option also asks for the window.
    if (firstWord.size() < 3 || firstWord.compare(0, 2, TPATH("--")) != 0)
        return false;
    const LongMatch match = matchLongOption(ascii(firstWord.substr(2)));
    return match.spec && match.spec->id == OptionId::window;
}

QString windowWordError(const QString& word)
{
    return Text::tr("\"%1\" is not one of Qt's options: after --window only those, and maps or MOD folders, may "
                    "follow.")
        .arg(word);
}

namespace {

// Reads the words that make the rest moot (--help, --version, --window),
// wherever they are; true when one was there and the reading is done.
bool readMootWords(const std::vector<Token>& tokens, std::size_t wordCount, ParsedCommandLine& parsed)
{
    // Help is sought in a pass of its own, so it wins over version and window wherever it stands.
    QStringList& errors = parsed.errors;
    for (const Token& t : tokens) {
        // An option token always has a spec, so t.spec is read safely here.
        if (t.kind != Token::option || t.spec->id != OptionId::help)
            continue;
        // The help, wherever it was asked for; but --help=1 is a mistake
        // like --quiet=1.
        if (t.valueGiven)
            errors << Text::tr("%1 takes no value.").arg(shown(t.word));
        return true;
    }
    // Only the first window or version option found is judged; the reading ends with it whether or
    // not it had errors.
    for (const Token& t : tokens) {
        if (t.kind != Token::option)
            continue;
        // The command is set only when none of the checks below failed, so an erroneous use leaves
        // it unset.
        const OptionId id = t.spec->id;
        if (id != OptionId::window && id != OptionId::version)
            continue;
        // wordCount counts raw words, so --version --quiet is refused as not alone.
        if (t.valueGiven)
            errors << Text::tr("%1 takes no value.").arg(shown(t.word));
        else if (id == OptionId::window && !t.first)
            errors << Text::tr("--window comes first, and only Qt's options after it: trelvik --window -platform xcb.");
        else if (id == OptionId::version && wordCount > 1)
            errors << Text::tr("%1 is given alone: trelvik %1.").arg(shown(t.word));
        else
            parsed.options.command = id == OptionId::window ? CliCommand::window : CliCommand::version;
        return true;
    }
    return false;
}

// An unknown first word is most likely one of Qt's options (-platform
// xcb), which only the window takes; Qt has none of one letter, so -v
// is just an unknown option. True when it was one.
bool readUnknownFirstWord(const std::vector<Token>& tokens, QStringList& errors)
{
    // The first token may come from a later word when the first word was "--", hence the check of
    // first.
    if (tokens.front().kind != Token::unknown || !tokens.front().first)
        return false;
    const PathString& w = tokens.front().word;
    // Longer than two characters, such as -platform, gets the hint about Qt's options; -v gets the
    // plain message.
    if (w.size() > 2)
        errors << Text::tr("Unknown option \"%1\"; Qt's own options come after --window (trelvik --window "
                           "-platform xcb).")
                      .arg(shown(w));
    else
        errors << Text::tr("Unknown option \"%1\".").arg(shown(w));
    return true;
}

// The value of an option that has passed the checks, into o.
void applyOption(const OptionSpec& spec, const PathString& value, CliOptions& o, QStringList& errors)
{
    // Flags only set true; value options read their value here after mayTake accepted it.
    switch (spec.id) {
    case OptionId::print0:
        o.nulSeparated = true;
        break;
    case OptionId::hidden:
        o.hidden = true;
        break;
    case OptionId::quiet:
        o.quiet = true;
        break;
    case OptionId::dryRun:
        o.dryRun = true;
        break;
    case OptionId::output:
        // The folder is stored even when empty, with the error beside it.
        if (value.empty())
            errors << Text::tr("The output folder is empty.");
        o.outputFolder = value;
        break;
    case OptionId::find:
        if (value.empty())
            errors << Text::tr("--find needs a folder.");
        else
            o.findDirs.push_back(value);
        break;
    case OptionId::target: {
        // The canonical word of the table is stored, not the text as typed.
        if (const auto target = archiveTargetFromCliWord(ascii(value))) {
            const std::string_view word = archiveTargetWords(*target).cliWord;
            o.target = QString::fromLatin1(word.data(), qsizetype(word.size()));
        } else {
            errors << Text::tr("Unknown target \"%1\": %2.")
                          .arg(shown(value), Text::tr("use %1").arg(targetChoices()));
        }
        break;
    }
    case OptionId::jobs:
        // The assignment leaves jobs unset on bad input; 0 is accepted and, by the message, means
        // one per processor.
        if (!(o.jobs = numberIn(value, 0, ArchiveSettings::kMaxJobs)))
            errors << Text::tr("--jobs takes a whole number from 0 to %1 (0: one per processor), not \"%2\".")
                          .arg(ArchiveSettings::kMaxJobs)
                          .arg(shown(value));
        break;
    case OptionId::stallSeconds:
        if (!(o.stallSeconds = numberIn(value, 1, ArchiveSettings::kMaxStallSeconds)))
            errors << Text::tr("--stall-seconds takes a whole number of seconds from 1 to %1, not \"%2\".")
                          .arg(ArchiveSettings::kMaxStallSeconds)
                          .arg(shown(value));
        break;
    // These were handled by readMootWords, so nothing is left to do for them.
    case OptionId::help:
    case OptionId::version:
    case OptionId::window:
        break;
    }
}

// The options of the command (empty when none was given: then only the
// unknown and ambiguous ones are told, the rest waits for the command).
class OptionReader {
public:
    // Must be built after options.command is set, or scope_ would be pack for a find command; with
    // no command scope_ is pack but unused, as commandGiven_ is false.
    OptionReader(const PathString& command, CliOptions& options, QStringList& errors)
        : command_(shown(command)),
          commandGiven_(!command.empty()),
          scope_(options.command == CliCommand::find ? OptionScope::find : OptionScope::pack),
          options_(options),
          errors_(errors)
    {
    }

    // Positional tokens are skipped, unknown and ambiguous ones are always reported, and an option
    // is applied only when a command is known and mayTake accepts it.
    void read(const Token& t)
    {
        const QString typed = shown(t.word);
        switch (t.kind) {
        case Token::positional:
            return;
        case Token::unknown:
            errors_ << (commandGiven_ ? Text::tr("Unknown option \"%1\" for %2.").arg(typed, command_)
                                      : Text::tr("Unknown option \"%1\".").arg(typed));
            return;
        case Token::ambiguous:
            errors_ << Text::tr("The option \"%1\" is ambiguous: it could be %2.").arg(typed, candidatesFor(t.word));
            return;
        case Token::option:
            break;
        }
        if (commandGiven_ && mayTake(t, typed))
            applyOption(*t.spec, t.value.value_or(PathString()), options_, errors_);
    }

private:
    // Whether the option is one of the command's, given as it takes it.
    bool mayTake(const Token& t, const QString& typed)
    {
        // The checks run in order and the first that fails gives the one message for the token.
        const OptionSpec& spec = *t.spec;
        if (!optionAllowedFor(spec, scope_)) {
            errors_ << Text::tr("Unknown option \"%1\" for %2. It is an option of %3.")
                           .arg(typed, command_,
                                otherCommand(scope_));
            return false;
        }
        if (t.valueGiven) {
            errors_ << Text::tr("%1 takes no value.").arg(typed);
            return false;
        }
        if (!spec.valueName.empty() && !t.value) {
            errors_ << Text::tr("%1 needs a value.").arg(typed);
            return false;
        }
        // A value option not repeatable is taken once.
        if (!spec.valueName.empty() && !spec.repeatable && !valuesGiven_.insert(spec.id).second) {
            errors_ << Text::tr("%1 is given twice.").arg(QStringLiteral("--") + latin(spec.longName));
            return false;
        }
        return true;
    }

    const QString command_;
    const bool commandGiven_;
    const OptionScope scope_;
    CliOptions& options_;
    QStringList& errors_;
    // Ids of value options already taken, for the twice check.
    std::set<OptionId> valuesGiven_;
};

// The mode and the paths after the command's word.
void readModeAndPaths(const std::vector<PathString>& positional, CliOptions& o, QStringList& errors)
{
    // positional[0] is the command, [1] the mode, the rest paths.
    if (positional.size() < 2) {
        errors << Text::tr("No mode given: %1.").arg(modeChoices());
        return;
    }
    o.mode = findModeByWord(ascii(positional[1]));
    if (!o.mode) {
        // Whatever follows was meant for another mode: not told as well.
        errors << Text::tr("Unknown mode \"%1\": %2.").arg(shown(positional[1]), modeChoices());
        return;
    }
    // One message for each empty path.
    o.paths.assign(positional.begin() + 2, positional.end());
    for (const PathString& p : o.paths)
        if (p.empty())
            errors << Text::tr("An empty path was given.");
    // find with no paths searches the current folder.
    if (o.command == CliCommand::find && o.paths.empty())
        o.paths.push_back(TPATH("."));
    // Relies on findDirs already filled by OptionReader, so this must run after the options are
    // read.
    if (o.command == CliCommand::pack && o.paths.empty() && o.findDirs.empty())
        errors << Text::tr("Nothing to pack: give maps or MOD folders, or --find DIR.");
}

QString noCommandError() { return Text::tr("No command given: %1.").arg(commandChoices()); }

} // namespace

ParsedCommandLine parseCommandLine(const std::vector<PathString>& words)
{
    // Everything is collected in parsed; the caller looks at errors and options.command.
    ParsedCommandLine parsed;
    CliOptions& o = parsed.options;
    QStringList& errors = parsed.errors;
    if (words.empty()) {
        errors << noCommandError();
        return parsed;
    }
    const std::vector<Token> tokens = tokenise(words);
    // Either returning true ends the reading, with any errors already added.
    if (readMootWords(tokens, words.size(), parsed) || readUnknownFirstWord(tokens, errors))
        return parsed;

    std::vector<PathString> positional;
    for (const Token& t : tokens)
        if (t.kind == Token::positional)
            positional.push_back(t.word);
    if (!positional.empty()) {
        const CommandSpec* command = commandNamed(positional[0]);
        // An unknown command stops before the options are read, so its options are not reported.
        if (!command) {
            errors << Text::tr("Unknown command \"%1\": %2.").arg(shown(positional[0]), commandChoices());
            return parsed;
        }
        o.command = command->scope == OptionScope::find ? CliCommand::find : CliCommand::pack;
    }
    // o.command was set just above, as OptionReader needs.
    OptionReader options(positional.empty() ? PathString() : positional[0], o, errors);
    for (const Token& t : tokens)
        options.read(t);
    // With no command, unknown options are reported first and then the missing command.
    if (positional.empty())
        errors << noCommandError();
    else
        readModeAndPaths(positional, o, errors);
    return parsed;
}

namespace {

// Total width of help lines.
constexpr int kHelpWidth = 80;
constexpr int kOptionColumn = 25; // where an option's description starts

// text in lines of at most width columns, each after indent spaces; the
// first line after firstIndent spaces instead (it may follow a label).
QString wrapped(const QString& text, int indent, int firstIndent, int width = kHelpWidth)
{
    QString out;
    // The firstIndent spaces are room for a label, which callers lay over them with replace.
    QString line = QString(firstIndent, QLatin1Char(' '));
    bool lineEmpty = true;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The +1 is the space before the word; a word longer than width stays alone on a line, and
        // never after an empty one. Example: wrapped("a b", 4, 4) gives "    a b\n".
        if (!lineEmpty && line.size() + 1 + word.size() > width) {
            out += line + QLatin1Char('\n');
            line = QString(indent, QLatin1Char(' '));
            lineEmpty = true;
        }
        if (!lineEmpty)
            line += QLatin1Char(' ');
        line += word;
        lineEmpty = false;
    }
    return out + line + QLatin1Char('\n');
}

// "-o, --output=DIR", "    --find=DIR", "    --window [QT-OPTION]... [PATH]..."
QString helpLabel(const OptionSpec& s)
{
    // Without a short name four spaces take its place, so the long names line up.
    QString label = s.shortName ? QStringLiteral("-%1, ").arg(QLatin1Char(s.shortName)) : QStringLiteral("    ");
    label += QStringLiteral("--") + latin(s.longName);
    if (!s.valueName.empty())
        label += QLatin1Char('=') + latin(s.valueName);
    if (s.scope == OptionScope::first)
        label += QStringLiteral(" [QT-OPTION]... [PATH]...");
    return label;
}

// An option's line of help; the target option's names the targets.
QString optionHelp(const OptionSpec& s)
{
    // The target option's help holds %1 for the choices and %2 for the default target of a fresh
    // ArchiveSettings.
    const QString help = Text::tr(s.help);
    if (s.id != OptionId::target)
        return help;
    return help.arg(targetChoices(), targetWord(archiveTargetWords(ArchiveSettings().target)));
}

QString helpOptions(OptionScope scope)
{
    QString out;
    for (const OptionSpec& s : optionTable()) {
        // For scope anywhere the general options are listed; for a command's scope those
        // optionOfCommand gives.
        const bool general
            = s.scope == OptionScope::anywhere || s.scope == OptionScope::alone || s.scope == OptionScope::first;
        if (scope == OptionScope::anywhere ? !general : !optionOfCommand(s, scope))
            continue;
        const QString label = QStringLiteral("  ") + helpLabel(s);
        // A label of 25 or more characters leaves no space before column 25, so it gets its own
        // line; a shorter one replaces the first spaces of the description's first line.
        if (label.size() + 1 > kOptionColumn)
            out += label + QLatin1Char('\n') + wrapped(optionHelp(s), kOptionColumn, kOptionColumn);
        else
            out += wrapped(optionHelp(s), kOptionColumn, kOptionColumn).replace(0, label.size(), label);
    }
    return out;
}

} // namespace

QString usageHint()
{
    QStringList commands;
    for (const CommandSpec& c : commandTable())
        commands << latin(c.name);
    // The commands are joined with '|', as in find|pack.
    return Text::tr("Usage: trelvik %1 MODE [OPTION]... [PATH]... (trelvik --help says more)")
        .arg(commands.join(QLatin1Char('|')));
}

QString optionRulesText()
{
    return Text::tr("Options may come before, between or after the other words, and -- ends them. A short "
                    "option's value follows it directly or as the next word (-oDIR, -o DIR), and short options "
                    "bundle (-qo DIR); a long option's value follows = or comes as the next word (--output=DIR, "
                    "--output DIR), and a long option may be shortened while it stays unambiguous (--out).");
}

QString helpText()
{
    QString modes;
    for (const ModeInfo& m : modeTable()) {
        // The masks are separated by ", " for reading.
        const QString masks = m.scannerMask.split(QLatin1Char(',')).join(QStringLiteral(", "));
        // The -8 pads the word on the right to eight columns before it is laid over the 10-space
        // indent.
        const QString label = QStringLiteral("  %1").arg(latin(m.word), -8);
        modes += wrapped(Text::tr(modeItemsHelp(m.kind)).arg(masks), 10, 10).replace(0, label.size(), label);
    }
    QString commands;
    for (const CommandSpec& c : commandTable()) {
        const QString label = latin(c.name);
        // The name is laid over the 7-space indent, then that command's options follow.
        commands += QLatin1Char('\n') + wrapped(Text::tr(c.help), 7, 7).replace(0, label.size(), label)
            + helpOptions(c.scope);
    }
    return Text::tr("Usage: trelvik\n"
                    "       trelvik --window [QT-OPTION]... [PATH]...\n"
                    "       trelvik find MODE [OPTION]... [DIR]...\n"
                    "       trelvik pack MODE [OPTION]... [PATH]...\n"
                    "       trelvik --help | --version\n")
        + QLatin1Char('\n')
        + wrapped(Text::tr("Finds Quake and Quake 2 maps and MODs and packs each into a self-extracting archive. "
                           "With no arguments, or with --window, Trelvik opens its window; with any other "
                           "arguments it is a command line that needs no display."),
                  0, 0)
        + QLatin1Char('\n') + Text::tr("MODE is one of:\n") + modes + commands + QLatin1Char('\n')
        + Text::tr("General options:\n") + helpOptions(OptionScope::anywhere) + QLatin1Char('\n')
        + wrapped(optionRulesText(), 0, 0) + QLatin1Char('\n')
        + wrapped(Text::tr("Progress and failures go to standard error. An existing file in the output folder is "
                           "never replaced; maps and MOD folders are never changed."),
                  0, 0)
        + QLatin1Char('\n')
        + wrapped(Text::tr("Exit status: 0 when all went well, 1 when an item failed, a folder could not be read "
                           "or the output could not be written, 2 for a command line that cannot be followed "
                           "(nothing is started then), 128+N when stopped by signal N."),
                  0, 0)
        + QLatin1Char('\n') + Text::tr("See man trelvik for the rest.\n");
}

QString versionText()
{
    // The version comes from QCoreApplication::applicationVersion, so it is empty unless set
    // before this is called.
    return QStringLiteral("trelvik %1\n%2\n")
               .arg(QCoreApplication::applicationVersion(), QStringLiteral(TRELVIK_COPYRIGHT))
        + Text::tr("Licence: %1 <https://opensource.org/licenses/MIT>.\n").arg(QStringLiteral(TRELVIK_LICENCE))
        + Text::tr("This is free software: you are free to change and redistribute it.\n"
                   "There is NO WARRANTY, to the extent permitted by law.\n");
}
