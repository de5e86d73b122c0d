// What the lists show of an entry: map titles decoded for reading, folders
// after same-named entries, and the tooltip's lines.
#include "MainWindowFixture.h"

#include "core/FoundEntry.h"
#include "packaging/BspBuilder.h"
#include "mapfile/QuakeText.h"
#include "ui/EntryText.h"

class TestEntryText : public QObject {
    Q_OBJECT
private slots:
    void decodeMapText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain ASCII") << QByteArray("The Slipgate Complex") << "The Slipgate Complex";
        QTest::newRow("UTF-8 accents") << QByteArray("H\xc3\xa9r\xc3\xa9sie One") << u"Hérésie One"_qs;
        QTest::newRow("UTF-8 beyond Latin") << QByteArray("\xd0\x9a\xd1\x80\xd0\xb5\xd0\xbf\xd0\xbe\xd1\x81\xd1\x82\xd1\x8c")
                                            << u"Крепость"_qs;
        // "Gold" in the coloured letters (high bit set) reads as the plain ones.
        QTest::newRow("Quake coloured letters") << QByteArray("\xc7\xef\xec\xe4 Keep") << "Gold Keep";
        QTest::newRow("Quake brackets and gold digits") << QByteArray("\x10\x12\x13\x11 dm") << "[01] dm";
        QTest::newRow("coloured brackets and digits") << QByteArray("\x90\x9b\x91") << "[9]";
        QTest::newRow("bar pieces") << QByteArray("\x1d\x1e\x1e\x1f") << "<-->";
        // A Latin-1 "é" alone is not UTF-8: the whole text goes through
        // Quake's set, where 0xE9 is a coloured "i".
        QTest::newRow("invalid UTF-8: a lone high byte") << QByteArray("Caf\xe9") << "Cafi";
        QTest::newRow("invalid UTF-8: cut sequence") << QByteArray("ab\xc3") << "abC";
        QTest::newRow("invalid UTF-8: overlong slash") << QByteArray("a\xc0\xaf") << "a@/";
        QTest::newRow("NUL and DEL") << QByteArray("a\x00z\x7f", 4) << "a.z<";
        QTest::newRow("empty") << QByteArray() << "";
    }
    void decodeMapText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(::decodeMapText(bytes), text);
    }

    void distinguishingFolders_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("ends");
        QTest::newRow("different folder names")
            << QStringList{"/q/id1/maps", "/q/ad/maps2"} << QStringList{"maps", "maps2"};
        QTest::newRow("same folder name, different parents")
            << QStringList{"/q/id1/maps", "/q/ad/maps", "/q2/baseq2/maps"}
            << QStringList{"id1/maps", "ad/maps", "baseq2/maps"};
        QTest::newRow("one differs late, one early")
            << QStringList{"/a/x/maps", "/b/x/maps", "/c/y/maps"} << QStringList{"a/x/maps", "b/x/maps", "y/maps"};
        QTest::newRow("one folder inside the other")
            << QStringList{"/q/maps", "/maps"} << QStringList{"q/maps", "/maps"};
        QTest::newRow("the very same folder twice") << QStringList{"/q/mods", "/q/mods"}
                                                   << QStringList{"mods", "mods"};
        QTest::newRow("the root") << QStringList{"/", "/home"} << QStringList{"/", "home"};
        // "MAPS" and "maps" read alike: the game folders tell them apart.
        QTest::newRow("maps folders in different letter case")
            << QStringList{"/q/id1/MAPS", "/q2/baseq2/maps"} << QStringList{"id1/MAPS", "baseq2/maps"};
        QTest::newRow("game folders in different letter case too")
            << QStringList{"/a/ID1/maps", "/b/id1/MAPS"} << QStringList{"a/ID1/maps", "b/id1/MAPS"};
    }
    void distinguishingFolders()
    {
        QFETCH(QStringList, folders);
        QFETCH(QStringList, ends);
        QCOMPARE(::distinguishingFolders(folders), ends);
    }

    // Same-named entries show their folders in both lists; others their
    // name alone. The tooltip holds the whole name and the folder.
    void listsShowFolders()
    {
        MainWindowFixture f;
        EntryListModel& found = f.form->foundList();
        found.add(mapEntry("/q/id1/maps/AD_Sepulcher.BSP"));
        found.add(mapEntry("/q/ad/maps/ad_sepulcher.bsp"));
        found.add(mapEntry("/q/ad/maps/e1m1.bsp"));
        found.flush();
        TEntryListBox* lbf = f.form->lbf;
        QCOMPARE(lbf->shownText(0), u"AD_Sepulcher.BSP \u2014 id1/maps"_qs);
        QCOMPARE(lbf->shownText(1), u"ad_sepulcher.bsp \u2014 ad/maps"_qs);
        QCOMPARE(lbf->shownText(2), QStringLiteral("e1m1.bsp"));
        // The shown list's own text (what is sorted, moved, packed) is the name.
        QCOMPARE(found.at(0).display, QStringLiteral("AD_Sepulcher.BSP"));

        // MODs: the folder is the parent.
        EntryListModel& selected = f.form->selectedList();
        selected.add(*modEntry("/games/quake/ctf", ModeKind::Q1Mods));
        selected.add(*modEntry("/games/quake2/ctf", ModeKind::Q2Mods));
        selected.flush();
        QCOMPARE(f.form->lbs->shownText(0), u"ctf \u2014 quake"_qs);
        QCOMPARE(f.form->lbs->shownText(1), u"ctf \u2014 quake2"_qs);
        QCOMPARE(selected.data(selected.index(0), Qt::ToolTipRole).toString(),
                 QStringLiteral("ctf\nin /games/quake\nunpacks as the contents of ctf: run it inside ctf (a Windows "
                                "archive run in a game folder makes ctf there)"));
        QCOMPARE(selected.data(selected.index(1), Qt::ToolTipRole).toString(),
                 QStringLiteral("ctf\nin /games/quake2\nunpacks as the folder ctf: run it in the game folder"));
    }

    void toolTipLines()
    {
        // A map that cannot be read still gets its name and folder first.
        const Entry map = mapEntry("/no/such/a-very-long-map-name-that-the-list-cuts.bsp");
        const QStringList lines = entryToolTipLines(map);
        QVERIFY(lines.size() >= 3);
        QCOMPARE(lines[0], QStringLiteral("a-very-long-map-name-that-the-list-cuts.bsp"));
        QCOMPARE(lines[1], QStringLiteral("in /no/such"));
        QVERIFY(lines[2].startsWith(QLatin1String("Not a Quake")));
    }

    // A titled map with a companion: every header line once, the folder once,
    // then what its archive holds.
    void toolTipOfATitledMap()
    {
        Sandbox box;
        const PathString map = box.writeFile(
            "id1/maps/dm9.bsp",
            BspBuilder{MapGame::Quake1, {{0, "{\n\"classname\" \"worldspawn\"\n\"message\" \"The Grim Hall\"\n}\n"}}}
                .build());
        box.writeFile("id1/maps/dm9.lit", "light");
        const QStringList lines = entryToolTipLines(mapEntry(map), true);
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[1], QStringLiteral("in %1").arg(toDisplay(box.path("id1/maps"))));
        QVERIFY2(lines[3].contains(QLatin1String("The Grim Hall")), qPrintable(lines.join(u'|')));
        QCOMPARE(lines[4], QStringLiteral("unpacks as id1/maps/dm9.bsp with 1 file: maps/dm9.lit"));
    }
};

QTEST_MAIN(TestEntryText)
#include "tst_entrytext.moc"
