// The stand-in's one-line reasons from what 7-Zip and NSIS report: the user's
// file and the tool's own cause, long paths shortened in the middle, a full
// disk as the folder that has no space left.
#include "Sandbox.h"
#include "archiver/Messages.h"
#include "archiver/SevenZip.h"
#include "archiver/WindowsArchive.h"
#include "platform/ShortenedPath.h"

#include <QtTest>
#include <filesystem>

// Each slot passes a helper the raw text a tool printed, or a number, and compares the single line
// it gives back.
class TestStandInReasons : public QObject {
    Q_OBJECT
private slots:
    void sevenZipCause_data()
    {
        QTest::addColumn<QByteArray>("errors"); // "<box>" stands for the sandbox
        QTest::addColumn<QByteArray>("reason");
        // The path is 3 + 30 + 40 × 5 = 233 bytes, long enough that its middle must be cut out.
        const QByteArray loop = "./d" + QByteArray(30, 'x') + QByteArray("/loop").repeated(40);
        // The leading "./" is dropped from the file name, and the errno text becomes the cause.
        QTest::newRow("permission denied") << QByteArray("\nWARNING: errno=13 : Permission denied\n./secret.pak\n\n")
                                           << QByteArray("cannot read \"secret.pak\": Permission denied");
        // The sandbox really holds a dangling link at dang.txt, so the helper reports "dangling
        // link"; gone.txt does not exist at all, so the next row keeps the errno text.
        QTest::newRow("dangling link") << QByteArray("\nWARNING: errno=2 : No such file or directory\n<box>/dang.txt\n")
                                       << QByteArray("cannot read \"<box>/dang.txt\": dangling link");
        QTest::newRow("missing file, not a link")
            << QByteArray("\nWARNING: errno=2 : No such file or directory\n<box>/gone.txt\n")
            << QByteArray("cannot read \"<box>/gone.txt\": No such file or directory");
        QTest::newRow("link loop, long path")
            << QByteArray("\nWARNING: errno=40 : Too many levels of symbolic links\n" + loop + "\n")
            << QByteArray("cannot read \"" + loop.mid(2, 48) + "..." + loop.right(49) + "\": link loop");
        // When no WARNING line is present, the last non-empty line becomes the reason.
        QTest::newRow("other error, last line")
            << QByteArray("Open ERROR\nSystem ERROR:\nE_FAIL\n") << QByteArray("E_FAIL");
        QTest::newRow("nothing said") << QByteArray("\n\n") << QByteArray();
    }
    void sevenZipCause()
    {
        QFETCH(QByteArray, errors);
        QFETCH(QByteArray, reason);
        Sandbox box;
        // The link is made for every row, but only the dangling-link row names it.
        std::filesystem::create_symlink("nowhere", box.path("dang.txt"));
        // The placeholder is replaced in both the input and the expected reason, so the helper
        // sees the real absolute path of the link it checks on disk.
        const QByteArray root = QByteArray::fromStdString(box.rootString());
        errors.replace("<box>", root);
        reason.replace("<box>", root);
        QCOMPARE(QByteArray::fromStdString(standin::sevenZipCause(errors.toStdString())), reason);
    }

