// What a map's archive holds: the map under its game or MOD folder, its
// companions, and the loose files it names, on a small game tree with real
// maps, hostile names and links; checked in what the jobs plan, in the
// archives 7-Zip lists (Linux), and byte for byte in one Windows archive per
// game unpacked under Wine (64-bit).
#include "BspBuilder.h"
#include "FakeArchiverPaths.h"
#include "Sandbox.h"
#include "WineRun.h"
#include "ui/MapToolTip.h"
#include "packaging/ArchiveJobs.h"
#include "packaging/MapContents.h"
#include "packaging/OutcomeWords.h"

#include <QProcess>
#include <QtTest>
#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using Tree = std::map<QByteArray, QByteArray>; // relative path -> content

QByteArray bytes(const PathString& p) { return QByteArray(p.data(), qsizetype(p.size())); }

Tree treeOf(const PathString& root, const QByteArray& skip = {})
{
    Tree tree;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) {
            const QByteArray rel = bytes(e.path().lexically_relative(root).native());
            if (rel != skip)
                tree[rel] = readWholeFile(e.path().native());
        }
    return tree;
}

// Trelvik's own archiver, with nothing on the search path.
PackEnvironment standIn(const Sandbox& box, ArchiveTarget target)
{
    PackEnvironment env;
    env.programSearchPath = {box.makeDir("empty bin")};
    env.standInFolder = TRELVIK_STANDIN_DIR;
    env.stagingFolder = box.path("staging");
    env.target = target;
    return env;
}

// The files 7-Zip lists in an archive, folders left out.
QStringList archiveList(const PathString& archive)
{
    QByteArray said;
    if (run(QStringLiteral("7zz"), {"l", "-ba", "-slt", "--", toDisplay(archive)}, fs::path(archive).parent_path(),
            QProcessEnvironment::systemEnvironment(), &said)
        != 0)
        return {QStringLiteral("7zz l failed: ") + QString::fromUtf8(said)};
    QStringList files;
    QString path;
    bool folder = false;
    const auto flush = [&] {
        if (!path.isEmpty() && !folder)
            files << path;
        path.clear();
        folder = false;
    };
    for (const QByteArray& line : said.split('\n')) {
        if (line.startsWith("Path = ")) {
            flush();
            path = QString::fromUtf8(line.mid(7));
        } else if (line == "Folder = +" || line.startsWith("Attributes = D")) {
            folder = true;
        }
    }
    flush();
    files.sort();
    return files;
}

QByteArray entities(const QList<QList<QByteArray>>& list)
{
    QByteArray text;
    for (const auto& keys : list) {
        text += "{\n";
        for (qsizetype i = 0; i + 1 < keys.size(); i += 2)
            text += "\"" + keys[i] + "\" \"" + keys[i + 1] + "\"\n";
        text += "}\n";
    }
    return text;
}

QByteArray q1Map(const QByteArray& ents, int seed)
{
    return BspBuilder{MapGame::Quake1,
                      {{0, ents}, {1, noise(3000, quint32(seed))}, {8, noise(2000, quint32(seed + 1))}}}
        .build();
}

QByteArray q2Map(const QByteArray& ents, const QList<QByteArray>& textures, int seed)
{
    return BspBuilder{MapGame::Quake2,
                      {{0, ents}, {1, noise(3000, quint32(seed))}, {5, q2TexInfo(textures)}, {7, noise(2000, 7)}}}
        .build();
}

