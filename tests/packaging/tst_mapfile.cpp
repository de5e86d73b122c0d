// The map-file reader on whole, cut-off and lying maps: the lump directory
// checked against the file, the entity text and texture-info records parsed,
// and every name a map gives checked before it becomes a path. A hostile
// entity lump of tens of megabytes costs about its own size in memory, is
// read within its bounds and stops when asked.
#include "BspBuilder.h"
#include "mapfile/AssetName.h"
#include "mapfile/EntityText.h"
#include "mapfile/MapReferences.h"

#include "Sandbox.h"
#include "packaging/MapContents.h"

#include <QElapsedTimer>
#include <QtTest>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <thread>

namespace {

// Holds what readMapReferences found as Qt strings, so QCOMPARE can print any difference. Tests
// match only parts of each refused sentence, using contains or filter, never the full text.
struct Read {
    QString problem;
    QStringList candidates; // the first candidate of each named file
    QStringList refused;
};

// Runs the reader on bytes held in memory. The bytes go into a string stream, a BspReader reads
// that stream, and readMapReferences turns its lumps into named files and refusals. Only the first
// candidate of each file is kept, so a row compares one path per referenced name.
Read readBytes(const QByteArray& file)
{
    // toStdString copies by size, so zero bytes inside a lump reach the reader intact. One row's
    // texture-info lump is all zero bytes.
    std::istringstream in(file.toStdString(), std::ios::binary);
    BspReader reader(in);
    const MapReferences refs = readMapReferences(reader);
    Read r{refs.problem, {}, {}};
    for (const NamedFile& f : refs.files)
        r.candidates << QString::fromLatin1(f.candidates.front());
    for (const QString& s : refs.refused)
        r.refused << s;
    return r;
}

// A MapGame::Quake1 map whose only given lump is lump 0, the entity text.
QByteArray q1Map(const QByteArray& entities) { return BspBuilder{MapGame::Quake1, {{0, entities}}}.build(); }

// A MapGame::Quake2 map with entity text in lump 0, 100 filler bytes in lump 3, and texture-info
// records in lump 5. q2TexInfo builds those records from the texture names in the given order. The
// everyCut test relies on lump 5 being the last bytes of the file.
QByteArray q2Map(const QByteArray& entities, const QList<QByteArray>& textures)
{
    return BspBuilder{MapGame::Quake2, {{0, entities}, {3, QByteArray(100, 'v')}, {5, q2TexInfo(textures)}}}.build();
}

// Sets the lump directory entry index of a built map.
QByteArray withLump(QByteArray map, int first, int index, quint32 offset, quint32 length)
{
    // Each directory entry is two little-endian 32-bit words, offset then length, so entry index
    // starts at first + index * 8. first is 4 where the header opens with one word and 8 where it
    // opens with two. Example: first 4 and index 8 overwrite bytes 68 to 75.
    map.replace(first + index * 8, 8, le32(offset) + le32(length));
    return map;
}

// The comment line holds a noise key that must not be read, and "message" gives no file. The
// door's noise has no extension, so .wav is added. Its model "*1" names a model inside the map and
// yields no path. The candidates expected in references_data follow from these rules.
const QByteArray kQ1World = "{\n\"classname\" \"worldspawn\"\n\"sky\" \"mysky\"\n\"message\" \"Drip\"\n}\n"
                            "{ \"classname\" \"ambient_drip\" \"noise\" \"ambience/drip.wav\" }\n"
                            "// a comment { \"noise\" \"commented.wav\" }\n"
                            "{ \"classname\" \"func_door\" \"noise\" \"doors/hydro1\" \"model\" \"*1\" }";
// The sky value is a prefix: side names and an extension are appended to it, giving
// env/unit1_rt.tga first. The noise gets sound/ and .wav around it. The barrel model path is kept
// as given, and "*3" yields nothing.
const QByteArray kQ2World = "{ \"classname\" \"worldspawn\" \"sky\" \"unit1_\" }\n"
                            "{ \"classname\" \"target_speaker\" \"noise\" \"world/amb1\" }\n"
                            "{ \"classname\" \"misc_explobox\" \"model\" \"models/objects/barrel/tris.md2\" }\n"
                            "{ \"classname\" \"func_wall\" \"model\" \"*3\" }";

// A Quake 1 map at path whose entity lump is piece repeated to about
// lumpBytes, written a megabyte at a time so the test never holds it.
void writeHostileMap(const PathString& path, const QByteArray& piece, qint64 lumpBytes)
{
    // The chunk is the piece repeated until it reaches 1 MiB, so it holds only whole pieces and
    // the lump never ends inside one. Example: a 5-byte piece gives 209,716 pieces, 1,048,580
    // bytes.
    QByteArray chunk;
    while (chunk.size() < (1 << 20))
        chunk += piece;
    // Only whole chunks are written, so the lump is a little under lumpBytes. Example: 62,914,560
    // / 1,048,580 rounds down to 59 chunks, which is 61,866,220 bytes.
    const qint64 chunks = lumpBytes / chunk.size();
    const quint32 length = quint32(chunks * chunk.size());
    // The header is one 4-byte word followed by 15 directory entries of 8 bytes, 124 bytes in all.
    // The entity lump starts right after it.
    const int headerBytes = 4 + 15 * 8;
    QByteArray head = le32(29) + le32(quint32(headerBytes)) + le32(length);
    // The other 14 lumps are empty and sit at the end of the file. Every directory entry therefore
    // stays within the file's bounds, and only the entity text is hostile.
    for (int i = 1; i < 15; ++i)
        head += le32(quint32(headerBytes) + length) + le32(0);
    // Only the header and the one chunk are ever held in memory; the same chunk is written again
    // and again.
    std::ofstream out(path, std::ios::binary);
    out.write(head.constData(), head.size());
    for (qint64 i = 0; i < chunks; ++i)
        out.write(chunk.constData(), chunk.size());
}

// The most memory this process has held so far, in bytes.
qint64 peakMemory()
{
    // ru_maxrss is a high-water mark that never falls, taken here as kilobytes the way Linux
    // reports it. Subtracting two readings gives how far the peak rose between them.
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return qint64(u.ru_maxrss) * 1024;
}

// Reads a map straight from a file. When stop is not null, it is handed to readMapReferences so
// another thread can end the reading.
MapReferences readFile(const PathString& path, const std::atomic<bool>* stop = nullptr)
{
    std::ifstream in(path, std::ios::binary);
    BspReader reader(in);
    return readMapReferences(reader, stop);
}

} // namespace