    // makensis names the build's links; the reason names the user's files.
    void nsisInUsersWords_data()
    {
        QTest::addColumn<QByteArray>("said");
        QTest::addColumn<QByteArray>("reason");
        // Here "src/<group>/f<n>" becomes the quoted sources[n-1]: f2 gives pak1.pak, and f9 and
        // f10 give the two entries overwritten below, whether or not the input quoted them.
        QTest::newRow("mmap of a link") << QByteArray("NSIS: File: failed creating mmap of \"src/0/f2\"")
                                        << QByteArray("NSIS: File: failed creating mmap of \"/q/mod/pak1.pak\"");
        QTest::newRow("two links, a later group")
            << QByteArray("NSIS: src/1/f9 and \"src/1/f10\" differ")
            << QByteArray("NSIS: \"/q/mod/maps/b b.bsp\" and \"/q/mod/sound/\xc3\xa6.wav\" differ");
        // f99 lies past the ten sources, "src/x" has no f<n>, and g1 is not an f name, so the text
        // stays unchanged.
        QTest::newRow("not a link of the build")
            << QByteArray("NSIS: \"src/0/f99\" and src/x and src/3/g1") << QByteArray("NSIS: \"src/0/f99\" and src/x and src/3/g1");
        // A failed NSIS write and 7-Zip's errno 28 both become a report of no space left on the
        // job folder passed as the third argument.
        QTest::newRow("full disk, NSIS") << QByteArray("NSIS: Error: deflateToFile fwrite(65536) failed")
                                         << QByteArray("no space left on \"/cache/job 1\"");
        QTest::newRow("full disk, 7-Zip") << QByteArray("7-Zip: errno=28 : No space left on device")
                                          << QByteArray("no space left on \"/cache/job 1\"");
    }
    void nsisInUsersWords()
    {
        QFETCH(QByteArray, said);
        QFETCH(QByteArray, reason);
        // This builds ten entries: two named files, then other3 to other10; indices 8 and 9 are
        // then replaced by names that hold a space and a non-ASCII letter.
        std::vector<std::string> sources = {"/q/mod/progs.dat", "/q/mod/pak1.pak"};
        for (int i = 3; i <= 10; ++i)
            sources.push_back("/q/mod/other" + std::to_string(i));
        sources[8] = "/q/mod/maps/b b.bsp";
        sources[9] = "/q/mod/sound/\xc3\xa6.wav";
        QCOMPARE(QByteArray::fromStdString(standin::inUsersWords(said.toStdString(), sources, "/cache/job 1")), reason);
    }

    void sizeInWords()
    {
        // 2684354560 is 2.5 × 2^30, written with comma groups and one decimal of GiB; 999 bytes
        // rounds to 0.0.
        QCOMPARE(standin::sizeInWords(2684354560ull), std::string("2,684,354,560 bytes (2.5 GiB)"));
        QCOMPARE(standin::sizeInWords(999), std::string("999 bytes (0.0 GiB)"));
    }

    void shortenedPath_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("maxBytes");
        // shortenedPath takes no limit, so maxBytes is only the bound that is checked; the limit
        // of 8 here proves the short path comes back at full length.
        QTest::newRow("short stays") << QByteArray("/a/b.txt") << 8;
        QTest::newRow("exactly 100") << QByteArray(100, 'a') << 100;
        QTest::newRow("long ASCII") << QByteArray(250, 'a') << 100;
        // This row is 240 bytes of two-byte letters, and the next is 240 bytes of three-byte ones,
        // so a byte-exact cut would split a letter.
        QTest::newRow("long, two-byte letters") << QByteArray("\xc3\xa6").repeated(120) << 100;
        QTest::newRow("long, three-byte letters") << QByteArray("\xe2\x82\xac").repeated(80) << 100;
    }
    void shortenedPath()
    {
        QFETCH(QByteArray, path);
        QFETCH(int, maxBytes);
        const QByteArray shown = QByteArray::fromStdString(paths::shortenedPath(path.toStdString()));
        QVERIFY(shown.size() <= maxBytes);
        // Cut between whole characters only.
        QCOMPARE(QString::fromUtf8(shown).toUtf8(), shown);
        QVERIFY(!QString::fromUtf8(shown).contains(QChar::ReplacementCharacter));
        // The "..." check applies only above 100 bytes, so the exactly-100 row passes without it.
        if (path.size() > 100) {
            QVERIFY(shown.contains("..."));
            // The text before "..." must be a prefix of the original path, and the text after it a
            // suffix.
            QVERIFY(path.startsWith(shown.left(shown.indexOf("..."))));
            QVERIFY(path.endsWith(shown.mid(shown.indexOf("...") + 3)));
        }
    }
};

QTEST_GUILESS_MAIN(TestStandInReasons)
#include "tst_standinreasons.moc"
