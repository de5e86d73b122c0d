// The entry lists: sorted by display text without regard to case, stable for
// equal texts, each entry keeping its own path, and selections surviving the
// bulk merge and bulk removal.
#include "TestPaths.h"
#include "core/EntryListModel.h"
#include "core/FoundEntry.h"

#include <QItemSelectionModel>
#include <QtTest>

namespace {
// Reads entries through count() and at(), so the list includes entries that are still pending as
// well as flushed rows.
QStringList displays(EntryListModel& m)
{
    QStringList out;
    for (int i = 0; i < m.count(); ++i)
        out << m.at(i).display;
    return out;
}
// Paths are turned into display text so they can be compared with displayPath strings on every
// platform.
QStringList pathsOf(EntryListModel& m)
{
    QStringList out;
    for (int i = 0; i < m.count(); ++i)
        out << toDisplay(m.at(i).path);
    return out;
}
} // namespace

class TestEntryList : public QObject {
    Q_OBJECT
private slots:
    void sortedWithoutCase()
    {
        EntryListModel m;
        for (const char* name : {"c.bsp", "B.bsp", "a.bsp", "A.bsp", "b.bsp"})
            m.add({name, nativePath(std::string("/p/") + name)});
        // The adding order was c, B, a, A, b. The sort ignores case and is stable, so "a" (added
        // third) precedes "A" (fourth) and "B" (second) precedes "b" (fifth).
        QCOMPARE(displays(m), (QStringList{"a.bsp", "A.bsp", "B.bsp", "b.bsp", "c.bsp"}));
        // Equal texts keep the order they were added in, with their own paths.
        QCOMPARE(pathsOf(m),
                 (QStringList{displayPath("/p/a.bsp"), displayPath("/p/A.bsp"), displayPath("/p/B.bsp"),
                              displayPath("/p/b.bsp"), displayPath("/p/c.bsp")}));
    }

    void duplicatesKeepTheirPaths()
    {
        EntryListModel m;
        m.add({"dm1.bsp", nativePath("/q/id1/maps/dm1.bsp")});
        // Flushing between adds puts the first dm1.bsp into the view before its twin arrives. The
        // later merge must still place the newcomer after it.
        m.flush();
        m.add({"dm1.bsp", nativePath("/q/other/maps/dm1.bsp")});
        m.add({"dm0.bsp", nativePath("/q/dm0.bsp")});
        QCOMPARE(displays(m), (QStringList{"dm0.bsp", "dm1.bsp", "dm1.bsp"}));
        // The one listed first stays first among equals.
        QCOMPARE(pathsOf(m),
                 (QStringList{displayPath("/q/dm0.bsp"), displayPath("/q/id1/maps/dm1.bsp"),
                              displayPath("/q/other/maps/dm1.bsp")}));
    }

    void viewSeesRowsOnlyAfterFlush()
    {
        EntryListModel m;
        m.add({"x", nativePath("/x")});
        // add() only queues the entry, so a view sees no row yet.
        QCOMPARE(m.rowCount(), 0);
        QVERIFY(m.hasPending());
        QCOMPARE(m.count(), 1); // the entry operations see it at once
        QCOMPARE(m.rowCount(), 1);
    }

    void selectionFollowsMerge()
    {
        // b and d are selected; a, c, e arrive in one merge around them.
        EntryListModel m;
        m.addAll({{"b", nativePath("/b")}, {"d", nativePath("/d")}});
        m.flush();
        // The selection model follows its rows only through the model's change notifications, so a
        // merge that reset the model or misreported rows would lose or shift "b" and "d".
        QItemSelectionModel sel(&m);
        sel.select(m.index(0), QItemSelectionModel::Select);
        sel.select(m.index(1), QItemSelectionModel::Select);
        m.addAll({{"e", nativePath("/e")}, {"a", nativePath("/a")}, {"c", nativePath("/c")}});
        m.flush();
        QCOMPARE(displays(m), (QStringList{"a", "b", "c", "d", "e"}));
        QStringList selected;
        for (int i = 0; i < m.rowCount(); ++i)
            if (sel.isSelected(m.index(i)))
                selected << m.at(i).display;
        QCOMPARE(selected, (QStringList{"b", "d"}));
    }

