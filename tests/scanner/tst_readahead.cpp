// What reading folders ahead of the walk could break: a folder changed after
// it was read ahead and before its turn, handlers flipping the switches, and a
// handler that throws while the read-ahead threads are busy. Each search runs
// once with read-ahead always on and once with it off; the two must report
// the same, and for one tree and a few of the changes, the events written
// out in the test, so that a fault both walks share shows too. (By default
// the threads start only on a slow disk, which a test tree in the cache
// never is.)
//
// A listing read ahead is trusted only for folders last changed before the
// clock's current step, so every tree here is left to settle before the
// search; otherwise the scanner would simply read each folder again.
#include "EventLog.h"
#include "Sandbox.h"
#include "platform/DirectoryListing.h"
#include "scanner/FolderContents.h"
#include "scanner/FolderReadAhead.h"
#include "scanner/TreeScan.h"
#include "scanner/WildcardMatch.h"

#include <QCollator>
#include <QScopeGuard>
#include <QtTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <stop_token>
#include <thread>

namespace fs = std::filesystem;

namespace {

// prefix followed by the number (built by appending: g++ 12 warns wrongly
// about "text" + std::string).
std::string numbered(const char* prefix, int i)
{
    std::string s(prefix);
    s += std::to_string(i);
    return s;
}

// f0/ … f399/, each holding x.bsp and two empty folders: enough folders that
// the read-ahead threads are busy when a handler throws or stops.
void makeBusyTree(Sandbox& box)
{
    for (int i = 0; i < 400; ++i) {
        const std::string f = numbered("f", i);
        box.writeFile(f + "/x.bsp");
        box.makeDir(f + "/g/h");
        box.makeDir(f + "/k");
    }
}

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

int threadsOfThisProcess()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0)
            return std::atoi(line.c_str() + 8);
    return -1;
}

// The event log of one search of the sandbox; change runs in OnFileFound
// (before the file is logged) and may change the tree or the scanner.
using Change = std::function<void(TTreeScanner&, const PathString& file)>;
QStringList searchLog(const Sandbox& box, bool readAhead, const Change& change, bool hiddenFolders = false)
{
    TTreeScanner s;
    s.setReadAhead(readAhead ? TTreeScanner::ReadAheadMode::Always : TTreeScanner::ReadAheadMode::Off);
    s.setInitialDirectory(box.rootString());
    s.setFileMaskCommaText(QStringLiteral("*.bsp"));
    s.setFindHiddenFolders(hiddenFolders);
    EventLog log(s, box.rootString());
    s.setOnFileFound([&](TTreeScanner* sender) {
        change(*sender, sender->FileFound());
        log.record("file", sender);
    });
    s.StartSearch();
    if (log.openListings != 0)
        log.lines.append(QStringLiteral("a folder was open during a handler"));
    return log.lines;
}

// ~/
//   a/  first.bsp              the handler runs when it sees this file
//   m/  m.bsp  keep.bsp  deep/ d.bsp
//   z/  z.bsp
//       .h/ h.bsp              hidden
// Built twice (once per search), so that each search starts from the same tree.
void buildTree(const Sandbox& box)
{
    box.writeFile("a/first.bsp");
    box.writeFile("m/m.bsp", "12");
    box.writeFile("m/keep.bsp", "1");
    box.writeFile("m/deep/d.bsp");
    box.writeFile("z/z.bsp");
    box.writeFile("z/.h/h.bsp");
    // Enough folders that the threads are still busy when the walk starts.
    for (int i = 0; i < 150; ++i)
        box.makeDir(numbered("m/deep/n", i) + "/o");
}

// The events of buildTree's 150 empty folders below base ("~/m/deep"), in
// name order: each folder found, its "o" found and done, then its own done,
// which shows the last path set (that of "o").
QStringList fillerEvents(const QString& base)
{
    QStringList names;
    for (int i = 0; i < 150; ++i)
        names << QString::fromStdString(numbered("n", i));
    names.sort();
    QStringList lines;
    for (const QString& n : names) {
        const QString o = base + "/" + n + "/o/";
        lines << "found " + base + "/" + n + "/ 0"
              << "found " + o + " 0"
              << "done " + o + " 0"
              << "done " + o + " 0";
    }
    return lines;
}

