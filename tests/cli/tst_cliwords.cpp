// The command line's words agree everywhere they are written: the parser,
// --help, the manual page built from dist/trelvik.1.in and the bash
// completion built beside it all know exactly the options of the table.
#include "CliWordsFiles.h"
#include "Sandbox.h"
#include "cli/CommandLine.h"
#include "cli/OptionTable.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Table names are string_views, which need not end in NUL, so the length is passed explicitly.
QString latin(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

// A file that cannot be opened gives empty text, which manPageAgrees reports together with the
// path.
QString readText(const char* path)
{
    QFile f(QString::fromUtf8(path));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every form of the options that scope's command takes, --help among them.
QStringList formsFor(OptionScope scope)
{
    QStringList forms;
    for (const OptionSpec& s : optionTable()) {
        if (!optionAllowedFor(s, scope))
            continue;
        // The short form "-x" is added only when the option has a letter.
        if (s.shortName)
            forms << QStringLiteral("-%1").arg(QLatin1Char(s.shortName));
        forms << QStringLiteral("--") + latin(s.longName);
    }
    // Sorted, so the list compares with completions(), which sorts too.
    forms.sort();
    return forms;
}

// The long options a text names ("--output", "--out"), each once.
QStringList longOptionsIn(const QString& text)
{
    QStringList names;
    // The lookbehind skips "--" preceded by a word character or a dash, and a name must start with
    // a letter and end with a letter or digit: "--output=DIR" gives "output", while "--" alone and
    // "a--b" give nothing.
    const QRegularExpression word(QStringLiteral("(?<![\\w-])--([a-z][a-z0-9-]*[a-z0-9])"));
    for (const QRegularExpressionMatch& m : word.globalMatch(text))
        if (!names.contains(m.captured(1)))
            names << m.captured(1);
    return names;
}

// What the completion offers for words, the last being the one completed,
// run in folder with bash-completion loaded as bash loads it.
QStringList completions(const QStringList& words, const QString& folder)
{
    // Exits with 3 when bash-completion cannot be sourced and 4 when the completion file cannot;
    // COMP_WORDS are the words from the second argument on, with the last one being completed. For
    // words {"trelvik","pack",""}, COMP_CWORD is 2 and _trelvik gets the current word "" and the
    // previous word "pack". COMPREPLY is then printed one entry per line.
    const QString script
        = QStringLiteral("source /usr/share/bash-completion/bash_completion || exit 3\n"
                         "source \"$1\" || exit 4\n"
                         "COMP_WORDS=(\"${@:2}\"); COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))\n"
                         "COMP_LINE=\"${COMP_WORDS[*]}\"; COMP_POINT=${#COMP_LINE}\n"
                         "_trelvik trelvik \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD-1]}\"\n"
                         "printf '%s\\n' \"${COMPREPLY[@]}\"\n");
    QProcess bash;
    bash.setWorkingDirectory(folder);
    // --norc and --noprofile keep the user's startup files out; "bash" becomes $0, the completion
    // file $1, and the words follow from $2.
    bash.start(QStringLiteral("bash"),
               QStringList{QStringLiteral("--norc"), QStringLiteral("--noprofile"), QStringLiteral("-c"), script,
                           QStringLiteral("bash"), QString::fromUtf8(TRELVIK_COMPLETION_FILE)}
                   + words);
    // A timeout or a nonzero exit gives a single "bash failed:" entry carrying standard error, so
    // the comparison fails and shows why.
    if (!bash.waitForFinished(30000) || bash.exitCode() != 0)
        return {QStringLiteral("bash failed: ") + QString::fromUtf8(bash.readAllStandardError())};
    // Empty lines are dropped, so an empty COMPREPLY gives an empty list, which the "nothing after
    // --window" row expects.
    QStringList offered = QString::fromUtf8(bash.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    offered.sort();
    return offered;
}

} // namespace

class TestCliWords : public QObject {
    Q_OBJECT
private slots:
    // Every option of the table, in each of its forms, is taken by the parser
    // for the command it belongs to.
    void parserTakesEveryOption()
    {
        for (const OptionSpec& s : optionTable()) {
            for (const OptionScope command : {OptionScope::find, OptionScope::pack}) {
                // Options of scope anywhere are skipped, as is any option the command does not
                // allow.
                if (s.scope == OptionScope::anywhere || !optionAllowedFor(s, command))
                    continue;
                const bool find = command == OptionScope::find;
                // The value depends on the option's kind: "d" for a folder, the first
                // space-separated word of its choices for a choice, and "1" otherwise, which lies
                // within both the jobs range (0 to 64) and the stall range (1 to 86400).
                const std::string value = s.value == OptionValue::folder ? "d"
                    : s.value == OptionValue::choice ? std::string(s.choices.substr(0, s.choices.find(' ')))
                                                     : "1";
                std::vector<std::vector<PathString>> lines;
                const PathString longForm = "--" + PathString(s.longName);
                // Each option is tried in its long form and, when it has a letter, in its short
                // form too.
                lines.push_back({longForm});
                if (s.shortName)
                    lines.push_back({PathString("-") + s.shortName});
                for (auto& line : lines) {
                    // Only options with a value name get a value, as a separate word.
                    if (!s.valueName.empty())
                        line.push_back(value);
                    // The command, the mode "maps" and a path are added around the option, so that
                    // pack does not also fail with "nothing to pack".
                    line.insert(line.begin(), {find ? "find" : "pack", "maps"});
                    line.push_back("a.bsp");
                    const ParsedCommandLine parsed = parseCommandLine(line);
                    // The failure message names the option and the parser's errors.
                    QVERIFY2(
                        parsed.errors.isEmpty(),
                        qPrintable(latin(s.longName) + QLatin1String(": ") + parsed.errors.join(QLatin1Char(' '))));
                }
            }
        }
    }

    void helpFitsEightyColumns()
    {
        // QString::size counts UTF-16 code units, which equals columns only when the text is plain
        // ASCII.
        const QStringList lines = helpText().split(QLatin1Char('\n'));
        for (const QString& line : lines)
            QVERIFY2(line.size() <= 80, qPrintable(QStringLiteral("%1 columns: %2").arg(line.size()).arg(line)));
        QVERIFY(usageHint().size() <= 80);
    }

    // --help lists every option and names no other.
    void helpNamesEveryOption()
    {
        const QString help = helpText();
        for (const OptionSpec& s : optionTable()) {
            QVERIFY2(help.contains(QStringLiteral("--") + latin(s.longName)), s.longName.data());
            if (s.shortName)
                QVERIFY2(help.contains(QStringLiteral("-%1, --").arg(QLatin1Char(s.shortName))), s.longName.data());
        }
        // The reverse check: every long option the help names must be known to matchLongOption.
        for (const QString& name : longOptionsIn(help))
            QVERIFY2(matchLongOption(name.toStdString()).spec, qPrintable(name));
    }

    // The manual page built from the template has the sections a Debian
    // manual page has, one OPTIONS entry for each option of the table and
    // none other, names no option the table lacks, and renders without
    // warnings.
    void manPageAgrees()
    {
        const QString page = readText(TRELVIK_MANPAGE_FILE);
        QVERIFY2(!page.isEmpty(), TRELVIK_MANPAGE_FILE);
        // The built page must have no "%OPTIONS%" left and no "@" anywhere.
        QVERIFY(!page.contains(QLatin1String("%OPTIONS%")) && !page.contains(QLatin1Char('@')));
        QStringList sections;
        // Quotes are removed from section titles, so `.SH "EXIT STATUS"` gives EXIT STATUS.
        for (const QString& line : page.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String(".SH ")))
                sections << line.mid(4).remove(QLatin1Char('"'));
        // The order of the sections is part of the check.
        QCOMPARE(sections,
                 (QStringList{"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "ENVIRONMENT", "FILES", "EXIT STATUS",
                              "EXAMPLES", "SEE ALSO"}));

        // The OPTIONS section runs from its own ".SH" line up to the next one.
        const qsizetype from = page.indexOf(QLatin1String(".SH OPTIONS\n"));
        const QString options = page.mid(from, page.indexOf(QLatin1String("\n.SH "), from + 1) - from);
        QStringList labelled; // the long option of each entry's label
        const QStringList lines = options.split(QLatin1Char('\n'));
        // i + 1 < size ensures that each ".TP" has a label line after it.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            if (lines[i] == QLatin1String(".TP")) {
                // Matches the roff text \fB\-\-name\fR; the captured name keeps its "\-" escapes,
                // e.g. "dry\-run", which the next line turns into "dry-run" by dropping the
                // backslashes.
                const QRegularExpressionMatch m
                    = QRegularExpression(QStringLiteral("\\\\fB\\\\-\\\\-([a-z0-9\\\\-]+)\\\\fR")).match(lines[i + 1]);
                QVERIFY2(m.hasMatch(), qPrintable(lines[i + 1]));
                labelled << m.captured(1).remove(QLatin1Char('\\'));
            }
        QStringList table;
        for (const OptionSpec& s : optionTable())
            table << latin(s.longName);
        // One labelled entry for each table option, in the table's order.
        QCOMPARE(labelled, table);

        // Every "\f" is removed and each "\-" is turned into "-" before the long options are
        // collected.
        const QString plain
            = QString(page).remove(QStringLiteral("\\f")).replace(QStringLiteral("\\-"), QStringLiteral("-"));
        for (const QString& name : longOptionsIn(plain))
            QVERIFY2(matchLongOption(name.toStdString()).spec, qPrintable(name));

        QProcess groff;
        // -ww turns on all warnings and -z throws away the output, so standard error holds only
        // what groff warns about.
        groff.start(QStringLiteral("groff"),
                    {QStringLiteral("-man"), QStringLiteral("-Tutf8"), QStringLiteral("-ww"), QStringLiteral("-z"),
                     QString::fromUtf8(TRELVIK_MANPAGE_FILE)});
        // When groff is missing, only the rendering is skipped; the checks above have already run.
        if (!groff.waitForStarted())
            QSKIP("groff is not installed: the rendering is not checked");
        QVERIFY(groff.waitForFinished(30000));
        QCOMPARE(groff.readAllStandardError(), QByteArray());
        QCOMPARE(groff.exitCode(), 0);
    }

    // The completion offers the commands, the modes, each command's options
    // (exactly the table's), a choice option's words and folders or maps.
    void completionAgrees_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("offered");
        // The forms offered for the first word once it starts with "-": those of scope anywhere,
        // alone or first.
        QStringList first;
        for (const OptionSpec& s : optionTable())
            if (s.scope == OptionScope::anywhere || s.scope == OptionScope::alone || s.scope == OptionScope::first) {
                if (s.shortName)
                    first << QStringLiteral("-%1").arg(QLatin1Char(s.shortName));
                first << QStringLiteral("--") + latin(s.longName);
            }
        first.sort();
        QTest::newRow("a command") << QStringList{"trelvik", ""} << QStringList{"find", "pack"};
        QTest::newRow("the first option") << QStringList{"trelvik", "-"} << first;
        QTest::newRow("nothing after --window") << QStringList{"trelvik", "--window", ""} << QStringList{};
        QTest::newRow("a mode") << QStringList{"trelvik", "pack", ""} << QStringList{"maps", "q1mods", "q2mods"};
        QTest::newRow("a mode, begun") << QStringList{"trelvik", "find", "q"} << QStringList{"q1mods", "q2mods"};
        QTest::newRow("pack's options") << QStringList{"trelvik", "pack", "maps", "-"} << formsFor(OptionScope::pack);
        QTest::newRow("find's options") << QStringList{"trelvik", "find", "q1mods", "-"} << formsFor(OptionScope::find);
        // "-o alpha" before the mode is skipped as an option and its value; since "--" is begun,
        // only forms containing "--" are offered.
        QTest::newRow("pack's options after a value")
            << QStringList{"trelvik", "pack", "-o", "alpha", "maps", "--"}
            << QStringList(formsFor(OptionScope::pack)).filter(QStringLiteral("--"));
        QTest::newRow("the target's words")
            << QStringList{"trelvik", "pack", "maps", "--target", ""} << QStringList{"linux", "package", "windows"};
        // After "=", only the value is offered ("windows"), not the whole "--target=windows".
        QTest::newRow("the target's words after =")
            << QStringList{"trelvik", "pack", "maps", "--target=w"} << QStringList{"windows"};
        QTest::newRow("folders for --output")
            << QStringList{"trelvik", "pack", "maps", "-o", ""} << QStringList{"alpha", "beta"};
        QTest::newRow("folders for --out, shortened")
            << QStringList{"trelvik", "pack", "maps", "--out", ""} << QStringList{"alpha", "beta"};
        QTest::newRow("the target's words after --tar=")
            << QStringList{"trelvik", "pack", "maps", "--tar=l"} << QStringList{"linux"};
        // Even a shortened option's value is skipped, so the mode comes next.
        QTest::newRow("a shortened option's value is skipped")
            << QStringList{"trelvik", "pack", "--out", "alpha", ""} << QStringList{"maps", "q1mods", "q2mods"};
        QTest::newRow("folders for find") << QStringList{"trelvik", "find", "maps", ""} << QStringList{"alpha", "beta"};
        // Folders, and files ending in ".bsp" in any letter case; y.txt and c.bspx, which the
        // sandbox in completionAgrees holds, are left out.
        QTest::newRow("maps and folders for pack maps")
            << QStringList{"trelvik", "pack", "maps", ""} << QStringList{"C.Bsp", "Y.BSP", "alpha", "beta", "x.bsp"};
        QTest::newRow("maps in any letter case, begun")
            << QStringList{"trelvik", "pack", "maps", "C"} << QStringList{"C.Bsp"};
        QTest::newRow("folders for pack q1mods")
            << QStringList{"trelvik", "pack", "q1mods", "--find", "a", ""} << QStringList{"alpha", "beta"};
    }

    void completionAgrees()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, offered);
        if (!QFile::exists(QStringLiteral("/usr/share/bash-completion/bash_completion")))
            QSKIP("bash-completion is not installed");
        Sandbox box;
        box.makeDir("alpha");
        box.makeDir("beta");
        box.writeFile("x.bsp", "map");
        box.writeFile("Y.BSP", "map");
        box.writeFile("C.Bsp", "map");
        box.writeFile("y.txt", "text");
        // The ".bsp" must end the name: "c.bspx" is not offered.
        box.writeFile("c.bspx", "not a map");
        // The completion runs with the sandbox root as its working folder.
        QCOMPARE(completions(words, toDisplay(box.rootString())), offered);
    }
};

// No display is needed; bash and groff run as child processes.
QTEST_GUILESS_MAIN(TestCliWords)
#include "tst_cliwords.moc"
