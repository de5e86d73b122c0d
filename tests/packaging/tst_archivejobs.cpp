// The three archive jobs driven against the fake archiver: command words,
// working folders, what gets delivered where, and every way it can go wrong.
#include "ArchiverBin.h"
#include "Sandbox.h"
#include "packaging/ArchiveJobs.h"
#include "platform/AppPaths.h"
#include "platform/FileOps.h"

#include <QElapsedTimer>
#include <QtTest>
#include <atomic>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

QByteArray bytes(const PathString& p) { return QByteArray(p.data(), qsizetype(p.size())); }

// Runs the job named kind ("map", "q1", "q2") on input, which is the map's
// path or the MOD folder's path relative to the sandbox.
JobOutcome runJob(const Sandbox& box, const QString& kind, const QByteArray& input, const PathString& out,
                  const PackEnvironment& env)
{
    const PathString full = box.path(input.toStdString());
    if (kind == QLatin1String("map"))
        return PackMap(full, out, env);
    const auto at = full.rfind('/');
    const PathString name = full.substr(at + 1);
    const PathString parent = full.substr(0, at + 1);
    return kind == QLatin1String("q1") ? PackQ1Mod(name, parent, out, env) : PackQ2Mod(name, parent, out, env);
}

// The fixture of the four examples:
//   <box>/Quake2/baseq2/maps/q2dm1.bsp
//   <box>/maps/e1m1.new.bsp
//   <box>/Quake/ctf/progs.dat
//   <box>/Quake2/ctf/gamex86.dll
//   <box>/out/
void makeExampleTree(const Sandbox& box)
{
    box.writeFile("Quake2/baseq2/maps/q2dm1.bsp", "q2dm1 map");
    box.writeFile("maps/e1m1.new.bsp", "e1m1 map");
    box.writeFile("Quake/ctf/progs.dat", "q1 progs");
    box.writeFile("Quake2/ctf/gamex86.dll", "q2 dll");
    box.makeDir("out");
}

void addJobRows()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("archive");
    QTest::newRow("map") << "map" << QByteArray("Quake2/baseq2/maps/q2dm1.bsp") << QByteArray("q2dm1.exe");
    QTest::newRow("Q1 MOD") << "q1" << QByteArray("Quake/ctf") << QByteArray("ctf.exe");
    QTest::newRow("Q2 MOD") << "q2" << QByteArray("Quake2/ctf") << QByteArray("ctf.exe");
}

// Where a job's archive is written: the job's staging folder, the MOD folder,
// or the MOD's parent.
bool writtenWhereExpected(const Sandbox& box, const QString& kind, const PathString& archive)
{
    const QByteArray a = bytes(archive);
    if (kind == QLatin1String("map"))
        return a.startsWith(bytes(box.path("staging/job-")));
    if (kind == QLatin1String("q1"))
        return a == bytes(box.path("Quake/ctf/ctf.exe"));
    return a == bytes(box.path("Quake2/ctf.exe"));
}

} // namespace

