// The command line as a user runs it: the built trelvik program started as a
// child, with no display at all and with its own HOME and XDG folders in a
// sandbox. A table of command lines checks the exit status, what is printed
// and the files on disk, with the fake archiver first on PATH; then the real
// stand-in archiver once per mode, unpacking each archive with 7-Zip.
#include "ArchiverBin.h"
#include "BspBuilder.h"
#include "Sandbox.h"
#include "TestMount.h"
#include "TrelvikProgram.h"
#include "cli/ProgressReport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QtTest>
#include <csignal>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

using Tree = FileTree;

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// A sandbox with a game tree, an output folder, a folder to start in, the
// fake archiver's bin folder and the child's own home and XDG folders.
//
// games/
//   quake/id1/progs.dat
//   quake/id1/maps/dm1.bsp, e1m1.new.bsp, Zed.bsp
//   quake/ctf/progs.dat, ctf/maps/ctf1.bsp, ctf/docs/read me.txt
//   quake/zz/able.bsp             (found last, listed first)
//   quake/.hidden/maps/secret.bsp (hidden folders are not searched,
//   quake/zz/.dot.bsp              nor hidden files taken, but with -H)
//   .yq2/gamex86.dll               (a hidden Q2 MOD)
//   quake2/baseq2/gamex86.dll
//   quake2/ctf/gamex86.dll, ctf/pak0.pak
// id1 link -> games/quake/id1
// out/, here/ (the current folder), bin/ (the fake), home/, cache/, config/
struct CliFixture {
    CliFixture()
        : bin(box)
    {
        box.writeFile("games/quake/id1/progs.dat", noise(900, 1));
        box.writeFile("games/quake/id1/maps/dm1.bsp", noise(3000, 2));
        box.writeFile("games/quake/id1/maps/e1m1.new.bsp", noise(500, 3));
        box.writeFile("games/quake/id1/maps/Zed.bsp", noise(400, 4));
        box.writeFile("games/quake/ctf/progs.dat", noise(2000, 5));
        box.writeFile("games/quake/ctf/maps/ctf1.bsp", noise(700, 6));
        box.writeFile("games/quake/ctf/docs/read me.txt", QByteArray(400, 'r'));
        box.writeFile("games/quake/zz/able.bsp", noise(300, 7));
        box.writeFile("games/quake/.hidden/maps/secret.bsp", noise(200, 8));
        box.writeFile("games/quake/zz/.dot.bsp", noise(250, 11));
        box.writeFile("games/.yq2/gamex86.dll", noise(300, 12));
        box.writeFile("games/quake2/baseq2/gamex86.dll", noise(900, 9));
        box.writeFile("games/quake2/ctf/gamex86.dll", noise(800, 10));
        box.writeFile("games/quake2/ctf/pak0.pak", QByteArray(5000, 'p'));
        for (const char* folder : {"out", "here", "home", "cache", "config"})
            box.makeDir(folder);
        fs::create_directory_symlink("games/quake/id1", box.path("id1 link"));
        games = treeOf(box.path("games"));
        // The fake is used only for Linux archives, and its archives must
        // pass the check before delivery: it hands each call on to the
        // stand-in after logging it.
        box.writeFile("config/trelvik/Omvard.ini", "[Archive]\nTarget=Linux\n");
        bin.setMode("standin\n");
    }

    QString root() const { return toDisplay(box.rootString()); }
    QString expand(QString text) const { return text.replace(QStringLiteral("{box}"), root()); }

