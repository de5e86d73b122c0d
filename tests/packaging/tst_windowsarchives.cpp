// Windows archives made by the jobs with the real stand-in, NSIS and 7-Zip:
// each kind runs under Wine (64-bit) in an empty folder and unpacks its items
// byte for byte, with their dates; "7zz x" unpacks the same. Names with
// spaces, non-ASCII letters and NSIS's own "$" and quotes come through as
// they are; a name Windows cannot carry fails its item with the reason.
#include "FakeArchiverPaths.h"
#include "Sandbox.h"
#include "packaging/ArchiveJobs.h"
#include "platform/FileOps.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>
#include <filesystem>
#include <map>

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

int run(const QString& program, const QStringList& words, const PathString& folder,
        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(), QByteArray* output = nullptr)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(words);
    p.setWorkingDirectory(toDisplay(folder));
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    if (!p.waitForFinished(600000))
        return -1;
    if (output)
        *output = p.readAll();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QString wine() { return QStringLiteral("/usr/lib/wine/wine64"); }

// Wine with its own prefix in the build folder: made once (slowly), then reused.
QProcessEnvironment wineEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WINEPREFIX"), QStringLiteral(TRELVIK_WINE_PREFIX));
    env.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    env.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
    env.remove(QStringLiteral("DISPLAY"));
    return env;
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

        QVERIFY2(outcome.delivered, qPrintable(outcome.reason));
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
        qInfo().noquote() << outcome.reason;
        QVERIFY(outcome.reason.contains(QLatin1String("cannot be carried in a Windows archive")));
        QVERIFY(outcome.archive.empty());
        QVERIFY(fs::is_empty(box.path("out")));
        QVERIFY(!fs::exists(box.path("staging")) || fs::is_empty(box.path("staging")));
    }
};

QTEST_GUILESS_MAIN(TestWindowsArchives)
#include "tst_windowsarchives.moc"