class TestArchiveJobs : public QObject {
    Q_OBJECT
private slots:
    void examples_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("outputFolder");
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QList<QByteArray>>("words");
        QTest::addColumn<QByteArray>("workingFolder"); // relative to the sandbox; "staging/job-" is a prefix
        QTest::addColumn<QList<QByteArray>>("seenFiles");
        QTest::addColumn<QByteArray>("result");
        QTest::newRow("q2dm1, output folder without separator")
            << "map" << QByteArray("Quake2/baseq2/maps/q2dm1.bsp") << QByteArray("out") << QByteArray("winrar95")
            << QList<QByteArray>{"m", "-r", "-sfx", "q2dm1"} << QByteArray("staging/job-")
            << QList<QByteArray>{"baseq2/maps/q2dm1.bsp"} << QByteArray("out/q2dm1.exe");
        QTest::newRow("e1m1.new, base up to the first dot")
            << "map" << QByteArray("maps/e1m1.new.bsp") << QByteArray("out/") << QByteArray("winrar95")
            << QList<QByteArray>{"m", "-r", "-sfx", "e1m1"} << QByteArray("staging/job-")
            << QList<QByteArray>{"baseq2/maps/e1m1.new.bsp"} << QByteArray("out/e1m1.exe");
        QTest::newRow("Q1 MOD ctf in its own folder")
            << "q1" << QByteArray("Quake/ctf") << QByteArray("out") << QByteArray("rar")
            << QList<QByteArray>{"a", "-r", "-sfx", "ctf"} << QByteArray("Quake/ctf") << QList<QByteArray>{"progs.dat"}
            << QByteArray("out/ctf.exe");
        QTest::newRow("Q2 MOD ctf in its parent")
            << "q2" << QByteArray("Quake2/ctf") << QByteArray("out/") << QByteArray("winrar95")
            << QList<QByteArray>{"a", "-r", "-sfx", "ctf", "ctf"} << QByteArray("Quake2")
            << QList<QByteArray>{"baseq2/maps/q2dm1.bsp", "ctf/gamex86.dll"} << QByteArray("out/ctf.exe");
    }
    void examples()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, outputFolder);
        QFETCH(QByteArray, program);
        QFETCH(QList<QByteArray>, words);
        QFETCH(QByteArray, workingFolder);
        QFETCH(QList<QByteArray>, seenFiles);
        QFETCH(QByteArray, result);

        Sandbox box;
        makeExampleTree(box);
        ArchiverBin bin(box);
        const QByteArray before = kind == "map" ? readWholeFile(box.path(input.toStdString())) : QByteArray();

        int polls = 0;
        PackEnvironment env = bin.environment();
        env.processEvents = [&] { ++polls; };
        const JobOutcome outcome = runJob(box, kind, input, box.path(outputFolder.toStdString()), env);

        QVERIFY2(outcome.delivered, qPrintable(outcome.reason));
        QVERIFY(outcome.reason.isEmpty());
        QCOMPARE(bytes(outcome.archive), bytes(box.path(result.toStdString())));
        QVERIFY(fileops::isFile(outcome.archive));
        QVERIFY(readWholeFile(outcome.archive).startsWith("FAKE"));
        QVERIFY(outcome.leftover.empty());
        QVERIFY(polls >= 1);

        const auto calls = bin.calls();
        QCOMPARE(calls.size(), std::size_t(1));
        QCOMPARE(calls[0].program, program);
        QCOMPARE(calls[0].words, words);
        QVERIFY(calls[0].stdinEmpty);
        const QByteArray cwd = bytes(box.path(workingFolder.toStdString()));
        if (workingFolder.endsWith("job-"))
            QVERIFY2(calls[0].cwd.startsWith(cwd), calls[0].cwd.constData());
        else
            QCOMPARE(calls[0].cwd, cwd);
        QList<QByteArray> files = calls[0].files;
        std::sort(files.begin(), files.end());
        QCOMPARE(files, seenFiles);

        // The user's map or MOD is as it was.
        if (kind == "map")
            QCOMPARE(readWholeFile(box.path(input.toStdString())), before);
        QVERIFY(fs::exists(box.path("Quake/ctf/progs.dat")));
        QVERIFY(fs::exists(box.path("Quake2/ctf/gamex86.dll")));
        QVERIFY(!fs::exists(box.path("Quake/ctf/ctf.exe")));
        // Nothing is left in staging but the (empty) root.
        if (kind == "map")
            QVERIFY(fs::is_empty(box.path("staging")));
    }

    void existingTargetIsKept_data() { addJobRows(); }
    void existingTargetIsKept()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, archive);
        Sandbox box;
        makeExampleTree(box);
        ArchiverBin bin(box);
        const PathString target = box.writeFile("out/" + archive.toStdString(), "OLD");

        const JobOutcome outcome = runJob(box, kind, input, box.path("out"), bin.environment());

        QVERIFY(!outcome.delivered);
        QCOMPARE(readWholeFile(target), QByteArray("OLD"));
        QVERIFY2(writtenWhereExpected(box, kind, outcome.archive), bytes(outcome.archive).constData());
        QVERIFY(readWholeFile(outcome.archive).startsWith("FAKE"));
        QVERIFY(outcome.reason.contains(toDisplay(outcome.archive)));
        QVERIFY(outcome.reason.contains(QLatin1String("already exists")));
    }

    void outputFolderMissing()
    {
        Sandbox box;
        makeExampleTree(box);
        ArchiverBin bin(box);
        const JobOutcome outcome = runJob(box, "q2", "Quake2/ctf", box.path("no such folder"), bin.environment());
        QVERIFY(!outcome.delivered);
        QCOMPARE(bytes(outcome.archive), bytes(box.path("Quake2/ctf.exe")));
        QVERIFY(fileops::isFile(outcome.archive));
        QVERIFY(!outcome.reason.isEmpty());
    }

    void archiverFails_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("mode");  // "missing": no archiver anywhere
        QTest::addColumn<bool>("archiveLeft"); // the fake wrote its archive before failing
        for (const char* kind : {"map", "q1"}) {
            const QByteArray k(kind);
            QTest::newRow(k + ": not installed") << kind << QByteArray("missing") << false;
            QTest::newRow(k + ": exits 2 after writing") << kind << QByteArray("exit 2") << true;
            QTest::newRow(k + ": ends without an archive") << kind << QByteArray("nowrite") << false;
            QTest::newRow(k + ": crashes") << kind << QByteArray("crash") << false;
            QTest::newRow(k + ": hangs") << kind << QByteArray("hang") << false;
        }
    }
    void archiverFails()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, mode);
        QFETCH(bool, archiveLeft);
        Sandbox box;
        makeExampleTree(box);
        ArchiverBin bin(box);
        PackEnvironment env = bin.environment();
        env.stallMs = 300;
        if (mode == "missing")
            env.programSearchPath = {box.makeDir("empty bin")};
        else
            bin.setMode(mode);
        const QByteArray input = kind == "map" ? "maps/e1m1.new.bsp" : "Quake/ctf";

        const JobOutcome outcome = runJob(box, kind, input, box.path("out"), env);

        QVERIFY(!outcome.delivered);
        QVERIFY(!outcome.reason.isEmpty());
        qInfo().noquote() << outcome.reason;
        QVERIFY(fs::is_empty(box.path("out")));
        QCOMPARE(!outcome.archive.empty(), archiveLeft);
        if (archiveLeft)
            QVERIFY(fileops::isFile(outcome.archive));
        if (kind == "map") {
            QCOMPARE(readWholeFile(box.path("maps/e1m1.new.bsp")), QByteArray("e1m1 map"));
            // The fake's "m" took the staged map along only when it wrote the archive.
            QCOMPARE(outcome.leftover.empty(), archiveLeft);
            if (!archiveLeft)
                QCOMPARE(readWholeFile(outcome.leftover), QByteArray("e1m1 map"));
        }
        if (mode == "missing")
            QVERIFY(outcome.reason.contains(QLatin1String("not found")));
        if (mode == "hang")
            QVERIFY(outcome.reason.contains(QLatin1String("stopped")));
    }

    // An archiver that stalls, or that a stop reaches, is ended with all it
    // started, and the job says why.
    void stalledOrStopped_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<QString>("says");
        for (const QString kind : {"map", "q2"}) {
            const QByteArray k = kind.toLatin1();
            QTest::newRow(k + ": silent") << kind << QByteArray("hangkids") << false << "did nothing for 0.3 seconds";
            QTest::newRow(k + ": prints forever") << kind << QByteArray("chatter") << false << "kept printing";
            QTest::newRow(k + ": stopped") << kind << QByteArray("hangkids") << true << "Stopped";
        }
    }
    void stalledOrStopped()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, mode);
        QFETCH(bool, stop);
        QFETCH(QString, says);
        Sandbox box;
        makeExampleTree(box);
        ArchiverBin bin(box);
        bin.setMode(mode);
        PackEnvironment env = bin.environment();
        env.stallMs = 300;
        env.printingStallFactor = 3;
        std::atomic<bool> stopFlag{false};
        if (stop) {
            env.stallMs = 60000;
            env.stop = &stopFlag;
            env.processEvents = [&] {
                if (bin.pids().size() == 2)
                    stopFlag = true;
            };
        }
        QElapsedTimer timer;
        timer.start();
        const QByteArray input = kind == "map" ? "maps/e1m1.new.bsp" : "Quake2/ctf";
        const JobOutcome outcome = runJob(box, kind, input, box.path("out"), env);
        QVERIFY(!outcome.delivered);
        QVERIFY2(outcome.reason.contains(says), qPrintable(outcome.reason));
        QVERIFY(timer.elapsed() < (stop ? 3000 : 8000));
        for (int pid : bin.pids())
            // A killed child of the archiver is gone a moment after the kill.
            QTRY_VERIFY2_WITH_TIMEOUT(!processAlive(pid), qPrintable(QString::number(pid)), 2000);
        QVERIFY(fs::is_empty(box.path("out")));
    }

    // Nothing may run when the job's folder cannot be had:
    //   <box>/staging            a regular file ("staging is a file"), or
    //   <box>/blocked/staging    below a regular file ("under a file")
    void refusedBeforeStart_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("blocker"); // a file made first, relative to the sandbox
        QTest::addColumn<QByteArray>("staging");
        QTest::newRow("staging is a file")
            << "map" << QByteArray("maps/e1m1.new.bsp") << QByteArray("staging") << QByteArray("staging");
        QTest::newRow("staging under a file")
            << "map" << QByteArray("maps/e1m1.new.bsp") << QByteArray("blocked") << QByteArray("blocked/staging");
        QTest::newRow("map without a base name")
            << "map" << QByteArray("maps/.hidden.bsp") << QByteArray("maps/.hidden.bsp") << QByteArray("staging");
        QTest::newRow("map missing") << "map" << QByteArray("maps/gone.bsp") << QByteArray() << QByteArray("staging");
        QTest::newRow("Q1 MOD folder missing")
            << "q1" << QByteArray("Quake/gone") << QByteArray() << QByteArray("staging");
        QTest::newRow("Q2 MOD folder missing")
            << "q2" << QByteArray("Quake2/gone") << QByteArray() << QByteArray("staging");
        QTest::newRow("Q1 MOD is a file")
            << "q1" << QByteArray("Quake/ctf/progs.dat") << QByteArray() << QByteArray("staging");
        QTest::newRow("stale Q1 archive in the MOD")
            << "q1" << QByteArray("Quake/ctf") << QByteArray("Quake/ctf/ctf.exe") << QByteArray("staging");
        QTest::newRow("stale Q2 archive beside the MOD")
            << "q2" << QByteArray("Quake2/ctf") << QByteArray("Quake2/ctf.exe") << QByteArray("staging");
    }
    void refusedBeforeStart()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, blocker);
        QFETCH(QByteArray, staging);
        Sandbox box;
        makeExampleTree(box);
        ArchiverBin bin(box);
        if (!blocker.isEmpty())
            box.writeFile(blocker.toStdString(), "keep me");
        PackEnvironment env = bin.environment();
        env.stagingFolder = box.path(staging.toStdString());

        const JobOutcome outcome = runJob(box, kind, input, box.path("out"), env);

        QVERIFY(!outcome.delivered);
        QVERIFY(!outcome.reason.isEmpty());
        QVERIFY(outcome.archive.empty());
        QVERIFY(bin.calls().empty());
        QVERIFY(fs::is_empty(box.path("out")));
        if (!blocker.isEmpty())
            QCOMPARE(readWholeFile(box.path(blocker.toStdString())), QByteArray("keep me"));
        QCOMPARE(readWholeFile(box.path("maps/e1m1.new.bsp")), QByteArray("e1m1 map"));
        QCOMPARE(readWholeFile(box.path("Quake/ctf/progs.dat")), QByteArray("q1 progs"));
    }

    // What earlier jobs left in the staging root stays out of a new job:
    //   <box>/staging/old.exe
    //   <box>/staging/baseq2/maps/other.bsp
    void mapJobTouchesOnlyItsOwnMap()
    {
        Sandbox box;
        makeExampleTree(box);
        ArchiverBin bin(box);
        const PathString oldArchive = box.writeFile("staging/old.exe", "old archive");
        const PathString otherMap = box.writeFile("staging/baseq2/maps/other.bsp", "other map");

        const JobOutcome outcome = PackMap(box.path("maps/e1m1.new.bsp"), box.path("out"), bin.environment());

        QVERIFY2(outcome.delivered, qPrintable(outcome.reason));
        QCOMPARE(bin.calls().at(0).files, QList<QByteArray>{"baseq2/maps/e1m1.new.bsp"});
        QCOMPARE(readWholeFile(oldArchive), QByteArray("old archive"));
        QCOMPARE(readWholeFile(otherMap), QByteArray("other map"));
    }

    void awkwardNames_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("endOfSwitches");
        const QList<QPair<const char*, QByteArray>> names = {
            {"space", "two words"},
            {"quotes", "it's \"q\""},
            {"dollar", "$HOME"},
            {"semicolon", "a;rm -rf x"},
            {"non-ASCII", "\xc3\x86r\xc3\xb8 \xe2\x82\xac"},
            {"leading dash", "-sfx"},
            {"Latin-1 byte", "caf\xe9"},
        };
        for (const char* kind : {"map", "q1", "q2"})
            for (const auto& [label, name] : names)
                QTest::newRow((QByteArray(kind) + ": " + label).constData()) << kind << name << name.startsWith('-');
    }
    void awkwardNames()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, name);
        QFETCH(bool, endOfSwitches);
        Sandbox box;
        ArchiverBin bin(box);
        box.makeDir("out");
        const std::string n = name.toStdString();
        QByteArray input;
        if (kind == "map") {
            input = "maps/" + name + ".bsp";
            box.writeFile(input.toStdString(), "map");
        } else {
            input = "games/" + name;
            box.writeFile(input.toStdString() + "/progs.dat", "progs");
        }

        const JobOutcome outcome = runJob(box, kind, input, box.path("out"), bin.environment());

        QVERIFY2(outcome.delivered, qPrintable(outcome.reason));
        QCOMPARE(bytes(outcome.archive), bytes(box.path("out/" + n + ".exe")));
        QList<QByteArray> words = {kind == "q1" ? "a" : kind == "q2" ? "a" : "m", "-r", "-sfx"};
        if (endOfSwitches)
            words << "--";
        words << name;
        if (kind == "q2")
            words << name;
        QCOMPARE(bin.calls().at(0).words, words);
    }

    // The close-time clean-up of the staging tree:
    //   staging/baseq2/maps/        empty
    //   staging/job-a/              empty
    //   staging/job-b/kept.exe      ("holding a file" only)
    void closeTimeCleanUp_data()
    {
        QTest::addColumn<bool>("holdsFile");
        QTest::newRow("empty tree") << false;
        QTest::newRow("holding a file") << true;
    }
    void closeTimeCleanUp()
    {
        QFETCH(bool, holdsFile);
        Sandbox box;
        box.makeDir("staging/baseq2/maps");
        box.makeDir("staging/job-a");
        if (holdsFile)
            box.writeFile("staging/job-b/kept.exe", "archive");
        const QString before = QDir::currentPath();

        removeStagingFolderIfEmpty(box.path("staging"));

        QCOMPARE(QDir::currentPath(), QStringLiteral("/"));
        QDir::setCurrent(before);
        QCOMPARE(fs::exists(box.path("staging")), holdsFile);
        QVERIFY(!fs::exists(box.path("staging/baseq2")));
        QVERIFY(!fs::exists(box.path("staging/job-a")));
        if (holdsFile)
            QCOMPARE(readWholeFile(box.path("staging/job-b/kept.exe")), QByteArray("archive"));
    }
};

QTEST_GUILESS_MAIN(TestArchiveJobs)
#include "tst_archivejobs.moc"
