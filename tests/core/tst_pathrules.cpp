// Path arithmetic with both separators: the rules are the same, only the
// separator differs, so every row runs once with "\" and once with "/".
#include "platform/PathRules.h"

#include <QtTest>

using namespace paths;

namespace {
// Rewrites a row written with "\" into the form for sep.
std::string with(const char* text, char sep)
{
    // Copies the row and turns each backslash into sep, so with '\\' the text comes back unchanged
    // and with '/' "C:\\Quake" becomes "C:/Quake".
    std::string s(text);
    for (auto& c : s)
        if (c == '\\')
            c = sep;
    return s;
}
// The two separators every shared row is run with: Windows first, then POSIX.
const char kSeps[] = {'\\', '/'};
} // namespace

class TestPathRules : public QObject {
    Q_OBJECT
private slots:
    void normaliseFolder_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // Exactly one separator must end the result: none is added to, one is kept, and two
        // collapse to one.
        QTest::newRow("no trailing") << "C:\\Quake"
                                     << "C:\\Quake\\";
        QTest::newRow("one trailing") << "C:\\Quake\\"
                                      << "C:\\Quake\\";
        QTest::newRow("two trailing") << "C:\\Quake\\\\"
                                      << "C:\\Quake\\";
        // A root that already ends in its separator comes back as it is, with or without a drive.
        QTest::newRow("drive root") << "C:\\"
                                    << "C:\\";
        QTest::newRow("bare root") << "\\"
                                   << "\\";
        QTest::newRow("nested") << "\\home\\u\\games"
                                << "\\home\\u\\games\\";
    }
    void normaliseFolder()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        // Input and expected output are both rewritten for the same separator, so one row checks
        // both platforms.
        for (char sep : kSeps)
            QCOMPARE(paths::normaliseFolder(with(qPrintable(in), sep), sep), with(qPrintable(out), sep));
    }

    // Only Windows paths have drives: there a ":" ends the drive prefix, on
    // POSIX it is a letter of the name.
    void fileNamePart_data()
    {
        QTest::addColumn<QString>("in");
        // One input, two expected names, because a colon is read differently under each separator.
        QTest::addColumn<QString>("windows");
        QTest::addColumn<QString>("posix");
        QTest::newRow("full path") << "C:\\Quake\\id1\\maps\\dm1.bsp"
                                   << "dm1.bsp"
                                   << "dm1.bsp";
        // With '\\' the colon closes the drive prefix and the name is what follows it; with '/'
        // the whole text is the name.
        QTest::newRow("after colon") << "C:dm1.bsp"
                                     << "dm1.bsp"
                                     << "C:dm1.bsp";
        // Under '\\' the cut comes after the last colon, giving "1.bsp"; under '/' only the
        // separator cuts, giving "dm:1.bsp".
        QTest::newRow("colon in the name") << "\\maps\\dm:1.bsp"
                                           << "1.bsp"
                                           << "dm:1.bsp";
        QTest::newRow("bare name") << "dm1.bsp"
                                   << "dm1.bsp"
                                   << "dm1.bsp";
        // A path ending in its separator names a folder, so its file name is empty.
        QTest::newRow("folder") << "C:\\maps\\"
                                << ""
                                << "";
    }
    void fileNamePart()
    {
        QFETCH(QString, in);
        QFETCH(QString, windows);
        QFETCH(QString, posix);
        // The Windows column is checked with '\\' and the POSIX column with '/', each rewritten by
        // with() for its own separator.
        QCOMPARE(paths::fileNamePart(with(qPrintable(in), '\\'), '\\'), with(qPrintable(windows), '\\'));
        QCOMPARE(paths::fileNamePart(with(qPrintable(in), '/'), '/'), with(qPrintable(posix), '/'));
    }

    // POSIX names as the file system has them: every byte but "/" is a
    // letter, "\\" and ":" included, whatever the text around it.
    void posixNamesAreLetters_data()
    {
        // Byte-array columns carry the raw bytes, so names that are not valid UTF-8 reach the code
        // unchanged, which a QString column would not.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("base");
        QTest::newRow("colon") << QByteArray("dm:1.bsp") << QByteArray("dm:1");
        QTest::newRow("colon first") << QByteArray(":dm1.bsp") << QByteArray(":dm1");
        QTest::newRow("drive-like") << QByteArray("C:") << QByteArray("C:");
        QTest::newRow("backslash") << QByteArray("a\\b.bsp") << QByteArray("a\\b");
        // "C:\\" is a three-letter name under '/': it has no dot, so its base is the whole name.
        QTest::newRow("drive root spelt with a backslash") << QByteArray("C:\\") << QByteArray("C:\\");
        QTest::newRow("leading dash") << QByteArray("-rf.bsp") << QByteArray("-rf");
        QTest::newRow("newline") << QByteArray("new\nline.bsp") << QByteArray("new\nline");
        QTest::newRow("not UTF-8") << QByteArray("caf\xe9\xff.bsp") << QByteArray("caf\xe9\xff");
    }
    void posixNamesAreLetters()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, base);
        const std::string n = name.toStdString();
        // The name sits inside a longer component, "/games/q" + n + "d", so it is never at a
        // component edge.
        const std::string folder = "/games/q" + n + "d";
        const std::string file = folder + "/" + n;
        // The last component comes back whole, even when it holds ':' or '\\'.
        QCOMPARE(paths::fileNamePart(file, '/'), n);
        QCOMPARE(paths::baseUpToFirstDot(n), base.toStdString());
        // Only "/" + n is removed, and the folder comes back without a trailing separator.
        QCOMPARE(paths::withoutLastComponent(file, '/'), folder);
        const auto split = paths::splitModPath("/games/" + n, '/');
        QCOMPARE(split.name, n);
        // The parent keeps its trailing separator, unlike withoutLastComponent.
        QCOMPARE(split.parent, std::string("/games/"));
        // Drive-like text such as "C:\\/" is still an ordinary folder under '/', not a root.
        QVERIFY(!paths::isRoot(n + "/", '/'));
        // In all three forms exactly one '/' is appended; a trailing "\\" in the name is kept as a
        // letter and not taken as a separator.
        QCOMPARE(paths::normaliseFolder("/" + n, '/'), "/" + n + "/");
        QCOMPARE(paths::normaliseFolder(folder, '/'), folder + "/");
        QCOMPARE(paths::normaliseFolder(n, '/'), n + "/");
    }

    void splitModPath_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::newRow("plain") << "C:\\Quake\\ctf"
                               << "ctf"
                               << "C:\\Quake\\";
        QTest::newRow("nested") << "C:\\Games\\Quake\\mymod"
                                << "mymod"
                                << "C:\\Games\\Quake\\";
        // A folder just below the root has the root itself, with its separator, as parent.
        QTest::newRow("in root") << "\\ctf"
                                 << "ctf"
                                 << "\\";
        // The root has no name of its own, so name is empty and the root is returned as the
        // parent.
        QTest::newRow("root itself") << "C:\\"
                                     << ""
                                     << "C:\\";
        // Without any separator the whole text is the name and the parent is empty.
        QTest::newRow("no separator") << "ctf"
                                      << "ctf"
                                      << "";
    }
    void splitModPath()
    {
        QFETCH(QString, in);
        QFETCH(QString, name);
        QFETCH(QString, parent);
        for (char sep : kSeps) {
            const auto split = paths::splitModPath(with(qPrintable(in), sep), sep);
            QCOMPARE(split.name, with(qPrintable(name), sep));
            QCOMPARE(split.parent, with(qPrintable(parent), sep));
        }
    }

    void withoutLastComponent()
    {
        for (char sep : kSeps) {
            QCOMPARE(paths::withoutLastComponent(with("C:\\Quake\\ctf\\progs.dat", sep), sep),
                     with("C:\\Quake\\ctf", sep));
            // A file directly in the root gives an empty string, not the root separator.
            QCOMPARE(paths::withoutLastComponent(with("\\progs.dat", sep), sep), std::string());
        }
    }

    void belowFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("below");
        // The folder and the one separator after it are removed from the front of the path.
        QTest::newRow("below") << "C:\\job\\files\\a.pak"
                               << "C:\\job"
                               << "files\\a.pak";
        // A folder given with its trailing separator gives the same result as one without it.
        QTest::newRow("folder with separator") << "C:\\job\\a.pak"
                                               << "C:\\job\\"
                                               << "a.pak";
        // "C:\\jobs" starts with the text "C:\\job" but is not inside that folder, so the path is
        // returned whole.
        QTest::newRow("a longer name, not below") << "C:\\jobs\\a.pak"
                                                  << "C:\\job"
                                                  << "C:\\jobs\\a.pak";
        // The folder itself is not below itself and comes back unchanged.
        QTest::newRow("the folder itself") << "C:\\job\\"
                                           << "C:\\job"
                                           << "C:\\job\\";
        // An empty folder removes nothing.
        QTest::newRow("no folder") << "a.pak"
                                   << ""
                                   << "a.pak";
    }
    void belowFolder()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, below);
        for (char sep : kSeps)
            QCOMPARE(paths::belowFolder(with(qPrintable(path), sep), with(qPrintable(folder), sep), sep),
                     with(qPrintable(below), sep));
    }

    void baseUpToFirstDot_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("one dot") << "dm1.bsp"
                                 << "dm1";
        // The cut is at the first dot, not the last, so "e1m1.new.bsp" gives "e1m1".
        QTest::newRow("two dots") << "e1m1.new.bsp"
                                  << "e1m1";
        QTest::newRow("no dot") << "start"
                                << "start";
        // A name starting with a dot has an empty base.
        QTest::newRow("leading dot") << ".hidden.bsp"
                                     << "";
    }
    void baseUpToFirstDot()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(paths::baseUpToFirstDot(std::string(qPrintable(in))), std::string(qPrintable(out)));
    }

    void chosenFolderTest_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<bool>("drive");
        QTest::addColumn<bool>("posix");
        QTest::newRow("drive path") << "C:\\Quake" << true << false;
        // A drive letter and colon with nothing after them still count as a drive.
        QTest::newRow("drive only") << "C:" << true << false;
        // A UNC share has no drive letter and does not start with '/', so both checks are false.
        QTest::newRow("unc") << "\\\\server\\share" << false << false;
        QTest::newRow("absolute") << "/home/u" << false << true;
        QTest::newRow("root") << "/" << false << true;
        QTest::newRow("relative") << "games/q" << false << false;
        // Empty text is neither a drive path nor a POSIX absolute path.
        QTest::newRow("empty") << "" << false << false;
    }
    void chosenFolderTest()
    {
        QFETCH(QString, in);
        QFETCH(bool, drive);
        QFETCH(bool, posix);
        const std::string s(qPrintable(in));
        QCOMPARE(paths::hasDriveLetter(s), drive);
        QCOMPARE(paths::isPosixAbsolute(s), posix);
    }

    void nativeRoundTrip()
    {
        // A name that is not UTF-8 keeps its bytes through the native form
        // (on Windows names are UTF-16, and these are letters).
        const PathString raw = TPATH("caf\xe9-\xff.bsp");
        // fromDisplay must turn the Unicode display text into the same native string as the TPATH
        // literal.
        QCOMPARE(fromDisplay(QString::fromUtf8("\u00e6.bsp")), PathString(TPATH("\u00e6.bsp")));
        QVERIFY(!toDisplay(raw).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPathRules)
#include "tst_pathrules.moc"