// Qt data-driven tests: each _data slot adds rows, and the slot of the same name without _data
// runs once per row, fetching its columns.
class TestMapFile : public QObject {
    Q_OBJECT
private slots:
    // Rows for a cut-off or lying map expect both the candidate list and the refusal list to be
    // empty.
    void references_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("problem"); // a part of it; empty: none
        QTest::addColumn<QStringList>("candidates");
        QTest::addColumn<QStringList>("refused");

        const QByteArray q1 = q1Map(kQ1World);
        // The list holds one name twice and one name that differs only in case. The expected files
        // keep the case-different names apart and list the duplicate once. Textures come before
        // the sky, sound and model.
        const QByteArray q2 = q2Map(kQ2World, {"e1u1/floor", "E1U1/Wall", "e1u1/floor", "e1u1/absent"});
        const QStringList q2Files
            = {"textures/e1u1/floor.wal", "textures/E1U1/Wall.wal", "textures/e1u1/absent.wal",
               "env/unit1_rt.tga",        "sound/world/amb1.wav",   "models/objects/barrel/tris.md2"};
        QTest::newRow("Quake 1: sky and sounds, not the door's own model")
            << q1 << QString()
            << QStringList{"gfx/env/myskyrt.tga", "sound/ambience/drip.wav", "sound/doors/hydro1.wav"} << QStringList();
        QTest::newRow("Quake 2: textures once each, sky, sound, model") << q2 << QString() << q2Files << QStringList();
        // The name is 36 bytes for a 32-byte field with no ending zero. The expected path keeps
        // exactly the first 32 bytes, so "tail" must not be read.
        QTest::newRow("Quake 2: a texture name filling its field")
            << q2Map("{}", {QByteArray(32, 'x') + "tail"}) << QString()
            << QStringList{"textures/" + QString(32, u'x') + ".wal"} << QStringList();
        // Each name here is refused for one reason; only "ok/./fine" survives, as
        // textures/ok/fine.wal. The literal is split after \x01 because a C++ hex escape would
        // otherwise swallow the following b as another hex digit. The expected refusal shows that
        // control byte as ?, and refusals quote names as the map gives them.
        QTest::newRow("hostile names") << q2Map(
            "{ \"sky\" \"../../sky\" }{ \"noise\" \"..\\\\..\\\\secret.wav\" }{ \"model\" \"/etc/passwd\" }"
            "{ \"model\" \"c:\\\\boot.ini\" }{ \"noise\" \"a\x01"
            "b.wav\" }{ \"noise\" \""
                + QByteArray(300, 'n') + "\" }",
            {"../../secret", "ok/./fine"})
                                       << QString() << QStringList{"textures/ok/fine.wal"}
                                       << QStringList{"\"../../secret\" leads out of the game folder",
                                                      "is longer than 255 bytes",
                                                      "\"../../sky\" leads out of the game folder",
                                                      "\"..\\\\..\\\\secret.wav\" leads out of the game folder",
                                                      "\"/etc/passwd\" is an absolute path",
                                                      "\"c:\\\\boot.ini\" names a drive",
                                                      "\"a?b.wav\" holds a control character"};

