// What the manual page, the package's description and the metainfo say is
// what the program does. Each row names a sentence as a reader finds it in a
// document and a check of the program that makes it true: change either, and
// the row fails until the other says the same again.
#include "DocFiles.h"
#include "Sandbox.h"
#include "core/ArchiveSettings.h"
#include "core/DestinationSuggestions.h"
#include "core/EntrySearch.h"
#include "core/IniFile.h"
#include "core/Modes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <map>

namespace fs = std::filesystem;

// std::function<bool()> is registered as a metatype so QTest::addColumn can hold each row's check
// as a column and QFETCH can take it back out.
Q_DECLARE_METATYPE(std::function<bool()>)

namespace {

// A file that is missing or cannot be opened gives an empty string, which the non-empty check in
// claims reports under the document's name.
QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every run of whitespace, line breaks included, becomes one space, so a claim wrapped over
// several source lines still matches as one line.
QString collapsed(QString text)
{
    return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

// A macro's arguments, a quoted one as one.
QStringList roffArguments(const QString& line)
{
    QStringList args;
    // Group 1 is a quoted argument without its quotes and group 2 an unquoted word, so a rest of
    // "-o " dir gives the two arguments "-o " and dir.
    static const QRegularExpression arg(QStringLiteral("\"([^\"]*)\"|(\\S+)"));
    for (const QRegularExpressionMatch& m : arg.globalMatch(line))
        args << (m.capturedLength(1) || m.captured(0) == QLatin1String("\"\"") ? m.captured(1) : m.captured(2));
    return args;
}

// The words a reader of the manual page sees, on one line: fonts, escapes
// and macros gone, the alternating-font macros' arguments run together.
QString manText(const QString& roff)
{
    QStringList words;
    for (QString line : roff.split(QLatin1Char('\n'))) {
        // Lines starting with .\" are roff comments and add nothing to the text.
        if (line.startsWith(QLatin1String(".\\\"")))
            continue;
        if (line.startsWith(QLatin1Char('.'))) {
            // The macro name runs from after the dot to the first space, or to the end without
            // one: .SH FILES gives macro SH and rest FILES.
            const qsizetype space = line.indexOf(QLatin1Char(' '));
            const QString macro = line.mid(1, space < 0 ? -1 : space - 1);
            const QString rest = space < 0 ? QString() : line.mid(space + 1);
            const QStringList args = roffArguments(rest);
            // The alternating-font macros print their arguments with no space between, so .BR \-H
            // , becomes \-H, and later -H,.
            if (QStringList{"BR", "RB", "IR", "RI", "BI", "IB"}.contains(macro))
                line = args.join(QString());
            else if (macro == QLatin1String("B") || macro == QLatin1String("I") || macro == QLatin1String("SS")
                     || macro == QLatin1String("SH"))
                line = args.join(QLatin1Char(' '));
            else
                line = QString(); // .TP, .PP, .RS, .RE, .TH, .br
        }
        // The backslash escape \e is turned into a backslash last, so the backslash it yields is
        // never read as the start of another escape such as \fB.
        line.replace(QStringLiteral("\\(dq"), QStringLiteral("\""))
            .replace(QRegularExpression(QStringLiteral("\\\\f[BIRP]")), QString())
            .replace(QStringLiteral("\\-"), QStringLiteral("-"))
            .replace(QStringLiteral("\\ "), QStringLiteral(" "))
            .replace(QStringLiteral("\\&"), QString())
            .replace(QStringLiteral("\\e"), QStringLiteral("\\"));
        // Emptied lines, from layout macros or blank source, are skipped so they add no words.
        if (!line.isEmpty())
            words << line;
    }
    // Joining all lines with spaces and then collapsing lets a sentence split over many roff lines
    // read as the reader sees it.
    return collapsed(words.join(QLatin1Char(' ')));
}

// The Debian package's long description, as Packaging.cmake gives it.
QString packageDescription()
{
    // TRELVIK_PACKAGING_CMAKE is a path set at build time.
    const QString cmake = readText(QStringLiteral(TRELVIK_PACKAGING_CMAKE));
    // Group 1 is the text between the quotes. With no match it is empty, and claims fails on the
    // empty document.
    static const QRegularExpression description(
        QStringLiteral("set\\(CPACK_DEBIAN_PACKAGE_DESCRIPTION\\s+\"([^\"]*)\""));
    return collapsed(description.match(cmake).captured(1));
}

// The metainfo's English paragraphs.
QString metainfoText()
{
    // Named by the AppStream id, which the build sets.
    const QStringList files = QDir(QStringLiteral(TRELVIK_DIST_DIR)).entryList({QStringLiteral("*.metainfo.xml")});
    // With no metainfo file, or more than one, the text is empty, so the row fails rather than
    // reading an arbitrary file.
    if (files.size() != 1)
        return {};
    QString xml = readText(QStringLiteral(TRELVIK_DIST_DIR "/") + files.front());
    // Translated paragraphs, those with an xml:lang attribute, are removed while the tags still
    // mark them, leaving only the untranslated English.
    xml.remove(QRegularExpression(QStringLiteral("<p xml:lang=\"[^\"]+\">[^<]*</p>")));
    // Then every remaining tag is stripped, leaving the elements' text.
    return collapsed(xml.remove(QRegularExpression(QStringLiteral("<[^>]*>"))));
}

// Any name other than man or package reads the metainfo.
QString document(const QString& which)
{
    if (which == QLatin1String("man"))
        return manText(readText(QStringLiteral(TRELVIK_MANPAGE_FILE)));
    if (which == QLatin1String("package"))
        return packageDescription();
    return metainfoText();
}

// The bytes are parsed and the archive settings read from them, as the program reads its settings
// file.
ArchiveSettings archiveOf(const QByteArray& ini) { return readArchiveSettings(IniFile::parse(ini)); }

// What a search of the mode finds below folder, as paths relative to it.
QStringList found(ModeKind mode, const PathString& folder, HiddenEntries hidden)
{
    QStringList out;
    // The search covers the one folder with no further restriction.
    for (const Entry& e : searchEntries(modeInfo(mode), {folder}, {}, hidden).entries)
        out << QString::fromStdString(
            fs::path(e.kind == EntryKind::map ? fs::path(e.path) : fs::path(e.path) / e.nativeName())
                .lexically_relative(folder)
                .native());
    // The result is sorted, so comparisons do not depend on the order the search returns entries
    // in.
    out.sort();
    return out;
}

// Packs a map as a Linux archive with the real program and runs the archive
// from another folder: where do the files go?
bool linuxArchiveUnpacksIntoTheCurrentFolder()
{
    Sandbox box;
    box.writeFile("games/id1/maps/dm9.bsp", "map");
    // The archive is written into out, and elsewhere is the folder the archive runs from.
    for (const char* folder : {"out", "elsewhere", "home", "cache", "config"})
        box.makeDir(folder);
    // HOME and the XDG folders point into the sandbox, so the program's settings and cache are
    // read and written there.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), toDisplay(box.path("home")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), toDisplay(box.path("cache")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), toDisplay(box.path("config")));
    // A fixed PATH of system folders makes what the program finds there independent of the
    // tester's own PATH.
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
    QProcess pack;
    pack.setProcessEnvironment(env);
    // The real program packs the one map, quietly, for Linux, into out.
    pack.start(QStringLiteral(TRELVIK_PROGRAM),
               {QStringLiteral("pack"), QStringLiteral("maps"), QStringLiteral("-q"), QStringLiteral("--target"),
                QStringLiteral("linux"), QStringLiteral("-o"), toDisplay(box.path("out")),
                toDisplay(box.path("games/id1/maps/dm9.bsp"))});
    // Packing gets two minutes. A timeout or a non-zero exit prints the program's error output and
    // makes the claim false.
    if (!pack.waitForFinished(120000) || pack.exitCode() != 0) {
        qWarning() << pack.readAllStandardError();
        return false;
    }
    QProcess run;
    // The run's working folder stands for the current folder of the shell in the claim.
    run.setWorkingDirectory(toDisplay(box.path("elsewhere")));
    // Standard input is the null device, so a question the archive asks reads end of input instead
    // of waiting; -y is given as well.
    run.setStandardInputFile(QProcess::nullDevice());
    run.start(toDisplay(box.path("out/dm9.exe")), {QStringLiteral("-y")});
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        return false;
    // The claim holds only if the map arrives under elsewhere at its relative path id1/maps and
    // nothing is unpacked beside the archive in out.
    return fs::is_regular_file(box.path("elsewhere/id1/maps/dm9.bsp")) && !fs::exists(box.path("out/id1"));
}

} // namespace

class TestDocClaims : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a document, a sentence to find in it, and a check that the program does what
    // the sentence says.
    void claims_data()
    {
        QTest::addColumn<QString>("document"); // man, package, metainfo
        QTest::addColumn<QString>("claim");    // as a reader finds it there
        QTest::addColumn<std::function<bool()>>("holds");

        // The settings file (the manual's FILES).
        QTest::newRow("values: ends trimmed, one pair of quotes off")
            << "man"
            << "A value has the spaces and tabs at its ends and one pair of enclosing quotes (\" or ') taken "
               "off, so Target = \"Linux\" is Target=Linux,"
            << std::function<bool()>([] {
                   // Target has spaces and a tab around a quoted value; Maps is in single quotes;
                   // Patch has two pairs of double quotes, of which only the outer pair comes off.
                   const QByteArray ini = "[Archive]\n Target = \"Linux\" \t\n[Quake 1]\nMaps= '/q1 maps' \n"
                                          "Patch=\"\"/q1/mods\"\"\n";
                   const DestinationSuggestions s = readDestinationSuggestions(IniFile::parse(ini));
                   return archiveOf(ini).target == ArchiveTarget::Linux && s.Q1MapsDir == QLatin1String("/q1 maps")
                       && s.Q1PatchDir == QLatin1String("\"/q1/mods\"");
               });
        QTest::newRow("values: cut to 1023 characters")
            << "man"
            << "and is cut to 1023 characters; folders are taken as they are then, without a check."
            << std::function<bool()>([] {
                   // 2000 x characters after /nowhere/ run well past the limit, and the check
                   // wants exactly 1023 characters kept.
                   const QByteArray ini = "[Quake 2]\nMaps=/nowhere/" + QByteArray(2000, 'x') + "\n";
                   return readDestinationSuggestions(IniFile::parse(ini)).Q2MapsDir.size() == 1023;
               });
        QTest::newRow("names: any letter case, the first counts, ; for comments")
            << "man"
            << "Section and key names are read without regard to letter case, and the first of a name counts; "
               "lines beginning with ; are comments."
            << std::function<bool()>([] {
                   // The section name is in mixed case, the line starting with ; is skipped, and
                   // target=Linux beats the later TARGET=Windows because it comes first.
                   return archiveOf("[aRCHIVE]\n;Target=Windows\ntarget=Linux\nTARGET=Windows\n").target
                       == ArchiveTarget::Linux;
               });
        QTest::newRow("an unusable value is named, its default holds")
            << "man"
            << "A value that cannot be used (such as Target=Solaris, Jobs=abc or StallSeconds=0) is named on "
               "standard error and in the window's first message, and its default holds; an empty value is as "
               "none."
            << std::function<bool()>([] {
                   // Three unusable values must give three messages and leave the defaults
                   // Windows, 0 and 60. The empty values must record nothing as unusable.
                   const ArchiveSettings bad = archiveOf("[Archive]\nTarget=Solaris\nJobs=abc\nStallSeconds=0\n");
                   const ArchiveSettings empty = archiveOf("[Archive]\nTarget=\nJobs=\n");
                   return unusableSettingsMessages(TPATH("/s/Omvard.ini"), bad).size() == 3
                       && bad.target == ArchiveTarget::Windows && bad.jobs == 0 && bad.stallSeconds == 60
                       && empty.unusable.empty();
               });
        QTest::newRow("StallSeconds: from 1, over a day is a day")
            << "man"
            << "seconds is stopped (a whole number from 1; default 60; more than 86400 is taken as 86400;"
            << std::function<bool()>([] {
                   // These cover the lower bound 1, the cap at 86400 and the default with no file
                   // content.
                   return archiveOf("[Archive]\nStallSeconds=1\n").stallSeconds == 1
                       && archiveOf("[Archive]\nStallSeconds=99999\n").stallSeconds == 86400
                       && archiveOf("").stallSeconds == 60;
               });
        QTest::newRow("Jobs: 0 is one per processor, over 64 is 64")
            << "man"
            << "how many archivers run at once (a whole number; default 0: one per processor Trelvik may run on; "
               "more than 64 is taken as 64;"
            << std::function<bool()>([] {
                   // Jobs=0 is a value in its own right, so it must not be recorded as unusable;
                   // 65 is capped to 64.
                   return archiveOf("[Archive]\nJobs=0\n").jobs == 0
                       && archiveOf("[Archive]\nJobs=0\n").unusable.empty()
                       && archiveOf("[Archive]\nJobs=65\n").jobs == 64;
               });
        QTest::newRow("Target and Companions in any letter case")
            << "man"
            << "Target=Windows|Linux, in any letter case:" << std::function<bool()>([] {
                   // lINUX and nO check that both keys' values are read without regard to case.
                   return archiveOf("[Archive]\nTarget=lINUX\n").target == ArchiveTarget::Linux
                       && !archiveOf("[Archive]\nCompanions=nO\n").companions;
               });

        // Hidden folders and files (the manual's find).
        const auto hiddenLeftOut = std::function<bool()>([] {
            // The hidden map and hidden folders must show up only with hidden entries searched.
            // The .yq2 mod folder is found only then, and on its own.
            Sandbox box;
            box.writeFile("q/id1/maps/dm1.bsp");
            box.writeFile("q/id1/maps/.dot.bsp");
            box.writeFile("q/.hidden/maps/secret.bsp");
            box.writeFile("q/.yq2/gamex86.dll");
            const PathString q = box.path("q");
            return found(ModeKind::Maps, q, HiddenEntries::skipped) == QStringList{"id1/maps/dm1.bsp"}
            && found(ModeKind::Maps, q, HiddenEntries::searched)
                == QStringList{".hidden/maps/secret.bsp", "id1/maps/.dot.bsp", "id1/maps/dm1.bsp"}
            && found(ModeKind::Q2Mods, q, HiddenEntries::skipped).isEmpty()
                && found(ModeKind::Q2Mods, q, HiddenEntries::searched) == QStringList{".yq2"};
        });
        QTest::newRow("hidden folders and files left out, but with -H")
            << "man"
            << "Hidden folders and hidden files (names starting with \".\") are left out: a hidden folder is not "
               "searched and a hidden map is not listed, unless -H is given."
            << hiddenLeftOut;

        // Where an archive unpacks: the manual, the package and the metainfo.
        const auto linuxIntoCurrent = std::function<bool()>(linuxArchiveUnpacksIntoTheCurrentFolder);
        // The three rows share one check, and each row runs it again, packing and unpacking anew.
        QTest::newRow("manual: a Linux archive into the current folder")
            << "man"
            << "a Linux archive unpacks into the current folder of the shell that runs it, not beside itself"
            << linuxIntoCurrent;
        QTest::newRow("package: a Linux archive into the current folder")
            << "package"
            << "an archive for Linux into the current folder of the shell that runs it." << linuxIntoCurrent;
        QTest::newRow("metainfo: a Linux archive into the current folder")
            << "metainfo"
            << "an archive for Linux unpacks into the current folder of the shell that runs it." << linuxIntoCurrent;
    }

