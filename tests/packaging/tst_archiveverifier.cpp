// The check before delivery on real archives made by the stand-in, damaged or
// compared against other sources than they were made from; on a 7-Zip that
// never ends (the fake archiver standing in for it), for what only 7-Zip
// reads; and stopped while it reads an archive, alone, in a job and in a
// batch.
#include "ArchiverBin.h"
#include "FakeArchiverPaths.h"
#include "Sandbox.h"
#include "packaging/ArchiveJobs.h"
#include "packaging/ArchiveVerifier.h"
#include "packaging/Batch.h"
#include "packaging/OutcomeWords.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>
#include <atomic>
#include <clocale>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Runs the stand-in with words in folder; its exit code.
int runStandIn(const QStringList& words, const PathString& folder)
{
    QProcess p;
    p.setProgram(QStringLiteral(TRELVIK_STANDIN_DIR "/rar"));
    p.setArguments(words);
    p.setWorkingDirectory(toDisplay(folder));
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForFinished(120000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The smallest file with the header of a 64-bit Windows program.
QByteArray windowsProgramHeader()
{
    QByteArray h(1024, '\0');
    h[0] = 'M';
    h[1] = 'Z';
    h[0x3C] = 0x40;
    h.replace(0x40, 4, QByteArray("PE\0\0", 4));
    h[0x44] = char(0x64);
    h[0x45] = char(0x86);
    h[0x58] = 0x0B;
    h[0x59] = 0x02;
    return h;
}

// While it lives, PATH starts with folder.
class PathFirst {
public:
    explicit PathFirst(const PathString& folder)
        : saved_(qgetenv("PATH"))
    {
        qputenv("PATH", QByteArray::fromStdString(folder) + ':' + saved_);
    }
    ~PathFirst() { qputenv("PATH", saved_); }

private:
    QByteArray saved_;
};

// <box>/bin holding the fake as 7zz, told to hang there: a 7-Zip whose test
// never ends.
ArchiverBin hangingSevenZip(const Sandbox& box)
{
    ArchiverBin bin(box);
    bin.addName("7zz");
    bin.setMode("as 7zz hang\n");
    return bin;
}

// The process id of the first program the bin's fake ran as; 0 before one ran.
int firstPid(const ArchiverBin& bin)
{
    const std::vector<int> pids = bin.pids();
    return pids.empty() ? 0 : pids.front();
}

// True while this process has file open.
bool isOpenHere(const PathString& file)
{
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkEc;
        if (fs::read_symlink(fd.path(), linkEc).native() == file)
            return true;
    }
    return false;
}

// True while this process has an archive below folder open: a job's check
// reading it.
bool isArchiveOpenBelow(const PathString& folder)
{
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkEc;
        const PathString target = fs::read_symlink(fd.path(), linkEc).native();
        if (target.starts_with(folder + "/") && target.ends_with(".exe"))
            return true;
    }
    return false;
}

// A map whose Windows archive takes a while to check: 16 MB of zeros.
PathString bigMap(const Sandbox& box)
{
    const PathString map = box.writeFile("maps/e1m1.bsp");
    fs::resize_file(map, 16 * 1024 * 1024);
    return map;
}

} // namespace