    // Runs trelvik with words in root/cwd. fake: the fake archiver is first
    // on PATH; otherwise only the system's folders are, and Trelvik falls
    // back on its own stand-in.
    // No display at all, and the child's own home and XDG folders.
    QProcessEnvironment environment(bool fake = true) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("HOME"), root() + QStringLiteral("/home"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), root() + QStringLiteral("/cache"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root() + QStringLiteral("/config"));
        const QString system = QStringLiteral("/usr/local/bin:/usr/bin:/bin");
        env.insert(QStringLiteral("PATH"), fake ? toDisplay(bin.folder()) + QLatin1Char(':') + system : system);
        return env;
    }

    // The environment for a run on a terminal that says it is term.
    QProcessEnvironment terminalEnvironment(const QString& term) const
    {
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("TERM"), term);
        return env;
    }

    // Starts trelvik with words in root/cwd, see run().
    void start(QProcess& p, const QStringList& words, const QString& cwd = QStringLiteral("here"),
               bool fake = true) const
    {
        p.setProcessEnvironment(environment(fake));
        p.setProgram(QStringLiteral(TRELVIK_PROGRAM));
        QStringList expanded;
        for (const QString& w : words)
            expanded << expand(w);
        p.setArguments(expanded);
        p.setWorkingDirectory(root() + QLatin1Char('/') + cwd);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start();
    }

    Run run(const QStringList& words, const QString& cwd = QStringLiteral("here"), bool fake = true) const
    {
        QProcess p;
        start(p, words, cwd, fake);
        Run r;
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return r;
    }

    // The files below out/ and here/, relative to the sandbox.
    QStringList written() const
    {
        QStringList files;
        for (const char* folder : {"out", "here"})
            for (const auto& [path, content] : treeOf(box.path(folder)))
                files << QLatin1String(folder) + QLatin1Char('/') + QString::fromStdString(path);
        files.sort();
        return files;
    }

    Sandbox box;
    ArchiverBin bin;
    Tree games;
};

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void commandLines_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("cwd");
        QTest::addColumn<QStringList>("present"); // files made before the run
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");     // standard output, exactly
        QTest::addColumn<QStringList>("errHas"); // each is in standard error
        QTest::addColumn<bool>("errEmpty");
        QTest::addColumn<QStringList>("files"); // below out/ and here/ afterwards
        QTest::addColumn<int>("calls");         // archivers started

        const QByteArray maps = "{box}/games/quake/zz/able.bsp\n"
                                "{box}/games/quake/ctf/maps/ctf1.bsp\n"
                                "{box}/games/quake/id1/maps/dm1.bsp\n"
                                "{box}/games/quake/id1/maps/e1m1.new.bsp\n"
                                "{box}/games/quake/id1/maps/Zed.bsp\n";
        const QString usage = QStringLiteral("Usage: trelvik find|pack");
        const QStringList none;

        // find: the window's order (case-blind, whatever the search order), absolute paths.
        QTest::newRow("find maps") << QStringList{"find", "maps", "{box}/games/quake"} << "here" << none << 0 << maps
                                   << none << true << none << 0;
        QTest::newRow("find maps, relative folder, twice over")
            << QStringList{"find", "maps", "../games/quake/id1", "../games/./quake/"} << "here" << none << 0 << maps
            << none << true << none << 0;
        QTest::newRow("find through a link and \"..\"")
            << QStringList{"find", "maps", "../id1 link/../ctf"} << "here" << none << 0
            << QByteArray("{box}/id1 link/../ctf/maps/ctf1.bsp\n") << none << true << none << 0;
        QTest::newRow("find q1mods") << QStringList{"find", "q1mods", "games"} << "." << none << 0
                                     << QByteArray("{box}/games/quake/ctf\n{box}/games/quake/id1\n") << none << true
                                     << none << 0;
        QTest::newRow("find q2mods -0") << QStringList{"find", "-0", "q2mods", "{box}/games/quake2"} << "here" << none
                                        << 0
                                        << QByteArray("{box}/games/quake2/baseq2") + '\0' + "{box}/games/quake2/ctf"
                + '\0' << none << true << none
                                        << 0;
        QTest::newRow("find with no folder searches the current one")
            << QStringList{"find", "maps"} << "games/quake/id1" << none << 0
            << QByteArray("{box}/games/quake/id1/maps/dm1.bsp\n"
                          "{box}/games/quake/id1/maps/e1m1.new.bsp\n"
                          "{box}/games/quake/id1/maps/Zed.bsp\n")
            << none << true << none << 0;
        QTest::newRow("find --print0, after the folder")
            << QStringList{"find", "q2mods", "{box}/games/quake2/ctf", "--print0"} << "here" << none << 0
            << QByteArray("{box}/games/quake2/ctf") + '\0' << none << true << none << 0;
        QTest::newRow("find nothing") << QStringList{"find", "q2mods", "{box}/games/quake"} << "here" << none << 0
                                      << QByteArray() << none << true << none << 0;
        // -H: hidden folders and files too, as fd -H finds them.
        QTest::newRow("find -H maps") << QStringList{"find", "-H", "maps", "{box}/games/quake"} << "here" << none << 0
                                      << QByteArray("{box}/games/quake/zz/.dot.bsp\n"
                                                    "{box}/games/quake/zz/able.bsp\n"
                                                    "{box}/games/quake/ctf/maps/ctf1.bsp\n"
                                                    "{box}/games/quake/id1/maps/dm1.bsp\n"
                                                    "{box}/games/quake/id1/maps/e1m1.new.bsp\n"
                                                    "{box}/games/quake/.hidden/maps/secret.bsp\n"
                                                    "{box}/games/quake/id1/maps/Zed.bsp\n")
                                      << none << true << none << 0;
        QTest::newRow("find --hidden q2mods")
            << QStringList{"find", "q2mods", "--hidden", "{box}/games"} << "here" << none << 0
            << QByteArray("{box}/games/.yq2\n{box}/games/quake2/baseq2\n"
                          "{box}/games/quake2/ctf\n")
            << none << true << none << 0;
        QTest::newRow("find q2mods leaves hidden ones out")
            << QStringList{"find", "q2mods", "{box}/games"} << "here" << none << 0
            << QByteArray("{box}/games/quake2/baseq2\n{box}/games/quake2/ctf\n") << none << true << none << 0;
        QTest::newRow("pack -H --find")
            << QStringList{"pack", "maps", "-qH", "-o", "{box}/out", "--find", "{box}/games/quake/.hidden"} << "here"
            << none << 0 << QByteArray("{box}/out/secret.exe\n") << none << true << QStringList{"out/secret.exe"} << 1;

        // pack, with the fake archiver.
        QTest::newRow("pack maps -o") << QStringList{"pack",
                                                     "maps",
                                                     "-o",
                                                     "{box}/out",
                                                     "{box}/games/quake/id1/maps/e1m1.new.bsp",
                                                     "{box}/games/quake/id1/maps/dm1.bsp"}
                                      << "here" << none << 0 << QByteArray("{box}/out/dm1.exe\n{box}/out/e1m1.exe\n")
                                      << QStringList{"Packing 1", "2 archives written, 0 failed."} << false
                                      << QStringList{"out/dm1.exe", "out/e1m1.exe"} << 2;
        QTest::newRow("pack maps into the current folder")
            << QStringList{"pack", "maps", "../games/quake/id1/maps/dm1.bsp"} << "here" << none << 0
            << QByteArray("{box}/here/dm1.exe\n")
            << QStringList{"Packing 1 of 1: dm1.bsp", "1 archive written, 0 failed."} << false
            << QStringList{"here/dm1.exe"} << 1;
        QTest::newRow("pack q1mods --find, relative -o")
            << QStringList{"pack", "q1mods", "--find", "games", "-o", "out"} << "." << none << 0
            << QByteArray("{box}/out/ctf.exe\n{box}/out/id1.exe\n") << QStringList{"2 archives written, 0 failed."}
            << false << QStringList{"out/ctf.exe", "out/id1.exe"} << 2;
        QTest::newRow("pack q2mods, a folder with a trailing separator")
            << QStringList{"pack", "q2mods", "--output={box}/out", "--target", "linux", "{box}/games/quake2/ctf/"}
            << "here" << none << 0 << QByteArray("{box}/out/ctf.exe\n") << QStringList{"1 archive written, 0 failed."}
            << false << QStringList{"out/ctf.exe"} << 1;
        QTest::newRow("pack, GNU forms: -qoDIR, --target=LINUX, -j1, --stall=")
            << QStringList{"pack", "maps",       "-qo{box}/out", "--target=LINUX",
                           "-j1",  "--stall=30", "--",           "{box}/games/quake/id1/maps/dm1.bsp"}
            << "here" << none << 0 << QByteArray("{box}/out/dm1.exe\n") << none << true << QStringList{"out/dm1.exe"}
            << 1;
        QTest::newRow("pack -q") << QStringList{"pack", "-q",        "maps",
                                                "-o",   "{box}/out", "{box}/games/quake/id1/maps/dm1.bsp"}
                                 << "here" << none << 0 << QByteArray("{box}/out/dm1.exe\n") << none << true
                                 << QStringList{"out/dm1.exe"} << 1;
        QTest::newRow("a failing item among good ones")
            << QStringList{"pack", "maps", "-o", "{box}/out", "--find", "{box}/games/quake/id1"} << "here"
            << QStringList{"out/dm1.exe"} << 1 << QByteArray("{box}/out/e1m1.exe\n{box}/out/Zed.exe\n")
            << QStringList{"trelvik: dm1.bsp ({box}/games/quake/id1/maps/dm1.bsp): The archive was not delivered "
                           "(\"{box}/out/dm1.exe\" already exists and is not replaced).",
                           "2 archives written, 1 failed."}
            << false << QStringList{"out/Zed.exe", "out/dm1.exe", "out/e1m1.exe"} << 2;
        QTest::newRow("a failure, quietly")
            << QStringList{"pack", "maps", "-q", "-o", "{box}/out", "{box}/games/quake/id1/maps/dm1.bsp"} << "here"
            << QStringList{"out/dm1.exe"} << 1 << QByteArray() << QStringList{"dm1.bsp ({box}/games/quake/id1/maps/dm1.bsp): The archive was not delivered"}
            << false << QStringList{"out/dm1.exe"} << 0;

        // The package target: zips written in-process, no archiver started.
        QTest::newRow("pack maps --target package")
            << QStringList{"pack", "maps", "--target", "package", "-o", "{box}/out",
                           "{box}/games/quake/id1/maps/dm1.bsp"}
            << "here" << none << 0 << QByteArray("{box}/out/dm1.pk3\n")
            << QStringList{"1 archive written, 0 failed."} << false << QStringList{"out/dm1.pk3"} << 0;
        QTest::newRow("pack q1mods --target=PACKAGE --find")
            << QStringList{"pack", "q1mods", "--target=PACKAGE", "--find", "games", "-o", "out"} << "." << none << 0
            << QByteArray("{box}/out/ctf.zip\n{box}/out/id1.zip\n") << QStringList{"2 archives written, 0 failed."}
            << false << QStringList{"out/ctf.zip", "out/id1.zip"} << 0;
        QTest::newRow("a package's name taken")
            << QStringList{"pack", "q2mods", "--target", "package", "{box}/games/quake2/ctf"} << "here"
            << QStringList{"here/ctf.zip"} << 1 << QByteArray()
            << QStringList{"(\"{box}/here/ctf.zip\" already exists and is not replaced).", "0 archives written, 1 failed."}
            << false << QStringList{"here/ctf.zip"} << 0;

        // --dry-run: says what it would write, starts nothing.
        QTest::newRow("dry run")
            << QStringList{"pack", "maps", "--dry-run", "-o", "{box}/out", "--find", "{box}/games/quake/id1"} << "here"
            << none << 0
            << QByteArray("would write: {box}/out/dm1.exe from {box}/games/quake/id1/maps/dm1.bsp\n"
                          "    id1/maps/dm1.bsp\n"
                          "    (packed alone: no known map header)\n"
                          "would write: {box}/out/e1m1.exe from "
                          "{box}/games/quake/id1/maps/e1m1.new.bsp\n"
                          "    id1/maps/e1m1.new.bsp\n"
                          "    (packed alone: no known map header)\n"
                          "would write: {box}/out/Zed.exe from {box}/games/quake/id1/maps/Zed.bsp\n"
                          "    id1/maps/Zed.bsp\n"
                          "    (packed alone: no known map header)\n")
            << QStringList{"Dry run: 3 archives would be written, 0 would fail."} << false << none << 0;
        QTest::newRow("dry run, a Q2 MOD's files")
            << QStringList{"pack", "q2mods", "--dry-run", "-o", "{box}/out", "{box}/games/quake2/ctf"} << "here" << none
            << 0
            << QByteArray("would write: {box}/out/ctf.exe from {box}/games/quake2/ctf\n"
                          "    ctf/gamex86.dll\n"
                          "    ctf/pak0.pak\n")
            << QStringList{"Dry run: 1 archive would be written, 0 would fail."} << false << none << 0;
        QTest::newRow("dry run, packages say where they go")
            << QStringList{"pack", "maps", "--dry-run", "--target", "package", "-o", "{box}/out",
                           "{box}/games/quake/id1/maps/dm1.bsp"}
            << "here" << none << 0
            << QByteArray("would write: {box}/out/dm1.pk3 from {box}/games/quake/id1/maps/dm1.bsp\n"
                          "    maps/dm1.bsp\n"
                          "    (put it into id1/)\n"
                          "    (packed alone: no known map header)\n")
            << QStringList{"Dry run: 1 archive would be written, 0 would fail."} << false << none << 0;
        QTest::newRow("dry run, a Q2 MOD's package")
            << QStringList{"pack", "q2mods", "--dry-run", "--target", "package", "-o", "{box}/out",
                           "{box}/games/quake2/ctf"}
            << "here" << none << 0
            << QByteArray("would write: {box}/out/ctf.zip from {box}/games/quake2/ctf\n"
                          "    ctf/gamex86.dll\n"
                          "    ctf/pak0.pak\n"
                          "    (unzip it in quake2/)\n")
            << QStringList{"Dry run: 1 archive would be written, 0 would fail."} << false << none << 0;
        QTest::newRow("dry run, a name taken")
            << QStringList{"pack", "q2mods", "--dry-run", "{box}/games/quake2/ctf"} << "here"
            << QStringList{"here/ctf.exe"} << 1
            << QByteArray("would fail: {box}/here/ctf.exe from {box}/games/quake2/ctf (a file of that name is there "
                          "first)\n")
            << QStringList{"1 would fail."} << false << QStringList{"here/ctf.exe"} << 0;

        // Bad input: a message, the usage line, exit 2, nothing started.
        auto bad
            = [&](const char* name, const QStringList& words, const QString& message, const QStringList& present = {}) {
                  QTest::newRow(name) << words << "here" << present << 2 << QByteArray() << QStringList{message, usage}
                                      << false << present << 0;
              };
        bad("missing map", {"pack", "maps", "-o", "{box}/out", "{box}/games/quake/id1/maps/dm1.bsp", "nothere.bsp"},
            "trelvik: \"nothere.bsp\" does not exist.");
        bad("missing MOD folder", {"pack", "q1mods", "{box}/games/quake/nomod"}, "does not exist.");
        bad("missing search folder", {"find", "maps", "{box}/games/nowhere"}, "does not exist.");
        bad("--find folder is a file", {"pack", "maps", "--find", "{box}/games/quake/id1/progs.dat"},
            "is not a folder.");
        bad("a map that is a folder", {"pack", "maps", "{box}/games/quake"}, "is a folder, not a map file");
        bad("a MOD that is a file", {"pack", "q1mods", "{box}/games/quake/id1/progs.dat"}, "is not a MOD folder");
        bad("the root as a MOD", {"pack", "q2mods", "/"}, "is not a MOD folder");
        bad("output is a file", {"pack", "maps", "-o", "{box}/out/file.txt", "{box}/games/quake/id1/maps/dm1.bsp"},
            "The output folder \"{box}/out/file.txt\" is not a folder.", {"out/file.txt"});
        bad("output missing", {"pack", "maps", "-o", "nowhere", "{box}/games/quake/id1/maps/dm1.bsp"},
            "The output folder \"{box}/here/nowhere\" does not exist.");
        bad("output without a value", {"pack", "maps", "{box}/games/quake/id1/maps/dm1.bsp", "-o"},
            "-o needs a value.");
        bad("misspelt mode", {"pack", "map", "{box}/games/quake/id1/maps/dm1.bsp"},
            "Unknown mode \"map\": use maps, q1mods or q2mods.");
        bad("misspelt mode for find", {"find", "Q1MODS", "{box}/games"}, "Unknown mode \"Q1MODS\"");
        bad("no mode", {"find"}, "No mode given");
        bad("empty PATH list", {"pack", "maps", "-o", "{box}/out"}, "Nothing to pack");
        bad("--version after a command", {"pack", "maps", "--version"}, "--version is given alone");
        bad("a value out of range", {"pack", "maps", "-j", "65", "{box}/games/quake/id1/maps/dm1.bsp"},
            "--jobs takes a whole number from 0 to 64");
        bad("Qt's option without --window", {"-platform", "xcb"}, "Qt's own options come after --window");
        bad("unknown command", {"{box}/games"}, "Unknown command");
        bad("unknown option", {"pack", "maps", "--frobnicate", "{box}/games/quake/id1/maps/dm1.bsp"},
            "Unknown option \"--frobnicate\" for pack.");
        bad("an option of the other command", {"find", "maps", "-o", "{box}/out", "{box}/games"},
            "Unknown option \"-o\" for find.");
        bad("unknown target", {"pack", "maps", "--target", "macos", "{box}/games/quake/id1/maps/dm1.bsp"},
            "Unknown target \"macos\": use windows, linux or package.");
    }

    void commandLines()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, cwd);
        QFETCH(QStringList, present);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QStringList, errHas);
        QFETCH(bool, errEmpty);
        QFETCH(QStringList, files);
        QFETCH(int, calls);

        CliFixture f;
        for (const QString& p : present)
            f.box.writeFile(p.toStdString(), "old");
        const Run r = f.run(words, cwd);
        const QString err = QString::fromUtf8(r.err);
        QVERIFY2(r.exitCode == exitCode, qPrintable(QStringLiteral("exit %1, stderr:\n%2").arg(r.exitCode).arg(err)));
        QCOMPARE(QString::fromUtf8(r.out), f.expand(QString::fromUtf8(out)));
        QCOMPARE(r.out, f.expand(QString::fromUtf8(out)).toUtf8()); // NULs included
        for (const QString& part : errHas)
            QVERIFY2(err.contains(f.expand(part)), qPrintable(err));
        if (errEmpty)
            QCOMPARE(err, QString());
        // Standard error is no terminal here: plain lines, no bar redrawn.
        QVERIFY(!err.contains(QLatin1Char('\r')));
        QCOMPARE(f.written(), files);
        QCOMPARE(int(f.bin.calls().size()), calls);
        // However it ended, the run left nothing in the cache, not even an
        // empty folder of its own.
        QVERIFY(!fs::exists(f.box.path("cache/trelvik")));
        // What was there is never replaced; the user's games are untouched.
        for (const QString& p : present)
            QCOMPARE(readWholeFile(f.box.path(p.toStdString())), QByteArray("old"));
        QVERIFY(treeOf(f.box.path("games")) == f.games);
    }

    // The dry run lists every file a map's archive would hold, and the map
    // alone with Companions=No:
    //   games/quake2/baseq2/maps/q.bsp   names textures "t" (loose) and "gone" (not)
    //   games/quake2/baseq2/maps/q.lit, games/quake2/baseq2/textures/t.wal
    void dryRunListsAMapsFiles()
    {
        CliFixture f;
        f.box.writeFile("games/quake2/baseq2/maps/q.bsp",
                        BspBuilder{MapGame::Quake2, {{0, "{}"}, {5, q2TexInfo({"t", "gone"})}}}.build());
        f.box.writeFile("games/quake2/baseq2/maps/q.lit", "light");
        f.box.writeFile("games/quake2/baseq2/textures/t.wal", "wal");
        const QStringList words{"pack", "maps", "--dry-run", "-o", "{box}/out", "{box}/games/quake2/baseq2/maps/q.bsp"};
        const QString head = QStringLiteral("would write: {box}/out/q.exe from {box}/games/quake2/baseq2/maps/q.bsp\n"
                                            "    baseq2/maps/q.bsp\n");

        Run r = f.run(words);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(QString::fromUtf8(r.out),
                 f.expand(head
                          + "    baseq2/maps/q.lit\n"
                            "    baseq2/textures/t.wal\n"
                            "    (1 named file is not loose: taken to be in the game's .pak files)\n"));

        f.box.writeFile("config/trelvik/Omvard.ini", "[Archive]\nTarget=Linux\nCompanions=No\n");
        r = f.run(words);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(QString::fromUtf8(r.out), f.expand(head));
        QCOMPARE(int(f.bin.calls().size()), 0);
    }

    void helpAndVersion_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("starts");
        QTest::newRow("--help") << QStringList{"--help"} << "Usage: trelvik\n";
        QTest::newRow("-h") << QStringList{"-h"} << "Usage: trelvik\n";
        QTest::newRow("pack --help") << QStringList{"pack", "maps", "--help"} << "Usage: trelvik\n";
        QTest::newRow("--version") << QStringList{"--version"} << "trelvik " TRELVIK_VERSION_TEXT "\n";
    }

    // The environment of every run has no display at all: no DISPLAY, no
    // WAYLAND_DISPLAY, no QT_QPA_PLATFORM. A window could not open there.
    void helpAndVersion()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, starts);
        CliFixture f;
        const Run r = f.run(words);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(QString::fromUtf8(r.out).startsWith(starts), r.out.constData());
        QCOMPARE(r.err, QByteArray());
    }

    // On a terminal the progress is one line redrawn in place, cleared before
    // the closing line.
    void progressBarOnATerminal()
    {
        CliFixture f;
        const QString command = QStringLiteral("'%1' pack maps -o '%2/out' --find '%2/games/quake/id1'")
                                    .arg(QStringLiteral(TRELVIK_PROGRAM), f.root());
        QProcess p;
        p.setProcessEnvironment(f.terminalEnvironment(QStringLiteral("xterm")));
        // script gives the child a terminal for its standard error.
        p.start(QStringLiteral("script"), {QStringLiteral("-qefc"), command, QStringLiteral("/dev/null")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QString shown = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(shown.contains(QStringLiteral("\r[")), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("] Packing ")), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("[####################] ")), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("\r\x1b[K3 archives written, 0 failed.")), qPrintable(shown));
        QCOMPARE(f.written(), (QStringList{"out/Zed.exe", "out/dm1.exe", "out/e1m1.exe"}));
    }

    // The terminal narrowed from 100 to 30 columns while the first item is
    // packed: every bar drawn after that fits 29 columns, so no line wraps
    // into a stale one. The shell inside script resizes once the test has
    // seen the first bar and made the file "go".
    void progressBarFollowsAResize()
    {
        CliFixture f;
        f.bin.setMode("standin\nslow dm1 4000\n");
        const QString command
            = QStringLiteral("stty cols 100 rows 24; '%1' pack maps -j1 -o '%2/out' --find '%2/games/quake/id1' & "
                             "while [ ! -e '%2/go' ]; do sleep 0.05; done; stty cols 30; printf 'RESIZED\\n'; "
                             "wait $!")
                  .arg(QStringLiteral(TRELVIK_PROGRAM), f.root());
        QProcess p;
        p.setProcessEnvironment(f.terminalEnvironment(QStringLiteral("xterm")));
        p.start(QStringLiteral("script"), {QStringLiteral("-qefc"), command, QStringLiteral("/dev/null")});
        QByteArray shown;
        QTRY_VERIFY_WITH_TIMEOUT((shown += p.readAllStandardOutput()).contains("] Packing 1 of 3"), 30000);
        f.box.writeFile("go", "");
        QVERIFY(p.waitForFinished(60000));
        shown += p.readAllStandardOutput();
        QCOMPARE(p.exitCode(), 0);
        const QString text = QString::fromUtf8(shown);
        const qsizetype resized = text.indexOf(QStringLiteral("RESIZED"));
        QVERIFY2(resized > 0, qPrintable(text));
        auto bars = [](const QString& part) {
            QStringList lines;
            for (QString line : part.split(QLatin1Char('\r')))
                if (line.remove(QStringLiteral("\x1b[K")).startsWith(QLatin1Char('[')))
                    lines << line;
            return lines;
        };
        const QStringList before = bars(text.left(resized));
        const QStringList after = bars(text.mid(resized));
        QVERIFY2(!before.isEmpty() && before.first().size() > 29, qPrintable(text));
        QVERIFY2(!after.isEmpty(), qPrintable(text));
        for (const QString& line : after)
            QVERIFY2(line.size() <= 29, qPrintable(QStringLiteral("%1 columns: %2").arg(line.size()).arg(line)));
        QVERIFY2(text.contains(QStringLiteral("3 archives written, 0 failed.")), qPrintable(text));
    }

    // On a terminal that says it is dumb the progress is plain lines: no
    // carriage return but the terminal's own before each newline, no escape.
    void progressPlainOnADumbTerminal()
    {
        CliFixture f;
        const QString command = QStringLiteral("'%1' pack maps -j1 -o '%2/out' --find '%2/games/quake/id1'")
                                    .arg(QStringLiteral(TRELVIK_PROGRAM), f.root());
        QProcess p;
        p.setProcessEnvironment(f.terminalEnvironment(QStringLiteral("dumb")));
        p.start(QStringLiteral("script"), {QStringLiteral("-qefc"), command, QStringLiteral("/dev/null")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QString shown = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(!shown.contains(QLatin1Char('\x1b')), qPrintable(shown));
        QVERIFY2(!QString(shown).remove(QStringLiteral("\r\n")).contains(QLatin1Char('\r')), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("Packing 1 of 3: dm1.bsp\r\n")), qPrintable(shown));
        QVERIFY2(shown.endsWith(QStringLiteral("3 archives written, 0 failed.\r\n")), qPrintable(shown));
    }

    // What cannot be written to standard output (a full disk, or a
    // standard output closed by the shell with >&-) is told once, and the
    // run fails, whatever printed it. A closed one is not taken over by a
    // file opened later, which would then receive what is printed.
    void writeErrorOnStandardOutput_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<bool>("closed"); // else /dev/full
        const QStringList find{"find", "maps", "{box}/games/quake"};
        const QStringList dryRun{"pack", "q1mods", "--dry-run", "-o", "{box}/out", "--find", "{box}/games"};
        const QStringList pack{"pack", "maps", "-o", "{box}/out", "{box}/games/quake/id1/maps/dm1.bsp"};
        for (const bool closed : {false, true}) {
            const char* how = closed ? "closed" : "full";
            QTest::addRow("find, %s", how) << find << closed;
            QTest::addRow("--help, %s", how) << QStringList{"--help"} << closed;
            QTest::addRow("--version, %s", how) << QStringList{"--version"} << closed;
            QTest::addRow("a dry run, %s", how) << dryRun << closed;
            QTest::addRow("pack, %s", how) << pack << closed;
        }
    }
    void writeErrorOnStandardOutput()
    {
        QFETCH(QStringList, words);
        QFETCH(bool, closed);
        CliFixture f;
        QProcess p;
        if (closed) {
            QStringList shellWords{QStringLiteral("-c"), QStringLiteral("exec \"$@\" >&-"), QStringLiteral("sh"),
                                   QStringLiteral(TRELVIK_PROGRAM)};
            for (const QString& w : words)
                shellWords << f.expand(w);
            p.setProcessEnvironment(f.environment());
            p.setWorkingDirectory(f.root() + QStringLiteral("/here"));
            p.setStandardInputFile(QProcess::nullDevice());
            p.start(QStringLiteral("/bin/sh"), shellWords);
        } else {
            p.setStandardOutputFile(QStringLiteral("/dev/full"));
            f.start(p, words);
        }
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitCode() == 1, qPrintable(err));
        const QString why = closed ? QStringLiteral("Bad file descriptor") : QStringLiteral("No space left on device");
        QVERIFY2(err.endsWith(QStringLiteral("trelvik: Could not write to standard output: %1.\n").arg(why)),
                 qPrintable(err));
        QCOMPARE(err.count(QStringLiteral("standard output")), 1);
    }

    // A mistake is one error line, then the usage line; nothing else.
    void oneLinePerMistake()
    {
        CliFixture f;
        const Run r = f.run({"pack", "maps", "--version"});
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(QString::fromUtf8(r.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 2);
    }

    // --stall-seconds overrides the settings file's StallSeconds: an
    // archiver that hangs is stopped after one second, not ten minutes.
    void stallSecondsOverridesTheSettings()
    {
        CliFixture f;
        f.box.writeFile("config/trelvik/Omvard.ini", "[Archive]\nTarget=Linux\nStallSeconds=600\n");
        f.bin.setMode("hang\n");
        const Run r
            = f.run({"pack", "maps", "--stall-seconds", "1", "-o", "{box}/out", "{box}/games/quake/id1/maps/dm1.bsp"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("for 1 seconds"), r.err.constData());
        QCOMPARE(f.written(), QStringList());
    }

    // After --window only Qt's own options and paths may follow: Qt takes
    // -platform offscreen (so no display is needed here), and an option left
    // over is told before any window opens. A path opens the window (which
    // is then ended).
    void windowTakesOnlyQtsOptions_data()
    {
        QTest::addColumn<QStringList>("after"); // the words after -platform offscreen
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("errHas");
        QTest::newRow("an option Qt does not know")
            << QStringList{"-nonsense"} << 2 << "trelvik: \"-nonsense\" is not one of Qt's options";
        QTest::newRow("an option after a path")
            << QStringList{"{box}/games/quake/id1/maps/dm1.bsp", "--frob"} << 2 << "\"--frob\" is not one of";
        // -1: no mistake; the window opens and stays until it is ended.
        QTest::newRow("a map: the window opens") << QStringList{"{box}/games/quake/id1/maps/dm1.bsp"} << -1 << "";
        QTest::newRow("after --, a name with a dash") << QStringList{"--", "-dm1.bsp"} << -1 << "";
    }
    void windowTakesOnlyQtsOptions()
    {
        QFETCH(QStringList, after);
        QFETCH(int, exitCode);
        QFETCH(QString, errHas);
        CliFixture f;
        // Qt wants a runtime folder of its own, else it makes one in /tmp.
        const PathString runtime = f.box.makeDir("runtime");
        fs::permissions(runtime, fs::perms::owner_all);
        QProcessEnvironment env = f.environment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), toDisplay(runtime));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(f.root());
        QStringList words{QStringLiteral("--window"), QStringLiteral("-platform"), QStringLiteral("offscreen")};
        for (const QString& w : after)
            words << f.expand(w);
        p.start(QStringLiteral(TRELVIK_PROGRAM), words);
        if (exitCode < 0) {
            // Still up after a while, no mistake told: then it is ended.
            const bool ended = p.waitForFinished(1500);
            if (!ended)
                ::kill(pid_t(p.processId()), SIGTERM);
            QVERIFY(ended || p.waitForFinished(30000));
            const QByteArray err = p.readAllStandardError();
            QVERIFY2(!ended, err.constData());
            QVERIFY2(!err.contains("is not one of Qt's options"), err.constData());
            return;
        }
        QVERIFY(p.waitForFinished(30000));
        const QByteArray err = p.readAllStandardError();
        QVERIFY2(p.exitCode() == exitCode, err.constData());
        QVERIFY2(err.contains(errHas.toUtf8()), err.constData());
    }

    // A name that is not valid text is printed as its own bytes and packed
    // under them.
    void namesThatAreNotText()
    {
        CliFixture f;
        const std::string odd = "caf\xe9 \xff";
        f.box.writeFile("odd/" + odd + ".bsp", "map");
        f.box.writeFile("odd/" + odd + "/progs.dat", "mod");
        const QByteArray root = QByteArray::fromStdString(f.box.rootString());
        const Run maps = f.run({"find", "maps", "{box}/odd"});
        QCOMPARE(maps.exitCode, 0);
        QCOMPARE(maps.out, root + "/odd/" + QByteArray::fromStdString(odd) + ".bsp\n");
        const Run mods = f.run({"find", "-0", "q1mods", "{box}/odd"});
        QCOMPARE(mods.out, root + "/odd/" + QByteArray::fromStdString(odd) + '\0');
        const Run pack = f.run({"pack", "q1mods", "-o", "{box}/out", "--find", "{box}/odd"});
        QVERIFY2(pack.exitCode == 0, pack.err.constData());
        QVERIFY(fs::is_regular_file(f.box.path("out/" + odd + ".exe")));
        // The sandbox's own clean-up would stumble on these names.
        fs::remove_all(f.box.path("odd"));
        fs::remove_all(f.box.path("out"));
    }

    // Names as the file system has them: on Linux only "/" separates, so
    // ":" and "\\" are letters, and every other byte but NUL is too. Each map
    // is listed by find under its own bytes, named so by a dry run, and
    // (packs) packed as <name>.exe holding baseq2/maps/<name>.bsp.
    void namesAsTheFileSystemHasThem_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("packs");
        QTest::newRow("colon") << QByteArray("dm:1") << true;
        QTest::newRow("colon first, drive-like") << QByteArray("C:dm1") << true;
        QTest::newRow("backslash") << QByteArray("a\\b") << true;
        QTest::newRow("leading dash") << QByteArray("-rf") << true;
        QTest::newRow("not UTF-8") << QByteArray("caf\xe9\xff") << true;
        // Packed and checked where the check before delivery is tested.
        QTest::newRow("newline") << QByteArray("new\nline") << false;
    }
    void namesAsTheFileSystemHasThem()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, packs);
        CliFixture f;
        const std::string n = name.toStdString();
        const QByteArray map = noise(300, 11);
        f.box.writeFile("odd/" + n + ".bsp", map);
        const QByteArray root = QByteArray::fromStdString(f.box.rootString());
        const QByteArray mapPath = root + "/odd/" + name + ".bsp";

        const Run found = f.run({"find", "-0", "maps", "{box}/odd"});
        QCOMPARE(found.exitCode, 0);
        QCOMPARE(found.out, mapPath + '\0');

        const Run dry = f.run({"pack", "maps", "--dry-run", "-o", "{box}/out", "--find", "{box}/odd"});
        QCOMPARE(dry.exitCode, 0);
        // Said as text (a byte that is no text shows as a replacement mark).
        // Then the archive's files, each on a line of its own.
        // A line end in a name is shown as "\n": one line stays one line.
        const QString said = QString::fromUtf8(dry.out);
        const auto shown = [](QString s) { return s.replace(QLatin1Char('\n'), QLatin1String("\\n")); };
        const QString first
            = QStringLiteral("would write: %1 from %2\n")
                  .arg(shown(toDisplay(f.box.path("out/" + n + ".exe"))), shown(toDisplay(mapPath.toStdString())));
        QVERIFY2(said.startsWith(first), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("\n    baseq2/maps/%1.bsp\n").arg(shown(QString::fromUtf8(name)))),
                 qPrintable(said));
        for (const QString& line : said.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            QVERIFY2(line.startsWith(QLatin1String("would write: ")) || line.startsWith(QLatin1String("    ")),
                     qPrintable(line));
        if (!packs)
            return;

        const Run pack = f.run({"pack", "maps", "-o", "{box}/out", "--find", "{box}/odd"});
        QVERIFY2(pack.exitCode == 0, pack.err.constData());
        QVERIFY2(QString::fromUtf8(pack.err).contains(QStringLiteral("Packing 1 of 1: ") + toDisplay(n + ".bsp")),
                 pack.err.constData());
        const PathString archive = f.box.path("out/" + n + ".exe");
        QVERIFY(fs::is_regular_file(archive));
        QCOMPARE(int(std::distance(fs::directory_iterator(f.box.path("out")), fs::directory_iterator())), 1);
        const PathString into = f.box.makeDir("x");
        // Under a plain name: a QProcess argument is text.
        const PathString plain = f.box.path("plain.exe");
        fs::create_hard_link(archive, plain);
        QProcess unpack;
        unpack.start(QStringLiteral("7zz"), {QStringLiteral("x"), QStringLiteral("-o") + toDisplay(into), toDisplay(plain)});
        QVERIFY(unpack.waitForFinished(60000));
        QVERIFY2(unpack.exitCode() == 0, unpack.readAllStandardError().constData());
        QVERIFY(treeOf(into) == (Tree{{"baseq2/maps/" + n + ".bsp", map}}));
    }

    // The dry run foretells the real run item by item on a hostile tree, for
    // Windows archives (whose names and links are refused before staging)
    // and Linux ones:
    //   h/maps/good.bsp, h/maps/con.bsp, h/maps/new<LF>line.bsp, h/maps/caf<E9>.bsp
    //   h/maps/away.bsp -> <box>/secret.bsp       (outside the searched folder)
    //   h/a/dup.bsp, h/b/dup.bsp                  (one archive name)
    //   h/a/twin.bsp -> <box>/secret.bsp, h/b/twin.bsp  (the first fails, the second writes)
    //   h/maps/taken.bsp, with out/taken.exe there already
    //   m/fine/progs.dat; m/leaks/progs.dat, secret -> <box>/secret.bsp;
    //   m/device/progs.dat, aux.cfg; m/cased/progs.dat, A.cfg, a.cfg;
    //   m/hollow/progs.dat with an empty folder nul/
    void dryRunForetellsTheRealRun_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("searched");
        QTest::addColumn<QStringList>("written"); // what the real run writes
        QTest::newRow("maps, Windows") << "maps" << "windows" << "h"
                                       << QStringList{"dup.exe", "good.exe", "twin.exe"};
        QTest::newRow("maps, Linux") << "maps" << "linux" << "h"
                                     << QStringList{"caf\ufffd.exe", "con.exe", "dup.exe", "good.exe",
                                                    "new\\nline.exe", "twin.exe"};
        QTest::newRow("MODs, Windows") << "q1mods" << "windows" << "m" << QStringList{"fine.exe"};
        QTest::newRow("MODs, Linux") << "q1mods" << "linux" << "m"
                                     << QStringList{"cased.exe", "device.exe", "fine.exe", "hollow.exe"};
        // Packages hold any name Linux does; "taken" is free as taken.pk3.
        QTest::newRow("maps, package") << "maps" << "package" << "h"
                                       << QStringList{"caf\ufffd.pk3", "con.pk3", "dup.pk3", "good.pk3",
                                                      "new\\nline.pk3", "taken.pk3", "twin.pk3"};
        QTest::newRow("MODs, package") << "q1mods" << "package" << "m"
                                       << QStringList{"cased.zip", "device.zip", "fine.zip", "hollow.zip"};
    }
    void dryRunForetellsTheRealRun()
    {
        QFETCH(QString, mode);
        QFETCH(QString, target);
        QFETCH(QString, searched);
        QFETCH(QStringList, written);
        CliFixture f;
        const QByteArray map = BspBuilder{MapGame::Quake1, {{0, "{ classname worldspawn }"}}}.build();
        f.box.writeFile("secret.bsp", map + "secret");
        for (const char* name : {"good", "con", "new\nline", "caf\xe9", "taken"})
            f.box.writeFile(std::string("h/maps/") + name + ".bsp", map);
        fs::create_symlink(f.box.path("secret.bsp"), f.box.path("h/maps/away.bsp"));
        f.box.writeFile("h/a/dup.bsp", map);
        f.box.writeFile("h/b/dup.bsp", map);
        f.box.makeDir("h/a");
        fs::create_symlink(f.box.path("secret.bsp"), f.box.path("h/a/twin.bsp"));
        f.box.writeFile("h/b/twin.bsp", map);
        f.box.writeFile("out/taken.exe", "the user's own");
        for (const char* mod : {"fine", "leaks", "device", "cased", "hollow"})
            f.box.writeFile(std::string("m/") + mod + "/progs.dat", noise(300, 14));
        fs::create_symlink(f.box.path("secret.bsp"), f.box.path("m/leaks/secret"));
        f.box.writeFile("m/device/aux.cfg", "x");
        f.box.writeFile("m/cased/A.cfg", "x");
        f.box.writeFile("m/cased/a.cfg", "y");
        f.box.makeDir("m/hollow/nul"); // an empty folder by a device's name
        const QStringList words{"pack", mode, "--target", target, "-o", "{box}/out", "--find", "{box}/" + searched};

        const Run dry = f.run(QStringList(words) << QStringLiteral("--dry-run"));
        QStringList wouldWrite;
        int wouldFail = 0;
        const QString outPrefix = f.expand(QStringLiteral("{box}/out/"));
        for (const QString& line : QString::fromUtf8(dry.out).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("would fail: ")))
                ++wouldFail;
            if (!line.startsWith(QLatin1String("would write: ") + outPrefix))
                continue;
            const QString rest = line.mid(QStringLiteral("would write: ").size() + outPrefix.size());
            wouldWrite << rest.left(rest.indexOf(QLatin1String(" from ")));
        }
        wouldWrite.sort();

        const Run real = f.run(words);
        QStringList wrote;
        for (const auto& e : fs::directory_iterator(f.box.path("out")))
            if (e.path().filename() != "taken.exe")
                wrote << QString::fromUtf8(QByteArray::fromStdString(e.path().filename().native()))
                             .replace(QLatin1Char('\n'), QLatin1String("\\n"));
        wrote.sort();

        QCOMPARE(wrote, written);
        QCOMPARE(wouldWrite, written);
        const int items = mode == QLatin1String("maps") ? 10 : 5;
        QCOMPARE(wouldFail, items - int(written.size()));
        QVERIFY2(real.err.contains(QStringLiteral("%1 failed.").arg(wouldFail).toUtf8()), real.err.constData());
        QCOMPARE(dry.exitCode, 1);
        QCOMPARE(real.exitCode, 1);
        // Only Linux archives are made by an archiver on the search path (the
        // fake); Windows ones by Trelvik's own, packages by none.
        QCOMPARE(int(f.bin.calls().size()) == 0, target != QLatin1String("linux"));
    }

    // A folder that cannot be read (a damaged one on a disk image) is named
    // on standard error with why, everything else is still found and
    // packed, and the status is 1.
    void unreadableFolderIsNamed()
    {
        CliFixture f;
        const PathString disk = f.box.makeDir("disk");
        const auto mount = TestMount::withDamagedFolder(disk, f.box.path("disk.img"));
        if (!mount)
            QSKIP("needs root, a loop device, mkfs.ext2 and debugfs");
        const QString named = f.expand(QStringLiteral("trelvik: The folder \"{box}/disk/bad\" could not be read: "));

        const Run found = f.run({"find", "maps", "{box}/disk"});
        QCOMPARE(found.exitCode, 1);
        QCOMPARE(QString::fromUtf8(found.out), f.expand(QStringLiteral("{box}/disk/good/in.bsp\n{box}/disk/zz/last.bsp\n")));
        const QString err = QString::fromUtf8(found.err);
        QVERIFY2(err.startsWith(named) && err.contains(QStringLiteral("Structure needs cleaning.\n")), qPrintable(err));
        QVERIFY2(err.endsWith(QStringLiteral("trelvik: 1 folder could not be read; what it holds is not listed.\n")),
                 qPrintable(err));

        const Run pack = f.run({"pack", "maps", "-o", "{box}/out", "--find", "{box}/disk"});
        QCOMPARE(pack.exitCode, 1);
        QVERIFY2(QString::fromUtf8(pack.err).contains(named), pack.err.constData());
        QVERIFY2(pack.err.contains("2 archives written, 0 failed."), pack.err.constData());
        QCOMPARE(f.written(), (QStringList{"out/in.exe", "out/last.exe"}));
    }

    // A settings file that cannot be used is named with why before anything
    // is packed, and the defaults are used.
    void unusableSettingsFileIsTold()
    {
        CliFixture f;
        const PathString ini = f.box.writeFile("config/trelvik/Omvard.ini", QByteArray("[Archive]\nJobs=1\0", 17));
        const Run r = f.run({"pack", "maps", "--target", "linux", "-o", "{box}/out", "{box}/games/quake/id1/maps/dm1.bsp"});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        const QString told = QStringLiteral("trelvik: The settings file \"%1\" is not used: it holds a NUL byte").arg(toDisplay(ini));
        QVERIFY2(QString::fromUtf8(r.err).startsWith(told), r.err.constData());
        QCOMPARE(f.written(), QStringList{"out/dm1.exe"});
    }

    // A value in the settings file that cannot be used is named once on
    // standard error, and its default holds; a value the command line
    // overrides is not named.
    void unusableSettingsValuesAreTold_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("extra"); // more words for pack
        QTest::addColumn<QStringList>("told");  // %1: the file
        QTest::addColumn<QString>("archive");   // what the archive begins with: "MZ" Windows, "\x7f" Linux
        const QString target = QStringLiteral("trelvik: %1: Target=Solaris is not a target; Windows archives are "
                                              "made.");
        const QString jobs
            = QStringLiteral("trelvik: %1: Jobs=abc is not a whole number from 0 up; one archiver runs per processor.");
        const QString stall = QStringLiteral("trelvik: %1: StallSeconds=0 is not a whole number of seconds from 1 "
                                             "up; an archiver silent for 60 seconds is stopped.");
        QTest::newRow("Target=Solaris: Windows")
            << QByteArray("[Archive]\nTarget=Solaris\n") << QStringList{} << QStringList{target} << "MZ";
        QTest::newRow("Jobs and StallSeconds") << QByteArray("[Archive]\nTarget=Linux\nJobs=abc\nStallSeconds=0\n")
                                               << QStringList{} << QStringList{stall, jobs} << "\x7f";
        QTest::newRow("what the command line overrides is not told")
            << QByteArray("[Archive]\nTarget=Solaris\nJobs=abc\nStallSeconds=0\n")
            << QStringList{"--target", "linux", "-j2"} << QStringList{stall} << "\x7f";
    }
    void unusableSettingsValuesAreTold()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, extra);
        QFETCH(QStringList, told);
        QFETCH(QString, archive);
        CliFixture f;
        const PathString ini = f.box.writeFile("config/trelvik/Omvard.ini", settings);
        const Run r = f.run(QStringList{"pack", "q2mods", "-q", "-o", "{box}/out", "{box}/games/quake2/ctf"} + extra);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QStringList want;
        for (const QString& line : told)
            want << line.arg(toDisplay(ini));
        QCOMPARE(QString::fromUtf8(r.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts), want);
        QVERIFY(readWholeFile(f.box.path("out/ctf.exe")).startsWith(archive.toLatin1()));
    }

    // pack prints the path of each archive it wrote, in the list's order,
    // one a line or NUL-ended with -0, so that a name holding a space or a
    // newline reaches xargs whole; one that failed is not printed.
    void packPrintsWhatItWrote_data()
    {
        QTest::addColumn<bool>("nul");
        QTest::newRow("lines") << false;
        QTest::newRow("-0") << true;
    }
    void packPrintsWhatItWrote()
    {
        QFETCH(bool, nul);
        CliFixture f;
        const std::vector<std::string> names{"a map.bsp", "b\nnew line.bsp", "c.bsp", "d.bsp"};
        for (const std::string& n : names)
            f.box.writeFile("names/" + n, noise(300, 20));
        f.box.writeFile("out/c.exe", "old"); // c fails: its name is taken
        QStringList words{"pack", "maps", "-q", "-o", "{box}/out", "--find", "{box}/names"};
        if (nul)
            words << QStringLiteral("-0");
        const Run r = f.run(words);
        QCOMPARE(r.exitCode, 1);
        const char end = nul ? '\0' : '\n';
        QByteArray want;
        for (const char* archive : {"a map.exe", "b\nnew line.exe", "d.exe"})
            want += QByteArray::fromStdString(f.box.path(std::string("out/") + archive)) + end;
        QCOMPARE(r.out, want);
        if (!nul)
            return;
        // As a script would use it.
        QProcess sh;
        sh.setProcessEnvironment(f.environment());
        sh.setWorkingDirectory(f.root());
        sh.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral("rm -- out/*.exe; \"$0\" pack maps -0q -o out --find names | xargs -0 -n1 7zz t "
                                 ">/dev/null && echo tested"),
                  QStringLiteral(TRELVIK_PROGRAM)});
        QVERIFY(sh.waitForFinished(120000));
        QCOMPARE(sh.readAllStandardOutput(), QByteArray("tested\n"));
    }

    // A map pack whose map is a link to a file outside it:
    //   sl/maps/cool.bsp -> <box>/secret.txt     found: listed, refused
    //   sl/maps/fine.bsp -> ../inner/ok.bsp      found: packed
    // and the outside link packed when it is named by its own path.
    void mapLinksFoundAndGiven()
    {
        CliFixture f;
        const QByteArray secret = noise(100, 12);
        f.box.writeFile("secret.txt", secret);
        f.box.writeFile("sl/inner/ok.bsp", noise(200, 13));
        f.box.makeDir("sl/maps");
        fs::create_symlink(f.box.path("secret.txt"), f.box.path("sl/maps/cool.bsp"));
        fs::create_symlink("../inner/ok.bsp", f.box.path("sl/maps/fine.bsp"));

        const Run found = f.run({"find", "maps", "{box}/sl"});
        QCOMPARE(QString::fromUtf8(found.out),
                 f.expand(QStringLiteral("{box}/sl/maps/cool.bsp\n{box}/sl/maps/fine.bsp\n{box}/sl/inner/ok.bsp\n")));

        const Run pack = f.run({"pack", "maps", "-o", "{box}/out", "--find", "{box}/sl"});
        QCOMPARE(pack.exitCode, 1);
        QVERIFY2(QString::fromUtf8(pack.err).contains(f.expand(QStringLiteral(
                     "trelvik: cool.bsp ({box}/sl/maps/cool.bsp): The map \"{box}/sl/maps/cool.bsp\" is a link to \"{box}/secret.txt\", "
                     "outside the searched folder \"{box}/sl\""))),
                 pack.err.constData());
        QCOMPARE(f.written(), (QStringList{"out/fine.exe", "out/ok.exe"}));

        const Run given = f.run({"pack", "maps", "-o", "{box}/out", "{box}/sl/maps/cool.bsp"});
        QVERIFY2(given.exitCode == 0, given.err.constData());
        QCOMPARE(f.written(), (QStringList{"out/cool.exe", "out/fine.exe", "out/ok.exe"}));
    }

    // A MOD folder given as a link is the folder it leads to, found and
    // packed under that folder's name.
    void modFolderGivenAsALink()
    {
        CliFixture f;
        const Run found = f.run({"find", "q1mods", "{box}/id1 link"});
        QCOMPARE(QString::fromUtf8(found.out), f.expand(QStringLiteral("{box}/games/quake/id1\n")));
        const Run pack = f.run({"pack", "q1mods", "-o", "{box}/out", "{box}/id1 link"});
        QVERIFY2(pack.exitCode == 0, pack.err.constData());
        QCOMPARE(f.written(), QStringList{"out/id1.exe"});
    }

    // SIGTERM, SIGINT and SIGHUP stop a batch: the archivers under way are
    // stopped, the items not yet started are named, and Trelvik ends with
    // 128 plus the signal's number.
    // Quiet, a stop is one line that counts what was not written.
    void stopSignals_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("quiet");
        QTest::newRow("SIGTERM") << int(SIGTERM) << false;
        QTest::newRow("SIGINT") << int(SIGINT) << false;
        QTest::newRow("SIGHUP") << int(SIGHUP) << false;
        QTest::newRow("SIGPIPE") << int(SIGPIPE) << false;
        QTest::newRow("SIGINT, -q") << int(SIGINT) << true;
    }

    void stopSignals()
    {
        QFETCH(int, signal);
        QFETCH(bool, quiet);
        CliFixture f;
        f.bin.setMode("hang\n");
        QStringList words{"pack", "maps", "-o", "{box}/out"};
        if (quiet)
            words << QStringLiteral("-q");
        for (int i = 0; i < 40; ++i)
            words << QString::fromStdString(f.box.writeFile("many/m" + std::to_string(i) + ".bsp", "map"));
        QProcess p;
        f.start(p, words);
        QTRY_VERIFY_WITH_TIMEOUT(!f.bin.calls().empty(), 20000);
        ::kill(pid_t(p.processId()), signal);
        QVERIFY(p.waitForFinished(20000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 128 + signal, qPrintable(QStringLiteral("exit %1, stderr:\n%2").arg(p.exitCode()).arg(err)));
        if (quiet) {
            QCOMPARE(err, QStringLiteral("Packing was stopped. 0 archives written, 40 failed.\n"));
        } else {
            QVERIFY2(err.contains(QStringLiteral("stopped while it was being packed")), qPrintable(err));
            QVERIFY2(err.contains(QStringLiteral("m9.bsp: not started, since packing was stopped.")), qPrintable(err));
            QVERIFY2(err.contains(QStringLiteral("Packing was stopped. 0 archives written, 40 failed.")),
                     qPrintable(err));
        }
        for (int pid : f.bin.pids())
            QTRY_VERIFY2_WITH_TIMEOUT(!processAlive(pid), qPrintable(QString::number(pid)), 5000);
        QCOMPARE(f.written(), QStringList());
        QVERIFY(!fs::exists(f.box.path("cache/trelvik")));
    }

    // A run killed outright leaves its folder in the cache; the next run,
    // of other items, clears it, and leaves the cache empty itself.
    void killedRunIsClearedByTheNext()
    {
        CliFixture f;
        f.bin.setMode("hang\n");
        QProcess p;
        f.start(p, {"pack", "q1mods", "-o", "{box}/out", "{box}/games/quake/ctf"});
        QTRY_VERIFY_WITH_TIMEOUT(!f.bin.calls().empty(), 20000);
        ::kill(pid_t(p.processId()), SIGKILL);
        QVERIFY(p.waitForFinished(20000));
        QVERIFY(fs::exists(f.box.path("cache/trelvik/omvd.tmp")));
        for (int pid : f.bin.pids())
            QTRY_VERIFY2_WITH_TIMEOUT(!processAlive(pid), qPrintable(QString::number(pid)), 5000);

        f.bin.setMode("standin\n");
        const Run r = f.run({"pack", "maps", "-o", "{box}/out", "{box}/games/quake/id1/maps/dm1.bsp"});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QCOMPARE(f.written(), QStringList{"out/dm1.exe"});
        QVERIFY(!fs::exists(f.box.path("cache/trelvik")));
    }

    // A conversion killed outright (SIGKILL, no chance to clean up) while
    // 7-Zip runs for it, started by Trelvik's own archiver or by the check
    // before delivery: nothing Trelvik started is left running. Every such
    // process would carry the run's HOME in its environment.
    void killedConversionLeavesNoProcess_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("program"); // what the stand-in starts, which hangs
        QTest::addColumn<QByteArray>("mode");
        QTest::newRow("the archiver's 7-Zip") << "linux" << "7zz" << QByteArray("standin\nas 7zz hang\n");
        QTest::newRow("the archiver's makensis")
            << "windows" << "makensis" << QByteArray("standin\nas makensis hang\n");
    }
    void killedConversionLeavesNoProcess()
    {
        QFETCH(QString, target);
        QFETCH(QString, program);
        QFETCH(QByteArray, mode);
        CliFixture f;
        f.bin.addName(program.toStdString());
        f.bin.setMode(mode);
        const QByteArray home = "HOME=" + QFile::encodeName(f.root()) + "/home";
        // The processes now running with the run's HOME.
        auto startedByTheRun = [&] {
            QStringList pids;
            for (const auto& e : fs::directory_iterator("/proc")) {
                const std::string name = e.path().filename().native();
                if (name.find_first_not_of("0123456789") != std::string::npos || !processAlive(std::stoi(name)))
                    continue;
                if (readWholeFile(e.path().native() + "/environ").split('\0').contains(home))
                    pids << QString::fromStdString(name);
            }
            return pids;
        };
        auto hangingRuns = [&] {
            for (const ArchiverCall& call : f.bin.calls())
                if (call.program == program.toUtf8())
                    return true;
            return false;
        };
        QProcess p;
        f.start(p, {"pack", "q1mods", "--target", target, "-o", "{box}/out", "{box}/games/quake/ctf"});
        QTRY_VERIFY_WITH_TIMEOUT(hangingRuns(), 60000);
        QVERIFY(startedByTheRun().size() >= 2); // Trelvik and what it started

        ::kill(pid_t(p.processId()), SIGKILL);
        QVERIFY(p.waitForFinished(20000));

        QTRY_VERIFY2_WITH_TIMEOUT(startedByTheRun().isEmpty(), qPrintable(startedByTheRun().join(' ')), 5000);
        QCOMPARE(f.written(), QStringList());
    }

    // Two runs at once on the same items, five rounds: into two folders each
    // writes every archive, as it would alone; into one folder each archive
    // arrives once, and the run that finds it there says so and nothing else.
    void twoRunsAtOnce_data()
    {
        QTest::addColumn<bool>("oneFolder");
        QTest::addColumn<QString>("firstTarget"); // the other run makes Linux archives
        QTest::newRow("different output folders") << false << "linux";
        QTest::newRow("the same output folder") << true << "linux";
        QTest::newRow("a Windows run beside a Linux run") << false << "windows";
    }
    void twoRunsAtOnce()
    {
        QFETCH(bool, oneFolder);
        QFETCH(QString, firstTarget);
        CliFixture f;
        const QStringList find{"--find", "{box}/games"};
        const Run alone = f.run(QStringList{"pack", "maps", "-o", "{box}/out"} + find, "here", false);
        QCOMPARE(alone.exitCode, 0);
        const QStringList all = f.written();
        const int count = int(all.size());
        QVERIFY(count >= 5);
        auto tally = [](const QByteArray& err, int& written, int& failed) {
            const QRegularExpression summary(QStringLiteral("(\\d+) archives? written, (\\d+) failed\\."));
            const QRegularExpressionMatch m = summary.match(QString::fromUtf8(err));
            written = m.captured(1).toInt();
            failed = m.captured(2).toInt();
            return m.hasMatch();
        };
        for (int round = 0; round < 5; ++round) {
            for (const char* folder : {"out", "out2"}) {
                fs::remove_all(f.box.path(folder));
                f.box.makeDir(folder);
            }
            QProcess a, b;
            f.start(a, QStringList{"pack", "maps", "--target", firstTarget, "-o", "{box}/out"} + find, "here", false);
            f.start(b, QStringList{"pack", "maps", "--target", "linux", "-o", oneFolder ? "{box}/out" : "{box}/out2"}
                           + find,
                    "here", false);
            QVERIFY(a.waitForFinished(120000) && b.waitForFinished(120000));
            const QByteArray errA = a.readAllStandardError();
            const QByteArray errB = b.readAllStandardError();
            int writtenA = 0, failedA = 0, writtenB = 0, failedB = 0;
            QVERIFY2(tally(errA, writtenA, failedA) && tally(errB, writtenB, failedB), (errA + errB).constData());
            QVERIFY(!fs::exists(f.box.path("cache/trelvik")));
            QStringList files;
            for (const auto& [path, content] : treeOf(f.box.path("out")))
                files << QStringLiteral("out/") + QString::fromStdString(path);
            files.sort();
            QCOMPARE(files, all);
            if (!oneFolder) {
                QVERIFY2(a.exitCode() == 0 && b.exitCode() == 0, (errA + errB).constData());
                QCOMPARE(int(treeOf(f.box.path("out2")).size()), count);
                continue;
            }
            QCOMPARE(writtenA + writtenB, count);
            QCOMPARE(writtenA + failedA, count);
            QCOMPARE(writtenB + failedB, count);
            for (const QByteArray& err : {errA, errB})
                for (const QString& line : QString::fromUtf8(err).split(QLatin1Char('\n')))
                    if (line.startsWith(QLatin1String("trelvik: ")))
                        QVERIFY2(line.contains(QLatin1String("already exists and is not replaced")), qPrintable(line));
        }
    }

    // The bar's line: filled in proportion, cut so a terminal never wraps it.
    void progressBarLine_data()
    {
        QTest::addColumn<int>("finished");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("line");
        const QString text = QStringLiteral("Packing 2 of 4: dm2.bsp");
        QTest::newRow("none done") << 0 << 4 << 0 << "[                    ] " + text;
        QTest::newRow("half") << 2 << 4 << 0 << "[##########          ] " + text;
        QTest::newRow("all") << 4 << 4 << 80 << "[####################] " + text;
        QTest::newRow("one of three") << 1 << 3 << 0 << "[######              ] " + text;
        QTest::newRow("narrow terminal") << 1 << 4 << 30 << "[#####               ] Packin";
        QTest::newRow("exactly wide enough") << 0 << 4 << 47 << "[                    ] " + text;
    }

    void progressBarLine()
    {
        QFETCH(int, finished);
        QFETCH(int, total);
        QFETCH(int, columns);
        QFETCH(QString, line);
        QCOMPARE(::progressBarLine(finished, total, QStringLiteral("Packing 2 of 4: dm2.bsp"), columns), line);
    }

    // The real stand-in and 7-Zip, once per mode: each archive unpacks to
    // exactly what was packed.
    void endToEnd_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("archives");
        QTest::addColumn<QString>("target"); // empty: the default
        QTest::newRow("maps") << "maps"
                              << "games/quake/id1" << QStringList{"Zed.exe", "dm1.exe", "e1m1.exe"} << QString();
        QTest::newRow("q1mods") << "q1mods"
                                << "games/quake" << QStringList{"ctf.exe", "id1.exe"} << QString();
        QTest::newRow("q2mods") << "q2mods"
                                << "games/quake2" << QStringList{"baseq2.exe", "ctf.exe"} << QString();
        // Packages, read by 7-Zip as any zip.
        QTest::newRow("maps, package") << "maps"
                                       << "games/quake/id1" << QStringList{"Zed.pk3", "dm1.pk3", "e1m1.pk3"}
                                       << "package";
        QTest::newRow("q1mods, package") << "q1mods"
                                         << "games/quake" << QStringList{"ctf.zip", "id1.zip"} << "package";
        QTest::newRow("q2mods, package") << "q2mods"
                                         << "games/quake2" << QStringList{"baseq2.zip", "ctf.zip"} << "package";
    }

    void endToEnd()
    {
        QFETCH(QString, mode);
        QFETCH(QString, folder);
        QFETCH(QStringList, archives);
        QFETCH(QString, target);
        CliFixture f;
        QStringList words{"pack", mode, "-o", "{box}/out", "--find", "{box}/" + folder};
        if (!target.isEmpty())
            words << "--target" << target;
        const Run r = f.run(words, "here", false);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QStringList got;
        for (const auto& [path, content] : treeOf(f.box.path("out")))
            got << QString::fromStdString(path);
        QCOMPARE(got, archives);

        const Tree& g = f.games;
        const std::map<QString, Tree> want{
            // Maps in id1's maps folder unpack there, whatever their header says.
            {"maps/dm1.exe", {{"id1/maps/dm1.bsp", g.at("quake/id1/maps/dm1.bsp")}}},
            {"maps/e1m1.exe", {{"id1/maps/e1m1.new.bsp", g.at("quake/id1/maps/e1m1.new.bsp")}}},
            {"maps/Zed.exe", {{"id1/maps/Zed.bsp", g.at("quake/id1/maps/Zed.bsp")}}},
            {"q1mods/ctf.exe",
             {{"progs.dat", g.at("quake/ctf/progs.dat")},
              {"maps/ctf1.bsp", g.at("quake/ctf/maps/ctf1.bsp")},
              {"docs/read me.txt", g.at("quake/ctf/docs/read me.txt")}}},
            {"q1mods/id1.exe",
             {{"progs.dat", g.at("quake/id1/progs.dat")},
              {"maps/dm1.bsp", g.at("quake/id1/maps/dm1.bsp")},
              {"maps/e1m1.new.bsp", g.at("quake/id1/maps/e1m1.new.bsp")},
              {"maps/Zed.bsp", g.at("quake/id1/maps/Zed.bsp")}}},
            {"q2mods/baseq2.exe", {{"baseq2/gamex86.dll", g.at("quake2/baseq2/gamex86.dll")}}},
            {"q2mods/ctf.exe",
             {{"ctf/gamex86.dll", g.at("quake2/ctf/gamex86.dll")}, {"ctf/pak0.pak", g.at("quake2/ctf/pak0.pak")}}},
            // A map's package holds it below its game folder; a MOD's the
            // MOD folder itself, Quake's as Quake 2's.
            {"maps/dm1.pk3", {{"maps/dm1.bsp", g.at("quake/id1/maps/dm1.bsp")}}},
            {"maps/e1m1.pk3", {{"maps/e1m1.new.bsp", g.at("quake/id1/maps/e1m1.new.bsp")}}},
            {"maps/Zed.pk3", {{"maps/Zed.bsp", g.at("quake/id1/maps/Zed.bsp")}}},
            {"q1mods/ctf.zip",
             {{"ctf/progs.dat", g.at("quake/ctf/progs.dat")},
              {"ctf/maps/ctf1.bsp", g.at("quake/ctf/maps/ctf1.bsp")},
              {"ctf/docs/read me.txt", g.at("quake/ctf/docs/read me.txt")}}},
            {"q1mods/id1.zip",
             {{"id1/progs.dat", g.at("quake/id1/progs.dat")},
              {"id1/maps/dm1.bsp", g.at("quake/id1/maps/dm1.bsp")},
              {"id1/maps/e1m1.new.bsp", g.at("quake/id1/maps/e1m1.new.bsp")},
              {"id1/maps/Zed.bsp", g.at("quake/id1/maps/Zed.bsp")}}},
            {"q2mods/baseq2.zip", {{"baseq2/gamex86.dll", g.at("quake2/baseq2/gamex86.dll")}}},
            {"q2mods/ctf.zip",
             {{"ctf/gamex86.dll", g.at("quake2/ctf/gamex86.dll")}, {"ctf/pak0.pak", g.at("quake2/ctf/pak0.pak")}}},
        };
        for (const QString& archive : archives) {
            const PathString into = f.box.makeDir("x/" + archive.toStdString());
            QProcess unpack;
            unpack.start(QStringLiteral("7zz"),
                         {QStringLiteral("x"), QStringLiteral("-o") + toDisplay(into),
                          toDisplay(f.box.path("out/" + archive.toStdString()))});
            QVERIFY(unpack.waitForFinished(60000));
            QVERIFY2(unpack.exitCode() == 0, unpack.readAllStandardError().constData());
            QVERIFY2(treeOf(into) == want.at(mode + QLatin1Char('/') + archive), qPrintable(archive));
        }
        QVERIFY(treeOf(f.box.path("games")) == f.games);
        // The staging folder is cleaned up after the batch.
        QVERIFY(!fs::exists(f.box.path("cache/trelvik")));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
