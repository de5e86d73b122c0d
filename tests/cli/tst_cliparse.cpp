// The parser, in-process: a table of command lines, each with what it must
// be read as, or with the exact error lines it must give (one per mistake).
// Words are bytes, as the system hands them over.
#include "cli/CommandLine.h"

#include <QtTest>

namespace {

using Words = QList<QByteArray>;

// Builds each PathString from the byte pointer and the byte count rather than reading up to a NUL,
// so every word reaches the parser as the same bytes, none decoded; this is how the "raw bytes
// kept" row's 0xff and newline get through.
std::vector<PathString> pathWords(const Words& words)
{
    std::vector<PathString> out;
    for (const QByteArray& w : words)
        out.emplace_back(w.constData(), std::size_t(w.size()));
    return out;
}

// The reverse of pathWords, so the parser's paths and folders compare as QByteArray with the
// table's Words.
Words bytesOf(const std::vector<PathString>& paths)
{
    Words out;
    for (const PathString& p : paths)
        out << QByteArray(p.data(), qsizetype(p.size()));
    return out;
}

// What a command line is read as, in one comparable text per field.
struct Reading {
    // The text commandName gives, e.g. "pack".
    QString command;
    // The parsed mode's name, or empty when no mode was read.
    QString mode;
    Words paths;
    Words findDirs;
    QByteArray output;
    QString target;
    int jobs = -1;  // -1: not given
    int stall = -1; // -1: not given
    QString flags;  // "0" print0, "H" hidden, "n" dry run, "q" quiet
};

// Builds a row's expected Reading; target, findDirs, jobs, stall and flags keep their "not given"
// values, so a row sets them afterwards when it expects them.
Reading reading(const QString& command, const QString& mode = {}, const Words& paths = {},
                const QByteArray& output = {})
{
    Reading r;
    r.command = command;
    r.mode = mode;
    r.paths = paths;
    r.output = output;
    return r;
}

// Turns the enumerator into the word the table rows use.
QString commandName(CliCommand c)
{
    switch (c) {
    case CliCommand::help:
        return QStringLiteral("help");
    case CliCommand::version:
        return QStringLiteral("version");
    case CliCommand::window:
        return QStringLiteral("window");
    case CliCommand::find:
        return QStringLiteral("find");
    case CliCommand::pack:
        return QStringLiteral("pack");
    }
    // Reached only for a value outside the five enumerators; the empty text then matches no row's
    // command.
    return {};
}

// Folds the parsed CliOptions into one Reading, so that readings() can compare field by field and
// a failure names the field that differs.
Reading readingOf(const CliOptions& o)
{
    Reading r;
    r.command = commandName(o.command);
    // A missing mode gives the empty text, the same value reading() leaves for help, version and
    // window rows.
    r.mode = o.mode ? o.mode->name : QString();
    r.paths = bytesOf(o.paths);
    r.findDirs = bytesOf(o.findDirs);
    r.output = QByteArray(o.outputFolder.data(), qsizetype(o.outputFolder.size()));
    r.target = o.target;
    // value_or(-1) maps "not given" onto -1, the value Reading starts with, so rows that never set
    // jobs or stall still compare equal.
    r.jobs = o.jobs.value_or(-1);
    r.stall = o.stallSeconds.value_or(-1);
    // The letters are joined in the fixed order 0, H, n, q whatever order they were typed in, so
    // "-q0" reads as "0q" (the "pack -q0" row) and "-0H" as "0H".
    r.flags = QString(o.nulSeparated ? QStringLiteral("0") : QString()) + (o.hidden ? QStringLiteral("H") : QString())
        + (o.dryRun ? QStringLiteral("n") : QString()) + (o.quiet ? QStringLiteral("q") : QString());
    return r;
}

} // namespace

// Registers Reading with Qt's meta-type system, which addColumn<Reading> and QFETCH need.
Q_DECLARE_METATYPE(Reading)

