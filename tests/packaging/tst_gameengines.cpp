// What the archives unpack, played: a map's Linux archive and its Windows
// archive (under Wine), each unpacked into a fresh game folder, load in
// DarkPlaces and in Quakespasm (a Quake 2 map in DarkPlaces); a Q1 MOD's
// archive unpacked in its folder loads with -game and runs the MOD's own
// progs.dat, not the base game's. A map's package dropped into its game
// folder loads in DarkPlaces, and a MOD's zip unzipped in the game folder
// loads with -game in both. The game trees hold only what the tests make
// (GameEngine.h).
#include "FakeArchiverPaths.h"
#include "GameEngine.h"
#include "PlayableMap.h"
#include "Sandbox.h"
#include "WineRun.h"
#include "packaging/ArchiveJobs.h"
#include "packaging/OutcomeWords.h"

#include <QFileInfo>
#include <QtEndian>
#include <QtTest>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

const QByteArray kBaseTag = "TRELVIK-BASE-SPAWNED";
const QByteArray kModTag = "TRELVIK-MOD-SPAWNED";
const GameEngine kEngines[] = {GameEngine::DarkPlaces, GameEngine::Quakespasm};

PackEnvironment target(const Sandbox& box, ArchiveTarget target)
{
    PackEnvironment env;
    env.programSearchPath = {box.makeDir("empty bin")};
    env.standInFolder = TRELVIK_STANDIN_DIR;
    env.stagingFolder = box.path("staging");
    env.target = target;
    return env;
}

// Unpacks archive as a player would, in folder: a Linux archive run there, a
// Windows archive copied there and run unattended under Wine. Empty when it
// unpacked, else what went wrong.
QString unpack(const PathString& archive, const PathString& folder, ArchiveTarget target)
{
    QByteArray said;
    int status;
    if (target == ArchiveTarget::Windows) {
        const fs::path copy = fs::path(folder) / fs::path(archive).filename();
        fs::copy_file(archive, copy);
        status = run(wine(), {toDisplay(copy.filename().native()), QStringLiteral("/S")}, folder, wineEnvironment(), &said);
        fs::remove(copy);
    } else {
        status = run(toDisplay(archive), {}, folder, QProcessEnvironment::systemEnvironment(), &said);
    }
    return status == 0 ? QString() : QStringLiteral("unpacking ended with %1:\n%2").arg(status).arg(QString::fromLocal8Bit(said));
}

} // namespace

