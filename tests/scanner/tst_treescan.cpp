// The scanner against real folder trees built in a sandbox: event order and
// contents, the hidden and recursive switches, mask handling, links and odd
// names, folders that cannot be listed, and handlers that throw.
#include "EventLog.h"
#include "Sandbox.h"
#include "TestMount.h"
#include "platform/PathRules.h"
#include "scanner/TreeScan.h"

#include <QLocale>
#include <QScopeGuard>
#include <QtTest>
#include <filesystem>
#include <climits>
#include <fcntl.h>
#include <stdexcept>
#include <stop_token>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

QByteArray bytes(int n) { return QByteArray(n, 'x'); }

// A scanner set to search the sandbox root with the given comma-text masks.
void prepare(TTreeScanner& scanner, const Sandbox& box, const QString& masks)
{
    scanner.setInitialDirectory(box.rootString());
    scanner.setFileMaskCommaText(masks);
}

} // namespace

class TestTreeScan : public QObject {
    Q_OBJECT
private slots:
    void defaults()
    {
        TTreeScanner s;
        QVERIFY(!s.OnDirectoryFound() && !s.OnDirectoryDone() && !s.OnSearchDone() && !s.OnFileFound());
        QVERIFY(s.FileFound().empty());
        QCOMPARE(s.FileSize(), 0);
        QVERIFY(!s.SearchInProgress());
        QVERIFY(s.InitialDirectory().empty());
        QCOMPARE(s.FileMask(), QString());
        QCOMPARE(s.FileMaskCommaText(), QString());
        QVERIFY(s.Recursive());
        QVERIFY(!s.FindHiddenFiles());
        QVERIFY(!s.FindHiddenFolders());
    }

    // ~/                 mask "*.bsp"
    //   b.bsp      (2)
    //   A.bsp      (1)
    //   notes.txt
    //   maps/
    //     c.bsp    (3)
    void eventOrder()
    {
        Sandbox box;
        box.writeFile("b.bsp", bytes(2));
        box.writeFile("A.bsp", bytes(1));
        box.writeFile("notes.txt", bytes(4));
        box.writeFile("maps/c.bsp", bytes(3));

        TTreeScanner s;
        prepare(s, box, QStringLiteral("*.bsp"));
        EventLog log(s, box.rootString());
        s.StartSearch();

        // FileSize is 0 outside OnFileFound; OnDirectoryDone sees the last path set.
        const QStringList expected = {
            "found ~/ 0",          "file ~/A.bsp 1",      "file ~/b.bsp 2",      "found ~/maps/ 0",
            "file ~/maps/c.bsp 3", "done ~/maps/c.bsp 0", "done ~/maps/c.bsp 0", "search done",
        };
        QCOMPARE(log.lines, expected);
        QVERIFY(!s.SearchInProgress());
        QCOMPARE(s.InitialDirectory(), box.rootString() + "/");
    }

