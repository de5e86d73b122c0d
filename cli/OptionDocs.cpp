/*
 * Turns the option and command tables into the manual's OPTIONS section and a bash completion
 * script, so both follow whatever rows the tables hold. Plain table text passes through roff,
 * while roffWithValue and manLabel add bold and italic markup. manOptionsSection groups the
 * options by scope, and manPage splices that section into a template. For completion, formsWhere
 * and longOptions list option words, anyCaseExtensions builds the map-file glob, and
 * bashCompletion fills the script's eleven placeholders in two arg calls.
 */
#include "cli/OptionDocs.h"

#include "cli/CommandLine.h"
#include "cli/OptionTable.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Reads exactly the view's size, so the text need not be NUL terminated.
QString latin(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

// Plain words as man(7) text: backslashes and hyphens escaped, a line never
// starting with a control character.
QString roff(const QString& text)
{
    QString out = text;
    // Backslashes are escaped before hyphens: the other way round, the backslash of each "\-"
    // would itself become "\e-".
    out.replace(QLatin1Char('\\'), QStringLiteral("\\e")).replace(QLatin1Char('-'), QStringLiteral("\\-"));
    // A line starting with "." or "'" would be read as a request; the zero-width "\&" in front
    // keeps it as text.
    if (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char('\'')))
        out.prepend(QStringLiteral("\\&"));
    return out;
}

// roff(text) with every whole word valueName in italics.
QString roffWithValue(const QString& text, std::string_view valueName)
{
    QString out = roff(text);
    if (!valueName.empty()) {
        // The name is escaped the same way as the text so that it still matches, then
        // regex-escaped. The word boundaries keep it from matching inside a longer word, so "DIR"
        // in "into DIR," becomes "\fIDIR\fR" while "DIRS" would stay.
        const QString name = roff(latin(valueName));
        out.replace(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(name))),
                    QStringLiteral("\\fI%1\\fR").arg(name));
    }
    return out;
}

// "\fB\-o\fR \fIDIR\fR, \fB\-\-output\fR=\fIDIR\fR"
QString manLabel(const OptionSpec& s)
{
    // This is empty for an option without a value, which then gets neither the space nor the "="
    // below.
    const QString value = s.valueName.empty() ? QString() : QStringLiteral("\\fI%1\\fR").arg(latin(s.valueName));
    QStringList forms;
    if (s.shortName)
        forms << QStringLiteral("\\fB\\-%1\\fR").arg(QLatin1Char(s.shortName))
                + (value.isEmpty() ? QString() : QLatin1Char(' ') + value);
    forms << QStringLiteral("\\fB\\-\\-%1\\fR").arg(roff(latin(s.longName)))
            + (value.isEmpty() ? QString() : QLatin1Char('=') + value);
    QString label = forms.join(QStringLiteral(", "));
    // Only --window, of scope first, gets the trailing synopsis, since the words after it go to Qt
    // or name items.
    if (s.scope == OptionScope::first)
        label += QStringLiteral(" [\\fIQT\\-OPTION\\fR]... [\\fIPATH\\fR]...");
    return label;
}

bool isGeneral(const OptionSpec& s)
{
    // In the shown table these are --help, --version and --window. They fill the manual's first
    // group and are what completion offers as the very first word.
    return s.scope == OptionScope::anywhere || s.scope == OptionScope::alone || s.scope == OptionScope::first;
}

// Every form of each option, space separated: "-o --output --find".
// Every long option: "--help --version ...".
QString longOptions()
{
    // Fills the script's %9, the list _trelvik_long searches to expand a shortened long option.
    QStringList words;
    for (const OptionSpec& s : optionTable())
        words << QStringLiteral("--") + latin(s.longName);
    return words.join(QLatin1Char(' '));
}

// keep gets each row together with scope, so one filter serves every command. The short form, when
// there is one, comes before the long, as in "-h --help -V --version --window".
QString formsWhere(bool (*keep)(const OptionSpec&, OptionScope), OptionScope scope)
{
    QStringList words;
    for (const OptionSpec& s : optionTable()) {
        if (!keep(s, scope))
            continue;
        if (s.shortName)
            words << QStringLiteral("-%1").arg(QLatin1Char(s.shortName));
        words << QStringLiteral("--") + latin(s.longName);
    }
    return words.join(QLatin1Char(' '));
}

} // namespace

