// Windows archives made by the jobs with the real stand-in, NSIS and 7-Zip:
// each kind runs under Wine (64-bit) in an empty folder and unpacks its items
// byte for byte, with their dates; "7zz x" unpacks the same. Names with
// spaces, non-ASCII letters and NSIS's own "$" and quotes come through as
// they are, and so does every form NSIS would expand ("${NSISDIR}",
// "$%PATH%", "$R0"); a name Windows cannot carry fails its item with the reason, as do
// files too large for the format and names that differ only in letter case.
// An archive never replaces a file that is there without asking: with "/S"
// it keeps it and exits with 2, without it asks, Replace, Keep or Replace
// all (answered with the keyboard on a private X server). A Quake MOD's
// archive run in a game's or another MOD's folder unpacks into a folder of
// the MOD's name there, asking first unless run with "/S".
#include "FakeArchiverPaths.h"
#include "Sandbox.h"
#include "WineRun.h"
#include "packaging/ArchiveJobs.h"
#include "packaging/OutcomeWords.h"
#include "platform/FileOps.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Tree = std::map<QByteArray, QByteArray>; // relative path -> content

QByteArray bytes(const PathString& p) { return QByteArray(p.data(), qsizetype(p.size())); }

// Files below root (links followed, as Windows archives carry them), minus skip.
Tree treeOf(const PathString& root, const QByteArray& skip = {})
{
    Tree tree;
    for (const auto& e : fs::recursive_directory_iterator(root, fs::directory_options::follow_directory_symlink))
        if (e.is_regular_file()) {
            const QByteArray rel = bytes(e.path().lexically_relative(root).native());
            if (rel != skip)
                tree[rel] = readWholeFile(e.path().native());
        }
    return tree;
}

PackEnvironment windowsTarget(const Sandbox& box)
{
    PackEnvironment env;
    env.programSearchPath = {box.makeDir("empty bin")};
    env.standInFolder = TRELVIK_STANDIN_DIR;
    env.stagingFolder = box.path("staging");
    env.target = ArchiveTarget::Windows;
    return env;
}

// The Linux target of the same set-up: Trelvik's stand-in with 7-Zip.
PackEnvironment linuxTarget(const Sandbox& box)
{
    PackEnvironment env = windowsTarget(box);
    env.target = ArchiveTarget::Linux;
    return env;
}

// An X server of the test's own, for the questions an archive asks; the
// display number is taken only once its server is up (tests run side by side).
class PrivateDisplay {
public:
    PrivateDisplay()
    {
        const int base = 200 + int(::getpid() % 500);
        for (int n = base; n < base + 60 && name_.isEmpty(); ++n) {
            if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
                || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            auto server = std::make_unique<QProcess>();
            server->setStandardOutputFile(QProcess::nullDevice());
            server->setStandardErrorFile(QProcess::nullDevice());
            server->start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"),
                                                   QStringLiteral("0"), QStringLiteral("1024x768x24"),
                                                   QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!server->waitForStarted(10000))
                return;
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            for (int i = 0; i < 100 && server->state() == QProcess::Running && !QFileInfo::exists(socket); ++i)
                QThread::msleep(100);
            if (server->state() == QProcess::Running && QFileInfo::exists(socket)) {
                name_ = QStringLiteral(":%1").arg(n);
                server_ = std::move(server);
            }
        }
    }
    ~PrivateDisplay()
    {
        if (server_) {
            server_->terminate();
            server_->waitForFinished(5000);
        }
    }
    QString name() const { return name_; }

    // The first visible window called title, waited for up to timeoutMs.
    QString waitForWindow(const QString& title, int timeoutMs) const
    {
        for (QElapsedTimer t; t.isValid() ? t.elapsed() < timeoutMs : (t.start(), true);) {
            const QString ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                         QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')});
            if (!ids.trimmed().isEmpty())
                return ids.split(QLatin1Char('\n')).first().trimmed();
            QThread::msleep(200);
        }
        return {};
    }
    QString xdotool(const QStringList& args) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), name_);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), args);
        p.waitForFinished(10000);
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }

private:
    QString name_;
    std::unique_ptr<QProcess> server_;
};

