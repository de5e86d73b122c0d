// Opening below a folder without following links (platform/BeneathFolder.h),
// the kernel's way and part by part, and staging copies from the handles.
#include "Sandbox.h"
#include "TestMount.h"
#include "packaging/StagedTree.h"
#include "platform/BeneathFolder.h"

#include <QtTest>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using beneath::Kind;

// Registering beneath::Kind as a metatype is what lets it be a QTest column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(beneath::Kind)

namespace {

// The fixture, below <box>/root:
//   file.txt, dir/inner.txt            files
//   link.txt -> file.txt               dirlink -> dir
//   dir/back -> ../file.txt            absin -> <box>/root/file.txt
//   up -> ../outside.txt               abs -> <box>/outside.txt
//   loop -> loop                       dangling -> nowhere
//   pipe                               a named pipe
//   <box>/outside.txt
void makeTree(const Sandbox& box)
{
    box.writeFile("root/file.txt", "file");
    box.writeFile("root/dir/inner.txt", "inner");
    box.writeFile("outside.txt", "outside");
    // A relative target resolves from the link's own folder, so "file.txt" here is root/file.txt,
    // and "../file.txt" from dir (next lines) climbs only back to root, staying inside.
    fs::create_symlink("file.txt", box.path("root/link.txt"));
    fs::create_symlink("dir", box.path("root/dirlink"));
    fs::create_symlink("../file.txt", box.path("root/dir/back"));
    // An absolute target that still lands inside root; its twin "abs" below lands outside it.
    fs::create_symlink(box.path("root/file.txt"), box.path("root/absin"));
    // From root, ".." reaches <box>, so this link points outside the folder being opened.
    fs::create_symlink("../outside.txt", box.path("root/up"));
    fs::create_symlink(box.path("outside.txt"), box.path("root/abs"));
    // A link to itself can never resolve; the following row expects Loop for it.
    fs::create_symlink("loop", box.path("root/loop"));
    fs::create_symlink("nowhere", box.path("root/dangling"));
    ::mkfifo(box.path("root/pipe").c_str(), 0600);
}

} // namespace

class TestBeneathFolder : public QObject {
    Q_OBJECT
private slots:
    // Runs after every row of every test, so a row that switched to part-by-part mode never leaves
    // that mode on for the next row.
    void cleanup() { beneath::setPartByPartForTesting(false); }

    void opens_data()
    {
        QTest::addColumn<bool>("partByPart");
        QTest::addColumn<QByteArray>("relative");
        QTest::addColumn<Kind>("withoutLinks");   // openBelow
        QTest::addColumn<Kind>("followingInside"); // openFollowingInside
        QTest::addColumn<QByteArray>("content");   // of the file reached, if any
        struct Row {
            const char* name;
            const char* relative;
            Kind without, following;
            const char* content;
        };
        // The two kinds differ only where links are met. openBelow reports Link for any link, even
        // one in the middle of the path such as dirlink/inner.txt. openFollowingInside follows a
        // link while it stays below root. A ".." written in the name is Outside for both, even
        // when it comes back in.
        const Row rows[] = {
            {"a file", "file.txt", Kind::File, Kind::File, "file"},
            {"a file in a folder", "dir/inner.txt", Kind::File, Kind::File, "inner"},
            {"a folder", "dir", Kind::Folder, Kind::Folder, ""},
            {"a link to a file inside", "link.txt", Kind::Link, Kind::File, "file"},
            {"through a folder link inside", "dirlink/inner.txt", Kind::Link, Kind::File, "inner"},
            {"a link up and back down", "dir/back", Kind::Link, Kind::File, "file"},
            {"an absolute link inside", "absin", Kind::Link, Kind::File, "file"},
            {"a link out, relative", "up", Kind::Link, Kind::Outside, ""},
            {"a link out, absolute", "abs", Kind::Link, Kind::Outside, ""},
            {"a link loop", "loop", Kind::Link, Kind::Loop, ""},
            {"a dangling link", "dangling", Kind::Link, Kind::Missing, ""},
            {"a named pipe, never waited on", "pipe", Kind::Special, Kind::Special, ""},
            {"up and out by name", "../root/file.txt", Kind::Outside, Kind::Outside, ""},
            {"nothing", "nothing", Kind::Missing, Kind::Missing, ""},
            {"a file where a folder should be", "file.txt/x", Kind::Missing, Kind::Missing, ""},
        };
        // Every row runs twice, once in kernel mode and once part by part: 15 rows give 30 cases,
        // named like "part by part, a link loop".
        for (const bool partByPart : {false, true})
            for (const Row& r : rows)
                QTest::addRow("%s, %s", partByPart ? "part by part" : "kernel", r.name)
                    << partByPart << QByteArray(r.relative) << r.without << r.following << QByteArray(r.content);
    }
    void opens()
    {
        QFETCH(bool, partByPart);
        QFETCH(QByteArray, relative);
        QFETCH(Kind, withoutLinks);
        QFETCH(Kind, followingInside);
        QFETCH(QByteArray, content);
        Sandbox box;
        makeTree(box);
        // Set before any open, so the root itself and both calls below use the mode of this row.
        beneath::setPartByPartForTesting(partByPart);
        beneath::Opened root = beneath::openPath(box.path("root"));
        QCOMPARE(root.kind, Kind::Folder);
        // The test requires pathOf to give the canonical path of the handle's folder. That path is
        // also passed to openFollowingInside.
        const PathString rootPath = beneath::pathOf(root.handle);
        QCOMPARE(rootPath, fs::canonical(box.path("root")).native());

        const beneath::Opened plain = beneath::openBelow(root.handle, relative.toStdString());
        QCOMPARE(plain.kind, withoutLinks);
        const beneath::Opened followed = beneath::openFollowingInside(root.handle, rootPath, relative.toStdString());
        QCOMPARE(followed.kind, followingInside);
        // Only File and Folder outcomes hand back a handle; Link, Outside, Loop, Missing and
        // Special carry none.
        QCOMPARE(followed.handle.valid(), followingInside == Kind::File || followingInside == Kind::Folder);
        // Folders and failures have no content to compare, so only files go on.
        if (followingInside != Kind::File)
            return;
        QCOMPARE(followed.bytes, std::uint64_t(content.size()));
        // 64 bytes is more than any content in the rows (the longest is "inner", 5 bytes). pread
        // at offset 0 reads from the start whatever the handle's position, and left(n) keeps only
        // the bytes read.
        QByteArray read(64, '\0');
        const ssize_t n = ::pread(followed.handle.native(), read.data(), std::size_t(read.size()), 0);
        QCOMPARE(read.left(int(n)), content);
    }