QString manOptionsSection()
{
    QString out = QStringLiteral(".SH OPTIONS\n") + roff(optionRulesText()) + QLatin1Char('\n');
    struct Group {
        const char* title;
        bool (*keep)(const OptionSpec&);
    };
    // Each option of the shown table falls into exactly one group by its scope. Titles and texts
    // are used as written, untranslated.
    const Group groups[] = {
        {"General options", [](const OptionSpec& s) { return isGeneral(s); }},
        {"Options of find", [](const OptionSpec& s) { return s.scope == OptionScope::find; }},
        {"Options of find and pack", [](const OptionSpec& s) { return s.scope == OptionScope::commands; }},
        {"Options of pack", [](const OptionSpec& s) { return s.scope == OptionScope::pack; }},
    };
    for (const Group& g : groups) {
        QString entries;
        for (const OptionSpec& s : optionTable())
            if (g.keep(s))
                entries += QStringLiteral(".TP\n") + manLabel(s) + QLatin1Char('\n')
                    + roffWithValue(QString::fromUtf8(s.manual), s.valueName) + QLatin1Char('\n');
        // A group with no option is left out, heading too; with the shown table no option has
        // scope find, so "Options of find" is not written.
        if (!entries.isEmpty())
            out += QStringLiteral(".SS \"%1\"\n").arg(QLatin1String(g.title)) + entries;
    }
    return out;
}

QString manPage(const QString& manTemplate)
{
    QStringList lines = manTemplate.split(QLatin1Char('\n'));
    // Only the first line that is exactly "%OPTIONS%" is replaced; a marker with spaces around it
    // is not found.
    const qsizetype at = lines.indexOf(QStringLiteral("%OPTIONS%"));
    if (at < 0)
        return {};
    QString section = manOptionsSection();
    section.chop(1); // its last newline: the line joined back supplies it
    lines[at] = section;
    return lines.join(QLatin1Char('\n'));
}

// The completion script, filled in from the tables (see bashCompletion).
const char kBashCompletionScript[] = "# bash completion for trelvik                              -*- shell-script -*-\n"
                                     "# Written from trelvik's options table when it was built.\n"
                                     "\n"
                                     "# The long option a shortened one stands for, in REPLY: the one it is the\n"
                                     "# start of, when it is the start of only one.\n"
                                     "_trelvik_long()\n"
                                     "{\n"
                                     "    REPLY=$1\n"
                                     "    [[ $1 == --?* ]] || return\n"
                                     "    local k match=\n"
                                     "    for k in %9; do\n"
                                     "        [[ $k == \"$1\" ]] && return\n"
                                     "        if [[ $k == \"$1\"* ]]; then\n"
                                     "            [[ -n $match ]] && return\n"
                                     "            match=$k\n"
                                     "        fi\n"
                                     "    done\n"
                                     "    [[ -n $match ]] && REPLY=$match\n"
                                     "}\n"
                                     "\n"
                                     "_trelvik()\n"
                                     "{\n"
                                     "    local cur prev words cword split\n"
                                     "    _init_completion -s || return\n"
                                     "\n"
                                     "    local first='%1' general='%2'\n"
                                     "    local -A options=(%3)\n"
                                     "    local -A takes=(%5)\n"
                                     "    local -A choices=(%6)\n"
                                     "\n"
                                     "    # An option's value is completed as what it is.\n"
                                     "    local REPLY\n"
                                     "    _trelvik_long \"$prev\"\n"
                                     "    if [[ -n $REPLY && -n ${takes[$REPLY]-} ]]; then\n"
                                     "        case ${takes[$REPLY]} in\n"
                                     "        folder) _filedir -d ;;\n"
                                     "        choice) COMPREPLY=($(compgen -W \"${choices[$REPLY]}\" -- \"$cur\")) ;;\n"
                                     "        esac\n"
                                     "        return\n"
                                     "    fi\n"
                                     "\n"
                                     "    # The command and the mode typed so far, skipping options and their values.\n"
                                     "    local i w command= mode= ended=\n"
                                     "    for ((i = 1; i < cword; i++)); do\n"
                                     "        w=${words[i]}\n"
                                     "        if [[ -z $ended && $w == -* ]]; then\n"
                                     "            [[ $w == -- ]] && ended=1\n"
                                     "            _trelvik_long \"$w\"\n"
                                     "            [[ $REPLY == --window ]] && return\n"
                                     "            [[ $w != *=* && -n ${takes[$REPLY]-} ]] && ((i++))\n"
                                     "            continue\n"
                                     "        fi\n"
                                     "        if [[ -z $command ]]; then\n"
                                     "            command=$w\n"
                                     "        elif [[ -z $mode ]]; then\n"
                                     "            mode=$w\n"
                                     "        fi\n"
                                     "    done\n"
                                     "\n"
                                     "    if [[ -z $ended && $cur == -* ]]; then\n"
                                     "        if [[ -z $command ]]; then\n"
                                     "            [[ $cword -eq 1 ]] && w=$first || w=$general\n"
                                     "        else\n"
                                     "            w=\"$general ${options[$command]-}\"\n"
                                     "        fi\n"
                                     "        COMPREPLY=($(compgen -W \"$w\" -- \"$cur\"))\n"
                                     "        return\n"
                                     "    fi\n"
                                     "    if [[ -z $command ]]; then\n"
                                     "        COMPREPLY=($(compgen -W '%7' -- \"$cur\"))\n"
                                     "    elif [[ -z $mode ]]; then\n"
                                     "        COMPREPLY=($(compgen -W '%8' -- \"$cur\"))\n"
                                     "    elif [[ $command == %4 && $mode == %10 ]]; then\n"
                                     "        # Maps in any letter case: e1m1.bsp, E1M1.BSP, c.Bsp.\n"
                                     "        _filedir '%11'\n"
                                     "    else\n"
                                     "        _filedir -d\n"
                                     "    fi\n"
                                     "} &&\n"
                                     "    complete -F _trelvik trelvik\n"
                                     "\n"
                                     "# ex: filetype=sh\n";