// Runs archive (without "/S") under Wine in its own folder on display, and
// answers each question it asks, a new window each, with one key of keys;
// its exit status, or -1 when a question did not come or it did not end.
int unpackAnswering(const PrivateDisplay& display, const PathString& archive, const QStringList& keys)
{
    const PathString folder = fs::path(archive).parent_path().native();
    // A prefix of its own, whose Wine server starts with this display: a
    // server left running by a run without one (the other cases, other
    // tests on the shared prefix) would keep every window from showing.
    QProcessEnvironment env = wineEnvironment();
    env.insert(QStringLiteral("WINEPREFIX"), QStringLiteral(TRELVIK_WINE_PREFIX "-display"));
    run(wine(), {QStringLiteral("wineboot"), QStringLiteral("-i")}, folder, env);
    run(QStringLiteral("/usr/lib/wine/wineserver64"), {QStringLiteral("-w")}, folder, env);
    QProcess unpack;
    env.insert(QStringLiteral("DISPLAY"), display.name());
    unpack.setProcessEnvironment(env);
    unpack.setWorkingDirectory(toDisplay(folder));
    unpack.setStandardInputFile(QProcess::nullDevice());
    unpack.start(wine(), {toDisplay(fs::path(archive).filename().native())});
    for (const QString& key : keys) {
        const QString window = display.waitForWindow(QStringLiteral("Self-extracting archive"), 60000);
        if (window.isEmpty()) {
            qWarning("the archive asked nothing");
            unpack.kill();
            unpack.waitForFinished();
            return -1;
        }
        display.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        display.xdotool({QStringLiteral("key"), key});
        // A message box goes; the question page stays for the next file,
        // which it shows before it reads another key.
        for (int i = 0; i < 20 && display.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                    QStringLiteral("--name"), QStringLiteral("Self-extracting")})
                                      .contains(window);
             ++i)
            QThread::msleep(100);
    }
    if (!unpack.waitForFinished(120000)) {
        qWarning("the archive did not end after the last answer");
        unpack.kill();
        unpack.waitForFinished();
        return -1;
    }
    return unpack.exitStatus() == QProcess::NormalExit ? unpack.exitCode() : -1;
}

// Runs the archive at path under Wine in its own folder, with words.
int runUnderWine(const PathString& archive, const QStringList& words, QByteArray* said = nullptr)
{
    const fs::path p(archive);
    return run(wine(), QStringList{toDisplay(p.filename().native())} + words, p.parent_path().native(),
               wineEnvironment(), said);
}

const std::string kQ1Mod = "m\xc3\xb8"
                           "d ctf";
const std::string kQ2Mod = "q2 \xc3\x86r\xc3\xb8";

// The fixture:
//   maps/dm1 old.bsp                     a Quake 1 map (BSP 29), dated 2001
//   maps/q2 \xc3\xa6rt.bsp               a Quake 2 map (IBSP 38)
//   Quake/mød ctf/progs.dat, pak0.pak, sub/a b.cfg, Ærø/x.txt, $x `y`.cfg,
//                 link.cfg -> sub/a b.cfg, lsub -> sub
//   Quake2/q2 Ærø/gamex86.dll, maps/x.bsp
void makeTree(const Sandbox& box)
{
    QByteArray q1(4, '\0');
    q1[0] = 29;
    const PathString dm1 = box.writeFile("maps/dm1 old.bsp", q1 + noise(20000));
    fs::last_write_time(dm1, fs::last_write_time(dm1) - std::chrono::hours(24 * 365 * 20));
    box.writeFile("maps/q2 \xc3\xa6rt.bsp", QByteArray("IBSP&\0\0\0", 8) + noise(30000));
    const std::string q1mod = "Quake/" + kQ1Mod + "/";
    box.writeFile(q1mod + "progs.dat", noise(5000));
    box.writeFile(q1mod + "pak0.pak", QByteArray(40000, 'p'));
    box.writeFile(q1mod + "sub/a b.cfg", "bind x");
    box.writeFile(q1mod + "\xc3\x86r\xc3\xb8/x.txt", "x");
    box.writeFile(q1mod + "$x `y`.cfg", "dollar");
    fs::create_symlink("sub/a b.cfg", box.path(q1mod + "link.cfg"));
    fs::create_symlink("sub", box.path(q1mod + "lsub"));
    box.writeFile("Quake2/" + kQ2Mod + "/gamex86.dll", noise(8000));
    box.writeFile("Quake2/" + kQ2Mod + "/maps/x.bsp", "x map");
    box.makeDir("out");
}