class TestCliParse : public QObject {
    Q_OBJECT
private slots:
    // Command lines that must parse without a single error, each with the Reading it must give.
    void readings_data()
    {
        QTest::addColumn<Words>("words");
        QTest::addColumn<Reading>("want");

        // Every pack row here is in maps mode; an empty output means no output folder was given.
        auto pack = [](Words paths, QByteArray output = {}) {
            return reading(QStringLiteral("pack"), kModeMaps, paths, output);
        };
        const Words map{"a.bsp"};

        // The output folder in every form, and forms that look alike.
        QTest::newRow("-o DIR") << Words{"pack", "maps", "-o", "out", "a.bsp"} << pack(map, "out");
        // A short option's value may be glued to its letter.
        QTest::newRow("-oDIR") << Words{"pack", "maps", "-oout", "a.bsp"} << pack(map, "out");
        QTest::newRow("--output=DIR") << Words{"pack", "maps", "--output=out", "a.bsp"} << pack(map, "out");
        QTest::newRow("--output DIR") << Words{"pack", "maps", "--output", "out", "a.bsp"} << pack(map, "out");
        // A long option may be shortened to a prefix of its name: "--out" is read as --output.
        QTest::newRow("--out, a prefix") << Words{"pack", "maps", "--out", "out", "a.bsp"} << pack(map, "out");
        // Even the one-letter prefix "--o" is read as --output.
        QTest::newRow("--o=DIR, the shortest prefix") << Words{"pack", "maps", "--o=out", "a.bsp"} << pack(map, "out");
        // With the short form, everything after the letter is the value, "=" included; only a long
        // option splits at "=".
        QTest::newRow("-o=DIR keeps the =") << Words{"pack", "maps", "-o=out", "a.bsp"} << pack(map, "=out");
        // Only the first "=" separates name from value; later ones stay in the value.
        QTest::newRow("--output=a=b keeps the second =")
            << Words{"pack", "maps", "--output=a=b", "a.bsp"} << pack(map, "a=b");
        // The word after an option that takes a value is that value, even when it starts with "-".
        QTest::newRow("a value that looks like an option")
            << Words{"pack", "maps", "-o", "-q", "a.bsp"} << pack(map, "-q");

        // One expected Reading shared by the rows below, which all mean "quiet, output to out".
        Reading r = pack(map, "out");
        r.flags = QStringLiteral("q");
        // In a bundle the letters are flags until one takes a value; that letter takes the rest of
        // the word ("-qoout") or, when nothing is left, the next word ("-qo out").
        QTest::newRow("bundled -qo DIR") << Words{"pack", "maps", "-qo", "out", "a.bsp"} << r;
        QTest::newRow("bundled -qoDIR") << Words{"pack", "maps", "-qoout", "a.bsp"} << r;
        // Options may come before the command and mode, and after or between the paths.
        QTest::newRow("options before the command") << Words{"-q", "pack", "-o", "out", "maps", "a.bsp"} << r;
        QTest::newRow("--quiet after the paths") << Words{"pack", "maps", "a.bsp", "-oout", "--quiet"} << r;

        r = pack(map);
        r.jobs = 4;
        r.flags = QStringLiteral("q");
        // "j" in a bundle takes the rest of the word, "4", as its value.
        QTest::newRow("bundled -qj4") << Words{"pack", "maps", "-qj4", "a.bsp"} << r;
        r.flags.clear();
        QTest::newRow("-j N") << Words{"pack", "maps", "-j", "4", "a.bsp"} << r;
        QTest::newRow("--jobs=N") << Words{"pack", "maps", "--jobs=4", "a.bsp"} << r;
        // "04" is read as the number 4.
        QTest::newRow("--jobs N, leading zero") << Words{"pack", "maps", "--jobs", "04", "a.bsp"} << r;
        r.jobs = 0;
        // 0 is accepted; it is the low end of the range the "--jobs 65" mistake names.
        QTest::newRow("--jobs 0: one per processor") << Words{"pack", "maps", "--jobs", "0", "a.bsp"} << r;
        r.jobs = 64;
        // 64 is the high end of the range; 65 is a mistake.
        QTest::newRow("--jobs 64, the most") << Words{"pack", "maps", "-j64", "a.bsp"} << r;

        r = pack(map);
        r.stall = 1;
        QTest::newRow("--stall-seconds N") << Words{"pack", "maps", "--stall-seconds", "1", "a.bsp"} << r;
        r.stall = 86400;
        // "--stall" is a prefix of --stall-seconds; 86400 is the high end of its range.
        QTest::newRow("--stall=86400, a prefix, a day") << Words{"pack", "maps", "--stall=86400", "a.bsp"} << r;

        r = pack(map);
        // The target is stored in lower case whatever case was typed, so "Windows" and "wINDOWS"
        // both read as "windows".
        r.target = QStringLiteral("windows");
        QTest::newRow("--target=Windows") << Words{"pack", "maps", "--target=Windows", "a.bsp"} << r;
        QTest::newRow("--tar wINDOWS") << Words{"pack", "maps", "--tar", "wINDOWS", "a.bsp"} << r;
        r.target = QStringLiteral("linux");
        QTest::newRow("--target LINUX") << Words{"pack", "maps", "--target", "LINUX", "a.bsp"} << r;
        r.target = QStringLiteral("package");
        QTest::newRow("--target=Package") << Words{"pack", "maps", "--target=Package", "a.bsp"} << r;

        r = pack({"a.bsp", "b.bsp"});
        r.findDirs = {"games", "more"};
        r.flags = QStringLiteral("n");
        // Each --find adds a folder in the order given, and paths on either side of the options
        // are kept in order too.
        QTest::newRow("--find repeated, --dry-run")
            << Words{"pack", "maps", "--find", "games", "a.bsp", "--find=more", "--dry-run", "b.bsp"} << r;
        r = pack({});
        r.findDirs = {"games"};
        // A --find folder alone is enough for pack; without it the "nothing to pack" mistake is
        // given instead.
        QTest::newRow("--find alone, no PATH") << Words{"pack", "maps", "--fi", "games"} << r;

        // After "--" every word is a path, even "--quiet" and a second "--".
        QTest::newRow("-- ends the options")
            << Words{"pack", "maps", "--", "-rf.bsp", "--quiet", "--"} << pack({"-rf.bsp", "--quiet", "--"});
        // A lone "-" is taken as a path, not as an option.
        QTest::newRow("- is a path") << Words{"pack", "maps", "-"} << pack({"-"});
        // Bytes that are not valid UTF-8, and a newline, reach the paths and the output folder
        // unchanged.
        QTest::newRow("raw bytes kept") << Words{"pack", "maps", "-o", "\xff\xfe", "caf\xe9.bsp", "new\nline.bsp"}
                                        << pack({"caf\xe9.bsp", "new\nline.bsp"}, "\xff\xfe");

        // find given no folder gets "." as its one path.
        Reading f = reading(QStringLiteral("find"), kModeQ2Mods, {"."});
        QTest::newRow("find defaults to .") << Words{"find", "q2mods"} << f;
        f.flags = QStringLiteral("0");
        QTest::newRow("find -0") << Words{"find", "-0", "q2mods"} << f;
        QTest::newRow("find --print0") << Words{"find", "q2mods", "--print0"} << f;
        // "--p" is read as --print0.
        QTest::newRow("find --p, a prefix") << Words{"find", "q2mods", "--p"} << f;
        f.paths = {"a", "b"};
        f.mode = kModeQ1Mods;
        // Paths on both sides of "-0" are kept, in order.
        QTest::newRow("find DIR DIR -0") << Words{"find", "q1mods", "a", "-0", "b"} << f;

        f.flags = QStringLiteral("0H");
        // Two flags bundled in one word.
        QTest::newRow("find -0H, hidden ones too") << Words{"find", "q1mods", "a", "-0H", "b"} << f;
        f.flags = QStringLiteral("H");
        QTest::newRow("find --hidden") << Words{"find", "q1mods", "a", "b", "--hidden"} << f;

        r = pack(map);
        r.flags = QStringLiteral("0");
        // -0 is an option of pack as well as of find.
        QTest::newRow("pack -0: the archives' paths end with NUL") << Words{"pack", "maps", "-0", "a.bsp"} << r;
        r.flags = QStringLiteral("0q");
        QTest::newRow("pack -q0") << Words{"pack", "maps", "-q0", "a.bsp"} << r;
        r = pack({});
        r.findDirs = {"games"};
        r.flags = QStringLiteral("H");
        QTest::newRow("pack --find with -H") << Words{"pack", "maps", "-H", "--find", "games"} << r;

        // help, version and window rows expect no mode, paths or flags at all.
        const Reading help = reading(QStringLiteral("help"));
        QTest::newRow("--help") << Words{"--help"} << help;
        QTest::newRow("-h") << Words{"-h"} << help;
        QTest::newRow("--he, a prefix") << Words{"--he"} << help;
        // --help anywhere wins: the errors list is empty although "mapz" and "--frobnicate" would
        // each be a mistake.
        QTest::newRow("--help wherever, mistakes and all") << Words{"pack", "mapz", "--frobnicate", "-h"} << help;
        QTest::newRow("--version") << Words{"--version"} << reading(QStringLiteral("version"));
        QTest::newRow("--vers, a prefix") << Words{"--vers"} << reading(QStringLiteral("version"));
        QTest::newRow("-V") << Words{"-V"} << reading(QStringLiteral("version"));
        // Words after --window are not read as trelvik's options; the Reading shows only the
        // window command.
        QTest::newRow("--window, Qt's options after it")
            << Words{"--window", "-platform", "xcb"} << reading(QStringLiteral("window"));
        QTest::newRow("--win, a prefix") << Words{"--win"} << reading(QStringLiteral("window"));
    }