// The fixture:
//   quake/id1/pak0.pak
//   quake/id1/maps/q1sky.bsp        Quake 1: sky "mysky", sounds "ambience/Drip.wav", "misc/gone.wav"
//   quake/id1/maps/Q1SKY.LIT, q1sky.vis, q1sky.Txt    its companions, in other letter cases
//   quake/id1/maps/q1sky.bak, q1sky2.lit              not companions
//   quake/id1/gfx/env/myskyrt.tga, MYSKYBK.pcx        two sides of its sky
//   quake/id1/sound/ambience/drip.wav
//   quake/ad/maps/ad_tfuma.bsp      Quake 1 in a MOD beside id1: sound "ad/wind.wav"
//   quake/ad/sound/ad/wind.wav
//   quake2/baseq2/pak0.pak
//   quake2/baseq2/maps/q2tex.bsp    Quake 2: textures e1u1/floor, E1U1/Wall, e1u1/absent; sky
//                                   "unit1_"; sound "world/amb1"; models "models/objects/barrel/tris.md2", "*1"
//   quake2/baseq2/maps/q2tex.ent
//   quake2/baseq2/textures/e1u1/floor.wal, wall.wal, wall.tga
//   quake2/baseq2/env/unit1_rt.tga, unit1_up.pcx
//   quake2/baseq2/sound/world/amb1.wav
//   quake2/baseq2/models/objects/barrel/tris.md2
//   quake2/baseq2/textures/evil.wal -> outside/secret.wal     a link out of the game folder
//   quake2/baseq2/textures/ext -> outside                     a folder link out of it
//   quake2/baseq2/textures/inside.wal -> e1u1/floor.wal       a link that stays inside
//   quake2/baseq2/textures/loop.wal -> loop.wal, pipe.wal (a named pipe)
//   quake2/baseq2/maps/hostile.bsp  Quake 2: textures "../../secret", "evil", "ext/secret", "inside",
//                                   "e1u1/floor", "loop", "pipe"; sound "/etc/passwd"; model "c:\boot.ini"
//   quake2/baseq2/maps/cutoff.bsp   Quake 2 cut off inside its texture-info lump
//   quake2/baseq2/maps/cutoff.lit
//   quake2/rogue/pak0.pak
//   quake2/rogue/maps/rmine1.bsp    Quake 2 in a MOD holding a .pak: texture "rmine/floor"
//   quake2/rogue/textures/rmine/floor.wal
//   outside/secret.wal, outside/secret
//   stray/maps/stray1.bsp           Quake 2 in a maps folder of no game: texture "rmine/floor"
//   stray/textures/rmine/floor.wal
//   downloads/q2loose.bsp, q2loose.lit   Quake 2 in no maps folder at all
void makeGames(const Sandbox& box)
{
    box.writeFile("quake/id1/pak0.pak", "PACK");
    box.writeFile("quake/id1/maps/q1sky.bsp",
                  q1Map(entities({{"classname", "worldspawn", "sky", "mysky", "message", "Sky hall"},
                                  {"classname", "ambient_drip", "noise", "ambience/Drip.wav"},
                                  {"classname", "ambient_thing", "noise", "misc/gone.wav"}}),
                        1));
    box.writeFile("quake/id1/maps/Q1SKY.LIT", noise(900, 2));
    box.writeFile("quake/id1/maps/q1sky.vis", noise(300, 3));
    box.writeFile("quake/id1/maps/q1sky.Txt", "Sky hall, by me");
    box.writeFile("quake/id1/maps/q1sky.bak", "not a companion");
    box.writeFile("quake/id1/maps/q1sky2.lit", "another map's");
    box.writeFile("quake/id1/gfx/env/myskyrt.tga", noise(500, 4));
    box.writeFile("quake/id1/gfx/env/MYSKYBK.pcx", noise(400, 5));
    box.writeFile("quake/id1/sound/ambience/drip.wav", noise(600, 6));
    box.writeFile("quake/ad/maps/ad_tfuma.bsp",
                  q1Map(entities({{"classname", "worldspawn"}, {"noise", "ad/wind.wav"}}), 7));
    box.writeFile("quake/ad/sound/ad/wind.wav", noise(700, 8));
    box.writeFile("quake/Hipnotic/MAPS/hip1m1.bsp", q1Map(entities({{"classname", "worldspawn"}}), 22));
    box.writeFile("quake/Hipnotic/MAPS/hip1m1.lit", "light");

    box.writeFile("quake2/baseq2/pak0.pak", "PACK");
    box.writeFile("quake2/baseq2/maps/q2tex.bsp",
                  q2Map(entities({{"classname", "worldspawn", "sky", "unit1_"},
                                  {"classname", "target_speaker", "noise", "world/amb1"},
                                  {"classname", "misc_explobox", "model", "models/objects/barrel/tris.md2"},
                                  {"classname", "func_wall", "model", "*1"}}),
                        {"e1u1/floor", "E1U1/Wall", "e1u1/absent", "e1u1/floor"}, 9));
    box.writeFile("quake2/baseq2/maps/q2tex.ent", "{ }");
    box.writeFile("quake2/baseq2/textures/e1u1/floor.wal", noise(1000, 10));
    box.writeFile("quake2/baseq2/textures/e1u1/wall.wal", noise(1100, 11));
    box.writeFile("quake2/baseq2/textures/e1u1/wall.tga", noise(1200, 12));
    box.writeFile("quake2/baseq2/env/unit1_rt.tga", noise(800, 13));
    box.writeFile("quake2/baseq2/env/unit1_up.pcx", noise(810, 14));
    box.writeFile("quake2/baseq2/sound/world/amb1.wav", noise(820, 15));
    box.writeFile("quake2/baseq2/models/objects/barrel/tris.md2", noise(830, 16));
    box.writeFile("outside/secret.wal", "SECRET");
    box.writeFile("outside/secret", "SECRET");
    fs::create_symlink(box.path("outside/secret.wal"), box.path("quake2/baseq2/textures/evil.wal"));
    fs::create_directory_symlink(box.path("outside"), box.path("quake2/baseq2/textures/ext"));
    fs::create_symlink("e1u1/floor.wal", box.path("quake2/baseq2/textures/inside.wal"));
    fs::create_symlink("loop.wal", box.path("quake2/baseq2/textures/loop.wal"));
    QVERIFY(::mkfifo(box.path("quake2/baseq2/textures/pipe.wal").c_str(), 0600) == 0);
    box.writeFile("quake2/baseq2/maps/hostile.bsp",
                  q2Map(entities({{"classname", "worldspawn"},
                                  {"classname", "target_speaker", "noise", "/etc/passwd"},
                                  {"classname", "misc_x", "model", "c:\\boot.ini"}}),
                        {"../../secret", "evil", "ext/secret", "inside", "e1u1/floor", "loop", "pipe"}, 17));
    const QByteArray whole = q2Map(entities({{"classname", "worldspawn"}}), {"e1u1/floor", "e1u1/wall"}, 18);
    box.writeFile("quake2/baseq2/maps/cutoff.bsp", whole.left(whole.size() - 2100));
    box.writeFile("quake2/baseq2/maps/cutoff.lit", "light");
    box.writeFile("quake2/rogue/pak0.pak", "PACK");
    box.writeFile("quake2/rogue/maps/rmine1.bsp", q2Map(entities({{"classname", "worldspawn"}}), {"rmine/floor"}, 19));
    box.writeFile("quake2/rogue/textures/rmine/floor.wal", noise(900, 20));
    box.writeFile("stray/maps/stray1.bsp", readWholeFile(box.path("quake2/rogue/maps/rmine1.bsp")));
    box.writeFile("stray/textures/rmine/floor.wal", noise(900, 21));
    box.writeFile("downloads/q2loose.bsp", readWholeFile(box.path("quake2/baseq2/maps/q2tex.bsp")));
    box.writeFile("downloads/q2loose.lit", "light");
    box.makeDir("out");
}