JobOutcome pack(const Sandbox& box, const QString& kind, const PackEnvironment& env)
{
    if (kind == QLatin1String("q1 map"))
        return PackMap(box.path("maps/dm1 old.bsp"), box.path("out"), env);
    if (kind == QLatin1String("q2 map"))
        return PackMap(box.path("maps/q2 \xc3\xa6rt.bsp"), box.path("out"), env);
    if (kind == QLatin1String("q1 mod"))
        return PackQ1Mod(kQ1Mod, box.path("Quake"), box.path("out"), env);
    return PackQ2Mod(kQ2Mod, box.path("Quake2/"), box.path("out"), env);
}

// What each kind must unpack.
Tree expectedTree(const Sandbox& box, const QString& kind)
{
    if (kind == QLatin1String("q1 map"))
        return {{"id1/maps/dm1 old.bsp", readWholeFile(box.path("maps/dm1 old.bsp"))}};
    if (kind == QLatin1String("q2 map"))
        return {{"baseq2/maps/q2 \xc3\xa6rt.bsp", readWholeFile(box.path("maps/q2 \xc3\xa6rt.bsp"))}};
    if (kind == QLatin1String("q1 mod"))
        return treeOf(box.path("Quake/" + kQ1Mod));
    Tree t;
    for (const auto& [path, content] : treeOf(box.path("Quake2/" + kQ2Mod)))
        t[QByteArray::fromStdString(kQ2Mod) + "/" + path] = content;
    return t;
}

} // namespace

