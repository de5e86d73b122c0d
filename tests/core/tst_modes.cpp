// The mode table: each mode's text, word, file rule and what its finds and
// entries become; the search's one-MOD-per-folder rule and the display order.
#include "TestPaths.h"
#include "core/EntryListModel.h"
#include "core/EntrySearch.h"
#include "core/FoundEntry.h"
#include "core/Modes.h"
#include "packaging/Batch.h"

#include <QtTest>
#include <tuple>

// The metatype lets EntryKind be used as a test data column.
Q_DECLARE_METATYPE(EntryKind)

class TestModes : public QObject {
    Q_OBJECT
private slots:
    // Each row traces one mode from its box text, word, file rule and kind through a sample found
    // file to the entry it makes, where that entry's item lies and the archive name its batch item
    // gets.
    void table_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<EntryKind>("kind");
        QTest::addColumn<QByteArray>("found");    // a file a search reports
        QTest::addColumn<QString>("display");     // the entry it makes
        QTest::addColumn<QByteArray>("location"); // where the entry's item lies
        QTest::addColumn<QByteArray>("archive");  // the batch item's archive name
        // The display keeps the full file name "e1m1.new.bsp", while the archive is named
        // "e1m1.exe" rather than "e1m1.new.exe".
        QTest::newRow("maps") << "Maps"
                              << "maps"
                              << "*.bsp" << EntryKind::map << QByteArray("/q/id1/maps/e1m1.new.bsp") << "e1m1.new.bsp"
                              << QByteArray("/q/id1/maps/e1m1.new.bsp") << QByteArray("e1m1.exe");
        // For MOD modes the found file sits inside the MOD's folder. The entry, its location and
        // its archive are all named after that folder.
        QTest::newRow("q1mods") << "Q1 MODs"
                                << "q1mods"
                                << "progs.dat" << EntryKind::modFolder << QByteArray("/q/ctf/progs.dat") << "ctf"
                                << QByteArray("/q/ctf") << QByteArray("ctf.exe");
        // A mode whose rule lists several files gives them comma-separated. Any one of them marks
        // the folder as a MOD.
        QTest::newRow("q2mods") << "Q2 MODs"
                                << "q2mods"
                                << "gameaarch64.so,gamei386.so,gamex86.dll,gamex86_64.dll,gamex86_64.so"
                                << EntryKind::modFolder << QByteArray("/q2/rogue/gamex86_64.so") << "rogue"
                                << QByteArray("/q2/rogue") << QByteArray("rogue.exe");
    }
    void table()
    {
        QFETCH(QString, text);
        QFETCH(QString, word);
        QFETCH(QString, rule);
        QFETCH(EntryKind, kind);
        QFETCH(QByteArray, found);
        QFETCH(QString, display);
        QFETCH(QByteArray, location);
        QFETCH(QByteArray, archive);
        // Finding the mode by text, by word and by kind must all yield the very same ModeInfo
        // object, compared as pointers.
        const ModeInfo* byText = findMode(text);
        QVERIFY(byText);
        QCOMPARE(findModeByWord(word.toStdString()), byText);
        QCOMPARE(&modeInfo(byText->kind), byText);
        QCOMPARE(byText->scannerMask, rule);
        QCOMPARE(byText->entryKind, kind);
        // Texts and words are compared exactly: neither stands for the other.
        QVERIFY(!findMode(word));
        QVERIFY(!findModeByWord(text.toStdString()));
        // Matching is case-sensitive: the upper-cased box text finds nothing.
        QVERIFY(!findMode(text.toUpper()));

        const std::optional<Entry> entry = foundEntry(*byText, nativePath(found.toStdString()), nativePath("/q/"));
        QVERIFY(entry);
        QCOMPARE(entry->kind, kind);
        QCOMPARE(entry->display, display);
        QCOMPARE(entryLocation(*entry), nativePath(location.toStdString()));
        // The output name is the bare archive name: the /out/ folder passed in is not part of it.
        const BatchItem item = byText->batchItemOf(*entry, nativePath("/out/"));
        QCOMPARE(item.display, display);
        QCOMPARE(item.outputName, nativePath(archive.toStdString()));
    }

    // What each mode's batch item is named for each target.
    void archiveNamesByTarget_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QByteArray>("found");
        QTest::addColumn<ArchiveTarget>("target");
        QTest::addColumn<QByteArray>("archive");
        // The Windows and Linux targets both give .exe names. The Package target gives .pk3 for a
        // map and .zip for a MOD.
        for (const auto& [target, map, mod] : {std::tuple{ArchiveTarget::Windows, "e1m1.exe", "ctf.exe"},
                                               {ArchiveTarget::Linux, "e1m1.exe", "ctf.exe"},
                                               {ArchiveTarget::Package, "e1m1.pk3", "ctf.zip"}}) {
            const std::string_view word = archiveTargetWords(target).settingsWord;
            QTest::addRow("map, %s", word.data())
                << "Maps" << QByteArray("/q/id1/maps/e1m1.new.bsp") << target << QByteArray(map);
            QTest::addRow("Q1 MOD, %s", word.data())
                << "Q1 MODs" << QByteArray("/q/ctf/progs.dat") << target << QByteArray(mod);
            QTest::addRow("Q2 MOD, %s", word.data())
                << "Q2 MODs" << QByteArray("/q/ctf/gamex86.dll") << target << QByteArray(mod);
        }
    }
    void archiveNamesByTarget()
    {
        QFETCH(QString, mode);
        QFETCH(QByteArray, found);
        QFETCH(ArchiveTarget, target);
        QFETCH(QByteArray, archive);
        const ModeInfo* m = findMode(mode);
        QVERIFY(m);
        const std::optional<Entry> entry = foundEntry(*m, nativePath(found.toStdString()), nativePath("/q/"));
        QVERIFY(entry);
        QCOMPARE(m->batchItemOf(*entry, nativePath("/out/"), target).outputName, nativePath(archive.toStdString()));
    }

    void boxListsEveryModeInOrder()
    {
        QCOMPARE(modeNames(), (QStringList{"Maps", "Q1 MODs", "Q2 MODs"}));
        // The no-mode text, an empty text and an empty word match no mode.
        QVERIFY(!findMode(kNoModeText));
        QVERIFY(!findMode(QString()));
        QVERIFY(!findModeByWord(""));
    }

    // /q2/ctf/{gamex86.dll,gamex86_64.dll,gamei386.so} are reported one after
    // another: one MOD. /q2/rogue/gamex86.dll is the next.
    void modFolderTakenOnce()
    {
        // take() returns true only when a file makes a new entry. Further files from the folder
        // just taken return false.
        EntryCollector collector(modeInfo(ModeKind::Q2Mods));
        QVERIFY(collector.take(nativePath("/q2/ctf/gamei386.so"), nativePath("/q2/")));
        QVERIFY(!collector.take(nativePath("/q2/ctf/gamex86.dll"), nativePath("/q2/")));
        QVERIFY(!collector.take(nativePath("/q2/ctf/gamex86_64.dll"), nativePath("/q2/")));
        QVERIFY(collector.take(nativePath("/q2/rogue/gamex86.dll"), nativePath("/q2/")));
        // Maps are never folded together, even of one name in one folder.
        EntryCollector maps(modeInfo(ModeKind::Maps));
        QVERIFY(maps.take(nativePath("/q/maps/dm1.bsp"), nativePath("/q/")));
        // Names that differ only in case are still two maps.
        QVERIFY(maps.take(nativePath("/q/maps/DM1.bsp"), nativePath("/q/")));
    }

    // The order the lists and the command line share: by text without regard
    // to case, equal texts in the order they came, each item once.
    void displayOrder()
    {
        // /b/dm1.bsp appears twice but is one item, so five of the six entries are expected back.
        std::vector<Entry> entries{
            mapEntry(nativePath("/b/dm1.bsp")), mapEntry(nativePath("/a/B.bsp")),
            mapEntry(nativePath("/c/dm1.bsp")), mapEntry(nativePath("/a/a.bsp")),
            mapEntry(nativePath("/b/dm1.bsp")), *modEntry(nativePath("/q/ctf"), ModeKind::Q1Mods)};
        QStringList order;
        for (const Entry& e : inDisplayOrder(entries))
            order << toDisplay(entryLocation(e));
        // The two dm1.bsp entries keep the order in which they were added: /b before /c.
        QCOMPARE(order,
                 (QStringList{displayPath("/a/a.bsp"), displayPath("/a/B.bsp"), displayPath("/q/ctf"),
                              displayPath("/b/dm1.bsp"), displayPath("/c/dm1.bsp")}));
        // The window's list orders them the same way.
        EntryListModel list;
        // The list is given the same entries, duplicate included, and at() sees them without a
        // flush.
        list.addAll(entries);
        QCOMPARE(list.at(2).display, QStringLiteral("ctf"));
        QCOMPARE(toDisplay(list.at(3).path), displayPath("/b/dm1.bsp"));
    }
};

QTEST_GUILESS_MAIN(TestModes)
#include "tst_modes.moc"