class TestArchiveVerifier : public QObject {
    Q_OBJECT
private slots:
    // Fixture: <box>/w/{f.txt (70,000 bytes of noise), sub/g.txt}, the row's
    // extra file, and sources to compare with instead: longer.bin (f.txt and
    // four bytes more), shorter.bin (its first 60,000 bytes), other.bin
    // (70,000 other bytes) and fifo, a named pipe. The stand-in packs packed
    // (default "w") in packIn (default the box). An expected entry is "path",
    // its source <box>/path, or "path<source".
    void verifier_data()
    {
        QTest::addColumn<bool>("windows");
        QTest::addColumn<QByteArray>("extra");  // a file written first, if any
        QTest::addColumn<QByteArray>("packIn"); // relative to the box
        QTest::addColumn<QByteArray>("packed");
        QTest::addColumn<QString>("damage"); // what is done to the archive first
        QTest::addColumn<QByteArrayList>("expected");
        QTest::addColumn<QString>("problem"); // empty: it passes
        const QByteArrayList both{"w/f.txt", "w/sub/g.txt"};
        for (const bool windows : {false, true}) {
            auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow((QByteArray(windows ? "Windows: " : "Linux: ") + name).constData()) << windows;
            };
            row("sound") << QByteArray() << QByteArray() << QByteArray("w") << "" << both << "";
            row("right name in the wrong folder")
                << QByteArray("id1/maps/e1m1.bsp") << QByteArray("id1") << QByteArray("maps") << ""
                << QByteArrayList{"id1/maps/e1m1.bsp"} << "does not hold \"id1/maps/e1m1.bsp\"";
            row("missing file") << QByteArray() << QByteArray() << QByteArray("w") << ""
                                << QByteArrayList{"w/f.txt", "w/sub/g.txt", "w/h.txt"} << "does not hold \"w/h.txt\"";
            row("a file that was not packed") << QByteArray() << QByteArray() << QByteArray("w") << ""
                                              << QByteArrayList{"w/f.txt"} << "holds \"w/sub/g.txt\", which was not";
            row("an entry shorter than its source")
                << QByteArray() << QByteArray() << QByteArray("w") << ""
                << QByteArrayList{"w/f.txt<longer.bin", "w/sub/g.txt"}
                << "\"w/f.txt\" is shorter than the file packed (70000 of 70004 bytes)";
            row("an entry longer than its source")
                << QByteArray() << QByteArray() << QByteArray("w") << ""
                << QByteArrayList{"w/f.txt<shorter.bin", "w/sub/g.txt"} << "\"w/f.txt\" is longer than the file packed";
            row("same size, other content")
                << QByteArray() << QByteArray() << QByteArray("w") << ""
                << QByteArrayList{"w/f.txt<other.bin", "w/sub/g.txt"} << "its \"w/f.txt\" differs from the file";
            // Read as it is, a pipe would hold the check for ever.
            row("a source that became a pipe")
                << QByteArray() << QByteArray() << QByteArray("w") << ""
                << QByteArrayList{"w/f.txt<fifo", "w/sub/g.txt"} << "cannot be read to compare";
            row("a corrupted byte") << QByteArray() << QByteArray() << QByteArray("w") << "flip" << both
                                    << (windows ? "it is damaged (its checksum does not match its data, in \"w/f.txt\")"
                                                : "it is damaged (7-Zip bad CRC");
            // NSIS's header lies before its data, so a cut-off one still opens.
            row("cut off") << QByteArray() << QByteArray() << QByteArray("w") << "truncate" << both
                           << (windows ? "it is damaged (its data ends early)" : "cannot open it");
            row("a folder counts for what lies in it")
                << QByteArray() << QByteArray() << QByteArray("w") << "" << QByteArrayList{"w/f.txt", "w/sub"} << "";
            // An empty folder is carried too, and must be there.
            row("an empty folder") << QByteArray("w/empty/") << QByteArray() << QByteArray("w") << ""
                                   << (QByteArrayList(both) << "w/empty") << "";
            // Two files of the same content, each its own entry.
            row("two equal files") << QByteArray("w/sub/f copy.txt") << QByteArray() << QByteArray("w") << ""
                                   << (QByteArrayList(both) << "w/sub/f copy.txt") << "";
        }
        // NSIS's CRC covers its program too (after its first 512 bytes).
        QTest::newRow("Windows: a corrupted byte in the program")
            << true << QByteArray() << QByteArray() << QByteArray("w") << "flip the program" << both
            << "it is damaged (its checksum does not match its data)";
        auto linux = [](const char* name) -> QTestData& { return QTest::newRow(name) << false; };
        linux("other target") << QByteArray() << QByteArray() << QByteArray("w") << "windows" << both
                              << "not a Windows program";
        linux("a program, no archive") << QByteArray() << QByteArray() << QByteArray("w") << "strip" << both
                                       << "cannot open it";
        // 7-Zip prints such names with "_" for the newline; they are packed as
        // they are.
        linux("a name with a newline") << QByteArray("w/new\nline.txt") << QByteArray() << QByteArray("w") << ""
                                       << (QByteArrayList(both) << "w/new\nline.txt") << "";
        // 7-Zip keeps a byte that is not text as a character of its own.
        linux("a name that is not UTF-8") << QByteArray("w/caf\xe9.txt") << QByteArray() << QByteArray("w") << ""
                                          << (QByteArrayList(both) << "w/caf\xe9.txt") << "";
    }
    void verifier()
    {
        QFETCH(bool, windows);
        QFETCH(QByteArray, extra);
        QFETCH(QByteArray, packIn);
        QFETCH(QByteArray, packed);
        QFETCH(QString, damage);
        QFETCH(QByteArrayList, expected);
        QFETCH(QString, problem);
        Sandbox box;
        const QByteArray f = noise(70000);
        box.writeFile("w/f.txt", f);
        box.writeFile("w/sub/g.txt", "g");
        box.writeFile("longer.bin", f + "more");
        box.writeFile("shorter.bin", f.left(60000));
        box.writeFile("other.bin", noise(70000, 7));
        QCOMPARE(::mkfifo(box.path("fifo").c_str(), 0600), 0);
        // A name ending in "/" is a folder; a "copy" holds what f.txt holds.
        if (extra.endsWith('/'))
            box.makeDir(extra.toStdString());
        else if (!extra.isEmpty())
            box.writeFile(extra.toStdString(), extra.contains("copy") ? f : QByteArray("extra"));
        const PathString folder = box.path(packIn.toStdString());
        QCOMPARE(runStandIn({"a", windows ? "-sfxwindows.sfx" : "-sfx", "arc", packed}, folder), 0);
        const PathString archive = folder + "/arc.exe";
        QByteArray content = readWholeFile(archive);
        if (damage == "truncate")
            content.chop(30000);
        if (damage == "flip") // in f.txt's data, which noise leaves uncompressed
            content[content.size() - 20000] = char(content[content.size() - 20000] ^ 0x55);
        if (damage == "flip the program")
            content[2000] = char(content[2000] ^ 0x55);
        if (damage == "strip")
            content = content.left(4000); // an ELF program 7-Zip cannot read as an archive
        fs::remove(archive);
        box.writeFile(packIn.isEmpty() ? "arc.exe" : packIn.toStdString() + "/arc.exe", content);
        ExpectedArchive check{
            archive, windows || damage == "windows" ? ArchiveTarget::Windows : ArchiveTarget::Linux, {}};
        for (const QByteArray& e : expected) {
            const QByteArrayList parts = e.split('<');
            check.files.push_back({parts.first().toStdString(), box.path(parts.last().toStdString())});
        }

        // Names are read as bytes whatever the program's locale.
        const std::string locale = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, "C");
        const QString found = checkReason(verifyArchive(check));
        std::setlocale(LC_ALL, locale.c_str());

        qInfo().noquote() << found;
        if (problem.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(found));
        else
            QVERIFY2(found.contains(problem), qPrintable(found));
    }

    // 7-Zip, checking a Windows archive, never ends: a stop ends it within a
    // second, and so does the stall limit after its time; 7-Zip is gone after.
    void slowSevenZipIsEnded_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::addColumn<QString>("problem");
        QTest::newRow("stopped") << true << "Stopped";
        QTest::newRow("stalled") << false << "7-Zip (7zz) did nothing for 0.3 seconds";
    }
    void slowSevenZipIsEnded()
    {
        QFETCH(bool, stop);
        QFETCH(QString, problem);
        Sandbox box;
        const PathString archive = box.writeFile("arc.exe", windowsProgramHeader());
        const ArchiverBin sevenZip = hangingSevenZip(box);
        const PathFirst onPath(box.path("bin"));
        std::atomic<bool> stopFlag{false};
        CheckLimits limits;
        limits.stop = &stopFlag;
        limits.stallMs = stop ? 60000 : 300;
        std::thread stopper;
        if (stop)
            stopper = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                stopFlag = true;
            });
        QElapsedTimer timer;
        timer.start();

        const QString found
            = checkReason(verifyArchive({archive, ArchiveTarget::Windows, {{"f.txt", box.path("f.txt")}}}, limits));

        const qint64 took = timer.elapsed();
        if (stopper.joinable())
            stopper.join();
        qInfo().noquote() << found << "after" << took << "ms";
        QVERIFY2(found.contains(problem), qPrintable(found));
        QVERIFY(took < 1500); // half a second, then at most one more
        const int pid = firstPid(sevenZip);
        QVERIFY(pid > 0);
        QVERIFY(!processAlive(pid));
    }

    // A stop while a Linux archive is read in this process (64 MB of zeros,
    // being compared with its source) ends the check within a second.
    void stopDuringTheInProcessCheck()
    {
        Sandbox box;
        const PathString zeros = box.writeFile("w/zeros.bin");
        fs::resize_file(zeros, 64 * 1024 * 1024);
        QCOMPARE(runStandIn({"a", "-sfx", "arc", "w"}, box.rootString()), 0);
        std::atomic<bool> stopFlag{false};
        std::atomic<bool> done{false};
        QElapsedTimer timer;
        timer.start();
        std::atomic<qint64> stoppedAt{-1};
        // The stop comes once the check reads the source to compare it.
        std::thread stopper([&] {
            while (!done && !isOpenHere(zeros))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!done) {
                stoppedAt = timer.elapsed();
                stopFlag = true;
            }
        });
        CheckLimits limits;
        limits.stop = &stopFlag;

        const QString found
            = checkReason(verifyArchive({box.path("arc.exe"), ArchiveTarget::Linux, {{"w/zeros.bin", zeros}}}, limits));

        done = true;
        stopper.join();
        const qint64 took = stoppedAt >= 0 ? timer.elapsed() - stoppedAt : -1;
        qInfo().noquote() << found << took << "ms after the stop";
        QVERIFY2(found.contains(QLatin1String("Stopped while the archive was being checked")), qPrintable(found));
        QVERIFY(took >= 0 && took < 1000);
    }

    // A map job for Windows stopped while its archive is checked (in this
    // process: the 7-Zip on PATH, which would never end, is not started):
    // the check ends, and the archive is not delivered.
    void stopDuringAJobsCheckDeliversNothing()
    {
        Sandbox box;
        const PathString map = bigMap(box);
        const PathString out = box.makeDir("out");
        const ArchiverBin sevenZip = hangingSevenZip(box);
        const PathFirst onPath(box.path("bin"));
        PackEnvironment env;
        env.standInFolder = TRELVIK_STANDIN_DIR;
        env.stagingFolder = box.path("staging");
        env.target = ArchiveTarget::Windows;
        std::atomic<bool> stopFlag{false};
        env.stop = &stopFlag;
        QElapsedTimer timer;
        timer.start();
        std::atomic<qint64> stoppedAt{-1};
        // The stop comes once the check has the archive open.
        std::atomic<bool> done{false};
        std::thread stopper([&] {
            while (!done && !isArchiveOpenBelow(env.stagingFolder))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!done) {
                stoppedAt = timer.elapsed();
                stopFlag = true;
            }
        });

        const JobOutcome outcome = PackMap(map, out, env);

        done = true;
        stopper.join();
        const qint64 took = stoppedAt >= 0 ? timer.elapsed() - stoppedAt : -1;
        qInfo().noquote() << jobReason(outcome) << took << "ms after the stop";
        QVERIFY(!outcome.delivered);
        QVERIFY2(jobReason(outcome).contains(QLatin1String("Stopped while the archive was being checked")),
                 qPrintable(jobReason(outcome)));
        QVERIFY(took >= 0 && took < 1000);
        QVERIFY(fs::is_empty(out));
        QCOMPARE(firstPid(sevenZip), 0);
    }

    // The same in a batch, stopped through either of its switches: the batch
    // ends within a second of the stop, with the item counted as stopped.
    void stopDuringABatchsCheck_data()
    {
        QTest::addColumn<bool>("throughEnvironment");
        QTest::newRow("the caller's stop") << false;
        QTest::newRow("the environment's stop") << true;
    }
    void stopDuringABatchsCheck()
    {
        QFETCH(bool, throughEnvironment);
        Sandbox box;
        const PathString map = bigMap(box);
        const PathString out = box.makeDir("out");
        const ArchiverBin sevenZip = hangingSevenZip(box);
        const PathFirst onPath(box.path("bin"));
        PackEnvironment env;
        env.standInFolder = TRELVIK_STANDIN_DIR;
        env.stagingFolder = box.path("staging");
        env.target = ArchiveTarget::Windows;
        std::atomic<bool> stopFlag{false};
        if (throughEnvironment)
            env.stop = &stopFlag;
        QElapsedTimer timer;
        timer.start();
        std::atomic<qint64> stoppedAt{-1};
        std::atomic<bool> done{false};
        std::thread stopper([&] {
            while (!done && !isArchiveOpenBelow(env.stagingFolder))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!done) {
                stoppedAt = timer.elapsed();
                stopFlag = true;
            }
        });
        const std::vector<BatchItem> items
            = {{"e1m1.bsp", "e1m1.exe", [&](const PackEnvironment& jobEnv) { return PackMap(map, out, jobEnv); }, map,
                out}};

        const BatchResult result = runBatch(items, env, 1, {}, throughEnvironment ? nullptr : &stopFlag);

        done = true;
        stopper.join();
        const qint64 took = stoppedAt >= 0 ? timer.elapsed() - stoppedAt : -1;
        qInfo() << took << "ms after the stop";
        QVERIFY(result.stopRequested);
        QCOMPARE(result.delivered, 0);
        QCOMPARE(result.stopped.size(), std::size_t(1));
        QVERIFY2(
            jobReason(result.stopped[0].outcome).contains(QLatin1String("Stopped while the archive was being checked")),
            qPrintable(jobReason(result.stopped[0].outcome)));
        QVERIFY(took >= 0 && took < 1000);
        QVERIFY(fs::is_empty(out));
        QCOMPARE(firstPid(sevenZip), 0);
    }
};

QTEST_GUILESS_MAIN(TestArchiveVerifier)
#include "tst_archiveverifier.moc"