    // A staged copy keeps the file's bytes and date as they were when it was
    // opened: it is the archiver's own, and a later write to the source (in
    // place, by another program) changes nothing of it.
    void stagedCopyIsTheArchiversOwn()
    {
        Sandbox box;
        const PathString source = box.writeFile("item/big.pak", noise(3 << 20, 5));
        box.makeDir("staged");
        // Moving the date 48 hours back means a staged file stamped with the current time would
        // fail the check below.
        const auto date = fs::last_write_time(source) - std::chrono::hours(48);
        fs::last_write_time(source, date);
        beneath::Opened item = beneath::openPath(box.path("item"));
        beneath::Opened into = beneath::openPath(box.path("staged"));
        beneath::Opened file = beneath::openIn(item.handle, "big.pak");
        QCOMPARE(file.kind, Kind::File);

        // stageFile reports through this argument whether it made a reflink or a byte copy, and
        // the later checks depend on which.
        beneath::StagedBy by = beneath::StagedBy::Copy;
        QCOMPARE(beneath::stageFile(file.handle, into.handle, "big.pak", by), 0);
        qInfo() << "staged by" << (by == beneath::StagedBy::Reflink ? "reflink" : "copy");
        // The source is rewritten only after staging; the staged file must still hold the first
        // bytes and date.
        box.writeFile("item/big.pak", "changed afterwards");

        QCOMPARE(readWholeFile(box.path("staged/big.pak")), noise(3 << 20, 5));
        QCOMPARE(fs::last_write_time(box.path("staged/big.pak")), date);
        // A name already there is never replaced.
        QCOMPARE(beneath::stageFile(file.handle, into.handle, "big.pak", by), EEXIST);
        // A stop leaves nothing under the name.
        QCOMPARE(beneath::stageFile(file.handle, into.handle, "stopped.pak", by, [] { return true; }),
                 by == beneath::StagedBy::Reflink ? 0 : ECANCELED);
        if (by == beneath::StagedBy::Copy)
            QVERIFY(!fs::exists(box.path("staged/stopped.pak")));
    }

    // Where the file system makes reflinks, a staged MOD costs no second
    // copy of its bytes, and is still the archiver's own. Fixture, on a btrfs
    // image mounted at <box>/disk:
    //   quake/big/pak0.pak .. pak3.pak   16 MB each
    //   quake/big/sub/readme.txt
    void stagedModOnReflinksCostsNoSecondCopy()
    {
        Sandbox box;
        const PathString disk = box.makeDir("disk");
        // A null result means no reflink file system could be mounted, and the test is skipped.
        const auto mount = TestMount::withReflinks(disk, box.path("btrfs.img"));
        if (!mount)
            QSKIP("needs root, a loop device and mkfs.btrfs");
        const std::string big = "disk/quake/big/";
        // Four files of 16 MiB (16 << 20 bytes) each, seeded 0 to 3, give 64 MiB of data.
        for (int i = 0; i < 4; ++i)
            box.writeFile(big + "pak" + std::to_string(i) + ".pak", noise(16 << 20, quint32(i)));
        box.writeFile(big + "sub/readme.txt", "readme");
        const PathString staged = box.makeDir("disk/staged");
        ::sync();
        const auto freeBefore = fs::space(disk).available;

        StagedTree tree;
        // An empty QString means success; tree is filled with what was staged.
        QCOMPARE(stageModTree(box.path("disk/quake/big"), {}, {staged, {}, {}, {}}, tree), QString());
        ::sync();
        const auto freeAfter = fs::space(disk).available;

        QCOMPARE(tree.files.size(), std::size_t(5));
        QCOMPARE(tree.reflinked, 5);
        // Free space that grows counts as 0 used. The 8 MiB bound (8u << 20 = 8,388,608) is far
        // below the 64 MiB a real copy would take.
        const auto used = freeBefore > freeAfter ? freeBefore - freeAfter : 0;
        QVERIFY2(used < (8u << 20), qPrintable(QStringLiteral("%1 bytes more in use").arg(used)));
        box.writeFile(big + "pak0.pak", "changed afterwards");
        // The staged pak0 must still hold its seed-0 bytes after the source is overwritten.
        QCOMPARE(readWholeFile(box.path("disk/staged/pak0.pak")), noise(16 << 20, 0));
        QCOMPARE(readWholeFile(box.path("disk/staged/sub/readme.txt")), QByteArray("readme"));
    }
};

QTEST_GUILESS_MAIN(TestBeneathFolder)
#include "tst_beneathfolder.moc"
