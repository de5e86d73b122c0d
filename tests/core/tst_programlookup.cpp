// Finding a program on PATH without ever searching the current folder: the
// splitting and judging rules with both separators, then real lookups in a
// sandbox of folders on this system.
#include "Sandbox.h"
#include "platform/ProgramLookup.h"

#include <QtTest>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
// Turns the folders into a QStringList so QCOMPARE can print both lists when they differ.
QStringList listOf(const std::vector<std::string>& folders)
{
    QStringList list;
    for (const std::string& f : folders)
        list << QString::fromStdString(f);
    return list;
}
} // namespace

class TestProgramLookup : public QObject {
    Q_OBJECT
private slots:
    void splitSearchPath_data()
    {
        QTest::addColumn<QChar>("sep");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("folders");
        // Under '/' entries are split at ':' and their order is kept.
        QTest::newRow("posix: in order") << QChar('/') << "/usr/local/bin:/usr/bin:/bin"
                                         << QStringList{"/usr/local/bin", "/usr/bin", "/bin"};
        // Leading, doubled and trailing colons give empty entries, and these are dropped, not read
        // as the current folder.
        QTest::newRow("posix: empty entries skipped")
            << QChar('/') << ":/usr/bin::/bin:" << QStringList{"/usr/bin", "/bin"};
        // Only absolute entries are kept: ".", "bin", "./tools" and "~/bin" are all relative, and
        // "~" is not expanded.
        QTest::newRow("posix: relative entries skipped")
            << QChar('/') << ".:bin:./tools:~/bin:/bin" << QStringList{"/bin"};
        // "\\bin" does not start with '/', so under POSIX it is relative and dropped, while
        // "/a\\b" is kept with its backslash.
        QTest::newRow("posix: a backslash is a letter") << QChar('/') << "\\bin:/a\\b" << QStringList{"/a\\b"};
        QTest::newRow("posix: nothing") << QChar('/') << "" << QStringList{};
        // Under '\\' entries are split at ';'.
        QTest::newRow("windows: in order")
            << QChar('\\') << "C:\\Windows\\system32;D:\\Tools" << QStringList{"C:\\Windows\\system32", "D:\\Tools"};
        QTest::newRow("windows: empty entries skipped")
            << QChar('\\') << ";C:\\a;;C:\\b;" << QStringList{"C:\\a", "C:\\b"};
        // "C:tools" has a drive but no root, and "\\tools" has a root but no drive, so both are
        // dropped with the plainly relative ones.
        QTest::newRow("windows: relative entries skipped")
            << QChar('\\') << ".;tools;C:tools;\\tools;C:\\ok" << QStringList{"C:\\ok"};
        // A drive path written with '/' and a UNC share both count as absolute.
        QTest::newRow("windows: forward slashes and shares")
            << QChar('\\') << "c:/bin;\\\\server\\share\\bin" << QStringList{"c:/bin", "\\\\server\\share\\bin"};
        // The quotes around an entry are removed, and its space is kept.
        QTest::newRow("windows: quoted entry")
            << QChar('\\') << "\"C:\\Program Files\\7-Zip\";C:\\x" << QStringList{"C:\\Program Files\\7-Zip", "C:\\x"};
        // Under '\\' only ';' splits, so the colon stays inside the entry.
        QTest::newRow("windows: a colon does not split") << QChar('\\') << "C:\\a:b" << QStringList{"C:\\a:b"};
    }
    void splitSearchPath()
    {
        QFETCH(QChar, sep);
        QFETCH(QString, value);
        QFETCH(QStringList, folders);
        // The QChar column is narrowed to the char separator the lookup takes.
        QCOMPARE(listOf(lookup::splitSearchPath(value.toStdString(), char(sep.unicode()))), folders);
    }