    void initialDirectoryNormalised_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("no separator") << "";
        QTest::newRow("one separator") << "/";
        QTest::newRow("two separators") << "//";
    }
    // ~/ holds x.bsp; however the start folder is spelt, paths have one "/".
    void initialDirectoryNormalised()
    {
        QFETCH(QString, suffix);
        Sandbox box;
        box.writeFile("x.bsp");
        TTreeScanner s;
        prepare(s, box, QStringLiteral("*.bsp"));
        s.setInitialDirectory(box.rootString() + suffix.toStdString());
        EventLog log(s, box.rootString());
        s.StartSearch();
        QCOMPARE(log.lines, QStringList({"found ~/ 0", "file ~/x.bsp 0", "done ~/x.bsp 0", "search done"}));
        QCOMPARE(s.InitialDirectory(), box.rootString() + "/");
    }

    // ~/  (the working folder during the test)
    //   here.bsp
    void emptyInitialDirectorySearchesWorkingFolder()
    {
        Sandbox box;
        box.writeFile("here.bsp");
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(toDisplay(box.rootString())));
        TTreeScanner s;
        s.setFileMask(QStringLiteral("*.bsp"));
        EventLog log(s, box.rootString());
        s.StartSearch();
        QDir::setCurrent(before);
        QCOMPARE(log.lines, QStringList({"found ~/ 0", "file ~/here.bsp 0", "done ~/here.bsp 0", "search done"}));
        QCOMPARE(s.InitialDirectory(), box.rootString() + "/");
    }

    void hiddenSwitches_data()
    {
        QTest::addColumn<bool>("files");
        QTest::addColumn<bool>("folders");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("neither") << false << false
                                 << QStringList{"found ~/ 0",      "file ~/visible.bsp 0", "found ~/shown/ 0",
                                                "done ~/shown/ 0", "done ~/shown/ 0",      "search done"};
        QTest::newRow("hidden files") << true << false
                                      << QStringList{"found ~/ 0",
                                                     "file ~/.dot.bsp 0",
                                                     "file ~/visible.bsp 0",
                                                     "found ~/shown/ 0",
                                                     "file ~/shown/.x.bsp 0",
                                                     "done ~/shown/.x.bsp 0",
                                                     "done ~/shown/.x.bsp 0",
                                                     "search done"};
        QTest::newRow("hidden folders") << false << true
                                        << QStringList{"found ~/ 0",
                                                       "file ~/visible.bsp 0",
                                                       "found ~/.hidden/ 0",
                                                       "file ~/.hidden/in.bsp 0",
                                                       "done ~/.hidden/in.bsp 0",
                                                       "found ~/shown/ 0",
                                                       "done ~/shown/ 0",
                                                       "done ~/shown/ 0",
                                                       "search done"};
        QTest::newRow("both") << true << true
                              << QStringList{"found ~/ 0",
                                             "file ~/.dot.bsp 0",
                                             "file ~/visible.bsp 0",
                                             "found ~/.hidden/ 0",
                                             "file ~/.hidden/in.bsp 0",
                                             "done ~/.hidden/in.bsp 0",
                                             "found ~/shown/ 0",
                                             "file ~/shown/.x.bsp 0",
                                             "done ~/shown/.x.bsp 0",
                                             "done ~/shown/.x.bsp 0",
                                             "search done"};
    }
    // ~/
    //   .dot.bsp
    //   visible.bsp
    //   .hidden/
    //     in.bsp
    //   shown/
    //     .x.bsp
    void hiddenSwitches()
    {
        QFETCH(bool, files);
        QFETCH(bool, folders);
        QFETCH(QStringList, expected);
        Sandbox box;
        box.writeFile(".dot.bsp");
        box.writeFile("visible.bsp");
        box.writeFile(".hidden/in.bsp");
        box.writeFile("shown/.x.bsp");
        TTreeScanner s;
        prepare(s, box, QStringLiteral("*.bsp"));
        s.setFindHiddenFiles(files);
        s.setFindHiddenFolders(folders);
        EventLog log(s, box.rootString());
        s.StartSearch();
        QCOMPARE(log.lines, expected);
    }

    // ~/
    //   a.bsp
    //   sub1/
    //     s.bsp
    //     deep/
    //   sub2/
    void notRecursive()
    {
        Sandbox box;
        box.writeFile("a.bsp");
        box.writeFile("sub1/s.bsp");
        box.makeDir("sub1/deep");
        box.makeDir("sub2");
        TTreeScanner s;
        prepare(s, box, QStringLiteral("*.bsp"));
        s.setRecursive(false);
        int hookCalls = 0;
        s.setProcessPendingEvents([&] { ++hookCalls; });
        EventLog log(s, box.rootString());
        s.StartSearch();
        QCOMPARE(log.lines,
                 QStringList({"found ~/ 0", "file ~/a.bsp 0", "found ~/sub1/ 0", "found ~/sub2/ 0", "done ~/sub2/ 0",
                              "search done"}));
        QCOMPARE(hookCalls, 1); // only the folder that was entered
    }

    // A proc file system mounted in the tree is passed by, unread, like any
    // view of the kernel's; a search that starts inside it reads it.
    //   ~/a.bsp, ~/proc/ (proc), ~/z/b.bsp
    void passesKernelFileSystemsBy()
    {
        Sandbox box;
        box.writeFile("a.bsp");
        box.writeFile("z/b.bsp");
        const PathString proc = box.makeDir("proc");
        if (::mount("proc", proc.c_str(), "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0)
            QSKIP("proc cannot be mounted here");
        const auto unmount = qScopeGuard([&] { ::umount2(proc.c_str(), MNT_DETACH); });
        TTreeScanner s;
        prepare(s, box, QStringLiteral("*.bsp"));
        EventLog log(s, box.rootString());
        s.StartSearch();
        QCOMPARE(log.lines.filter(QStringLiteral("file ")), (QStringList{"file ~/a.bsp 0", "file ~/z/b.bsp 0"}));
        QVERIFY2(log.lines.filter(QStringLiteral("/proc/")).isEmpty(), qPrintable(log.lines.join(u'|')));
        QCOMPARE(s.UnreadableCount(), 0);

        TTreeScanner inside;
        inside.setInitialDirectory(proc + "/sys/kernel/");
        inside.setFileMaskCommaText(QStringLiteral("ostype"));
        inside.setRecursive(false);
        EventLog insideLog(inside, proc);
        inside.StartSearch();
        QVERIFY2(!insideLog.lines.filter(QStringLiteral("ostype")).isEmpty(), qPrintable(insideLog.lines.join(u'|')));
    }

    // ~/
    //   top/
    //     one/
    //       a.bsp
    //     two/
    //       b.bsp
    // A handler turns Recursive off when it sees "one": "two" is not entered.
    void switchChangedByHandler()
    {
        Sandbox box;
        box.writeFile("top/one/a.bsp");
        box.writeFile("top/two/b.bsp");
        TTreeScanner s;
        prepare(s, box, QStringLiteral("*.bsp"));
        EventLog log(s, box.rootString());
        s.setOnFileFound([&](TTreeScanner* sender) {
            log.record("file", sender);
            sender->setRecursive(false);
        });
        s.StartSearch();
        QCOMPARE(log.lines,
                 QStringList({"found ~/ 0", "found ~/top/ 0", "found ~/top/one/ 0", "file ~/top/one/a.bsp 0",
                              "done ~/top/one/a.bsp 0", "found ~/top/two/ 0", "done ~/top/two/ 0", "done ~/top/two/ 0",
                              "search done"}));
    }

    // ~/
    //   x.bsp  y.BSP  z.Bsp  other.txt
    // Masks that differ only in case collapse to one; a file matched by two
    // different masks ("*.bsp", "x*") is still reported once.
    void duplicateMasks_data()
    {
        QTest::addColumn<QString>("masks");
        QTest::addColumn<QString>("kept");
        QTest::newRow("same mask in two cases") << "*.bsp,*.BSP"
                                                << "*.bsp";
        QTest::newRow("capitals first") << "*.BSP *.bsp"
                                        << "*.BSP";
        QTest::newRow("overlapping masks") << "x*,*.bsp"
                                           << "*.bsp,x*";
    }
    void duplicateMasks()
    {
        QFETCH(QString, masks);
        QFETCH(QString, kept);
        Sandbox box;
        box.writeFile("x.bsp");
        box.writeFile("y.BSP");
        box.writeFile("z.Bsp");
        box.writeFile("other.txt");
        TTreeScanner s;
        prepare(s, box, masks);
        QCOMPARE(s.FileMaskCommaText(), kept);
        EventLog log(s, box.rootString());
        s.StartSearch();
        QCOMPARE(log.lines,
                 QStringList({"found ~/ 0", "file ~/x.bsp 0", "file ~/y.BSP 0", "file ~/z.Bsp 0", "done ~/z.Bsp 0",
                              "search done"}));
    }

    // ~/
    //   a.bsp  b.txt
    //   sub/
    //     c.bsp  d.txt
    // Handlers try to change the masks mid-search; the search goes on with the
    // masks it started with, and the masks are unchanged afterwards.
    void maskWritesIgnoredDuringSearch()
    {
        Sandbox box;
        box.writeFile("a.bsp");
        box.writeFile("b.txt");
        box.writeFile("sub/c.bsp");
        box.writeFile("sub/d.txt");
        TTreeScanner s;
        prepare(s, box, QStringLiteral("*.bsp"));
        EventLog log(s, box.rootString());
        s.setOnDirectoryFound([&](TTreeScanner* sender) {
            log.record("found", sender);
            sender->setFileMask(QStringLiteral("*.txt"));
        });
        s.setOnFileFound([&](TTreeScanner* sender) {
            log.record("file", sender);
            sender->setFileMaskCommaText(QStringLiteral("*.txt,*"));
        });
        s.StartSearch();
        QCOMPARE(log.lines,
                 QStringList({"found ~/ 0", "file ~/a.bsp 0", "found ~/sub/ 0", "file ~/sub/c.bsp 0",
                              "done ~/sub/c.bsp 0", "done ~/sub/c.bsp 0", "search done"}));
        QCOMPARE(s.FileMaskCommaText(), QStringLiteral("*.bsp"));
        s.setFileMask(QStringLiteral("*.txt")); // idle again: writes take effect
        QCOMPARE(s.FileMaskCommaText(), QStringLiteral("*.txt"));
    }

    // ~/
    //   a.bsp
    //   one/
    //     two/
    //       b.bsp
    void emptyMaskListWalksFolders()
    {
        Sandbox box;
        box.writeFile("a.bsp");
        box.writeFile("one/two/b.bsp");
        TTreeScanner s;
        s.setInitialDirectory(box.rootString());
        int hookCalls = 0;
        s.setProcessPendingEvents([&] { ++hookCalls; });
        EventLog log(s, box.rootString());
        s.StartSearch();
        QCOMPARE(log.lines,
                 QStringList({"found ~/ 0", "found ~/one/ 0", "found ~/one/two/ 0", "done ~/one/two/ 0",
                              "done ~/one/two/ 0", "done ~/one/two/ 0", "search done"}));
        QCOMPARE(hookCalls, 3);
    }

    // ~/
    //   a.bsp
    //   x/
    //     y/
    //   z/
    // The hook runs first thing in every folder, before its OnDirectoryFound.
    void pendingEventsHookOncePerFolder()
    {
        Sandbox box;
        box.writeFile("a.bsp");
        box.makeDir("x/y");
        box.makeDir("z");
        TTreeScanner s;
        prepare(s, box, QStringLiteral("*.bsp"));
        EventLog log(s, box.rootString());
        s.setProcessPendingEvents([&] { log.lines.append(QStringLiteral("hook")); });
        s.StartSearch();
        QCOMPARE(log.lines,
                 QStringList({"hook", "found ~/ 0", "file ~/a.bsp 0", "hook", "found ~/x/ 0", "hook", "found ~/x/y/ 0",
                              "done ~/x/y/ 0", "done ~/x/y/ 0", "hook", "found ~/z/ 0", "done ~/z/ 0", "done ~/z/ 0",
                              "search done"}));
    }

    // ~/
    //   Maps-old/  maps/  maps2/          (folders: compared with their "/")
    //   b.bsp  A.bsp  a.bsp  B2.bsp  c.BSP
    // Case-insensitive order; names equal but for case keep a fixed order.
    void caseInsensitiveOrder()
    {
        Sandbox box;
        for (const char* name : {"b.bsp", "A.bsp", "a.bsp", "B2.bsp", "c.BSP"})
            box.writeFile(name);
        for (const char* name : {"maps", "Maps-old", "maps2"})
            box.makeDir(name);
        TTreeScanner s;
        prepare(s, box, QStringLiteral("*.bsp"));
        s.setRecursive(false);
        EventLog log(s, box.rootString());
        s.StartSearch();
        QCOMPARE(log.lines,
                 QStringList({"found ~/ 0", "file ~/A.bsp 0", "file ~/a.bsp 0", "file ~/b.bsp 0", "file ~/B2.bsp 0",
                              "file ~/c.BSP 0", "found ~/Maps-old/ 0", "found ~/maps/ 0", "found ~/maps2/ 0",
                              "done ~/maps2/ 0", "search done"}));
    }

    // ~/
    //   f.bsp  É.bsp  e.bsp
    // In an English locale accented letters sort beside their base letter.
    void localeOrder()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Sandbox box;
        for (const char* name : {"f.bsp", "\xC3\x89.bsp", "e.bsp"})
            box.writeFile(name);
        TTreeScanner s;
        prepare(s, box, QStringLiteral("*.BSP"));
        EventLog log(s, box.rootString());
        s.StartSearch();
        QLocale::setDefault(before);
        QCOMPARE(log.lines,
                 QStringList({"found ~/ 0", "file ~/e.bsp 0", QString::fromUtf8("file ~/\xC3\x89.bsp 0"),
                              "file ~/f.bsp 0", QString::fromUtf8("done ~/f.bsp 0"), "search done"}));
    }

    // ~/
    //   target.bsp (5)
    //   link.bsp -> target.bsp        a file, with the target's size
    //   broken.bsp -> missing         nothing
    //   pipe.bsp                      a FIFO: nothing
    //   pipelink.bsp -> pipe.bsp      nothing
    //   real/
    //     r.bsp (2)
    //   dirlink -> real               not a folder, not entered
    //   dirlink.bsp -> real           not a file either
    void symbolicLinks()
    {
        Sandbox box;
        box.writeFile("target.bsp", bytes(5));
        box.writeFile("real/r.bsp", bytes(2));
        const fs::path root = box.root();
        fs::create_symlink("target.bsp", root / "link.bsp");
        fs::create_symlink("missing", root / "broken.bsp");
        QCOMPARE(::mkfifo((root / "pipe.bsp").c_str(), 0600), 0);
        fs::create_symlink("pipe.bsp", root / "pipelink.bsp");
        fs::create_directory_symlink("real", root / "dirlink");
        fs::create_directory_symlink("real", root / "dirlink.bsp");
        TTreeScanner s;
        prepare(s, box, QStringLiteral("*.bsp"));
        EventLog log(s, box.rootString());
        s.StartSearch();
        QCOMPARE(log.lines,
                 QStringList({"found ~/ 0", "file ~/link.bsp 5", "file ~/target.bsp 5", "found ~/real/ 0",
                              "file ~/real/r.bsp 2", "done ~/real/r.bsp 0", "done ~/real/r.bsp 0", "search done"}));
    }

    void fileSizeLow32Bits_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint32>("reported");
        QTest::newRow("empty") << qint64(0) << qint32(0);
        QTest::newRow("largest positive") << qint64(0x7FFFFFFF) << qint32(0x7FFFFFFF);
        QTest::newRow("top bit set") << qint64(0x80000000) << qint32(INT32_MIN);
        QTest::newRow("all 32 bits set") << qint64(0xFFFFFFFF) << qint32(-1);
        QTest::newRow("above 4 GiB") << qint64(0x100000007) << qint32(7);
    }
    // ~/
    //   big.bsp                       sparse, of the given size
    void fileSizeLow32Bits()
    {
        QFETCH(qint64, size);
        QFETCH(qint32, reported);
        Sandbox box;
        fs::resize_file(box.writeFile("big.bsp"), std::uintmax_t(size));
        TTreeScanner s;
        prepare(s, box, QStringLiteral("*.bsp"));
        EventLog log(s, box.rootString());
        s.StartSearch();
        QCOMPARE(log.lines.value(1), QStringLiteral("file ~/big.bsp %1").arg(reported));
    }

    // ~/
    //   a/
    //     up -> ..                    links back up the tree
    //     self -> .
    //     l1.bsp -> l2.bsp            a loop of file links
    //     l2.bsp -> l1.bsp
    //     in.bsp
    void symbolicLinkLoopsEnd()
    {
        Sandbox box;
        box.writeFile("a/in.bsp");
        const fs::path a = box.root() / "a";
        fs::create_directory_symlink("..", a / "up");
        fs::create_directory_symlink(".", a / "self");
        fs::create_symlink("l2.bsp", a / "l1.bsp");
        fs::create_symlink("l1.bsp", a / "l2.bsp");
        TTreeScanner s;
        prepare(s, box, QStringLiteral("*"));
        EventLog log(s, box.rootString());
        s.StartSearch();
        QCOMPARE(log.lines,
                 QStringList({"found ~/ 0", "found ~/a/ 0", "file ~/a/in.bsp 0", "done ~/a/in.bsp 0",
                              "done ~/a/in.bsp 0", "search done"}));
    }

    // ~/
    //   real/
    //     r.bsp
    //   start -> real                 the start folder itself may be a link
    void startFolderMayBeLink()
    {
        Sandbox box;
        box.writeFile("real/r.bsp");
        fs::create_directory_symlink("real", box.root() / "start");
        TTreeScanner s;
        prepare(s, box, QStringLiteral("*.bsp"));
        s.setInitialDirectory(box.path("start"));
        EventLog log(s, box.rootString());
        s.StartSearch();
        QCOMPARE(log.lines,
                 QStringList({"found ~/start/ 0", "file ~/start/r.bsp 0", "done ~/start/r.bsp 0", "search done"}));
    }

    void oddNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("mask");
        QTest::newRow("spaces") << QByteArray("my  map .bsp") << "*.bsp";
        QTest::newRow("leading dash") << QByteArray("-rf.bsp") << "*.bsp";
        QTest::newRow("non-ASCII, capitals") << QByteArray("\xC3\x86R\xC3\x98 KART.BSP") << "*.bsp";
        QTest::newRow("non-ASCII mask, other case")
            << QByteArray("\xC3\x89T\xC3\x89.bsp") << QString::fromUtf8("\xC3\xA9t\xC3\xA9.BSP");
        QTest::newRow("one letter of two bytes") << QByteArray("\xC3\xB8.bsp") << "?.bsp";
        QTest::newRow("invalid UTF-8") << QByteArray("bad\xFF\xFE.bsp") << "*.bsp";
        QTest::newRow("quote and comma") << QByteArray("a\"b,c.bsp") << "*.bsp";
        QTest::newRow("newline") << QByteArray("line\nbreak.bsp") << "*.bsp";
    }
    // ~/
    //   <name> (3)                    the file itself
    //   <name>-folder/                a folder spelt the same way
    //     <name> (1)
    void oddNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, mask);
        Sandbox box;
        const std::string n = name.toStdString();
        const PathString file = box.writeFile(n, bytes(3));
        const PathString folder = box.makeDir(n + "-folder") + "/";
        const PathString inner = box.writeFile(n + "-folder/" + n, bytes(1));
        TTreeScanner s;
        prepare(s, box, mask);
        EventLog log(s, box.rootString());
        std::vector<std::pair<PathString, qint32>> files;
        s.setOnFileFound([&](TTreeScanner* sender) { files.emplace_back(sender->FileFound(), sender->FileSize()); });
        s.StartSearch();
        // Exact bytes, with no detour through text.
        const std::vector<std::pair<PathString, qint32>> expected = {{file, 3}, {inner, 1}};
        QCOMPARE(files, expected);
        QVERIFY(std::find(log.paths.begin(), log.paths.end(), folder) != log.paths.end());
    }

    void unlistableFolder_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("expected");
        const QStringList twoEvents
            = {"found ~/ 0",       "file ~/a.bsp 0",   "found ~/gone/ 0",  "done ~/gone/ 0", "found ~/z/ 0",
               "file ~/z/z.bsp 0", "done ~/z/z.bsp 0", "done ~/z/z.bsp 0", "search done"};
        QTest::newRow("removed by its own found event") << "remove in found" << twoEvents;
        QTest::newRow("removed while the parent reports files") << "remove in file" << twoEvents;
        QTest::newRow("replaced by a file") << "file in file" << twoEvents;
        QTest::newRow("swapped for a link to its parent") << "link in file" << twoEvents;
    }
    // ~/
    //   a.bsp
    //   gone/                         removed or replaced by a handler before it is entered
    //     g.bsp
    //     deeper/
    //   z/
    //     z.bsp
    void unlistableFolder()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, expected);
        Sandbox box;
        box.writeFile("a.bsp");
        box.writeFile("gone/g.bsp");
        box.makeDir("gone/deeper");
        box.writeFile("z/z.bsp");
        const fs::path gone = box.root() / "gone";
        auto replace = [&] {
            fs::remove_all(gone);
            if (how == "file in file")
                box.writeFile("gone");
            else if (how == "link in file")
                fs::create_directory_symlink(box.root(), gone);
        };
        TTreeScanner s;
        prepare(s, box, QStringLiteral("*.bsp"));
        EventLog log(s, box.rootString());
        s.setOnDirectoryFound([&](TTreeScanner* sender) {
            if (how == "remove in found" && sender->FileFound() == gone.native() + "/")
                replace();
            log.record("found", sender);
        });
        s.setOnFileFound([&](TTreeScanner* sender) {
            if (how != "remove in found" && sender->FileFound() == box.path("a.bsp"))
                replace();
            log.record("file", sender);
        });
        s.StartSearch();
        QCOMPARE(log.lines, expected);
    }

    void unreadableFolderIsTold_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("error"); // 0: any
        QTest::newRow("removed before it is entered") << "remove" << int(ENOENT);
        QTest::newRow("replaced by a file") << "file" << int(ENOTDIR);
        QTest::newRow("swapped for a link") << "link" << 0;
    }
    // ~/
    //   a.bsp
    //   gone/                         removed or replaced while a.bsp is reported
    //     g.bsp
    //   z/
    //     z.bsp
    // The folder that could not be read is told between its found and done
    // events, with why; the rest of the search goes on.
    void unreadableFolderIsTold()
    {
        QFETCH(QString, how);
        QFETCH(int, error);
        Sandbox box;
        box.writeFile("a.bsp");
        box.writeFile("gone/g.bsp");
        box.writeFile("z/z.bsp");
        const fs::path gone = box.root() / "gone";
        TTreeScanner s;
        prepare(s, box, QStringLiteral("*.bsp"));
        EventLog log(s, box.rootString());
        s.setOnFileFound([&](TTreeScanner* sender) {
            if (sender->FileFound() == box.path("a.bsp")) {
                fs::remove_all(gone);
                if (how == "file")
                    box.writeFile("gone");
                else if (how == "link")
                    fs::create_directory_symlink(box.root(), gone);
            }
            log.record("file", sender);
        });
        std::error_code told;
        s.setOnDirectoryUnreadable([&](TTreeScanner* sender) {
            told = sender->ReadError();
            log.record("unreadable", sender);
        });
        s.StartSearch();
        QCOMPARE(log.lines, QStringList({"found ~/ 0", "file ~/a.bsp 0", "found ~/gone/ 0", "unreadable ~/gone/ 0",
                                         "done ~/gone/ 0", "found ~/z/ 0", "file ~/z/z.bsp 0", "done ~/z/z.bsp 0",
                                         "done ~/z/z.bsp 0", "search done"}));
        QCOMPARE(s.UnreadableCount(), 1);
        QVERIFY(told);
        if (error)
            QCOMPARE(told.value(), error);
        QVERIFY(!s.ReadError()); // only during the event
    }

    // A damaged folder on a real file system (an ext2 image whose folder
    // inode is broken): counted and told with the kernel's reason, the
    // folders beside it searched.
    void damagedFolderOnDisk()
    {
        Sandbox box;
        const PathString mnt = box.makeDir("mnt");
        const auto mount = TestMount::withDamagedFolder(mnt, box.path("disk.img"));
        if (!mount)
            QSKIP("needs root, a loop device, mkfs.ext2 and debugfs");
        TTreeScanner s;
        s.setInitialDirectory(mnt);
        s.setFileMaskCommaText(QStringLiteral("*.bsp"));
        std::vector<PathString> files;
        s.setOnFileFound([&](TTreeScanner* sender) { files.push_back(sender->FileFound()); });
        std::vector<std::pair<PathString, std::error_code>> unreadable;
        s.setOnDirectoryUnreadable(
            [&](TTreeScanner* sender) { unreadable.emplace_back(sender->FileFound(), sender->ReadError()); });
        s.StartSearch();
        QCOMPARE(files, (std::vector<PathString>{mnt + "/good/in.bsp", mnt + "/zz/last.bsp"}));
        QCOMPARE(unreadable.size(), std::size_t(1));
        QCOMPARE(unreadable[0].first, mnt + "/bad/");
        QVERIFY2(unreadable[0].second.value() == EUCLEAN || unreadable[0].second.value() == EIO,
                 unreadable[0].second.message().c_str());
        QCOMPARE(s.UnreadableCount(), 1);
    }

    // ~/
    //   <name of 200 bytes>/ ... 30 deep (over 6,000 bytes)
    //     deep.bsp (7)
    //   top.bsp
    // A path longer than the system takes in one go is walked all the same,
    // and nothing is told as unreadable.
    void pathLongerThanTheSystemTakes()
    {
        Sandbox box;
        box.writeFile("top.bsp");
        const std::string name(200, 'd');
        PathString deep = box.rootString();
        int dir = ::open(deep.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(dir >= 0);
        for (int level = 0; level < 30; ++level) {
            QVERIFY(::mkdirat(dir, name.c_str(), 0755) == 0);
            const int next = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(dir);
            QVERIFY(next >= 0);
            dir = next;
            deep += "/" + name;
        }
        const int file = ::openat(dir, "deep.bsp", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(file >= 0 && ::write(file, "7 bytes", 7) == 7);
        ::close(file);
        ::close(dir);
        deep += "/deep.bsp";
        QVERIFY(deep.size() > PATH_MAX);

        TTreeScanner s;
        prepare(s, box, QStringLiteral("*.bsp"));
        std::vector<std::pair<PathString, qint32>> files;
        s.setOnFileFound([&](TTreeScanner* sender) { files.emplace_back(sender->FileFound(), sender->FileSize()); });
        int folders = 0;
        s.setOnDirectoryFound([&](TTreeScanner*) { ++folders; });
        s.StartSearch();
        const std::vector<std::pair<PathString, qint32>> expected = {{box.path("top.bsp"), 0}, {deep, 7}};
        QCOMPARE(files, expected);
        QCOMPARE(folders, 31);
        QCOMPARE(s.UnreadableCount(), 0);
    }

    void unlistableStartFolder_data()
    {
        QTest::addColumn<QString>("start");
        QTest::newRow("missing") << "nothing-here";
        QTest::newRow("a regular file") << "plain.bsp";
        QTest::newRow("below a regular file") << "plain.bsp/inner";
    }
    // ~/
    //   plain.bsp
    void unlistableStartFolder()
    {
        QFETCH(QString, start);
        Sandbox box;
        box.writeFile("plain.bsp");
        TTreeScanner s;
        prepare(s, box, QStringLiteral("*.bsp"));
        s.setInitialDirectory(box.path(start.toStdString()));
        EventLog log(s, box.rootString());
        s.StartSearch();
        const QString dir = "~/" + start + "/";
        QCOMPARE(log.lines, QStringList({"found " + dir + " 0", "done " + dir + " 0", "search done"}));
        QCOMPARE(s.UnreadableCount(), 1);
    }

    // ~/
    //   a.bsp
    //   one/
    //     b.bsp
    //     two/
    //       c.bsp
    // Every handler checks that no folder below the sandbox is held open.
    void noListingOpenDuringHandlers()
    {
        Sandbox box;
        box.writeFile("a.bsp");
        box.writeFile("one/b.bsp");
        box.writeFile("one/two/c.bsp");
        TTreeScanner s;
        prepare(s, box, QStringLiteral("*.bsp"));
        EventLog log(s, box.rootString());
        s.StartSearch();
        QCOMPARE(log.lines.size(), 10);
        QCOMPARE(log.openListings, 0);
    }

    void handlerThrows_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("file found") << "file" << QStringList{"found ~/ 0", "found ~/one/ 0", "file ~/one/b.bsp 0"};
        QTest::newRow("directory found") << "found" << QStringList{"found ~/ 0", "found ~/one/ 0"};
        QTest::newRow("directory done") << "done"
                                        << QStringList{"found ~/ 0", "found ~/one/ 0", "file ~/one/b.bsp 0",
                                                       "done ~/one/b.bsp 0"};
        QTest::newRow("pending-events hook") << "hook" << QStringList{"found ~/ 0"};
    }
    // ~/
    //   one/
    //     b.bsp
    //   two/
    //     c.bsp
    // The handler throws on its first call inside "one"; nothing after it runs.
    void handlerThrows()
    {
        QFETCH(QString, where);
        QFETCH(QStringList, expected);
        Sandbox box;
        box.writeFile("one/b.bsp");
        box.writeFile("two/c.bsp");
        TTreeScanner s;
        prepare(s, box, QStringLiteral("*.bsp"));
        EventLog log(s, box.rootString());
        const PathString one = box.path("one");
        auto inOne = [&](TTreeScanner* sender) { return sender->FileFound().compare(0, one.size(), one) == 0; };
        auto wrap = [&](const char* what) {
            return [&, what](TTreeScanner* sender) {
                log.record(what, sender);
                if (where == what && inOne(sender))
                    throw std::runtime_error("handler failed");
            };
        };
        s.setOnFileFound(wrap("file"));
        s.setOnDirectoryFound(wrap("found"));
        s.setOnDirectoryDone(wrap("done"));
        int hookCalls = 0;
        s.setProcessPendingEvents([&] {
            // The hook runs before FileFound moves on: its second call is for "one".
            if (where == "hook" && ++hookCalls == 2)
                throw std::runtime_error("hook failed");
        });
        const int openBefore = log.openFoldersUnderRoot();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, s.StartSearch());
        QCOMPARE(log.lines, expected); // and no "search done"
        QVERIFY(s.SearchInProgress());
        QCOMPARE(log.openFoldersUnderRoot(), openBefore); // nothing left open by the unwinding
    }

    void stopBetweenFolders_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("directory found")
            << "found" << QStringList{"found ~/ 0", "found ~/one/ 0", "file ~/one/b.bsp 0", "search done"};
        QTest::newRow("file found") << "file"
                                    << QStringList{"found ~/ 0", "found ~/one/ 0", "file ~/one/b.bsp 0", "search done"};
        QTest::newRow("directory done")
            << "done"
            << QStringList{"found ~/ 0",           "found ~/one/ 0",           "file ~/one/b.bsp 0",
                           "found ~/one/deep/ 0", "file ~/one/deep/d.bsp 0", "done ~/one/deep/d.bsp 0",
                           "search done"};
        QTest::newRow("pending-events hook") << "hook" << QStringList{"found ~/ 0", "search done"};
    }
    // ~/
    //   one/
    //     b.bsp
    //     deep/
    //       d.bsp
    //   two/
    //     c.bsp
    // A stop asked for on the first event inside "one" (or in the hook
    // before it): what that folder holds is still reported, no further folder
    // is entered, no folder is told done after it, and the search ends.
    void stopBetweenFolders()
    {
        QFETCH(QString, where);
        QFETCH(QStringList, expected);
        Sandbox box;
        box.writeFile("one/b.bsp");
        box.writeFile("one/deep/d.bsp");
        box.writeFile("two/c.bsp");
        TTreeScanner s;
        prepare(s, box, QStringLiteral("*.bsp"));
        EventLog log(s, box.rootString());
        std::stop_source stop;
        const PathString one = box.path("one");
        auto wrap = [&](const char* what) {
            return [&, what](TTreeScanner* sender) {
                log.record(what, sender);
                if (where == what && sender->FileFound().compare(0, one.size(), one) == 0)
                    stop.request_stop();
            };
        };
        s.setOnFileFound(wrap("file"));
        s.setOnDirectoryFound(wrap("found"));
        s.setOnDirectoryDone(wrap("done"));
        int hookCalls = 0;
        s.setProcessPendingEvents([&] {
            if (where == "hook" && ++hookCalls == 2)
                stop.request_stop();
        });
        const int openBefore = log.openFoldersUnderRoot();
        s.StartSearch(stop.get_token());
        QCOMPARE(log.lines, expected);
        QVERIFY(s.Stopped());
        QVERIFY(!s.SearchInProgress());
        QCOMPARE(log.openFoldersUnderRoot(), openBefore);
    }

    void searchesAgainAfterAnEarlyEnd_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("after a stop") << true;
        QTest::newRow("after a handler threw") << false;
    }
    // ~/one/b.bsp, ~/two/c.bsp, ~/two/notes.txt: a search ended in "one"
    // leaves a scanner that takes new masks and walks the whole tree.
    void searchesAgainAfterAnEarlyEnd()
    {
        QFETCH(bool, stop);
        Sandbox box;
        box.writeFile("one/b.bsp");
        box.writeFile("two/c.bsp");
        box.writeFile("two/notes.txt");
        TTreeScanner s;
        prepare(s, box, QStringLiteral("*.bsp"));
        std::stop_source source;
        s.setOnFileFound([&](TTreeScanner*) {
            if (stop)
                source.request_stop();
            else
                throw std::runtime_error("handler failed");
        });
        if (stop)
            s.StartSearch(source.get_token());
        else
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, s.StartSearch());
        s.setFileMaskCommaText(QStringLiteral("*.bsp,*.txt"));
        QCOMPARE(s.FileMaskCommaText(), QStringLiteral("*.bsp,*.txt"));
        EventLog log(s, box.rootString());
        s.StartSearch();
        QCOMPARE(log.lines,
                 QStringList({"found ~/ 0", "found ~/one/ 0", "file ~/one/b.bsp 0", "done ~/one/b.bsp 0",
                              "found ~/two/ 0", "file ~/two/c.bsp 0", "file ~/two/notes.txt 0",
                              "done ~/two/notes.txt 0", "done ~/two/notes.txt 0", "search done"}));
        QVERIFY(!s.Stopped());
        QVERIFY(!s.SearchInProgress());
    }
};

QTEST_GUILESS_MAIN(TestTreeScan)
#include "tst_treescan.moc"
