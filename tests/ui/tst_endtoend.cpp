// The whole tool as a user drives it: search a tree in each mode, move every
// found entry across, convert with the real stand-in archiver and 7-Zip, then
// run each archive in an empty folder and compare what it unpacks with the
// source, byte for byte. The user's files must be exactly as before.
#include "MainWindowFixture.h"

#include "FakeArchiverPaths.h"
#include "components/CoolButton.h"

#include <QProcess>
#include <QRandomGenerator>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

using Tree = FileTree;

// Runs a produced archive in a fresh empty folder; what it unpacked there.
Tree unpack(const Sandbox& box, const PathString& archive, const std::string& into)
{
    const PathString folder = box.makeDir(into);
    QProcess p;
    p.setProgram(toDisplay(archive));
    p.setWorkingDirectory(toDisplay(folder));
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {{"<unpacking failed>", p.readAllStandardError()}};
    return treeOf(folder);
}

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT
private:
    // Searches root/<start> in mode, moves all found entries, converts to out.
    static void searchMoveConvert(MainWindowFixture& f, const QString& mode, const std::string& start)
    {
        TForm1& form = *f.form;
        form.packEnvironment().programSearchPath = {f.box.makeDir("empty bin")};
        form.packEnvironment().standInFolder = TRELVIK_STANDIN_DIR;
        // Run natively here; the Windows archives have their own tests under Wine.
        form.packEnvironment().target = ArchiveTarget::Linux;
        f.pickMode(mode);
        TBrowseDirectoryDlg::setNextAnswer(f.at(start));
        form.bsClick();
        f.waitForSearch();
        form.lbf->selectAll();
        QTest::mouseClick(form.br, Qt::LeftButton);
        QCOMPARE(form.foundList().count(), 0);
        form.cbod->setEditText(f.at("out"));
        QTest::mouseClick(form.bgo, Qt::LeftButton);
        f.waitForBatch();
        QVERIFY2(f.complaints().empty(), f.complaints().empty() ? "" : qPrintable(f.complaints()[0].text));
        QCOMPARE(form.selectedList().count(), 0);
    }

private slots:
    // root/games/
    //   quake/id1/maps/dm1.bsp        (noise)
    //   quake/id1/maps/e1m1.new.bsp   (noise)
    //   quake/ctf/progs.dat, ctf/maps/ctf1.bsp, ctf/docs/read me.txt
    //   quake2/baseq2/gamex86.dll
    //   quake2/ctf/gamex86.dll, ctf/pak0.pak
    void init()
    {
        box_ = std::make_unique<MainWindowFixture>();
        const Sandbox& b = box_->box;
        b.writeFile("games/quake/id1/maps/dm1.bsp", noise(30000, 1));
        b.writeFile("games/quake/id1/maps/e1m1.new.bsp", noise(5000, 2));
        b.writeFile("games/quake/ctf/progs.dat", noise(20000, 3));
        b.writeFile("games/quake/ctf/maps/ctf1.bsp", noise(7000, 4));
        b.writeFile("games/quake/ctf/docs/read me.txt", QByteArray(4000, 'r'));
        b.writeFile("games/quake2/baseq2/gamex86.dll", noise(9000, 5));
        b.writeFile("games/quake2/ctf/gamex86.dll", noise(8000, 6));
        b.writeFile("games/quake2/ctf/pak0.pak", QByteArray(50000, 'p'));
        b.makeDir("out");
        before_ = treeOf(b.path("games"));
    }
    void cleanup()
    {
        // Whatever the mode, the user's files are exactly as they were.
        QVERIFY(treeOf(box_->box.path("games")) == before_);
        box_.reset();
    }

    void maps()
    {
        MainWindowFixture& f = *box_;
        searchMoveConvert(f, "Maps", "games/quake");
        const Tree out = treeOf(f.box.path("out"));
        QCOMPARE(out.size(), std::size_t(3));
        const Tree dm1 = unpack(f.box, f.box.path("out/dm1.exe"), "x/dm1");
        // Each map unpacks in the maps folder of the game or MOD folder it lies in.
        QVERIFY(dm1 == (Tree{{"id1/maps/dm1.bsp", before_.at("quake/id1/maps/dm1.bsp")}}));
        const Tree e1m1 = unpack(f.box, f.box.path("out/e1m1.exe"), "x/e1m1");
        QVERIFY(e1m1 == (Tree{{"id1/maps/e1m1.new.bsp", before_.at("quake/id1/maps/e1m1.new.bsp")}}));
        const Tree ctf1 = unpack(f.box, f.box.path("out/ctf1.exe"), "x/ctf1");
        QVERIFY(ctf1 == (Tree{{"ctf/maps/ctf1.bsp", before_.at("quake/ctf/maps/ctf1.bsp")}}));
    }

    void q1Mods()
    {
        MainWindowFixture& f = *box_;
        searchMoveConvert(f, "Q1 MODs", "games/quake");
        QVERIFY(fs::is_regular_file(f.box.path("out/ctf.exe")));
        const Tree got = unpack(f.box, f.box.path("out/ctf.exe"), "x/ctf");
        const Tree want{{"progs.dat", before_.at("quake/ctf/progs.dat")},
                        {"maps/ctf1.bsp", before_.at("quake/ctf/maps/ctf1.bsp")},
                        {"docs/read me.txt", before_.at("quake/ctf/docs/read me.txt")}};
        QVERIFY(got == want);
    }

    void q2Mods()
    {
        MainWindowFixture& f = *box_;
        searchMoveConvert(f, "Q2 MODs", "games/quake2");
        QCOMPARE(treeOf(f.box.path("out")).size(), std::size_t(2)); // baseq2.exe, ctf.exe
        const Tree got = unpack(f.box, f.box.path("out/ctf.exe"), "x/ctf");
        const Tree want{{"ctf/gamex86.dll", before_.at("quake2/ctf/gamex86.dll")},
                        {"ctf/pak0.pak", before_.at("quake2/ctf/pak0.pak")}};
        QVERIFY(got == want);
    }

private:
    std::unique_ptr<MainWindowFixture> box_;
    Tree before_;
};

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