// Rows: the map (below the sandbox), companions on or off, the folder below
// the sandbox that holds each file at its place in the archive (empty: not
// so), what the archive holds (the map first, the rest in the order they
// come), and parts of its notes.
void addMapRows()
{
    QTest::addColumn<QByteArray>("map");
    QTest::addColumn<bool>("companions");
    QTest::addColumn<QByteArray>("games");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("notes");
    QTest::newRow("Quake 1: companions, sky, sound")
        << QByteArray("quake/id1/maps/q1sky.bsp") << true << QByteArray("quake")
        << QStringList{"id1/maps/q1sky.bsp",         "id1/maps/Q1SKY.LIT",      "id1/maps/q1sky.vis",
                       "id1/maps/q1sky.Txt",         "id1/gfx/env/myskyrt.tga", "id1/gfx/env/MYSKYBK.pcx",
                       "id1/sound/ambience/drip.wav"}
        << QStringList{"1 named file is not loose: taken to be in the game's .pak files"};
    QTest::newRow("Quake 1 in a MOD beside id1")
        << QByteArray("quake/ad/maps/ad_tfuma.bsp") << true << QByteArray("quake")
        << QStringList{"ad/maps/ad_tfuma.bsp", "ad/sound/ad/wind.wav"} << QStringList();
    // Games look in "maps": beside an existing id1/maps a "MAPS" would be a
    // second folder they never read. The MOD folder keeps its spelling.
    QTest::newRow("a MAPS folder: maps in small letters")
        << QByteArray("quake/Hipnotic/MAPS/hip1m1.bsp") << true << QByteArray()
        << QStringList{"Hipnotic/maps/hip1m1.bsp", "Hipnotic/maps/hip1m1.lit"} << QStringList();
    QTest::newRow("Quake 2: textures in any letter case, sky, sound, model")
        << QByteArray("quake2/baseq2/maps/q2tex.bsp") << true << QByteArray("quake2")
        << QStringList{"baseq2/maps/q2tex.bsp",
                       "baseq2/maps/q2tex.ent",
                       "baseq2/textures/e1u1/floor.wal",
                       "baseq2/textures/e1u1/wall.wal",
                       "baseq2/textures/e1u1/wall.tga",
                       "baseq2/env/unit1_rt.tga",
                       "baseq2/env/unit1_up.pcx",
                       "baseq2/sound/world/amb1.wav",
                       "baseq2/models/objects/barrel/tris.md2"}
        << QStringList{"1 named file is not loose"};
    QTest::newRow("Quake 2, companions off")
        << QByteArray("quake2/baseq2/maps/q2tex.bsp") << false << QByteArray("quake2")
        << QStringList{"baseq2/maps/q2tex.bsp"} << QStringList();
    QTest::newRow("Quake 2 in a MOD holding a .pak")
        << QByteArray("quake2/rogue/maps/rmine1.bsp") << true << QByteArray("quake2")
        << QStringList{"rogue/maps/rmine1.bsp", "rogue/textures/rmine/floor.wal"} << QStringList();
    QTest::newRow("hostile names and links out of the game folder")
        << QByteArray("quake2/baseq2/maps/hostile.bsp") << true << QByteArray("quake2")
        << QStringList{"baseq2/maps/hostile.bsp", "baseq2/textures/inside.wal", "baseq2/textures/e1u1/floor.wal"}
        << QStringList{"left out: the name \"../../secret\" leads out of the game folder",
                       "left out: the name \"/etc/passwd\" is an absolute path",
                       "left out: the name \"c:\\boot.ini\" names a drive",
                       "left out: the link \"textures/evil.wal\" leads outside the game folder",
                       "left out: the link \"textures/ext\" leads outside the game folder",
                       "left out: the link \"textures/loop.wal\" is a link loop",
                       "left out: \"textures/pipe.wal\" is a named pipe, socket or device"};
    QTest::newRow("a maps folder in no game folder: the header's game")
        << QByteArray("stray/maps/stray1.bsp") << true << QByteArray()
        << QStringList{"baseq2/maps/stray1.bsp", "baseq2/textures/rmine/floor.wal"} << QStringList();
    QTest::newRow("in no maps folder: companions only")
        << QByteArray("downloads/q2loose.bsp") << true << QByteArray()
        << QStringList{"baseq2/maps/q2loose.bsp", "baseq2/maps/q2loose.lit"}
        << QStringList{"6 named files are not looked for: the map lies in no \"maps\" folder of a game"};
    QTest::newRow("cut off: packed alone")
        << QByteArray("quake2/baseq2/maps/cutoff.bsp") << true << QByteArray("quake2")
        << QStringList{"baseq2/maps/cutoff.bsp"}
        << QStringList{"packed alone: its texture-info lump runs past the end of the file"};
}