    void removeRows_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QStringList>("left");
        // Row 3, "d", is selected before each removal. Wherever "d" survives it must stay
        // selected, and no other row may become selected.
        QTest::newRow("scattered") << QList<int>{0, 2, 4} << QStringList{"b", "d"};
        QTest::newRow("tail") << QList<int>{3, 4} << QStringList{"a", "b", "c"};
        QTest::newRow("all") << QList<int>{0, 1, 2, 3, 4} << QStringList{};
        QTest::newRow("none") << QList<int>{} << QStringList{"a", "b", "c", "d", "e"};
    }
    void removeRows()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QStringList, left);
        EntryListModel m;
        m.addAll({{"a", nativePath("/a")},
                  {"b", nativePath("/b")},
                  {"c", nativePath("/c")},
                  {"d", nativePath("/d")},
                  {"e", nativePath("/e")}});
        m.flush();
        QItemSelectionModel sel(&m);
        sel.select(m.index(3), QItemSelectionModel::Select); // "d"
        QSignalSpy removed(&m, &QAbstractItemModel::rowsRemoved);
        // The QList of rows is copied into the std::vector the model's bulk removal takes.
        m.removeRows(std::vector<int>(rows.begin(), rows.end()));
        QCOMPARE(displays(m), left);
        for (int i = 0; i < m.rowCount(); ++i)
            QCOMPARE(sel.isSelected(m.index(i)), m.at(i).display == "d");
        QCOMPARE(removed.count(), rows.isEmpty() ? 0 : 1); // one step, not one per row
    }

    void bulkMergeIsOneStep()
    {
        EntryListModel m;
        std::vector<Entry> many;
        for (int i = 0; i < 1000; ++i)
            many.push_back({QStringLiteral("m%1").arg(999 - i), nativePath("/m")});
        m.addAll(std::move(many));
        // The spy is attached after addAll and before flush, so it counts only the insertions
        // flush reports.
        QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
        m.flush();
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(m.at(0).display, QStringLiteral("m0"));
        // The comparison is by text, not by number: "m10" sorts before "m2". "m0" is still the
        // smallest text and "m999" the largest.
        QCOMPARE(m.at(999).display, QStringLiteral("m999"));
    }

    // The entries a search makes keep every name as the file system has it:
    // on Linux ":" and "\\" are letters, not separators.
    void foundEntriesKeepTheirNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("leading dash") << QByteArray("-rf");
        QTest::newRow("non-ASCII") << QByteArray("sp\xc3\xa6l");
        // The rows below use bytes that only platforms taking any byte in a name allow in a file
        // name.
        if (!kNamesTakeAnyByte)
            return;
        QTest::newRow("colon") << QByteArray("dm:1");
        QTest::newRow("drive-like") << QByteArray("C:");
        QTest::newRow("backslash") << QByteArray("a\\b");
        QTest::newRow("newline") << QByteArray("new\nline");
        QTest::newRow("not UTF-8") << QByteArray("caf\xe9\xff");
    }
    void foundEntriesKeepTheirNames()
    {
        QFETCH(QByteArray, name);
        // The name is built straight from its raw bytes, with no decoding step that could change
        // them.
        const PathString n = fromNativeBytes(name.toStdString());
        // A folder whose name holds what Windows would read as a drive and a separator.
        const PathString folder = nativePath(kNamesTakeAnyByte ? "/games/q:\\x/" : "/games/q x/");
        const PathString map = folder + n + TPATH(".bsp");
        // A map's entry displays the file name with its extension. Its path and location are the
        // map file itself, and it keeps the folder the search started from.
        const std::optional<Entry> m = foundEntry(*findMode(kModeMaps), map, nativePath("/games/"));
        QVERIFY(m);
        QCOMPARE(m->display, toDisplay(n + TPATH(".bsp")));
        QCOMPARE(m->path, map);
        QCOMPARE(m->searchedFolder, nativePath("/games/"));
        QCOMPARE(entryLocation(*m), map);

        // For a Q1 MOD the found file is progs.dat inside the MOD's folder. The entry displays the
        // folder's name, keeps the parent folder as its path and gives parent plus name as its
        // location.
        const std::optional<Entry> mod
            = foundEntry(*findMode(kModeQ1Mods), folder + n + kPathSeparator + TPATH("progs.dat"));
        QVERIFY(mod);
        QCOMPARE(mod->display, toDisplay(n));
        QCOMPARE(mod->nativeName(), n);
        QCOMPARE(mod->path, folder);
        QCOMPARE(entryLocation(*mod), folder + n);
    }

    void clearDropsPendingToo()
    {
        EntryListModel m;
        // One entry is flushed and one is left pending, so clear() must drop both to reach a count
        // of 0.
        m.add({"a", nativePath("/a")});
        m.flush();
        m.add({"b", nativePath("/b")});
        m.clear();
        QCOMPARE(m.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestEntryList)
#include "tst_entrylist.moc"