    // The checks run in order: the document was read, it still contains the claim, and the program
    // still does it. The failure message therefore says which side changed.
    void claims()
    {
        QFETCH(QString, document);
        QFETCH(QString, claim);
        QFETCH(std::function<bool()>, holds);
        // The :: is needed because the fetched QString named document hides the free function.
        const QString text = ::document(document);
        QVERIFY2(!text.isEmpty(), qPrintable(document));
        QVERIFY2(text.contains(claim), qPrintable(QStringLiteral("%1 no longer says: %2").arg(document, claim)));
        QVERIFY2(holds(), qPrintable(QStringLiteral("the program does not do what %1 says: %2").arg(document, claim)));
    }

    // No document says what was never true: the archive unpacks "beside
    // itself" (a Linux one does not), values "as they stand".
    void noneSaysWhatIsNotSo_data()
    {
        // There is one row for each document the phrases must be absent from.
        QTest::addColumn<QString>("document");
        for (const char* d : {"man", "package", "metainfo"})
            QTest::newRow(d) << QString::fromLatin1(d);
    }
    void noneSaysWhatIsNotSo()
    {
        // This reads the same text as claims, so the phrases are looked for in what a reader sees.
        QFETCH(QString, document);
        const QString text = ::document(document);
        QVERIFY(!text.contains(QLatin1String("unpacks the item beside itself")));
        QVERIFY(!text.contains(QLatin1String("taken as they stand")));
    }
};

// This runs the tests without a GUI application, which none of these checks needs.
QTEST_GUILESS_MAIN(TestDocClaims)
#include "tst_docclaims.moc"