QStringList notesOf(const MapContents& c) { return mapContentsNotes(c); }

} // namespace

class TestMapContents : public QObject {
    Q_OBJECT
private slots:
    void contents_data() { addMapRows(); }
    void contents()
    {
        QFETCH(QByteArray, map);
        QFETCH(bool, companions);
        QFETCH(QByteArray, games);
        QFETCH(QStringList, files);
        QFETCH(QStringList, notes);
        Sandbox box;
        makeGames(box);

        const MapContents c = mapContents(box.path(map.toStdString()), companions);

        QStringList inArchive;
        for (const ArchiveFile& f : c.files) {
            inArchive << toDisplay(f.inArchive);
            // Each comes from its place in the game tree.
            if (!games.isEmpty())
                QCOMPARE(readWholeFile(f.source), readWholeFile(box.path(games.toStdString() + "/") + f.inArchive));
        }
        QCOMPARE(inArchive, files);
        const QStringList said = notesOf(c);
        QCOMPARE(said.size(), notes.size());
        for (const QString& n : notes)
            QVERIFY2(!said.filter(n).isEmpty(), qPrintable(said.join(u'\n') + "\nlacks: " + n));
        // Nothing outside the game folder is ever taken.
        for (const ArchiveFile& f : c.files)
            QVERIFY(!readWholeFile(f.source).startsWith("SECRET"));
    }