// The extensions of masks ("*.bsp") as a glob of any letter case
// ("[Bb][Ss][Pp]"), for _filedir; several are joined by "|".
QString anyCaseExtensions(const QString& masks)
{
    // Each comma-separated mask keeps only what follows its last dot. A mask with no dot is used
    // whole, since lastIndexOf gives -1 and mid(0) the full text. Non-letters are copied as they
    // are, so "*.bsp,*.map" gives "[Bb][Ss][Pp]|[Mm][Aa][Pp]".
    QStringList globs;
    for (const QString& mask : masks.split(QLatin1Char(','))) {
        QString glob;
        for (const QChar c : mask.mid(mask.lastIndexOf(QLatin1Char('.')) + 1))
            glob += c.isLetter() ? QLatin1Char('[') + c.toUpper() + c.toLower() + QLatin1Char(']') : QString(c);
        globs << glob;
    }
    return globs.join(QLatin1Char('|'));
}

// The script expands shortened long options and skips options and their values to find the command
// and mode typed so far. It completes nothing after --window. Otherwise it offers options, then
// commands, then modes, then folders, or map files for pack in the maps mode.
QString bashCompletion()
{
    QString takes;
    QString choices;
    // Every option that takes a value gets an entry under each of its forms in takes, so the
    // script finds "-o" as well as "--output". Only choice options also get their words in
    // choices.
    for (const OptionSpec& s : optionTable()) {
        if (s.valueName.empty())
            continue;
        // Anything that is neither a folder nor a choice becomes "number", for which the script's
        // case has no branch, so such a value is left uncompleted.
        const char* kind = s.value == OptionValue::folder ? "folder"
            : s.value == OptionValue::choice              ? "choice"
                                                          : "number";
        QStringList names{QStringLiteral("--") + latin(s.longName)};
        if (s.shortName)
            names << QStringLiteral("-%1").arg(QLatin1Char(s.shortName));
        for (const QString& n : names) {
            // Entries start with a space, trimmed at the end: for --output this adds "
            // [--output]=folder [-o]=folder".
            takes += QStringLiteral(" [%1]=%2").arg(n, QLatin1String(kind));
            if (s.value == OptionValue::choice)
                choices += QStringLiteral(" [%1]=\"%2\"").arg(n, latin(s.choices));
        }
    }
    // These are three filters for formsWhere. general keeps only scope anywhere, the options
    // offered after any first word. first also takes --version and --window, offered only as the
    // first word. ofCommand keeps a command's own options and those of both commands.
    auto general = [](const OptionSpec& s, OptionScope) { return s.scope == OptionScope::anywhere; };
    auto first = [](const OptionSpec& s, OptionScope) { return isGeneral(s); };
    auto ofCommand = [](const OptionSpec& s, OptionScope scope) { return optionOfCommand(s, scope); };
    // The maps mode's word and scanner mask drive the one case where pack completes files rather
    // than folders.
    const ModeInfo& maps = modeInfo(ModeKind::Maps);
    QStringList commands, modes, optionsOf;
    QString packCommand;
    for (const CommandSpec& c : commandTable()) {
        commands << latin(c.name);
        optionsOf << QStringLiteral("[%1]='%2'").arg(latin(c.name), formsWhere(ofCommand, c.scope));
        // The command whose scope is pack fills %4, so the file completion is tied to it by scope
        // rather than by its name.
        if (c.scope == OptionScope::pack)
            packCommand = latin(c.name);
    }
    for (const ModeInfo& m : modeTable())
        modes << latin(m.word);

    // The nine arguments of the first arg replace %1 to %9, the lowest-numbered placeholders; the
    // second call then finds %10 and %11 as the lowest left. No inserted value may therefore hold
    // "%" followed by a digit, or the second call would replace it too.
    return QString::fromLatin1(kBashCompletionScript)
        .arg(formsWhere(first, OptionScope::anywhere), formsWhere(general, OptionScope::anywhere),
             optionsOf.join(QLatin1Char(' ')), packCommand, takes.trimmed(), choices.trimmed(),
             commands.join(QLatin1Char(' ')), modes.join(QLatin1Char(' ')), longOptions())
        .arg(latin(maps.word), anyCaseExtensions(maps.scannerMask));
}