    void plainProgramName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("posix");
        QTest::addColumn<bool>("windows");
        QTest::newRow("plain") << "7zz" << true << true;
        QTest::newRow("with extension") << "makensis.exe" << true << true;
        // Empty text, "." and ".." are never plain names under either separator.
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("dot") << "." << false << false;
        QTest::newRow("dot dot") << ".." << false << false;
        // '/' makes a name a path under both separators.
        QTest::newRow("slash") << "bin/7zz" << false << false;
        // A backslash is a separator only under '\\', and a colon is refused only there.
        QTest::newRow("backslash") << "bin\\7zz" << true << false;
        QTest::newRow("colon") << "c:7zz" << true << false;
    }
    void plainProgramName()
    {
        QFETCH(QString, name);
        QFETCH(bool, posix);
        QFETCH(bool, windows);
        QCOMPARE(lookup::isPlainProgramName(name.toStdString(), '/'), posix);
        QCOMPARE(lookup::isPlainProgramName(name.toStdString(), '\\'), windows);
    }

    void inFolder()
    {
        // The folder and name are joined by one separator; none is added when the folder already
        // ends in one.
        QCOMPARE(lookup::inFolder("/usr/bin", "7zz", '/'), std::string("/usr/bin/7zz"));
        QCOMPARE(lookup::inFolder("/", "7zz", '/'), std::string("/7zz"));
        QCOMPARE(lookup::inFolder("C:\\Tools", "7zz.exe", '\\'), std::string("C:\\Tools\\7zz.exe"));
        QCOMPARE(lookup::inFolder("C:\\", "7zz.exe", '\\'), std::string("C:\\7zz.exe"));
        // Under '\\' a folder ending in '/' also gets no second separator.
        QCOMPARE(lookup::inFolder("c:/bin/", "7zz.exe", '\\'), std::string("c:/bin/7zz.exe"));
    }

    // <box>/{plain/tool (not executable), dir/tool/ (a folder), link/tool -> ../real/tool,
    //        real/tool, second/tool, cwd/tool, tool (executables)}, the sandbox
    // being the current folder: what lies there must never be found.
    void findOnPath_data()
    {
        // The placeholder is swapped for the sandbox root just before the lookup.
        QTest::addColumn<QString>("path");  // "<box>" stands for the sandbox
        QTest::addColumn<QString>("found"); // relative to the sandbox; empty: none
        // Folders are tried in PATH order and the first hit is returned.
        QTest::newRow("first wins") << "<box>/real:<box>/second"
                                    << "real/tool";
        QTest::newRow("not executable skipped") << "<box>/plain:<box>/second"
                                                << "second/tool";
        QTest::newRow("folder named like it skipped") << "<box>/dir:<box>/second"
                                                      << "second/tool";
        QTest::newRow("link to a program") << "<box>/link"
                                           << "link/tool";
        // The empty entry would mean the current folder, the sandbox root, whose executable "tool"
        // must not be found; plain/tool is not executable, so nothing is found.
        QTest::newRow("empty entry is not the current folder") << ":<box>/plain"
                                                               << "";
        // "." is the sandbox root here and holds an executable "tool", yet it is not searched.
        QTest::newRow("dot is not searched") << ".:<box>/dir"
                                             << "";
        // The relative entry "cwd" holds an executable cwd/tool, yet it is not searched.
        QTest::newRow("relative entry is not searched") << "cwd"
                                                        << "";
        // The entry's trailing '/' must not give a doubled separator in the result.
        QTest::newRow("trailing separator") << "<box>/second/"
                                            << "second/tool";
        QTest::newRow("nothing") << ""
                                 << "";
    }
    void findOnPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, found);
        Sandbox box;
        // Owner read, write and execute, plus group read and execute; others get nothing.
        const fs::perms exec = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec;
        box.writeFile("plain/tool", "#!/bin/sh\n");
        // Owner read and write only, so this file exists but cannot be run.
        fs::permissions(box.path("plain/tool"), fs::perms::owner_read | fs::perms::owner_write);
        box.makeDir("dir/tool");
        // The folder gets execute bits too, so the lookup must also check that a match is a file.
        fs::permissions(box.path("dir/tool"), exec);
        for (const char* f : {"real/tool", "second/tool", "cwd/tool", "tool"}) {
            box.writeFile(f, "#!/bin/sh\n");
            fs::permissions(box.path(f), exec);
        }
        box.makeDir("link");
        // The relative target is resolved from link/ to real/tool; the expected result is the
        // link's own path, not its target.
        fs::create_symlink("../real/tool", box.path("link/tool"));
        const fs::path before = fs::current_path();
        fs::current_path(box.root());
        // The guard puts the old current folder back however the test ends, including the early
        // return of a failed check.
        const auto restore = qScopeGuard([&] { fs::current_path(before); });

        const std::string value
            = path.replace(QStringLiteral("<box>"), QString::fromStdString(box.rootString())).toStdString();
        // The PATH text is given directly, so the test does not depend on this process's
        // environment.
        const std::optional<std::string> result = findProgramOnPath("tool", value.c_str());
        if (found.isEmpty()) {
            // On failure the message shows the path that was wrongly found.
            QVERIFY2(!result, result ? result->c_str() : "");
        } else {
            QVERIFY(result);
            // The expected path is built with the same join rule as the lookup.
            QCOMPARE(QString::fromStdString(*result),
                     QString::fromStdString(lookup::inFolder(box.rootString(), found.toStdString(), '/')));
        }
    }

    void unsetPathFindsNothing()
    {
        // A missing PATH gives no folders, so even a common program such as "sh" is not found.
        QVERIFY(searchPathFolders(nullptr).empty());
        QVERIFY(!findProgramOnPath("sh", nullptr));
    }

    void nameThatIsAPathFindsNothing()
    {
        Sandbox box;
        box.writeFile("bin/tool", "#!/bin/sh\n");
        fs::permissions(box.path("bin/tool"), fs::perms::owner_all);
        const std::string value = box.rootString();
        // A name holding '/' is refused even though root/bin/tool exists and may be run.
        QVERIFY(!findProgramOnPath("bin/tool", value.c_str()));
        // A relative folder gives no result, while the same folder given absolutely finds the
        // program.
        QVERIFY(!programInFolder("tool", "bin")); // a relative folder
        QVERIFY(programInFolder("tool", box.path("bin")));
    }
};

QTEST_GUILESS_MAIN(TestProgramLookup)
#include "tst_programlookup.moc"