    // Every row must parse with an empty error list before any field is compared.
    void readings()
    {
        QFETCH(Words, words);
        QFETCH(Reading, want);
        // The table's byte words are turned into the PathString form the parser takes.
        const ParsedCommandLine parsed = parseCommandLine(pathWords(words));
        QCOMPARE(parsed.errors, QStringList());
        const Reading got = readingOf(parsed.options);
        QCOMPARE(got.command, want.command);
        QCOMPARE(got.mode, want.mode);
        QCOMPARE(got.paths, want.paths);
        QCOMPARE(got.findDirs, want.findDirs);
        QCOMPARE(got.output, want.output);
        QCOMPARE(got.target, want.target);
        QCOMPARE(got.jobs, want.jobs);
        QCOMPARE(got.stall, want.stall);
        QCOMPARE(got.flags, want.flags);
    }

    // Each mistake is one line, and a word that makes the rest moot is the
    // only one told.
    void mistakes_data()
    {
        QTest::addColumn<Words>("words");
        QTest::addColumn<QStringList>("errors");
        // Adds one row of words and the exact error lines, in order.
        auto row = [](const char* name, const Words& words, const QStringList& errors) {
            QTest::newRow(name) << words << errors;
        };
        // --version with anything else is one mistake, and the message shows the word used alone.
        row("--version after a command", {"pack", "maps", "--version"},
            {"--version is given alone: trelvik --version."});
        row("--version with a path", {"--version", "x"}, {"--version is given alone: trelvik --version."});
        // --window is accepted only as the first word.
        row("--window not first", {"find", "maps", "--window"},
            {"--window comes first, and only Qt's options after it: trelvik --window -platform xcb."});
        row("--window given a value", {"--window=xcb"}, {"--window takes no value."});
        // An option that needs a value but ends the line; the message names the form that was
        // typed, -o here.
        row("-o last, without its value", {"pack", "maps", "a.bsp", "-o"}, {"-o needs a value."});
        // A shortened long option is named by its full name, "--out" as --output.
        row("--output last, without its value", {"pack", "maps", "a.bsp", "--out"}, {"--output needs a value."});
        // An empty value after "=" has its own message, not "needs a value".
        row("--output= empty", {"pack", "maps", "--output=", "a.bsp"}, {"The output folder is empty."});
        // "-oa" and "--output=b" are the same option, so this is "given twice".
        row("the output folder twice", {"pack", "maps", "-oa", "--output=b", "a.bsp"}, {"--output is given twice."});
        row("a flag given a value", {"pack", "maps", "--quiet=yes", "a.bsp"}, {"--quiet takes no value."});
        // "--dry" is named by its full name, --dry-run.
        row("--dry-run given a value", {"pack", "maps", "--dry=no", "a.bsp"}, {"--dry-run takes no value."});
        row("an unknown long option", {"pack", "maps", "--frobnicate", "a.bsp"},
            {"Unknown option \"--frobnicate\" for pack."});
        // Only the unknown letter of a bundle is named, as "-x".
        row("an unknown letter in a bundle", {"pack", "maps", "-qx", "a.bsp"}, {"Unknown option \"-x\" for pack."});
        // An option of the other command is unknown here, and the message names the command it
        // belongs to.
        row("pack's option given to find", {"find", "maps", "-o", "out", "a"},
            {"Unknown option \"-o\" for find. It is an option of pack."});
        // The same hint when the other command's letter sits inside a bundle.
        row("pack's -j bundled into find's -0", {"find", "maps", "-0j4", "a"},
            {"Unknown option \"-j\" for find. It is an option of pack."});
        row("--help given a value", {"--help=1"}, {"--help takes no value."});
        // "--he=no" is named as --help.
        row("-h given a value, after a command", {"pack", "maps", "--he=no", "a.bsp"}, {"--help takes no value."});
        // The message uses the form that was typed, -V.
        row("-V after a command", {"find", "maps", "-V"}, {"-V is given alone: trelvik -V."});
        // With no command yet, the unknown option line names no command, and here it carries no Qt
        // hint.
        row("-v is no option", {"-v"}, {"Unknown option \"-v\"."});
        row("an unknown target", {"pack", "maps", "--target", "macos", "a.bsp"},
            {"Unknown target \"macos\": use windows, linux or package."});
        row("the target twice", {"pack", "maps", "--target=linux", "--target=linux", "a.bsp"},
            {"--target is given twice."});
        // The template for every bad --jobs value; %1 is the value exactly as typed.
        const QString jobs
            = QStringLiteral("--jobs takes a whole number from 0 to 64 (0: one per processor), not \"%1\".");
        row("--jobs 65", {"pack", "maps", "-j", "65", "a.bsp"}, {jobs.arg("65")});
        // A sign, trailing letters, or more digits than an int holds are each refused with the
        // same message quoting the value verbatim.
        row("--jobs -1", {"pack", "maps", "--jobs", "-1", "a.bsp"}, {jobs.arg("-1")});
        row("--jobs +2", {"pack", "maps", "--jobs=+2", "a.bsp"}, {jobs.arg("+2")});
        row("--jobs 4x", {"pack", "maps", "-j4x", "a.bsp"}, {jobs.arg("4x")});
        row("--jobs, more digits than an int", {"pack", "maps", "-j99999999999999999999", "a.bsp"},
            {jobs.arg("99999999999999999999")});
        row("--jobs twice", {"pack", "maps", "-j1", "-j2", "a.bsp"}, {"--jobs is given twice."});
        const QString stall
            = QStringLiteral("--stall-seconds takes a whole number of seconds from 1 to 86400, not \"%1\".");
        // --stall-seconds starts at 1, unlike --jobs, which accepts 0.
        row("--stall-seconds 0", {"pack", "maps", "--stall-seconds=0", "a.bsp"}, {stall.arg("0")});
        row("--stall-seconds 86401", {"pack", "maps", "--stall-seconds", "86401", "a.bsp"}, {stall.arg("86401")});
        // An empty value gets the range message with empty quotes, unlike "--output=".
        row("--stall-seconds empty", {"pack", "maps", "--stall-seconds=", "a.bsp"}, {stall.arg("")});
        // A wrong first value still counts as given: both its own line and "given twice" follow.
        row("--stall-seconds twice, the first wrong", {"pack", "maps", "--stall-seconds=0", "--stall=5", "a.bsp"},
            {stall.arg("0"), "--stall-seconds is given twice."});
        // An unknown mode is the only line told; "dm1.bsp" is not also reported as nothing to
        // pack.
        row("an unknown mode, nothing more told", {"pack", "dm1.bsp"},
            {"Unknown mode \"dm1.bsp\": use maps, q1mods or q2mods."});
        // Modes are matched case by case, unlike targets.
        row("modes are lower case", {"find", "Q1MODS"}, {"Unknown mode \"Q1MODS\": use maps, q1mods or q2mods."});
        row("no mode", {"pack"}, {"No mode given: use maps, q1mods or q2mods."});
        row("no command", {"-q"}, {"No command given: use find or pack."});
        // Appended to the unknown option line in the two rows below, where the unknown option is
        // the first word.
        const QString qtHint
            = QStringLiteral("; Qt's own options come after --window (trelvik --window -platform xcb).");
        row("Qt's option without --window", {"-platform", "xcb"}, {"Unknown option \"-platform\"" + qtHint});
        row("an unknown first option", {"--frobnicate", "pack", "maps", "a.bsp"},
            {"Unknown option \"--frobnicate\"" + qtHint});
        // Both mistakes are told, the unknown option first.
        row("an unknown option and no command", {"-q", "--frobnicate"},
            {"Unknown option \"--frobnicate\".", "No command given: use find or pack."});
        // When a word's first letter is no option, the whole word is named, not its letter.
        row("a word of unknown letters is one mistake", {"pack", "maps", "-style", "a.bsp"},
            {"Unknown option \"-style\" for pack."});
        // After the known "q", only "-x" is named, and none of the letters after it.
        row("a bundle's unknown letter ends it", {"pack", "maps", "-qxyz", "a.bsp"},
            {"Unknown option \"-x\" for pack."});
        row("an unknown command", {"make", "maps"}, {"Unknown command \"make\": use find or pack."});
        // pack with an output folder but no paths and no --find.
        row("nothing to pack", {"pack", "maps", "-o", "out"},
            {"Nothing to pack: give maps or MOD folders, or --find DIR."});
        // Mistakes that do not make each other moot each get a line, in the order shown.
        row("two mistakes, two lines", {"pack", "maps", "--frobnicate"},
            {"Unknown option \"--frobnicate\" for pack.", "Nothing to pack: give maps or MOD folders, or --find DIR."});
        row("an empty path", {"find", "maps", ""}, {"An empty path was given."});
        // An empty --find adds no folder, so "Nothing to pack" follows it.
        row("an empty --find", {"pack", "maps", "--find="},
            {"--find needs a folder.", "Nothing to pack: give maps or MOD folders, or --find DIR."});
    }

