// The stand-in archiver with the real 7-Zip: archives the jobs make really
// extract to the paths they promise, byte for byte, and its command line
// refuses what it does not know.
#include "FakeArchiverPaths.h"
#include "Sandbox.h"
#include "packaging/ArchiveJobs.h"
#include "packaging/OutcomeWords.h"
#include "platform/FileOps.h"
#include "platform/Process.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Tree = std::map<QByteArray, QByteArray>; // relative path -> content

QByteArray bytes(const PathString& p) { return QByteArray(p.data(), qsizetype(p.size())); }

Tree treeOf(const PathString& root)
{
    Tree tree;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            tree[bytes(e.path().lexically_relative(root).native())] = readWholeFile(e.path().native());
    return tree;
}

// The processes whose working folder lies in folder.
std::vector<int> processesWorkingIn(const PathString& folder)
{
    std::vector<int> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc", ec)) {
        const std::string name = e.path().filename().native();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code linkEc;
        const fs::path cwd = fs::read_symlink(e.path() / "cwd", linkEc);
        if (!linkEc && cwd.native().rfind(folder, 0) == 0)
            found.push_back(std::stoi(name));
    }
    return found;
}

// Runs program with words in folder; returns its exit code, standard error in err.
int run(const QString& program, const QStringList& words, const PathString& folder, QByteArray* err = nullptr)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(words);
    p.setWorkingDirectory(toDisplay(folder));
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForFinished(120000))
        return -1;
    if (err)
        *err = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Runs archive in a fresh empty folder and returns what it unpacked there.
Tree extract(const Sandbox& box, const PathString& archive, const std::string& into)
{
    const PathString folder = box.makeDir(into);
    if (run(toDisplay(archive), {}, folder) != 0)
        return {{"<extraction failed>", {}}};
    return treeOf(folder);
}

PackEnvironment standInOnly(const Sandbox& box)
{
    PackEnvironment env;
    env.programSearchPath = {box.makeDir("empty bin")}; // a real RAR on PATH must not take over
    env.standInFolder = TRELVIK_STANDIN_DIR;
    env.stagingFolder = box.path("staging");
    env.target = ArchiveTarget::Linux; // run here; Windows archives are tested under Wine
    return env;
}

QString standIn() { return QStringLiteral(TRELVIK_STANDIN_DIR "/rar"); }

} // namespace

class TestStandIn : public QObject {
    Q_OBJECT
private slots:
    void diesWithTheProgramThatStartedIt()
    {
        // A process starts the stand-in on 24 MB of noise and is killed
        // outright while 7-Zip works: neither may go on alone.
        Sandbox box;
        const PathString mod = box.makeDir("mod");
        for (int i = 0; i < 6; ++i)
            box.writeFile("mod/pak" + std::to_string(i) + ".dat", noise(4 * 1024 * 1024 + i));
        const pid_t parent = ::fork();
        if (parent == 0) {
            Process p;
            p.start(TRELVIK_STANDIN_DIR "/rar", {"a", "-r", "-sfx", "mod"}, mod);
            for (;;)
                ::pause();
        }
        // Both the stand-in and 7-Zip are at work in the MOD folder.
        QTRY_VERIFY_WITH_TIMEOUT(processesWorkingIn(mod).size() >= 2, 20000);
        ::kill(parent, SIGKILL);
        int status = 0;
        ::waitpid(parent, &status, 0);
        QTRY_VERIFY_WITH_TIMEOUT(processesWorkingIn(mod).empty(), 5000);
    }