class TestGameEngines : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo::exists(wine()), "wine64 is not installed (Debian package wine64)");
        Sandbox box;
        QString error;
        baseProgs_ = compileTagProgs(kBaseTag, box.makeDir("base qc"), &error);
        QVERIFY2(!baseProgs_.isEmpty(), qPrintable(error));
        modProgs_ = compileTagProgs(kModTag, box.makeDir("mod qc"), &error);
        QVERIFY2(!modProgs_.isEmpty(), qPrintable(error));
        // The shared prefix's first start takes long; not on any case's clock.
        run(wine(), {QStringLiteral("wineboot"), QStringLiteral("-i")}, box.rootString(), wineEnvironment());
    }

    // The stand-in game alone: each engine starts, and fails on a map that
    // is not there or lacks what it must have, with what it said. A fault
    // here would make every load below meaningless.
    void unloadableMapFails_data()
    {
        QTest::addColumn<int>("emptied"); // the lump left empty, -1: no map at all
        QTest::newRow("no map") << -1;
        QTest::newRow("no planes") << 1;
        QTest::newRow("no BSP tree") << 5;
    }
    void unloadableMapFails()
    {
        QFETCH(int, emptied);
        Sandbox box;
        const PathString game = box.makeDir("Quake game");
        QCOMPARE(writeStandInGame(game + "/id1", baseProgs_), QString());
        if (emptied >= 0) {
            QByteArray map = playableQ1Map();
            qToLittleEndian<qint32>(0, map.data() + 4 + emptied * 8 + 4); // the lump's length
            box.writeFile("Quake game/id1/maps/broken.bsp", map);
        }
        for (GameEngine engine : kEngines) {
            const EngineRun run = playMap(engine, game, {}, QStringLiteral("broken"), kBaseTag, 15000);
            QVERIFY2(!run.loaded, run.output.constData());
            qInfo().noquote() << run.failure.section(QLatin1Char('\n'), 0, 0);
            QVERIFY2(run.failure.contains(QLatin1String("\"broken\"")), qPrintable(run.failure));
        }
    }

    // A Quake 1 map in both engines; a Quake 2 map in DarkPlaces, which
    // reads its baseq2 folder as a MOD of the stand-in game.
    void mapArchiveLoads_data()
    {
        QTest::addColumn<ArchiveTarget>("target");
        QTest::addColumn<bool>("quake2");
        QTest::newRow("Quake 1 map, Linux archive") << ArchiveTarget::Linux << false;
        QTest::newRow("Quake 1 map, Windows archive under Wine") << ArchiveTarget::Windows << false;
        QTest::newRow("Quake 2 map, Linux archive") << ArchiveTarget::Linux << true;
        QTest::newRow("Quake 2 map, Windows archive under Wine") << ArchiveTarget::Windows << true;
    }
    void mapArchiveLoads()
    {
        QFETCH(ArchiveTarget, target);
        QFETCH(bool, quake2);
        Sandbox box;
        const std::string folder = quake2 ? "baseq2" : "id1";
        const QString name = quake2 ? QStringLiteral("trelvik2") : QStringLiteral("trelvik1");
        const PathString map = box.writeFile("maps/" + name.toStdString() + ".bsp", quake2 ? playableQ2Map() : playableQ1Map());
        box.makeDir("out");

        const JobOutcome outcome = PackMap(map, box.path("out"), ::target(box, target));
        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));

        const PathString game = box.makeDir("Quake game");
        QCOMPARE(writeStandInGame(game + "/id1", baseProgs_), QString());
        const QString unpacked = unpack(outcome.archive, game, target);
        QVERIFY2(unpacked.isEmpty(), qPrintable(unpacked));
        QVERIFY(fs::is_regular_file(box.path("Quake game/" + folder + "/maps/" + name.toStdString() + ".bsp")));
        for (GameEngine engine : kEngines) {
            if (quake2 && engine == GameEngine::Quakespasm)
                continue;
            const EngineRun run = playMap(engine, game, quake2 ? QStringLiteral("baseq2") : QString(), name, kBaseTag);
            QVERIFY2(run.loaded, qPrintable(run.failure));
        }
    }

    // Unpacked in the MOD's folder of a fresh game (where the archive puts
    // what it holds), the MOD loads with -game and its own progs.dat runs.
    // A Windows archive run in the game folder itself makes the MOD's folder.
    void modArchiveLoadsWithGame_data()
    {
        QTest::addColumn<ArchiveTarget>("target");
        QTest::addColumn<bool>("inGameFolder"); // run there rather than in the MOD's folder
        QTest::newRow("Linux archive") << ArchiveTarget::Linux << false;
        QTest::newRow("Windows archive under Wine") << ArchiveTarget::Windows << false;
        QTest::newRow("Windows archive run in the game folder") << ArchiveTarget::Windows << true;
    }
    void modArchiveLoadsWithGame()
    {
        QFETCH(ArchiveTarget, target);
        QFETCH(bool, inGameFolder);
        Sandbox box;
        box.writeFile("Quake/tagmod/progs.dat", modProgs_);
        box.writeFile("Quake/tagmod/maps/modroom.bsp", playableQ1Map());
        box.makeDir("out");

        const JobOutcome outcome = PackQ1Mod("tagmod", box.path("Quake"), box.path("out"), ::target(box, target));
        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));

        const PathString game = box.makeDir("Quake game");
        QCOMPARE(writeStandInGame(game + "/id1", baseProgs_), QString());
        const QString unpacked
            = unpack(outcome.archive, inGameFolder ? game : box.makeDir("Quake game/tagmod"), target);
        QVERIFY2(unpacked.isEmpty(), qPrintable(unpacked));
        for (GameEngine engine : kEngines) {
            const EngineRun run = playMap(engine, game, QStringLiteral("tagmod"), QStringLiteral("modroom"), kModTag);
            QVERIFY2(run.loaded, qPrintable(run.failure));
            QVERIFY2(!run.output.contains(kBaseTag), run.output.constData());
        }
    }

    // A map's package dropped, as it is, into the folder it names (id1/,
    // baseq2/): DarkPlaces reads it there. (Quakespasm reads no packages.)
    void mapPackageLoads_data()
    {
        QTest::addColumn<bool>("quake2");
        QTest::newRow("Quake 1 map's .pk3 in id1") << false;
        QTest::newRow("Quake 2 map's .pk3 in baseq2") << true;
    }
    void mapPackageLoads()
    {
        QFETCH(bool, quake2);
        Sandbox box;
        const std::string folder = quake2 ? "baseq2" : "id1";
        const QString name = quake2 ? QStringLiteral("trelvik2") : QStringLiteral("trelvik1");
        const PathString map = box.writeFile("maps/" + name.toStdString() + ".bsp", quake2 ? playableQ2Map() : playableQ1Map());
        box.makeDir("out");

        const JobOutcome outcome = PackMap(map, box.path("out"), ::target(box, ArchiveTarget::Package));
        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));
        QCOMPARE(QString::fromStdString(fs::path(outcome.archive).filename().native()), name + QStringLiteral(".pk3"));

        const PathString game = box.makeDir("Quake game");
        QCOMPARE(writeStandInGame(game + "/id1", baseProgs_), QString());
        const PathString into = box.makeDir("Quake game/" + folder);
        fs::copy_file(outcome.archive, fs::path(into) / fs::path(outcome.archive).filename());
        QVERIFY(!fs::exists(fs::path(into) / "maps")); // read from the package, not unpacked
        const EngineRun run = playMap(GameEngine::DarkPlaces, game, quake2 ? QStringLiteral("baseq2") : QString(), name, kBaseTag);
        QVERIFY2(run.loaded, qPrintable(run.failure));
    }

    // A MOD's zip unzipped in the game folder (it holds the MOD folder):
    // the MOD loads with -game and runs its own progs.dat.
    void modZipLoadsWithGame()
    {
        Sandbox box;
        box.writeFile("Quake/tagmod/progs.dat", modProgs_);
        box.writeFile("Quake/tagmod/maps/modroom.bsp", playableQ1Map());
        box.makeDir("out");

        const JobOutcome outcome = PackQ1Mod("tagmod", box.path("Quake"), box.path("out"), ::target(box, ArchiveTarget::Package));
        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));
        QCOMPARE(fs::path(outcome.archive).filename().native(), std::string("tagmod.zip"));

        const PathString game = box.makeDir("Quake game");
        QCOMPARE(writeStandInGame(game + "/id1", baseProgs_), QString());
        QByteArray said;
        QVERIFY2(run(QStringLiteral("7zz"), {"x", "-y", "--", toDisplay(outcome.archive)}, game,
                     QProcessEnvironment::systemEnvironment(), &said) == 0, said.constData());
        QVERIFY(fs::is_regular_file(box.path("Quake game/tagmod/progs.dat")));
        for (GameEngine engine : kEngines) {
            const EngineRun run = playMap(engine, game, QStringLiteral("tagmod"), QStringLiteral("modroom"), kModTag);
            QVERIFY2(run.loaded, qPrintable(run.failure));
            QVERIFY2(!run.output.contains(kBaseTag), run.output.constData());
        }
    }

private:
    QByteArray baseProgs_;
    QByteArray modProgs_;
};

QTEST_GUILESS_MAIN(TestGameEngines)
#include "tst_gameengines.moc"