// Applies a change of the tables below (the tree is buildTree's), while
// "a/first.bsp" is being reported.
void applyChange(const QString& change, const Sandbox& box, TTreeScanner& s)
{
    const fs::path root = box.root();
    if (change == "add file")
        box.writeFile("m/new.bsp");
    else if (change == "remove file")
        fs::remove(root / "m/keep.bsp");
    else if (change == "grow file")
        box.writeFile("m/m.bsp", "123456");
    else if (change == "remove folder")
        fs::remove_all(root / "m");
    else if (change == "folder to file") {
        fs::remove_all(root / "m/deep");
        box.writeFile("m/deep");
    } else if (change == "folder to link") {
        fs::remove_all(root / "m/deep");
        fs::create_directory_symlink(root / "z", root / "m/deep");
    } else if (change == "rename folder")
        fs::rename(root / "m/deep", root / "m/zz");
    else if (change == "replace folder") { // same name, another folder
        fs::rename(root / "z", root / "old-z");
        fs::rename(root / "m", root / "z");
    } else if (change == "add subfolder")
        box.writeFile("m/deep/n3/o/p/late.bsp");
    else if (change == "recursive off")
        s.setRecursive(false);
    else if (change == "hidden folders on")
        s.setFindHiddenFolders(true);
    else if (change == "hidden files on") {
        box.writeFile("z/.dot.bsp");
        s.setFindHiddenFiles(true);
    }
}

} // namespace

class TestReadAhead : public QObject {
    Q_OBJECT
private slots:
    void changedBeforeItsTurn_data()
    {
        QTest::addColumn<QString>("change");
        for (const char* c : {"add file", "remove file", "grow file", "remove folder", "folder to file",
                              "folder to link", "rename folder", "replace folder", "add subfolder", "recursive off",
                              "hidden folders on", "hidden files on"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    // The handler changes the tree (or a switch) while "a" is reported: the
    // later folders were read ahead by then, and must be reported as they
    // stand at their turn, exactly as without read-ahead.
    void changedBeforeItsTurn()
    {
        QFETCH(QString, change);
        QStringList logs[2];
        for (const bool readAhead : {false, true}) {
            Sandbox box;
            buildTree(box);
            settle();
            const Change apply = [&](TTreeScanner& s, const PathString& file) {
                if (file == box.path("a/first.bsp"))
                    applyChange(change, box, s);
            };
            logs[readAhead] = searchLog(box, readAhead, apply);
        }
        QCOMPARE(logs[true], logs[false]);
    }

    // The events written out for buildTree, for a few of the changes above:
    // what both walks share is checked too, not only that they agree.
    void expectedEvents_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("expected");
        // A folder's "done" shows the last path set, and the root's comes last.
        const QStringList head{"found ~/ 0", "found ~/a/ 0", "file ~/a/first.bsp 0", "done ~/a/first.bsp 0"};
        const QStringList m{"found ~/m/ 0", "file ~/m/keep.bsp 1", "file ~/m/m.bsp 2"};
        const QStringList deep = QStringList{"found ~/m/deep/ 0", "file ~/m/deep/d.bsp 0"} + fillerEvents("~/m/deep")
            + QStringList{"done ~/m/deep/n99/o/ 0"};
        const QStringList mDone{"done ~/m/deep/n99/o/ 0"};
        const QStringList z{"found ~/z/ 0", "file ~/z/z.bsp 0", "done ~/z/z.bsp 0"};
        const QStringList rootDone{"done ~/z/z.bsp 0", "search done"};
        const QStringList mGone{"found ~/m/ 0", "done ~/m/ 0"};

        QTest::newRow("unchanged") << "none" << head + m + deep + mDone + z + rootDone;
        QTest::newRow("add file") << "add file"
                                  << head + m + QStringList{"file ~/m/new.bsp 0"} + deep + mDone + z + rootDone;
        QTest::newRow("grow file") << "grow file"
                                   << head + QStringList{"found ~/m/ 0", "file ~/m/keep.bsp 1", "file ~/m/m.bsp 6"}
                + deep + mDone + z + rootDone;
        QTest::newRow("folder to file") << "folder to file"
                                        << head + m + QStringList{"done ~/m/m.bsp 0"} + z + rootDone;
        // The root was listed before m went: m is still reported, but empty.
        QTest::newRow("remove folder") << "remove folder" << head + mGone + z + rootDone;
        // z is now the old m; the renamed z was not in the root's listing.
        QStringList moved = m + deep + QStringList{"done ~/m/deep/n99/o/ 0", "done ~/m/deep/n99/o/ 0"};
        moved.replaceInStrings("~/m/", "~/z/");
        QTest::newRow("replace folder") << "replace folder" << head + mGone + moved + QStringList{"search done"};
        QTest::newRow("hidden folders on") << "hidden folders on"
                                           << head + m + deep + mDone
                + QStringList{"found ~/z/ 0",        "file ~/z/z.bsp 0",    "found ~/z/.h/ 0",
                              "file ~/z/.h/h.bsp 0", "done ~/z/.h/h.bsp 0", "done ~/z/.h/h.bsp 0",
                              "done ~/z/.h/h.bsp 0", "search done"};
        QTest::newRow("hidden files on") << "hidden files on"
                                         << head + m + deep + mDone
                + QStringList{"found ~/z/ 0", "file ~/z/.dot.bsp 0", "file ~/z/z.bsp 0", "done ~/z/z.bsp 0"} + rootDone;
    }
    void expectedEvents()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, expected);
        for (const bool readAhead : {false, true}) {
            Sandbox box;
            buildTree(box);
            settle();
            const Change apply = [&](TTreeScanner& s, const PathString& file) {
                if (file == box.path("a/first.bsp"))
                    applyChange(change, box, s);
            };
            const QStringList log = searchLog(box, readAhead, apply);
            if (log != expected)
                qWarning("read-ahead %s:", readAhead ? "on" : "off");
            QCOMPARE(log, expected);
        }
    }

