// What a map's header says, for its game folder and its tooltip; and that the
// found list asks for the tooltip only when one shows.
#include "Sandbox.h"
#include "core/EntryListModel.h"
#include "mapfile/BspHeader.h"
#include "ui/MapToolTip.h"

#include <QtTest>

namespace {

// Writes v low byte first: le32(29) gives the bytes 29, 0, 0, 0.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

// A map with the given magic (and version) whose entity lump, first, holds
// entities; lumpTable is the size of the rest of the lump directory.
QByteArray map(const QByteArray& magic, const QByteArray& entities, int lumpTable)
{
    // The header is the magic, 8 bytes for the entity lump's offset and length, then lumpTable
    // bytes. The entities follow at once, so their offset is the header size. For example, with
    // the 4-byte Quake 1 magic and 14 * 8 = 112, the header and entity offset are 124.
    const int header = magic.size() + 8 + lumpTable;
    return magic + le32(quint32(header)) + le32(quint32(entities.size())) + QByteArray(lumpTable, '\0') + entities;
}

} // namespace

class TestBspHeader : public QObject {
    Q_OBJECT
private slots:
    void header_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Kept as an int, since only the int form is registered as a column type here.
        QTest::addColumn<int>("game"); // MapGame
        QTest::addColumn<QString>("toolTip");
        // Only the first entity's message becomes the title; the second entity must not appear.
        const QByteArray world = "{\n\"classname\" \"worldspawn\"\n\"message\" \"The Slipgate Complex\"\n}\n"
                                 "{\n\"message\" \"not the first entity\"\n}\n";
        // Quake 1 maps have no text magic; the version number 29, as four bytes, stands in that
        // place.
        const QByteArray q1 = le32(29);
        QTest::newRow("Quake 1, version 29")
            << map(q1, world, 14 * 8) << int(MapGame::Quake1) << "Quake map (BSP 29)\n\"The Slipgate Complex\"";
        QTest::newRow("BSP2") << map("BSP2", world, 14 * 8) << int(MapGame::Quake1)
                              << "Quake map (BSP2)\n\"The Slipgate Complex\"";
        // With no message there is no second line in the tooltip.
        QTest::newRow("2PSB, no title") << map("2PSB", "{ \"classname\" \"worldspawn\" }", 14 * 8)
                                        << int(MapGame::Quake1) << "Quake map (2PSB)";
        // The escaped "\\n" puts a backslash and n into the map text; the tooltip shows it as a
        // space.
        QTest::newRow("Quake 2, IBSP 38") << map("IBSP" + le32(38), "{\"message\" \"The Edge\\nby id\"}", 18 * 8)
                                          << int(MapGame::Quake2) << "Quake 2 map (IBSP 38)\n\"The Edge by id\"";
        QTest::newRow("Quake's gold letters") << map(q1, "{\"message\" \"\xc7\xef\xec\xe4 hall\"}", 14 * 8)
                                              << int(MapGame::Quake1) << "Quake map (BSP 29)\n\"Gold hall\"";
        // The file is 20 bytes long but claims its entity lump at offset 5000. The game is still
        // recognised, but no title is read.
        QTest::newRow("entity lump beyond the end")
            << (q1 + le32(5000) + le32(100) + QByteArray(8, '\0')) << int(MapGame::Quake1) << "Quake map (BSP 29)";
        // The IBSP magic with any version but 38 is rejected, and the message names the version it
        // found.
        QTest::newRow("IBSP of another version") << map("IBSP" + le32(46), world, 18 * 8) << int(MapGame::Unknown)
                                                 << "Not a Quake or Quake 2 map: IBSP version 46";
        QTest::newRow("Half-Life") << map(le32(30), world, 14 * 8) << int(MapGame::Unknown)
                                   << "Not a Quake or Quake 2 map: no known map header";
        QTest::newRow("too short") << QByteArray("IBSP") << int(MapGame::Unknown)
                                   << "Not a Quake or Quake 2 map: too short for a map header";
        QTest::newRow("empty") << QByteArray() << int(MapGame::Unknown)
                               << "Not a Quake or Quake 2 map: too short for a map header";
    }
    void header()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, game);
        QFETCH(QString, toolTip);
        Sandbox box;
        const PathString file = box.writeFile("m.bsp", content);
        QCOMPARE(int(readMapHeader(file).game), game);
        QCOMPARE(mapHeaderText(readMapHeader(file)), toolTip);
        // Every row that is not Quake1, Unknown ones included, expects "baseq2".
        QCOMPARE(gameFolder(MapGame(game)), PathString(game == int(MapGame::Quake1) ? "id1" : "baseq2"));
    }

    void missingFileIsNoMap()
    {
        // A missing file gives Unknown, the same as unreadable content.
        QCOMPARE(readMapHeader("/no/such/map.bsp").game, MapGame::Unknown);
        QVERIFY(mapHeaderText(readMapHeader("/no/such/map.bsp")).startsWith(QLatin1String("Not a Quake")));
    }

    // The provider runs when a view asks for a tooltip, never while entries
    // are added and merged.
    void toolTipIsLazy()
    {
        EntryListModel model;
        int asked = 0;
        // The provider counts its calls and answers only for entries with an empty name. The "ctf"
        // entry, which has a name, gets an empty answer.
        model.setToolTipProvider([&](const Entry& e) {
            ++asked;
            return e.name.empty() ? QStringLiteral("tip for ") + e.display : QString();
        });
        for (int i = 0; i < 100; ++i)
            model.add({QStringLiteral("m%1.bsp").arg(i), "/maps/m" + std::to_string(i) + ".bsp"});
        model.add({QStringLiteral("ctf"), "/quake/", "ctf"});
        model.flush();
        QCOMPARE(model.data(model.index(0), Qt::DisplayRole).toString(), QStringLiteral("ctf"));
        // Reading DisplayRole, and flushing, must not call the provider; only the ToolTipRole read
        // below may.
        QCOMPARE(asked, 0);
        QCOMPARE(model.data(model.index(1), Qt::ToolTipRole).toString(), QStringLiteral("tip for m0.bsp"));
        QCOMPARE(asked, 1);
        // An empty answer (a MOD entry) falls back to the path.
        QCOMPARE(model.data(model.index(0), Qt::ToolTipRole).toString(), QStringLiteral("/quake/"));
    }
};

QTEST_GUILESS_MAIN(TestBspHeader)
#include "tst_bspheader.moc"