class TestWindowsArchives : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!QFileInfo::exists(wine()))
            QFAIL("wine64 is not installed (Debian package wine64)");
        // The prefix's first start takes long; do it once, before the clock
        // of any one case runs.
        Sandbox box;
        QByteArray said;
        run(wine(), {QStringLiteral("wineboot"), QStringLiteral("-i")}, box.rootString(), wineEnvironment(), &said);
    }

    void unpacksUnderWine_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("Quake 1 map") << "q1 map";
        QTest::newRow("Quake 2 map") << "q2 map";
        QTest::newRow("Q1 MOD") << "q1 mod";
        QTest::newRow("Q2 MOD") << "q2 mod";
    }
    void unpacksUnderWine()
    {
        QFETCH(QString, kind);
        Sandbox box;
        makeTree(box);
        const Tree expected = expectedTree(box, kind);

        const JobOutcome outcome = pack(box, kind, windowsTarget(box));

        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));
        QVERIFY(fs::is_empty(box.path("staging")));
        const QByteArray head = readWholeFile(outcome.archive).left(2);
        QCOMPARE(head, QByteArray("MZ"));

        // Under Wine, in an empty folder holding only the archive.
        const PathString folder = box.makeDir("wine run");
        const PathString copy = folder + "/" + fs::path(outcome.archive).filename().native();
        fs::copy_file(outcome.archive, copy);
        QByteArray said;
        QCOMPARE(run(wine(), {toDisplay(fs::path(copy).filename().native())}, folder, wineEnvironment(), &said), 0);
        const QByteArray archiveName = bytes(fs::path(copy).filename().native());
        QCOMPARE(treeOf(folder, archiveName), expected);

        // 7-Zip opens the same archive on Linux.
        const PathString unpacked = box.makeDir("7zz x");
        QCOMPARE(run(QStringLiteral("7zz"), {"x", "-y", "--", toDisplay(outcome.archive)}, unpacked), 0);
        QCOMPARE(treeOf(unpacked), expected);

        if (kind == QLatin1String("q1 map")) {
            // The archive carries the map's own date.
            const auto source = fs::last_write_time(box.path("maps/dm1 old.bsp"));
            const auto viaWine = fs::last_write_time(folder + "/id1/maps/dm1 old.bsp");
            QVERIFY(std::chrono::abs(viaWine - source) < std::chrono::seconds(3));
        }
    }

    // Names Windows cannot carry fail the item before any archive is made.
    void nameWindowsCannotCarry_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("colon") << QByteArray("a:b.cfg");
        QTest::newRow("backslash") << QByteArray("a\\b.cfg");
        QTest::newRow("question mark") << QByteArray("what?.cfg");
        QTest::newRow("line end") << QByteArray("two\nlines.cfg");
        QTest::newRow("not UTF-8") << QByteArray("caf\xe9.cfg");
        QTest::newRow("trailing dot") << QByteArray("name.");
        QTest::newRow("device name") << QByteArray("con.txt");
    }
    void nameWindowsCannotCarry()
    {
        QFETCH(QByteArray, file);
        Sandbox box;
        box.writeFile("Quake/odd/progs.dat", "progs");
        box.writeFile("Quake/odd/" + file.toStdString(), "x");
        box.makeDir("out");

        const JobOutcome outcome = PackQ1Mod("odd", box.path("Quake"), box.path("out"), windowsTarget(box));

        QVERIFY(!outcome.delivered);
        qInfo().noquote() << jobReason(outcome);
        QVERIFY(jobReason(outcome).contains(QLatin1String("cannot be carried in a Windows archive")));
        QVERIFY(outcome.archive.empty());
        QVERIFY(fs::is_empty(box.path("out")));
        QVERIFY(!fs::exists(box.path("staging")) || fs::is_empty(box.path("staging")));
    }

    // Nothing in a name is read as NSIS script: defines, built-in defines,
    // the packer's environment, code points, variables, language strings,
    // quote signs. (NSIS's escapes, "$\\n" and the like, need a "\\", which
    // no Windows name holds.) Each name is packed in a folder named the same,
    // so SetOutPath is tried too, and comes out as spelt under Wine and from
    // 7-Zip.
    void namesPackedAsSpelt_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("define") << QByteArray("${NSISDIR}");
        QTest::newRow("built-in define") << QByteArray("${__FILE__}.cfg");
        QTest::newRow("environment") << QByteArray("$%PATH%");
        QTest::newRow("code point") << QByteArray("${U+41}");
        QTest::newRow("two dollars") << QByteArray("$$");
        QTest::newRow("dollar after dollar before brace") << QByteArray("$${NSISDIR}");
        QTest::newRow("variable") << QByteArray("$R0 $INSTDIR $0");
        QTest::newRow("language string") << QByteArray("$(^Name)");
        QTest::newRow("lone dollar at the end") << QByteArray("cost$");
        QTest::newRow("comment signs") << QByteArray("; # x !define");
        QTest::newRow("other quotes") << QByteArray("it's `$x`");
        QTest::newRow("braces and percents") << QByteArray("{a} %b% ${");
    }
    void namesPackedAsSpelt()
    {
        QFETCH(QByteArray, name);
        Sandbox box;
        const std::string n = name.toStdString();
        box.writeFile("Quake/odd/progs.dat", "progs");
        box.writeFile("Quake/odd/" + n + "/" + n, "the file called " + name);
        box.makeDir("out");
        const Tree expected = treeOf(box.path("Quake/odd"));

        const JobOutcome outcome = PackQ1Mod("odd", box.path("Quake"), box.path("out"), windowsTarget(box));

        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));
        const PathString unpacked = box.makeDir("7zz x");
        QCOMPARE(run(QStringLiteral("7zz"), {"x", "-y", "--", toDisplay(outcome.archive)}, unpacked), 0);
        QCOMPARE(treeOf(unpacked), expected);
        const PathString folder = box.makeDir("wine run");
        const PathString copy = folder + "/odd.exe";
        fs::copy_file(outcome.archive, copy);
        QCOMPARE(runUnderWine(copy, {QStringLiteral("/S")}), 0);
        QCOMPARE(treeOf(folder, "odd.exe"), expected);
    }

    // Too large for the format: refused before anything is staged or built,
    // with the file and its size, never cut down. The files are sparse.
    void tooLargeForWindows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::addColumn<QString>("shown"); // what the reason must name
        const qint64 gb = 1000 * 1000 * 1000;
        QTest::newRow("MOD, 2.5 GB file") << "q1 mod" << QList<qint64>{25 * gb / 10} << "2,500,000,000 bytes";
        QTest::newRow("MOD, 4.1 GB file") << "q2 mod" << QList<qint64>{41 * gb / 10} << "4,100,000,000 bytes";
        QTest::newRow("map of 2.5 GB") << "map" << QList<qint64>{25 * gb / 10} << "2,500,000,000 bytes";
        QTest::newRow("map of 4.1 GB") << "map" << QList<qint64>{41 * gb / 10} << "4,100,000,000 bytes";
        QTest::newRow("MOD, three files together over 2 GiB")
            << "q1 mod" << QList<qint64>{700000000, 800000000, 900000000} << "2,400,00";
    }
    void tooLargeForWindows()
    {
        QFETCH(QString, kind);
        QFETCH(QList<qint64>, sizes);
        QFETCH(QString, shown);
        Sandbox box;
        box.makeDir("out");
        box.writeFile("Quake/big/progs.dat", "progs");
        box.writeFile("Quake/big/gamex86.dll", "game");
        std::vector<PathString> files;
        for (int i = 0; i < sizes.size(); ++i) {
            const PathString f = kind == QLatin1String("map") ? box.path("maps/huge.bsp")
                                                               : box.path("Quake/big/pak" + std::to_string(i) + ".pak");
            fs::create_directories(fs::path(f).parent_path());
            { std::ofstream(f, std::ios::binary) << "IBSP"; }
            fs::resize_file(f, std::uintmax_t(sizes[i]));
            files.push_back(f);
        }
        QElapsedTimer clock;
        clock.start();
        const PackEnvironment env = windowsTarget(box);
        const JobOutcome outcome = kind == QLatin1String("map")   ? PackMap(files[0], box.path("out"), env)
                                   : kind == QLatin1String("q1 mod") ? PackQ1Mod("big", box.path("Quake"), box.path("out"), env)
                                                                     : PackQ2Mod("big", box.path("Quake"), box.path("out"), env);
        qInfo().noquote() << "refused in" << clock.elapsed() << "ms:" << jobReason(outcome);
        QVERIFY(!outcome.delivered);
        QVERIFY2(jobReason(outcome).contains(toDisplay(files.back())), qPrintable(jobReason(outcome))); // the largest
        QVERIFY2(jobReason(outcome).contains(shown), qPrintable(jobReason(outcome)));
        QVERIFY2(jobReason(outcome).contains(QLatin1String("Linux archive")), qPrintable(jobReason(outcome)));
        QVERIFY(outcome.archive.empty());
        QVERIFY(fs::is_empty(box.path("out")));
        // Nothing was staged: not even a job folder was made.
        QVERIFY(!fs::exists(box.path("staging")) || fs::is_empty(box.path("staging")));

        // The archiver refuses the same on its own, before NSIS runs.
        if (kind != QLatin1String("map")) {
            QByteArray said;
            const int status = run(QStringLiteral(TRELVIK_STANDIN_DIR "/rar"),
                                   {"a", "-r", "-sfxwindows.sfx", toDisplay(box.path("big"))}, box.path("Quake/big"),
                                   QProcessEnvironment::systemEnvironment(), &said);
            QCOMPARE(status, 2);
            QVERIFY2(said.contains(shown.toUtf8()), said.constData());
            QVERIFY(!fs::exists(box.path("big.exe")));
        }
    }

    // Names Windows would take for one: refused for Windows with both paths;
    // the Linux archive keeps them apart, byte for byte.
    void namesDifferingInLetterCase_data()
    {
        QTest::addColumn<QByteArrayList>("files");
        QTest::addColumn<QByteArrayList>("named");
        QTest::newRow("files") << QByteArrayList{"PAK0.PAK", "pak0.pak"} << QByteArrayList{"PAK0.PAK", "pak0.pak"};
        QTest::newRow("folders") << QByteArrayList{"Maps/a.bsp", "maps/b.bsp"} << QByteArrayList{"Maps", "maps"};
        QTest::newRow("beyond ASCII") << QByteArrayList{"\xc3\x86r\xc3\xb8/x.cfg", "\xc3\xa6r\xc3\xb8/y.cfg"}
                                      << QByteArrayList{"\xc3\x86r\xc3\xb8", "\xc3\xa6r\xc3\xb8"};
        QTest::newRow("a file and a folder") << QByteArrayList{"sound", "Sound/x.wav"} << QByteArrayList{"Sound", "sound"};
    }
    void namesDifferingInLetterCase()
    {
        QFETCH(QByteArrayList, files);
        QFETCH(QByteArrayList, named);
        Sandbox box;
        box.makeDir("out");
        box.writeFile("Quake/cased/progs.dat", "progs");
        for (int i = 0; i < files.size(); ++i)
            box.writeFile("Quake/cased/" + files[i].toStdString(), noise(3000 + i, quint32(i + 1)));

        const JobOutcome refused = PackQ1Mod("cased", box.path("Quake"), box.path("out"), windowsTarget(box));
        qInfo().noquote() << jobReason(refused);
        QVERIFY(!refused.delivered);
        for (const QByteArray& n : named)
            QVERIFY2(jobReason(refused).contains(QLatin1Char('"') + QString::fromUtf8(n) + QLatin1Char('"')),
                     qPrintable(jobReason(refused)));
        QVERIFY(jobReason(refused).contains(QLatin1String("letter case")));
        QVERIFY(fs::is_empty(box.path("out")));

        const JobOutcome packed = PackQ1Mod("cased", box.path("Quake"), box.path("out"), linuxTarget(box));
        QVERIFY2(packed.delivered, qPrintable(jobReason(packed)));
        const PathString unpacked = box.makeDir("unpacked");
        QCOMPARE(run(toDisplay(packed.archive), {}, unpacked), 0);
        QCOMPARE(treeOf(unpacked), treeOf(box.path("Quake/cased")));
    }

    // With "/S" nothing that is there is replaced; the status says so.
    void unattendedKeepsExistingFiles()
    {
        Sandbox box;
        makeTree(box);
        const JobOutcome outcome = pack(box, QStringLiteral("q1 mod"), windowsTarget(box));
        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));
        const PathString folder = box.makeDir(kQ1Mod);
        const PathString archive = folder + "/" + fs::path(outcome.archive).filename().native();
        fs::copy_file(outcome.archive, archive);

        // Into an empty folder: everything, status 0.
        QCOMPARE(runUnderWine(archive, {QStringLiteral("/S")}), 0);
        Tree expected = expectedTree(box, QStringLiteral("q1 mod"));
        QCOMPARE(treeOf(folder, bytes(fs::path(archive).filename().native())), expected);

        // Over two of the player's own files, one of them in a sub-folder.
        box.writeFile(kQ1Mod + "/pak0.pak", "the player's own");
        box.writeFile(kQ1Mod + "/sub/a b.cfg", "bind y");
        fs::remove(box.path(kQ1Mod + "/progs.dat"));
        QCOMPARE(runUnderWine(archive, {QStringLiteral("/S")}), 2);
        expected["pak0.pak"] = "the player's own";
        expected["sub/a b.cfg"] = "bind y";
        expected["lsub/a b.cfg"] = "bind x"; // its own copy, not the same file under Windows
        QCOMPARE(treeOf(folder, bytes(fs::path(archive).filename().native())), expected);
    }

    // Without "/S" the archive asks about each file that is there, before it
    // unpacks anything; the player answers with the keyboard. The two files
    // there are asked about in the order they unpack: pak0.pak, progs.dat.
    // The first question has Replace, Keep and Replace all; the last Replace
    // and Keep. A file that was not there is written whatever the answers.
    void asksBeforeReplacing_data()
    {
        QTest::addColumn<QStringList>("keys"); // one answer per question asked
        QTest::addColumn<bool>("pakReplaced");
        QTest::addColumn<bool>("progsReplaced");
        QTest::addColumn<int>("status");
        QTest::newRow("Keep") << QStringList{"alt+k", "alt+k"} << false << false << 2;
        QTest::newRow("Enter keeps") << QStringList{"Return", "Return"} << false << false << 2;
        QTest::newRow("Esc keeps") << QStringList{"Escape", "Escape"} << false << false << 2;
        QTest::newRow("closing the window keeps") << QStringList{"alt+F4", "alt+F4"} << false << false << 2;
        QTest::newRow("Replace") << QStringList{"alt+r", "alt+r"} << true << true << 0;
        QTest::newRow("Replace, then Keep") << QStringList{"alt+r", "Escape"} << true << false << 2;
        QTest::newRow("Keep, then Replace") << QStringList{"Return", "alt+r"} << false << true << 2;
        QTest::newRow("Replace all: asked once") << QStringList{"alt+a"} << true << true << 0;
    }
    void asksBeforeReplacing()
    {
        QFETCH(QStringList, keys);
        QFETCH(bool, pakReplaced);
        QFETCH(bool, progsReplaced);
        QFETCH(int, status);
        PrivateDisplay display;
        if (display.name().isEmpty())
            QFAIL("Xvfb does not start (Debian package xvfb)");
        Sandbox box;
        makeTree(box);
        const JobOutcome outcome = pack(box, QStringLiteral("q1 mod"), windowsTarget(box));
        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));
        const PathString folder = box.makeDir(kQ1Mod);
        const PathString archive = folder + "/" + fs::path(outcome.archive).filename().native();
        fs::copy_file(outcome.archive, archive);
        box.writeFile(kQ1Mod + "/pak0.pak", "the player's own");
        box.writeFile(kQ1Mod + "/progs.dat", "the player's progs");

        QCOMPARE(unpackAnswering(display, archive, keys), status);
        const Tree source = treeOf(box.path("Quake/" + kQ1Mod));
        QCOMPARE(readWholeFile(box.path(kQ1Mod + "/pak0.pak")),
                 pakReplaced ? source.at("pak0.pak") : QByteArray("the player's own"));
        QCOMPARE(readWholeFile(box.path(kQ1Mod + "/progs.dat")),
                 progsReplaced ? source.at("progs.dat") : QByteArray("the player's progs"));
        QCOMPARE(readWholeFile(box.path(kQ1Mod + "/sub/a b.cfg")), QByteArray("bind x")); // not there before: written
    }

    // A Quake 1 MOD's archive run where the MOD's folder does not hold it (a
    // game folder, another MOD's) unpacks into a folder of the MOD's name
    // there, unattended without asking; in its own folder, or one that holds
    // no game's files, beside itself as before.
    void modArchiveFindsItsFolder_data()
    {
        QTest::addColumn<QByteArray>("runIn");      // the folder's name; empty: the MOD's own
        QTest::addColumn<QByteArrayList>("there");  // what that folder holds beforehand
        QTest::addColumn<bool>("intoModFolder");
        QTest::addColumn<int>("status");
        QTest::newRow("game folder") << QByteArray("quake") << QByteArrayList{"id1/pak0.pak", "id1/config.cfg"}
                                     << true << 0;
        QTest::newRow("game folder, id1 by name alone") << QByteArray("Quake") << QByteArrayList{"ID1/readme.txt"}
                                                        << true << 0;
        QTest::newRow("Quake 2 folder") << QByteArray("quake2") << QByteArrayList{"baseq2/pak0.pak"} << true << 0;
        QTest::newRow("beside another MOD") << QByteArray("games") << QByteArrayList{"ctf/PROGS.DAT"} << true << 0;
        QTest::newRow("beside a Quake 2 MOD") << QByteArray("games") << QByteArrayList{"rogue/gamex86.dll"} << true
                                              << 0;
        QTest::newRow("another MOD's folder") << QByteArray("ctf") << QByteArrayList{"progs.dat", "maps/x.bsp"}
                                              << true << 0;
        QTest::newRow("its folder already there") << QByteArray("quake")
                                                  << QByteArrayList{"id1/pak0.pak", kQ1Mod.c_str() + QByteArray("/autoexec.cfg")}
                                                  << true << 0;
        QTest::newRow("its own folder") << QByteArray() << QByteArrayList{} << false << 0;
        QTest::newRow("its own folder, letter case aside") << QByteArray("M\xc3\x98"
                                                                                 "D CTF") << QByteArrayList{} << false
                                                           << 0;
        // Its own old progs.dat is kept unattended, as any file that is there.
        QTest::newRow("its own folder, an older copy there") << QByteArray() << QByteArrayList{"progs.dat", "id1/x"}
                                                             << false << 2;
        QTest::newRow("a folder of no game") << QByteArray("downloads") << QByteArrayList{"readme.txt", "pics/a.png"}
                                             << false << 0;
    }
    void modArchiveFindsItsFolder()
    {
        QFETCH(QByteArray, runIn);
        QFETCH(QByteArrayList, there);
        QFETCH(bool, intoModFolder);
        QFETCH(int, status);
        Sandbox box;
        makeTree(box);
        const JobOutcome outcome = pack(box, QStringLiteral("q1 mod"), windowsTarget(box));
        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));
        const std::string name = runIn.isEmpty() ? kQ1Mod : runIn.toStdString();
        const PathString folder = box.makeDir("run/" + name);
        Tree before;
        for (const QByteArray& file : there) {
            box.writeFile("run/" + name + "/" + file.toStdString(), "the player's " + file);
            before[file] = "the player's " + file;
        }
        const PathString archive = folder + "/" + fs::path(outcome.archive).filename().native();
        fs::copy_file(outcome.archive, archive);

        QCOMPARE(runUnderWine(archive, {QStringLiteral("/S")}), status);

        Tree expected = before;
        const QByteArray into = intoModFolder ? QByteArray::fromStdString(kQ1Mod) + "/" : QByteArray();
        for (const auto& [path, content] : expectedTree(box, QStringLiteral("q1 mod")))
            expected.try_emplace(into + path, content); // what is there stays
        expected[bytes(fs::path(archive).filename().native())] = readWholeFile(archive);
        QCOMPARE(treeOf(folder), expected);
    }

    // Asked, Yes (the default) takes the MOD's folder, No unpacks beside the
    // archive, Cancel nothing. A file of the folder's name stops it.
    void modArchiveAsksForItsFolder_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("into"); // where the MOD's files go
        QTest::addColumn<int>("status");
        QTest::newRow("Enter") << "Return" << "its folder" << 0;
        QTest::newRow("Yes") << "y" << "its folder" << 0;
        QTest::newRow("No") << "n" << "here" << 0;
        QTest::newRow("Cancel") << "Escape" << "nowhere" << 1;
    }
    void modArchiveAsksForItsFolder()
    {
        QFETCH(QString, key);
        QFETCH(QString, into);
        QFETCH(int, status);
        PrivateDisplay display;
        if (display.name().isEmpty())
            QFAIL("Xvfb does not start (Debian package xvfb)");
        Sandbox box;
        makeTree(box);
        const JobOutcome outcome = pack(box, QStringLiteral("q1 mod"), windowsTarget(box));
        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));
        const PathString folder = box.makeDir("quake");
        box.writeFile("quake/id1/pak0.pak", "the game's");
        const PathString archive = folder + "/" + fs::path(outcome.archive).filename().native();
        fs::copy_file(outcome.archive, archive);

        QCOMPARE(unpackAnswering(display, archive, {key}), status);

        Tree expected{{"id1/pak0.pak", "the game's"}, {bytes(fs::path(archive).filename().native()), readWholeFile(archive)}};
        const QByteArray prefix = into == QLatin1String("its folder") ? QByteArray::fromStdString(kQ1Mod + "/") : "";
        if (into != QLatin1String("nowhere"))
            for (const auto& [path, content] : expectedTree(box, QStringLiteral("q1 mod")))
                expected[prefix + path] = content;
        QCOMPARE(treeOf(folder), expected);
    }

    void fileInPlaceOfTheModFolder()
    {
        Sandbox box;
        makeTree(box);
        const JobOutcome outcome = pack(box, QStringLiteral("q1 mod"), windowsTarget(box));
        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));
        const PathString folder = box.makeDir("quake");
        box.writeFile("quake/id1/pak0.pak", "the game's");
        box.writeFile("quake/" + kQ1Mod, "a file");
        const PathString archive = folder + "/" + fs::path(outcome.archive).filename().native();
        fs::copy_file(outcome.archive, archive);

        QCOMPARE(runUnderWine(archive, {QStringLiteral("/S")}), 2);
        const Tree expected{{"id1/pak0.pak", "the game's"},
                            {QByteArray::fromStdString(kQ1Mod), "a file"},
                            {bytes(fs::path(archive).filename().native()), readWholeFile(archive)}};
        QCOMPARE(treeOf(folder), expected);
    }

    // The staging folder's disk fills while the archive is written: the
    // reason says so and names the folder, for either target.
    void fullDiskNamesTheFolder_data()
    {
        QTest::addColumn<bool>("windows");
        QTest::newRow("Windows") << true;
        QTest::newRow("Linux") << false;
    }
    void fullDiskNamesTheFolder()
    {
        QFETCH(bool, windows);
        Sandbox box;
        box.makeDir("out");
        box.writeFile("Quake/full/progs.dat", "progs");
        box.writeFile("Quake/full/pak0.pak", noise(3 * 1024 * 1024)); // noise does not compress
        const PathString staging = box.makeDir("staging");
        if (::mount("tmpfs", staging.c_str(), "tmpfs", 0, "size=1m") != 0)
            QSKIP("cannot mount a small file system here (needs root)");
        const std::unique_ptr<const char, void (*)(const char*)> unmount(
            staging.c_str(), [](const char* f) { ::umount2(f, MNT_DETACH); });

        const JobOutcome outcome = PackQ1Mod("full", box.path("Quake"), box.path("out"),
                                             windows ? windowsTarget(box) : linuxTarget(box));
        qInfo().noquote() << jobReason(outcome);
        QVERIFY(!outcome.delivered);
        QVERIFY2(jobReason(outcome).contains(QLatin1String("no space left on \"") + toDisplay(staging)),
                 qPrintable(jobReason(outcome)));
        QVERIFY(fs::is_empty(box.path("out")));
    }
};

QTEST_GUILESS_MAIN(TestWindowsArchives)
#include "tst_windowsarchives.moc"
