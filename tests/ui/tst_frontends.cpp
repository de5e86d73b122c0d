// One conversion through both front ends: the window (search, move all,
// convert) and `trelvik pack --find`, on the same tree into the same output
// folder, with the real stand-in archiver. Both must write the same archives,
// each unpacking to the same files, and tell the same failures.
#include "MainWindowFixture.h"

#include "FakeArchiverPaths.h"
#include "TrelvikProgram.h"
#include "components/CoolButton.h"

#include <QProcess>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

using Tree = FileTree;

// Each archive in folder by name, as what it unpacks in a fresh folder.
std::map<std::string, Tree> unpackedArchives(const Sandbox& box, const std::string& folder, const std::string& into)
{
    std::map<std::string, Tree> archives;
    for (const auto& e : fs::directory_iterator(box.path(folder))) {
        const std::string name = e.path().filename().string();
        if (name == "b.exe" || name == "ctf.exe") { // there before: must be left alone
            archives[name] = {{"<kept>", readWholeFile(e.path().native())}};
            continue;
        }
        const PathString to = box.makeDir(into + "/" + name);
        QProcess p;
        p.setProgram(toDisplay(e.path().native()));
        p.setWorkingDirectory(toDisplay(to));
        p.setStandardInputFile(QProcess::nullDevice());
        p.start();
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            archives[name] = {{"<unpacking failed>", p.readAllStandardError()}};
        else
            archives[name] = treeOf(to);
    }
    return archives;
}

} // namespace

class TestFrontEnds : public QObject {
    Q_OBJECT
private slots:
    // root/games/
    //   quake/id1/maps/dm1.bsp, quake/id1/maps/b.bsp, quake/mine/e1m1.new.bsp
    //   quake/ctf/progs.dat, quake/id1/progs.dat
    //   quake2/baseq2/gamex86.dll, quake2/ctf/gamex86.dll, quake2/ctf/gamex86_64.so
    // root/out/b.exe and root/out/ctf.exe are there first: one item of each
    // mode fails, and the old file stays.
    void sameConversion_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("start");
        QTest::newRow("maps") << "Maps"
                              << "maps"
                              << "games";
        QTest::newRow("q1mods") << "Q1 MODs"
                                << "q1mods"
                                << "games/quake";
        QTest::newRow("q2mods") << "Q2 MODs"
                                << "q2mods"
                                << "games/quake2";
    }
    void sameConversion()
    {
        QFETCH(QString, mode);
        QFETCH(QString, word);
        QFETCH(QString, start);
        MainWindowFixture f;
        const Sandbox& b = f.box;
        b.writeFile("games/quake/id1/maps/dm1.bsp", QByteArray(3000, 'd'));
        b.writeFile("games/quake/id1/maps/b.bsp", QByteArray(300, 'b'));
        b.writeFile("games/quake/mine/e1m1.new.bsp", QByteArray(500, 'e'));
        b.writeFile("games/quake/ctf/progs.dat", QByteArray(200, 'c'));
        b.writeFile("games/quake/id1/progs.dat", QByteArray(200, 'i'));
        b.writeFile("games/quake2/baseq2/gamex86.dll", QByteArray(100, 'g'));
        b.writeFile("games/quake2/ctf/gamex86.dll", QByteArray(100, 'x'));
        b.writeFile("games/quake2/ctf/gamex86_64.so", QByteArray(100, 'y'));
        const auto setUpOut = [&] {
            fs::remove_all(b.path("out"));
            b.writeFile("out/b.exe", "older b");
            b.writeFile("out/ctf.exe", "older ctf");
        };

        // The window.
        setUpOut();
        TForm1& form = *f.form;
        form.packEnvironment().programSearchPath = {b.makeDir("empty bin")};
        form.packEnvironment().standInFolder = TRELVIK_STANDIN_DIR;
        form.packEnvironment().target = ArchiveTarget::Linux;
        f.pickMode(mode);
        TBrowseDirectoryDlg::setNextAnswer(f.at(start.toStdString()));
        form.bsClick();
        f.waitForSearch();
        form.lbf->selectAll();
        QTest::mouseClick(form.br, Qt::LeftButton);
        form.cbod->setEditText(f.at("out"));
        QTest::mouseClick(form.bgo, Qt::LeftButton);
        f.waitForBatch();
        QCOMPARE(f.messages.size(), std::size_t(1));
        // The summary, a blank line, then one line per item not packed.
        const QStringList told = f.messages[0].text.split(QLatin1Char('\n'));
        QCOMPARE(told.value(0), QStringLiteral("1 item was not packed. It stays in the selected list."));
        const QStringList windowFailures = told.mid(2);
        QCOMPARE(windowFailures.size(), 1);
        const std::map<std::string, Tree> byWindow = unpackedArchives(b, "out", "window");

        // The command line, in the same place with the same settings.
        setUpOut();
        b.writeFile("config/trelvik/Omvard.ini", "[Archive]\nTarget=Linux\n");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("HOME"), f.at());
        env.insert(QStringLiteral("XDG_CACHE_HOME"), f.at("cache"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), f.at("config"));
        env.insert(QStringLiteral("PATH"), f.at("empty bin") + QStringLiteral(":/usr/local/bin:/usr/bin:/bin"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(f.at());
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(QStringLiteral(TRELVIK_PROGRAM),
                {QStringLiteral("pack"), word, QStringLiteral("-q"), QStringLiteral("-o"), f.at("out"),
                 QStringLiteral("--find"), f.at(start.toStdString())});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 1); // one item failed
        QStringList cliFailures;
        for (const QString& line :
             QString::fromLocal8Bit(p.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            cliFailures << (line.startsWith(QLatin1String("trelvik: ")) ? line.mid(9) : line);
        const std::map<std::string, Tree> byCommandLine = unpackedArchives(b, "out", "cli");

        QCOMPARE(cliFailures, windowFailures);
        QVERIFY(byWindow.size() >= 3);
        QVERIFY(byWindow == byCommandLine);
        for (const auto& [name, tree] : byWindow)
            QVERIFY2(!tree.count("<unpacking failed>"), name.c_str());
        // The user's files are as they were.
        QCOMPARE(readWholeFile(b.path("games/quake/id1/maps/b.bsp")), QByteArray(300, 'b'));
    }
};

QTEST_MAIN(TestFrontEnds)
#include "tst_frontends.moc"