    // <box>/maps/dm1.bsp  ->  dm1.exe unpacks baseq2/maps/dm1.bsp
    void mapArchiveUnpacksUnderBaseq2Maps()
    {
        Sandbox box;
        const QByteArray map = noise(30000) + QByteArray(20000, 'x');
        const PathString source = box.writeFile("maps/dm1.bsp", map);
        box.makeDir("out");

        const JobOutcome outcome = PackMap(source, box.path("out"), standInOnly(box));

        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));
        QVERIFY(::access(outcome.archive.c_str(), X_OK) == 0);
        QCOMPARE(extract(box, outcome.archive, "unpacked"), (Tree{{"baseq2/maps/dm1.bsp", map}}));
        QCOMPARE(readWholeFile(source), map);
        QVERIFY(fs::is_empty(box.path("staging")));
    }

    // <box>/Quake/mød ctf/{progs.dat, pak0.pak, -odd name.cfg, sub/a.cfg}
    //   ->  "mød ctf.exe" unpacks the four files relative to the MOD folder
    void q1ArchiveHoldsTheModContents()
    {
        Sandbox box;
        const std::string mod = "Quake/m\xc3\xb8"
                                "d ctf/";
        const Tree files = {{"progs.dat", noise(5000)},
                            {"pak0.pak", QByteArray(40000, 'p')},
                            {"-odd name.cfg", "bind x"},
                            {"sub/a.cfg", "exec b"}};
        for (const auto& [path, content] : files)
            box.writeFile(mod + path.toStdString(), content);
        box.makeDir("out");

        const JobOutcome outcome = PackQ1Mod("m\xc3\xb8"
                                             "d ctf",
                                             box.path("Quake"), box.path("out"), standInOnly(box));

        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));
        QCOMPARE(bytes(outcome.archive),
                 bytes(box.path("out/m\xc3\xb8"
                                "d ctf.exe")));
        QCOMPARE(extract(box, outcome.archive, "unpacked"), files);
        QCOMPARE(treeOf(box.path(mod)), files); // the MOD folder is as it was
    }

    // <box>/Quake2/{ctf/gamex86.dll, ctf/maps/x.bsp, baseq2/other.txt}
    //   ->  ctf.exe unpacks ctf/ with everything below it, nothing else
    void q2ArchiveHoldsTheModFolder()
    {
        Sandbox box;
        box.writeFile("Quake2/ctf/gamex86.dll", noise(8000));
        box.writeFile("Quake2/ctf/maps/x.bsp", "x map");
        box.writeFile("Quake2/baseq2/other.txt", "not part of ctf");
        box.makeDir("out");
        const Tree before = treeOf(box.path("Quake2"));

        const JobOutcome outcome = PackQ2Mod("ctf", box.path("Quake2/"), box.path("out/"), standInOnly(box));

        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));
        QCOMPARE(extract(box, outcome.archive, "unpacked"),
                 (Tree{{"ctf/gamex86.dll", before.at("ctf/gamex86.dll")}, {"ctf/maps/x.bsp", "x map"}}));
        QCOMPARE(treeOf(box.path("Quake2")), before);
    }

    // <box>/w/{f.txt, sub/g.txt}: "m -sfx" without -r moves the files of the
    // folder only; "m -r -sfx" takes sub/ along and removes the emptied folder.
    void moveTakesWhatItArchived_data()
    {
        QTest::addColumn<bool>("recurse");
        QTest::newRow("without -r") << false;
        QTest::newRow("with -r") << true;
    }
    void moveTakesWhatItArchived()
    {
        QFETCH(bool, recurse);
        Sandbox box;
        box.writeFile("w/f.txt", "f");
        box.writeFile("w/sub/g.txt", "g");
        QStringList words = {"m", "-sfx", "arc"};
        if (recurse)
            words.insert(1, "-r");

        QCOMPARE(run(standIn(), words, box.path("w")), 0);

        const Tree expected = recurse ? Tree{{"f.txt", "f"}, {"sub/g.txt", "g"}} : Tree{{"f.txt", "f"}};
        QCOMPARE(extract(box, box.path("w/arc.exe"), "unpacked"), expected);
        const Tree left = recurse ? Tree{} : Tree{{"sub/g.txt", "g"}};
        Tree now = treeOf(box.path("w"));
        now.erase("arc.exe");
        QCOMPARE(now, left);
        QCOMPARE(fs::exists(box.path("w/sub")), !recurse);
    }

    // A MOD whose names are not text (Latin-1 bytes) packs into a Linux
    // archive and passes the check before delivery.
    void namesThatAreNotText()
    {
        Sandbox box;
        box.writeFile("Quake/caf\xe9/progs.dat", "progs");
        box.writeFile("Quake/caf\xe9/d\xe9j\xe0.cfg", "cfg");
        box.makeDir("out");

        const JobOutcome outcome = PackQ1Mod("caf\xe9", box.path("Quake"), box.path("out"), standInOnly(box));

        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));
        QCOMPARE(bytes(outcome.archive), bytes(box.path("out/caf\xe9.exe")));
        fs::remove_all(box.path("Quake/caf\xe9")); // a sandbox cannot remove such names itself
        fs::remove(outcome.archive);
    }

    // A map keeps its date through the archive; a Quake 1 map unpacks under id1/maps.
    void mapKeepsItsDateAndGame()
    {
        Sandbox box;
        QByteArray map(4, '\0');
        map[0] = 29;
        map += noise(20000);
        const PathString source = box.writeFile("maps/e1m1.bsp", map);
        const auto date = fs::last_write_time(source) - std::chrono::hours(24 * 400);
        fs::last_write_time(source, date);
        box.makeDir("out");

        const JobOutcome outcome = PackMap(source, box.path("out"), standInOnly(box));

        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));
        QCOMPARE(extract(box, outcome.archive, "unpacked"), (Tree{{"id1/maps/e1m1.bsp", map}}));
        const auto unpacked = fs::last_write_time(box.path("unpacked/id1/maps/e1m1.bsp"));
        QVERIFY(std::chrono::abs(unpacked - date) < std::chrono::seconds(3));
    }

    // Links inside a MOD carry their target's content (the Linux console
    // module cannot unpack stored links):
    //   <box>/Quake/lnk/{progs.dat, sub/a.cfg, a.cfg -> sub/a.cfg, lsub -> sub}
    void linksInsideCarryTheirContent()
    {
        Sandbox box;
        box.writeFile("Quake/lnk/progs.dat", "progs");
        box.writeFile("Quake/lnk/sub/a.cfg", "a");
        fs::create_symlink("sub/a.cfg", box.path("Quake/lnk/a.cfg"));
        fs::create_symlink("sub", box.path("Quake/lnk/lsub"));
        box.makeDir("out");

        const JobOutcome outcome = PackQ1Mod("lnk", box.path("Quake"), box.path("out"), standInOnly(box));

        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));
        QCOMPARE(extract(box, outcome.archive, "unpacked"),
                 (Tree{{"progs.dat", "progs"}, {"sub/a.cfg", "a"}, {"a.cfg", "a"}, {"lsub/a.cfg", "a"}}));
    }

    // A MOD on a read-only mount packs; nothing is written into it.
    void readOnlyModPacks_data()
    {
        QTest::addColumn<bool>("q2");
        QTest::newRow("Q1 MOD") << false;
        QTest::newRow("Q2 MOD") << true;
    }
    void readOnlyModPacks()
    {
        QFETCH(bool, q2);
        Sandbox box;
        box.writeFile("src/ctf/progs.dat", noise(3000));
        box.writeFile("src/ctf/gamex86.dll", noise(2000));
        const PathString mount = box.makeDir("ro");
        box.makeDir("out");
        struct Unmount {
            PathString at;
            bool mounted = false;
            ~Unmount()
            {
                if (mounted)
                    QProcess::execute(QStringLiteral("umount"), {toDisplay(at)});
            }
        } guard{mount};
        if (QProcess::execute(QStringLiteral("mount"), {"--bind", toDisplay(box.path("src")), toDisplay(mount)}) != 0)
            QSKIP("bind mounts are not allowed here");
        guard.mounted = true;
        if (QProcess::execute(QStringLiteral("mount"), {"-o", "remount,ro,bind", toDisplay(mount)}) != 0)
            QSKIP("read-only remounts are not allowed here");
        QVERIFY(::access((mount + "/ctf").c_str(), W_OK) != 0 || errno == EROFS);
        const Tree before = treeOf(box.path("src"));

        const JobOutcome outcome = q2 ? PackQ2Mod("ctf", mount, box.path("out"), standInOnly(box))
                                      : PackQ1Mod("ctf", mount, box.path("out"), standInOnly(box));

        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));
        QCOMPARE(treeOf(box.path("src")), before);
        Tree expected;
        for (const auto& [path, content] : before)
            expected[q2 ? path : path.mid(4)] = content;
        QCOMPARE(extract(box, outcome.archive, "unpacked"), expected);
    }

    // The stand-in's one-line reasons carry the cause, with long paths
    // shortened in the middle (Windows archives follow links, so meet them).
    //   <box>/w/dang.txt -> nowhere      <box>/w/d/<long>/loop -> ..
    void reasonsCarryTheCause_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cause");
        QTest::newRow("dangling link") << "dang.txt"
                                       << "dangling link";
        QTest::newRow("link loop") << "d"
                                   << "link loop";
    }
    void reasonsCarryTheCause()
    {
        QFETCH(QString, name);
        QFETCH(QString, cause);
        Sandbox box;
        const PathString w = box.makeDir("w");
        fs::create_symlink("nowhere", box.path("w/dang.txt"));
        const std::string deep = "d/" + std::string(60, 'x') + "/" + std::string(60, 'y');
        box.makeDir("w/" + deep);
        fs::create_symlink("../..", box.path("w/" + deep + "/loop"));
        QByteArray err;

        QVERIFY(run(standIn(), {"a", "-sfxwindows.sfx", "arc", name}, w, &err) > 0);

        const QByteArray line = err.trimmed();
        qInfo().noquote() << line;
        QCOMPARE(line.count('\n'), 0);
        QVERIFY(line.contains(cause.toUtf8()));
        QVERIFY(line.size() < 260);
        QVERIFY(!fs::exists(box.path("w/arc.exe")));
        QCOMPARE(std::distance(fs::directory_iterator(w), fs::directory_iterator()), 2); // nothing left behind
    }

    void commandLineErrors_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("withFile"); // the folder holds f.txt and an old arc.exe
        QTest::newRow("no command") << QStringList{} << 7 << true;
        QTest::newRow("unknown command") << QStringList{"x", "arc"} << 7 << true;
        QTest::newRow("unknown switch") << QStringList{"a", "-q", "arc"} << 7 << true;
        QTest::newRow("no archive name") << QStringList{"a", "-r", "-sfx"} << 7 << true;
        QTest::newRow("no files") << QStringList{"a", "-r", "-sfx", "arc"} << 10 << false;
        QTest::newRow("listed file missing") << QStringList{"a", "-sfx", "new", "gone.txt"} << 10 << true;
        QTest::newRow("archive exists") << QStringList{"a", "-r", "-sfx", "arc"} << 9 << true;
        QTest::newRow("archive exists, move") << QStringList{"m", "-r", "-sfx", "arc"} << 9 << true;
        QTest::newRow("archive folder missing") << QStringList{"a", "-sfx", "nowhere/arc", "f.txt"} << 9 << true;
        QTest::newRow("unknown SFX module") << QStringList{"a", "-sfxmac.sfx", "new", "f.txt"} << 7 << true;
    }
    void commandLineErrors()
    {
        QFETCH(QStringList, words);
        QFETCH(int, code);
        QFETCH(bool, withFile);
        Sandbox box;
        const PathString folder = box.makeDir("w");
        if (withFile) {
            box.writeFile("w/f.txt", "f");
            box.writeFile("w/arc.exe", "OLD");
        }
        const Tree before = treeOf(folder);
        QByteArray err;

        QCOMPARE(run(standIn(), words, folder, &err), code);

        QCOMPARE(treeOf(folder), before);
        QCOMPARE(fs::directory_iterator(folder) == fs::directory_iterator(), !withFile);
        QVERIFY(!err.trimmed().isEmpty());
        QCOMPARE(err.trimmed().count('\n'), 0);
    }
};

QTEST_GUILESS_MAIN(TestStandIn)
#include "tst_standin.moc"
