#include "cli/CommandLine.h"

#include <array>
#include <utility>

namespace {

QString shown(const PathString& word) { return toDisplay(word); }

// An option's value: "--name=value", or the next word. A missing value is
// noted as an error; `missing` then tells the caller not to add another.
struct OptionReader {
    const std::vector<PathString>& words;
    std::size_t& at;
    QStringList& errors;
    bool missing = false;

    bool takeValue(const PathString& word, const PathString& name, PathString& value)
    {
        missing = false;
        if (word.size() > name.size() && word.compare(0, name.size(), name) == 0 && word[name.size()] == '=') {
            value = word.substr(name.size() + 1);
            return true;
        }
        if (word != name)
            return false;
        if (at + 1 >= words.size()) {
            errors << QStringLiteral("%1 needs a value.").arg(shown(name));
            missing = true;
            value.clear();
            return true;
        }
        value = words[++at];
        return true;
    }
};

} // namespace

ParsedCommandLine parseCommandLine(const std::vector<PathString>& words)
{
    ParsedCommandLine parsed;
    CliOptions& o = parsed.options;
    QStringList& errors = parsed.errors;
    if (words.empty()) {
        errors << QStringLiteral("No command given.");
        return parsed;
    }
    const PathString& first = words[0];
    if (first == "--help" || first == "-h") {
        o.command = CliCommand::help;
        return parsed;
    }
    if (first == "--version") {
        o.command = CliCommand::version;
        return parsed;
    }
    if (first == "find")
        o.command = CliCommand::find;
    else if (first == "pack")
        o.command = CliCommand::pack;
    else {
        errors << (first.starts_with('-')
                       ? QStringLiteral("Unknown option \"%1\".").arg(shown(first))
                       : QStringLiteral("Unknown command \"%1\": use find or pack.").arg(shown(first)));
        return parsed;
    }
    const bool pack = o.command == CliCommand::pack;

    std::vector<PathString> positional;
    bool outputGiven = false;
    bool targetGiven = false;
    bool optionsEnded = false;
    for (std::size_t at = 1; at < words.size(); ++at) {
        const PathString& w = words[at];
        if (optionsEnded || w.empty() || w[0] != '-' || w == "-") {
            positional.push_back(w);
            continue;
        }
        OptionReader reader{words, at, errors};
        PathString value;
        if (w == "--") {
            optionsEnded = true;
        } else if (w == "--help" || w == "-h") {
            o = CliOptions{};
            errors.clear();
            return parsed;
        } else if (!pack && w == "-0") {
            o.nulSeparated = true;
        } else if (pack && (w == "-q" || w == "--quiet")) {
            o.quiet = true;
        } else if (pack && w == "--dry-run") {
            o.dryRun = true;
        } else if (pack && (reader.takeValue(w, "-o", value) || reader.takeValue(w, "--output", value))) {
            if (outputGiven)
                errors << QStringLiteral("The output folder is given twice.");
            else if (value.empty() && !reader.missing)
                errors << QStringLiteral("The output folder is empty.");
            outputGiven = true;
            o.outputFolder = value;
        } else if (pack && reader.takeValue(w, "--find", value)) {
            if (!value.empty())
                o.findDirs.push_back(value);
            else if (!reader.missing)
                errors << QStringLiteral("--find needs a folder.");
        } else if (pack && reader.takeValue(w, "--target", value)) {
            if (targetGiven)
                errors << QStringLiteral("The target is given twice.");
            targetGiven = true;
            if (value == "windows" || value == "linux")
                o.target = QString::fromUtf8(value.c_str());
            else if (!reader.missing)
                errors << QStringLiteral("Unknown target \"%1\": use windows or linux.").arg(shown(value));
        } else {
            errors << QStringLiteral("Unknown option \"%1\" for %2.").arg(shown(w), shown(first));
        }
    }

    if (positional.empty()) {
        errors << QStringLiteral("No mode given: use maps, q1mods or q2mods.");
        return parsed;
    }
    o.mode = findModeByWord(positional[0]);
    if (!o.mode)
        errors << QStringLiteral("Unknown mode \"%1\": use maps, q1mods or q2mods.").arg(shown(positional[0]));
    o.paths.assign(positional.begin() + 1, positional.end());
    for (const PathString& p : o.paths)
        if (p.empty())
            errors << QStringLiteral("An empty path was given.");
    if (o.paths.empty() && o.findDirs.empty())
        errors << (pack ? QStringLiteral("Nothing to pack: give maps or MOD folders, or --find DIR.")
                        : QStringLiteral("No folder to search given."));
    return parsed;
}

QString usageHint()
{
    return QStringLiteral("Usage: trelvik find|pack maps|q1mods|q2mods [options] PATH... (trelvik --help says more)");
}

QString helpText()
{
    QString modes;
    for (const ModeInfo& m : modeTable()) {
        const QString what = m.entryKind == EntryKind::map ? QStringLiteral("map files (%1)")
                                                           : QStringLiteral("MOD folders: each folder holding %1");
        modes += QStringLiteral("  %1  %2\n").arg(QLatin1String(m.word), -7).arg(what.arg(m.scannerMask));
    }
    return QStringLiteral("Usage: trelvik\n"
                          "       trelvik find MODE [-0] DIR...\n"
                          "       trelvik pack MODE [-o OUTDIR] [--find DIR]... [--target windows|linux]\n"
                          "                    [--dry-run] [-q] [PATH...]\n"
                          "       trelvik --help | --version\n"
                          "\n"
                          "Finds Quake and Quake 2 maps and MODs and packs each into a self-extracting\n"
                          "archive. With no arguments Trelvik opens its window.\n"
                          "\n"
                          "MODE is one of:\n"
                          "%1"
                          "\n"
                          "find   Prints what a search below each DIR finds, one per line, in the\n"
                          "       window's order: the path of each map, the folder of each MOD.\n"
                          "  -0                     end each with a NUL byte instead of a newline\n"
                          "\n"
                          "pack   Packs each map file or MOD folder PATH into <name>.exe.\n"
                          "  -o, --output OUTDIR    where the archives go (default: the current folder)\n"
                          "  --find DIR             pack everything a search below DIR finds, too\n"
                          "  --target windows|linux the kind of self-extracting archive to write\n"
                          "                         (default: as the settings file says)\n"
                          "  --dry-run              say what would be written and what each archive\n"
                          "                         would hold, write nothing\n"
                          "  -q, --quiet            no progress and no summary; failures are still told\n"
                          "\n"
                          "Progress and failures go to standard error. An existing file in OUTDIR is\n"
                          "never replaced; maps and MOD folders are never changed.\n"
                          "\n"
                          "Exit status: 0 when every archive was written, 1 when any failed, 2 for a\n"
                          "command line that cannot be followed (nothing is started then).\n")
        .arg(modes);
}