    // The opposite switch flip: hidden folders were being read ahead, and a
    // handler turns them off; then Recursive back on after it was off.
    void switchesFlippedBack()
    {
        QStringList logs[2];
        for (const bool readAhead : {false, true}) {
            Sandbox box;
            buildTree(box);
            box.writeFile(".top/t.bsp");
            settle();
            int calls = 0;
            logs[readAhead] = searchLog(
                box, readAhead,
                [&](TTreeScanner& s, const PathString&) {
                    ++calls;
                    if (calls == 1)
                        s.setFindHiddenFolders(false);
                    if (calls == 2)
                        s.setRecursive(false);
                    if (calls == 3)
                        s.setRecursive(true);
                },
                true);
        }
        QCOMPARE(logs[true], logs[false]);
    }

    void throwsWhileThreadsBusy_data()
    {
        QTest::addColumn<int>("at");
        QTest::newRow("first file") << 1;
        QTest::newRow("tenth file") << 10;
        QTest::newRow("hundredth file") << 100;
    }
    // ~/ f0/ … f399/, each holding x.bsp and two empty folders. A handler
    // throws at the at-th file: the exception reaches the caller, and no
    // thread and no folder handle is left behind.
    void throwsWhileThreadsBusy()
    {
        QFETCH(int, at);
        Sandbox box;
        makeBusyTree(box);
        settle();
        const int threadsBefore = threadsOfThisProcess();
        TTreeScanner s;
        s.setReadAhead(TTreeScanner::ReadAheadMode::Always);
        s.setInitialDirectory(box.rootString());
        s.setFileMask(QStringLiteral("*.bsp"));
        EventLog log(s, box.rootString());
        const int openBefore = log.openFoldersUnderRoot();
        int files = 0;
        s.setOnFileFound([&](TTreeScanner*) {
            if (++files == at)
                throw std::runtime_error("handler failed");
        });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, s.StartSearch());
        QCOMPARE(files, at);
        QVERIFY(s.SearchInProgress());
        // A joined thread leaves the process list a moment after the join.
        QTRY_COMPARE(threadsOfThisProcess(), threadsBefore);
        QCOMPARE(log.openFoldersUnderRoot(), openBefore);
        QVERIFY(!log.lines.contains(QStringLiteral("search done")));
    }

    // ~/
    //   m.bsp        seen: Recursive goes off
    //   a/           seen, not entered: Recursive goes on again
    //     f0/ … f999/
    //   y/  x.bsp
    // One thread reads ahead, in the walk's order: a, then a's subfolders,
    // more of them than may wait to be taken, all before y. The walk, which
    // passes them by, still gets y.
    void folderAfterOnesPassedBy()
    {
        Sandbox box;
        box.writeFile("m.bsp");
        for (int i = 0; i < 1000; ++i)
            box.makeDir("a/" + numbered("f", i));
        box.writeFile("y/x.bsp");
        settle();
        qputenv("TRELVIK_READ_AHEAD_THREADS", "1");
        const auto restore = qScopeGuard([] { qunsetenv("TRELVIK_READ_AHEAD_THREADS"); });
        for (const bool readAhead : {true, false}) {
            TTreeScanner s;
            s.setReadAhead(readAhead ? TTreeScanner::ReadAheadMode::Always : TTreeScanner::ReadAheadMode::Off);
            s.setInitialDirectory(box.rootString());
            s.setFileMask(QStringLiteral("*.bsp"));
            EventLog log(s, box.rootString());
            s.setOnFileFound([&](TTreeScanner* sender) {
                log.record("file", sender);
                if (sender->FileFound() == box.path("m.bsp"))
                    sender->setRecursive(false);
            });
            s.setOnDirectoryFound([&](TTreeScanner* sender) {
                log.record("found", sender);
                if (sender->FileFound() == box.path("a/"))
                    sender->setRecursive(true);
            });
            s.StartSearch();
            QCOMPARE(log.lines, (QStringList{"found ~/ 0", "file ~/m.bsp 0", "found ~/a/ 0", "found ~/y/ 0",
                                             "file ~/y/x.bsp 0", "done ~/y/x.bsp 0", "done ~/y/x.bsp 0",
                                             "search done"}));
        }
    }

    void stopWhileThreadsBusy_data() { throwsWhileThreadsBusy_data(); }
    // The same tree; the stop comes at the at-th file: the search ends
    // there, leaves no thread and no folder handle behind, and the same
    // scanner then walks the whole tree, reading ahead as before.
    void stopWhileThreadsBusy()
    {
        QFETCH(int, at);
        Sandbox box;
        makeBusyTree(box);
        settle();
        const int threadsBefore = threadsOfThisProcess();
        TTreeScanner s;
        s.setReadAhead(TTreeScanner::ReadAheadMode::Always);
        s.setInitialDirectory(box.rootString());
        s.setFileMask(QStringLiteral("*.bsp"));
        EventLog log(s, box.rootString());
        const int openBefore = log.openFoldersUnderRoot();
        std::stop_source stop;
        int files = 0;
        s.setOnFileFound([&](TTreeScanner*) {
            if (++files == at)
                stop.request_stop();
        });
        s.StartSearch(stop.get_token());
        QCOMPARE(files, at);
        QVERIFY(s.Stopped());
        QTRY_COMPARE(threadsOfThisProcess(), threadsBefore);
        QCOMPARE(log.openFoldersUnderRoot(), openBefore);
        QCOMPARE(log.lines.count(QStringLiteral("search done")), 1);

        files = 0;
        s.setOnFileFound([&](TTreeScanner*) { ++files; });
        s.StartSearch();
        QCOMPARE(files, 400);
        QVERIFY(!s.Stopped());
        QVERIFY(log.openListings == 0);
    }

    // ~/ 3000 folders in one folder and 40 levels deep: more than the
    // read-ahead keeps waiting at once. Same events either way.
    void wideAndDeepTree()
    {
        Sandbox box;
        for (int i = 0; i < 3000; ++i)
            box.makeDir(numbered("w/d", i));
        box.writeFile("w/d2999/last.bsp");
        std::string deep = "deep";
        for (int i = 0; i < 40; ++i)
            deep += numbered("/l", i);
        box.writeFile(deep + "/bottom.bsp");
        settle();
        const Change none = [](TTreeScanner&, const PathString&) {};
        QCOMPARE(searchLog(box, true, none), searchLog(box, false, none));
    }

    // ~/
    //   a/  s0/ … s599/     more folders than may wait to be taken
    //   b/  b.bsp
    // The walk passes a/ by (as it does a kernel file system's mount) and
    // waits for b/ while the threads have spent their budget below a/: b/
    // must still be read for it. (Before, the threads only ever read the
    // earliest folder queued, and this waited for ever.)
    void passedByFolderDoesNotHoldUpTheNext()
    {
        Sandbox box;
        for (int i = 0; i < 600; ++i)
            box.makeDir(numbered("a/s", i));
        box.writeFile("b/b.bsp");
        settle();

        const std::vector<WildcardMatch> masks{WildcardMatch(QStringLiteral("*.bsp"))};
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        DirectoryListing listing;
        QVERIFY(listing.open(box.rootString(), false));
        const FolderContents root = folderContentsOf(listing, masks, collator);
        listing.close();
        QCOMPARE(root.subfolders.size(), std::size_t(2));

        FolderReadAhead ahead(masks, QLocale(), 1); // one thread reads in walk order
        ahead.queueSubfolders({}, box.rootString() + "/", root);
        ahead.openGate();
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // a/ and its subfolders read
        ahead.closeGate();

        const std::optional<FolderContents> b = ahead.take({1});
        QVERIFY(b.has_value());
        QCOMPARE(b->files.size(), std::size_t(1));
    }
};

QTEST_GUILESS_MAIN(TestReadAhead)
#include "tst_readahead.moc"
