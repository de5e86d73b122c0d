// File operations of the jobs: sizes, moves that never replace, the private
// staging folder and the removal of empty folders only.
#include "Sandbox.h"
#include "packaging/FileSizeOf.h"
#include "platform/FileOps.h"

#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Each slot builds its own Sandbox, so no case sees files left by another, and each check reads
// the files back rather than trusting what the call returns.
class TestFileOps : public QObject {
    Q_OBJECT
private slots:
    // <box>/{five (5 bytes), empty, folder/, link -> five, dangling -> gone, huge (4 GiB + 7, sparse)}
    void fileSizeOf_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<quint64>("size");
        QTest::newRow("file") << QByteArray("five") << quint64(5);
        QTest::newRow("empty file") << QByteArray("empty") << quint64(0);
        QTest::newRow("folder") << QByteArray("folder") << quint64(0);
        QTest::newRow("link to a file") << QByteArray("link") << quint64(5);
        QTest::newRow("dangling link") << QByteArray("dangling") << quint64(0);
        QTest::newRow("nothing there") << QByteArray("gone") << quint64(0);
        QTest::newRow("named pipe") << QByteArray("fifo") << quint64(0);
        // A huge archive is not empty: all of the size, not its low 32 bits (7).
        QTest::newRow("huge file, all of its size") << QByteArray("huge") << quint64((1ull << 32) + 7);
    }
    void fileSizeOf()
    {
        QFETCH(QByteArray, name);
        QFETCH(quint64, size);
        Sandbox box;
        box.writeFile("five", "12345");
        box.writeFile("empty");
        box.makeDir("folder");
        fs::create_symlink(box.path("five"), box.path("link"));
        fs::create_symlink(box.path("gone"), box.path("dangling"));
        // Only the huge row makes this file. resize_file extends it without writing any data, so
        // it can pass 4 GiB, and the case is skipped where the file system refuses.
        if (name == "huge") {
            box.writeFile("huge");
            std::error_code ec;
            fs::resize_file(box.path("huge"), (1ull << 32) + 7, ec);
            if (ec)
                QSKIP("no sparse files here");
        }
        // Every row makes the pipe, not only the fifo row. A pipe has no contents to count, so its
        // row expects 0.
        QVERIFY(::mkfifo(box.path("fifo").c_str(), 0600) == 0);
        // For the huge row this compares all 64 bits. A size cut to 32 bits would read 7 and fail.
        QCOMPARE(quint64(FileSizeOf(box.path(name.toStdString()))), size);
    }

    void moveNeverReplaces()
    {
        Sandbox box;
        const PathString from = box.writeFile("a/arc.exe", "new");
        const PathString to = box.writeFile("b/arc.exe", "old");
        // A non-empty return is the failure text. The destination already exists, so the move is
        // refused and both files keep their bytes.
        QVERIFY(!fileops::moveFileNoReplace(from, to).isEmpty());
        QCOMPARE(readWholeFile(to), QByteArray("old"));
        QCOMPARE(readWholeFile(from), QByteArray("new"));

        // Empty means it moved. The source name must be gone afterwards, not left as a copy.
        QVERIFY(fileops::moveFileNoReplace(from, box.path("b/other.exe")).isEmpty());
        QCOMPARE(readWholeFile(box.path("b/other.exe")), QByteArray("new"));
        QVERIFY(!fs::exists(from));
    }

    void moveIntoMissingFolderKeepsSource()
    {
        Sandbox box;
        const PathString from = box.writeFile("arc.exe", "new");
        // The parent folder is not created. The call fails and the source stays whole.
        QVERIFY(!fileops::moveFileNoReplace(from, box.path("nowhere/arc.exe")).isEmpty());
        QCOMPARE(readWholeFile(from), QByteArray("new"));
    }

    // The sandbox and /dev/shm lie on different file systems here: the move
    // copies, puts the copy in place without replacing, then removes the source.
    void moveAcrossFileSystems()
    {
        Sandbox box;
        // The folder name holds a non-ASCII letter, so the path goes through fromDisplay with it.
        QTemporaryDir other(QStringLiteral("/dev/shm/trelvik-\u00e6-XXXXXX"));
        // Both paths are stat'ed to compare st_dev. Equal devices mean one file system, and then
        // there is nothing to test.
        struct stat a {
        }, b{};
        if (!other.isValid() || ::stat(box.rootString().c_str(), &a) != 0
            || ::stat(fromDisplay(other.path()).c_str(), &b) != 0 || a.st_dev == b.st_dev)
            QSKIP("no second file system to move across");
        const PathString target = fromDisplay(other.path());
        const QByteArray content(300000, 'z');
        const PathString from = box.writeFile("arc.exe", content);
        ::chmod(from.c_str(), 0755);

        QVERIFY(fileops::moveFileNoReplace(from, target + "/arc.exe").isEmpty());
        QCOMPARE(readWholeFile(target + "/arc.exe"), content);
        QVERIFY(::access((target + "/arc.exe").c_str(), X_OK) == 0);
        QVERIFY(!fs::exists(from));
        // Exactly one entry means no temporary copy is left beside the target.
        QCOMPARE(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 1);

        // A second one of that name stays where it was.
        const PathString again = box.writeFile("arc.exe", "second");
        QVERIFY(!fileops::moveFileNoReplace(again, target + "/arc.exe").isEmpty());
        QCOMPARE(readWholeFile(target + "/arc.exe"), content);
        QCOMPARE(readWholeFile(again), QByteArray("second"));
        QCOMPARE(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 1);
    }

    void copyNeverReplaces()
    {
        Sandbox box;
        const PathString from = box.writeFile("m.bsp", "map");
        const PathString to = box.writeFile("s/m.bsp", "other");
        // A refused copy keeps the old bytes, and the single entry in s means no partial file
        // remains.
        QVERIFY(!fileops::copyFileNew(from, to).isEmpty());
        QCOMPARE(readWholeFile(to), QByteArray("other"));
        QCOMPARE(std::distance(fs::directory_iterator(box.path("s")), fs::directory_iterator()), 1);
    }

    void privateFolder_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("ok");
        QTest::newRow("new, parents too") << QByteArray("cache/omvd.tmp") << true;
        QTest::newRow("already there") << QByteArray("there") << true;
        QTest::newRow("a file in the way") << QByteArray("file") << false;
        QTest::newRow("under a file") << QByteArray("file/omvd.tmp") << false;
        QTest::newRow("a link in the way") << QByteArray("link") << false;
    }
    void privateFolder()
    {
        QFETCH(QByteArray, path);
        QFETCH(bool, ok);
        Sandbox box;
        box.writeFile("file", "keep");
        ::mkdir(box.path("there").c_str(), 0755);
        // The link points at a real folder, yet its row expects failure: a link standing at the
        // path is not followed.
        fs::create_symlink(box.makeDir("elsewhere"), box.path("link"));
        const PathString p = box.path(path.toStdString());

        QCOMPARE(fileops::makePrivateFolder(p).isEmpty(), ok);

        if (ok) {
            struct stat st {};
            // lstat, not stat, so a link to a folder would fail the S_ISDIR check.
            QCOMPARE(::lstat(p.c_str(), &st), 0);
            QVERIFY(S_ISDIR(st.st_mode));
            QCOMPARE(int(st.st_mode & 0777), 0700);
        }
        // In every row, failed or not, the file in the way keeps its content.
        QCOMPARE(readWholeFile(box.path("file")), QByteArray("keep"));
    }

    // <box>/t/{a/b/ (empty), c/kept.txt, d -> a link, e/ (empty)}
    void removeEmptyFoldersKeepsFilesAndLinks()
    {
        Sandbox box;
        box.makeDir("t/a/b");
        box.writeFile("t/c/kept.txt", "keep");
        box.makeDir("t/e");
        fs::create_symlink(box.path("t/c"), box.path("t/d"));

        // t/a holds only the empty t/a/b and must go too, so folders emptied by removing their
        // children count as empty. t/c holds a file and t/d is a link, so both stay.
        fileops::removeEmptyFolders(box.path("t"));

        QVERIFY(!fs::exists(box.path("t/a")));
        QVERIFY(!fs::exists(box.path("t/e")));
        QCOMPARE(readWholeFile(box.path("t/c/kept.txt")), QByteArray("keep"));
        QVERIFY(fs::is_symlink(box.path("t/d")));
    }
};

// Runs the slots without a GUI application object. The moc include below is needed because the
// Q_OBJECT class lives in this .cpp.
QTEST_GUILESS_MAIN(TestFileOps)
#include "tst_fileops.moc"