        // Cut off and lying.
        QTest::newRow("cut off in the texture-info lump")
            << q2.left(q2.size() - 40) << "its texture-info lump runs past the end of the file" << QStringList()
            << QStringList();
        // 100 bytes end inside the lump directory, before any lump begins.
        QTest::newRow("cut off in the lump directory")
            << q2.left(100) << "its lump directory is cut off" << QStringList() << QStringList();
        // In 32-bit arithmetic, 0xFFFFFFF0 + 100 wraps to 84. The row expects the lump to be found
        // past the end even though that sum would wrap.
        QTest::newRow("an offset far beyond the end")
            << withLump(q1, 4, 0, 0xFFFFFFF0u, 100) << "its entity lump runs past the end" << QStringList()
            << QStringList();
        // Entry 8 of the directory gets offset 124, right after the header, and length 0xFFFFFFFF.
        // In 32 bits, 124 + 0xFFFFFFFF wraps to 123.
        QTest::newRow("a length far beyond the end")
            << withLump(q1, 4, 8, 124, 0xFFFFFFFFu) << "its lighting lump runs past the end" << QStringList()
            << QStringList();
        // In a q2Map the directory starts at byte 8, and entry 7 is pointed at bytes 8 to 27,
        // which are the directory itself.
        QTest::newRow("a lump inside the header")
            << withLump(q2, 8, 7, 8, 20) << "its lighting lump lies inside the header" << QStringList()
            << QStringList();
        // 100 zero bytes are not a whole number of texture-info records, and no names come from
        // the map.
        QTest::newRow("texture-info not whole records")
            << BspBuilder{MapGame::Quake2, {{0, "{}"}, {5, QByteArray(100, '\0')}}}.build()
            << "not a whole number of records" << QStringList() << QStringList();
        // Four kinds of broken entity text, each given as the whole entity lump of a q1Map.
        QTest::newRow("an entity not closed")
            << q1Map("{ \"sky\" \"x\" ") << "an entity is not closed" << QStringList() << QStringList();
        QTest::newRow("a string not closed")
            << q1Map("{ \"sky\" \"x }") << "a quoted string is not closed" << QStringList() << QStringList();
        QTest::newRow("a key without a value")
            << q1Map("{ \"sky\" }") << "a key has no value" << QStringList() << QStringList();
        QTest::newRow("text outside an entity")
            << q1Map("sky x") << "text stands outside the braces" << QStringList() << QStringList();
        // Long enough for a header, but it starts with bytes the reader does not know as a map.
        QTest::newRow("not a map") << QByteArray("PACK and more bytes") << "no known map header" << QStringList()
                                   << QStringList();
        QTest::newRow("empty") << QByteArray() << "too short for a map header" << QStringList() << QStringList();
    }
    // problem is matched as a part of the sentence, and candidates must match exactly and in
    // order. Refusals are checked by count, then each expected part must occur in at least one
    // refusal, so their order does not matter.
    void references()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, problem);
        QFETCH(QStringList, candidates);
        QFETCH(QStringList, refused);
        const Read r = readBytes(file);
        if (problem.isEmpty())
            QCOMPARE(r.problem, QString());
        else
            QVERIFY2(r.problem.contains(problem), qPrintable(r.problem));
        QCOMPARE(r.candidates, candidates);
        QCOMPARE(r.refused.size(), refused.size());
        for (const QString& part : refused)
            QVERIFY2(!r.refused.filter(part).isEmpty(), qPrintable(r.refused.join(u'\n') + "\nlacks: " + part));
    }

    // A map cut at any byte before the end of its last lump is told as such,
    // and read no further; cut after it, it reads whole.
    void everyCut()
    {
        // Two textures; the texture-info lump ends the file.
        const QByteArray whole = q2Map(kQ2World, {"e1u1/floor", "e1u1/wall"});
        const qsizetype lastEnd = whole.size(); // the texture-info lump ends the file
        // Every prefix from 0 bytes up to one byte short of the whole file must report a problem
        // and give no candidates. No cut may yield a partial list of names.
        for (qsizetype n = 0; n < lastEnd; ++n) {
            const Read r = readBytes(whole.left(n));
            QVERIFY2(!r.problem.isEmpty(), qPrintable(QStringLiteral("cut at %1").arg(n)));
            QVERIFY(r.candidates.isEmpty());
        }
        // The uncut file reads with no problem, which shows each failure above comes from the cut
        // alone.
        QCOMPARE(readBytes(whole).problem, QString());
    }

    // Every way a name is looked for: the sky's six sides in each image
    // format, a texture in each of the games' formats.
    void candidatesOfOneName()
    {
        // With one texture, the map names four files in this order: the texture, the sky, the
        // noise and the model.
        std::istringstream in(q2Map(kQ2World, {"a"}).toStdString(), std::ios::binary);
        BspReader reader(in);
        const MapReferences refs = readMapReferences(reader);
        QCOMPARE(refs.files.size(), std::size_t(4));
        QCOMPARE(refs.files[0].candidates,
                 (std::vector<QByteArray>{"textures/a.wal", "textures/a.tga", "textures/a.png", "textures/a.jpg"}));
        // The sky gives six sides in four image formats, 6 × 4 = 24 candidates, ending with the
        // down side as jpg.
        QCOMPARE(refs.files[1].candidates.size(), std::size_t(24));
        QCOMPARE(refs.files[1].candidates.back(), QByteArray("env/unit1_dn.jpg"));
    }

    // A refused name has an empty path, and an accepted name has an empty refusal.
    void assetNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("refusal");
        QTest::newRow("plain") << QByteArray("e1u1/floor") << QByteArray("e1u1/floor") << QByteArray();
        // The C++ literal is e1u1\.\\floor. Backslashes become slashes, and the "." and empty
        // parts drop out.
        QTest::newRow("backslashes, dots, doubled slashes")
            << QByteArray("e1u1\\.\\\\floor") << QByteArray("e1u1/floor") << QByteArray();
        // Two dots count as going up only as a whole part, not inside a name.
        QTest::newRow("dots inside a name") << QByteArray("a..b/c") << QByteArray("a..b/c") << QByteArray();
        // a/.. returns to the start, and the second .. climbs above it.
        QTest::newRow("up") << QByteArray("a/../../b") << QByteArray() << QByteArray("leads out of the game folder");
        QTest::newRow("absolute") << QByteArray("/etc/x") << QByteArray() << QByteArray("is an absolute path");
        QTest::newRow("absolute, Windows") << QByteArray("\\x") << QByteArray() << QByteArray("is an absolute path");
        QTest::newRow("drive") << QByteArray("C:x") << QByteArray() << QByteArray("names a drive");
        // The drive check applies after leading "." parts are dropped, so ./c:/x still names a
        // drive.
        QTest::newRow("drive after a dot") << QByteArray("./c:/x") << QByteArray() << QByteArray("names a drive");
        QTest::newRow("drive after slashes and dots")
            << QByteArray(".\\.//C:x") << QByteArray() << QByteArray("names a drive");
        // The length 3 is needed: the constructor from a plain C string would stop at the zero
        // byte and give "a".
        QTest::newRow("NUL") << QByteArray("a\0b", 3) << QByteArray() << QByteArray("holds a control character");
        QTest::newRow("line end") << QByteArray("a\nb") << QByteArray() << QByteArray("holds a control character");
        // 255 bytes is the longest name accepted; 256 is refused.
        QTest::newRow("255 bytes") << QByteArray(255, 'a') << QByteArray(255, 'a') << QByteArray();
        QTest::newRow("256 bytes") << QByteArray(256, 'a') << QByteArray() << QByteArray("is longer than 255 bytes");
        // Nothing is left once the "." parts are dropped.
        QTest::newRow("only dots") << QByteArray("./.") << QByteArray() << QByteArray("names no file");
        QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray("is empty");
    }
    // Both fields are compared in every row, so each row also checks that the other field is
    // empty.
    void assetNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, refusal);
        const AssetName a = checkAssetName(name);
        QCOMPARE(a.path, path);
        QCOMPARE(a.refusal, refusal);
    }

    // 60 MB of "{a b}": twelve million entities, read no further than the
    // bound, in memory about the lump's own size (the whole lump is read
    // first); the map is packed alone with why.
    void hostileLumpOfTinyEntities()
    {
        // Sandbox provides a fresh folder for the map to be written into.
        Sandbox box;
        const PathString map = box.path("maps/hostile.bsp");
        box.makeDir("maps");
        // 60 MiB is 62,914,560 bytes. writeHostileMap makes the lump 59 chunks: 12,373,244
        // five-byte entities.
        constexpr qint64 kLump = 60 << 20;
        writeHostileMap(map, "{a b}", kLump);
        // The peak is read after the file is written, so writing it does not count against the
        // reader.
        const qint64 before = peakMemory();

        const MapReferences refs = readFile(map);

        const qint64 grown = peakMemory() - before;
        qInfo("peak memory grew by %lld MB for a %lld MB lump", grown >> 20, kLump >> 20);
        // Growth must stay under three times the lump, which is 180 MiB.
        QVERIFY2(grown < 3 * kLump, qPrintable(QStringLiteral("%1 MB").arg(grown >> 20)));
        // The problem names the entity bound, and no file is taken from a map that breaks it.
        QVERIFY2(refs.problem.contains(QLatin1String("entities")), qPrintable(refs.problem));
        QVERIFY(refs.files.empty());
        // mapContents on the same map must list only one file and give the reader's problem as the
        // reason it is packed alone.
        const MapContents contents = mapContents(map, true);
        QCOMPARE(contents.files.size(), std::size_t(1));
        QCOMPARE(contents.packedAlone, refs.problem);
    }

    // The other bounds: keys in one entity, distinct names; the map just
    // within them is read whole.
    void entityBounds_data()
    {
        QTest::addColumn<QByteArray>("entities");
        QTest::addColumn<QString>("problem"); // a part of it; empty: none
        // One entity opened with { holding 1,025 unquoted pairs " kN v"; its closing brace is
        // added per row.
        QByteArray manyKeys = "{";
        for (int i = 0; i < 1025; ++i)
            manyKeys += " k" + QByteArray::number(i) + " v";
        QByteArray manyNames, enoughNames;
        // Entities 0 to 8191 go to enoughNames, and entity 8192 goes to manyNames. Prepending
        // enoughNames then gives manyNames all 8,193, each naming a different sound.
        for (int i = 0; i < 8193; ++i)
            (i < 8192 ? enoughNames : manyNames) += "{ noise n" + QByteArray::number(i) + ".wav }";
        manyNames.prepend(enoughNames);
        QTest::newRow("1,025 keys") << manyKeys + " }"
                                    << "keys";
        // lastIndexOf(" k") finds " k1024", so cutting there leaves exactly 1,024 keys.
        QTest::newRow("1,024 keys") << manyKeys.left(manyKeys.lastIndexOf(" k")) + " }" << QString();
        QTest::newRow("8,193 names") << manyNames << "names more than";
        QTest::newRow("8,192 names") << enoughNames << QString();
    }
    void entityBounds()
    {
        QFETCH(QByteArray, entities);
        QFETCH(QString, problem);
        // Each row's text becomes the entity lump of a q1Map.
        const Read r = readBytes(q1Map(entities));
        if (problem.isEmpty())
            QCOMPARE(r.problem, QString());
        else
            QVERIFY2(r.problem.contains(problem), qPrintable(r.problem));
        // Candidates appear only when the text is within the bounds and has noise keys. The
        // 8,192-name row gives names; the 1,024-key row has no noise and gives none.
        QCOMPARE(r.candidates.isEmpty(), !problem.isEmpty() || !entities.contains("noise"));
    }

    // The costliest text within the bounds (60 MB of entities of 1,024
    // short keys): the stop ends the reading within a second, not at its end.
    void stopWhileReadingALump()
    {
        Sandbox box;
        box.makeDir("maps");
        const PathString map = box.path("maps/keys.bsp");
        // One entity of exactly 1,024 "a b" pairs is 4,100 bytes with its braces and newline. A
        // chunk then holds 256 of them, and the 59 chunks 15,104 entities.
        QByteArray entity = "{";
        for (int i = 0; i < 1024; ++i)
            entity += " a b";
        writeHostileMap(map, entity + " }\n", 60 << 20);

        std::atomic<bool> stop{false};
        MapContents contents;
        QElapsedTimer sinceStop;
        // Only the thread writes contents, and the test reads it only after join, which makes the
        // thread's writes visible.
        std::thread reader([&] { contents = mapContents(map, true, &stop); });
        // The 200 ms head start lets the stop land while the lump is being read, not before
        // reading starts.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop = true;
        // The timer starts after the stop is set, so it measures only how long the reading takes
        // to notice it.
        sinceStop.start();
        reader.join();
        const qint64 ms = sinceStop.elapsed();
        qInfo("the reading ended %lld ms after the stop (%s)", ms, contents.stopped ? "stopped" : "at its end");
        QVERIFY2(ms < 1000, qPrintable(QString::number(ms)));
        // The reading may also have ended on its own before the stop. It then passes if the map is
        // packed alone for a reason, or is the one file.
        QVERIFY(contents.stopped || !contents.packedAlone.isEmpty() || contents.files.size() == 1);
        // Stopped or not, the map alone is the one file.
        QCOMPARE(contents.files.size(), std::size_t(1));
    }

    // Bare words, a NUL ending the text, the last of two equal keys.
    void entityText()
    {
        // The second QByteArray is built with length 9, so the zero byte and the broken text after
        // it are kept. The parser must end the text at that zero byte, or "{ broken" would be an
        // unclosed entity.
        const EntityText t = parseEntities(QByteArray("{ classname worldspawn \"Sky\" \"a\" \"sky\" \"b\" }\n{}")
                                           + QByteArray("\0{ broken", 9));
        // Unquoted classname and worldspawn are read as a key and its value.
        QCOMPARE(t.problem, QByteArray());
        QCOMPARE(t.entities.size(), std::size_t(2));
        QCOMPARE(entityValue(t.entities[0], "classname"), QByteArray("worldspawn"));
        // Keys compare without regard to case, so both "Sky" and "sky" match "SKY", and the later
        // value, "b", wins.
        QCOMPARE(entityValue(t.entities[0], "SKY"), QByteArray("b"));
        // The empty second entity has no keys, and a missing key gives an empty value.
        QCOMPARE(entityValue(t.entities[1], "sky"), QByteArray());
    }
};

// Builds main around a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestMapFile)
#include "tst_mapfile.moc"