    // The job puts in exactly that, and the check before delivery finds it.
    void linuxArchive_data() { addMapRows(); }
    void linuxArchive()
    {
        QFETCH(QByteArray, map);
        QFETCH(bool, companions);
        QFETCH(QStringList, files);
        Sandbox box;
        makeGames(box);
        PackEnvironment env = standIn(box, ArchiveTarget::Linux);
        env.companions = companions;

        const JobOutcome outcome = PackMap(box.path(map.toStdString()), box.path("out"), env);

        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));
        files.sort();
        QCOMPARE(archiveList(outcome.archive), files);
        QVERIFY(!fs::exists(box.path("staging")) || fs::is_empty(box.path("staging")));
    }

    // The tooltip says where the map unpacks and the first few files that
    // come along; and why some do not.
    void toolTip()
    {
        Sandbox box;
        makeGames(box);
        const PathString q2tex = box.path("quake2/baseq2/maps/q2tex.bsp");
        QCOMPARE(mapContentsToolTipLines(q2tex, true),
                 (QStringList{"unpacks as baseq2/maps/q2tex.bsp with 8 files: maps/q2tex.ent, textures/e1u1/floor.wal, "
                              "textures/e1u1/wall.wal, textures/e1u1/wall.tga, and 4 more",
                              "1 named file is not loose: taken to be in the game's .pak files"}));
        QCOMPARE(mapContentsToolTipLines(q2tex, false), QStringList{"unpacks as baseq2/maps/q2tex.bsp"});
        const QStringList cut = mapContentsToolTipLines(box.path("quake2/baseq2/maps/cutoff.bsp"), true);
        QCOMPARE(cut.at(0), QStringLiteral("unpacks as baseq2/maps/cutoff.bsp"));
        QVERIFY2(cut.at(1).startsWith("packed alone: its texture-info lump runs past the end"), qPrintable(cut.at(1)));
        const QString q1 = mapContentsToolTipLines(box.path("quake/ad/maps/ad_tfuma.bsp"), true).join(u'\n');
        QVERIFY2(q1.endsWith("unpacks as ad/maps/ad_tfuma.bsp with 1 file: sound/ad/wind.wav"), qPrintable(q1));
    }

    // One Windows archive per game, unpacked by Wine in an empty folder:
    // every file where the game looks for it, byte for byte.
    void windowsArchiveUnderWine_data()
    {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<QByteArray>("games");
        QTest::addColumn<int>("count");
        QTest::newRow("Quake 1") << QByteArray("quake/id1/maps/q1sky.bsp") << QByteArray("quake") << 7;
        QTest::newRow("Quake 2") << QByteArray("quake2/baseq2/maps/q2tex.bsp") << QByteArray("quake2") << 9;
    }
    void windowsArchiveUnderWine()
    {
        QFETCH(QByteArray, map);
        QFETCH(QByteArray, games);
        QFETCH(int, count);
        if (!QFileInfo::exists(wine()))
            QFAIL("wine64 is not installed (Debian package wine64)");
        Sandbox box;
        makeGames(box);
        Tree expected;
        for (const ArchiveFile& f : mapContents(box.path(map.toStdString()), true).files)
            expected[bytes(f.inArchive)] = readWholeFile(box.path(games.toStdString() + "/") + f.inArchive);
        QCOMPARE(int(expected.size()), count);

        const JobOutcome outcome
            = PackMap(box.path(map.toStdString()), box.path("out"), standIn(box, ArchiveTarget::Windows));
        QVERIFY2(outcome.delivered, qPrintable(jobReason(outcome)));

        const PathString folder = box.makeDir("wine run");
        const PathString copy = folder + "/" + fs::path(outcome.archive).filename().native();
        fs::copy_file(outcome.archive, copy);
        QByteArray said;
        QCOMPARE(run(wine(), {toDisplay(fs::path(copy).filename().native())}, folder, wineEnvironment(), &said), 0);
        QCOMPARE(treeOf(folder, bytes(fs::path(copy).filename().native())), expected);
    }
};

QTEST_GUILESS_MAIN(TestMapContents)
#include "tst_mapcontents.moc"