    // The whole error list is compared: its lines, their count and their order.
    void mistakes()
    {
        QFETCH(Words, words);
        QFETCH(QStringList, errors);
        QCOMPARE(parseCommandLine(pathWords(words)).errors, errors);
    }

    // The window is asked for by the first word only, spelt out or shortened.
    void asksForWindow_data()
    {
        // Whether a single first word asks for the window.
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<bool>("window");
        QTest::newRow("--window") << QByteArray("--window") << true;
        // The prefix "--w" asks for the window too.
        QTest::newRow("--w") << QByteArray("--w") << true;
        // With a value it is not a request for the window; the parser reports it as a mistake
        // instead.
        QTest::newRow("--window=x") << QByteArray("--window=x") << false;
        QTest::newRow("-platform") << QByteArray("-platform") << false;
        QTest::newRow("--") << QByteArray("--") << false;
        // Longer than "--window", so not a prefix of it.
        QTest::newRow("--windows") << QByteArray("--windows") << false;
        QTest::newRow("find") << QByteArray("find") << false;
    }
    void asksForWindow()
    {
        QFETCH(QByteArray, word);
        QFETCH(bool, window);
        // The leading "::" calls the free function, not this slot of the same name.
        QCOMPARE(::asksForWindow(word.constData()), window);
    }
};

// Runs the tests without a QGuiApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCliParse)
#include "tst_cliparse.moc"
