// Delivering an archive into the output folder, and the run folders beside
// it: where the file system refuses no-replace renames and hard links, when a
// stop comes during a slow copy, when the program is killed mid-copy, and
// with runs at the same time.
#include "ArchiverBin.h"
#include "ExfatImage.h"
#include "Sandbox.h"
#include "packaging/RunFolder.h"
#include "platform/AppPaths.h"
#include "platform/FileOps.h"
#include "platform/LockedFolder.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// What FUSE exFAT answers: renameat2 with RENAME_NOREPLACE EINVAL, then link EPERM.
int refuseRenameAndLink(const char*, const char*) { return EPERM; }

// Restores the real rename when a test ends, however it ends.
struct RenameRefused {
    explicit RenameRefused(bool on)
    {
        if (on)
            fileops::setNoReplaceRenameForTesting(refuseRenameAndLink);
    }
    ~RenameRefused() { fileops::setNoReplaceRenameForTesting(nullptr); }
};

QStringList namesIn(const PathString& folder)
{
    QStringList names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names << toDisplay(it->path().filename().native());
    names.sort();
    return names;
}

bool onOtherFileSystem(const PathString& a, const PathString& b)
{
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev != sb.st_dev;
}

// The output folders the rows deliver into:
//   "same"     <box>/out, beside the archive
//   "shm"      a folder in /dev/shm (another file system)
//   "exfat"    a FUSE exFAT image mounted at <box>/stick
struct OutputFolder {
    QTemporaryDir shm{QStringLiteral("/dev/shm/trelvik-\u00e6-XXXXXX")};
    std::unique_ptr<ExfatImage> stick;
    PathString path;
    QString skip; // why the row cannot run here

    OutputFolder(const Sandbox& box, const QByteArray& where)
    {
        if (where == "same") {
            path = box.makeDir("out");
        } else if (where == "shm") {
            path = fromDisplay(shm.path());
            if (!shm.isValid() || !onOtherFileSystem(box.rootString(), path))
                skip = QStringLiteral("no second file system here");
        } else {
            stick = ExfatImage::mount(box.path("stick.img"), box.makeDir("stick"), skip);
            if (stick)
                path = box.path("stick");
            else if (skip.isEmpty())
                skip = QStringLiteral("no exFAT image could be mounted");
        }
    }
};

void addDeliveryRows()
{
    QTest::addColumn<QByteArray>("where");
    QTest::addColumn<bool>("refused"); // rename and link refused through the seam
    QTest::newRow("same file system, rename and link refused") << QByteArray("same") << true;
    QTest::newRow("another file system, rename and link refused") << QByteArray("shm") << true;
    QTest::newRow("another file system") << QByteArray("shm") << false;
    QTest::newRow("FUSE exFAT stick") << QByteArray("exfat") << false;
}

} // namespace

class TestDelivery : public QObject {
    Q_OBJECT
private slots:
    // The archive arrives whole; a second of the same name is refused and
    // changes nothing; nothing else is left in the output folder.
    void deliversWhereverItCan_data() { addDeliveryRows(); }
    void deliversWhereverItCan()
    {
        QFETCH(QByteArray, where);
        QFETCH(bool, refused);
        Sandbox box;
        OutputFolder out(box, where);
        if (!out.skip.isEmpty())
            QSKIP(qPrintable(out.skip));
        RenameRefused seam(refused);
        const QByteArray content = noise(3 * 1024 * 1024 + 17, 1);
        const PathString from = box.writeFile("job/arc.exe", content);
        ::chmod(from.c_str(), 0755);
        const PathString to = out.path + "/arc.exe";
        fileops::MoveControl control;
        control.record = box.path("job/delivering");

        const fileops::Failure failed = fileops::moveFileNoReplace(from, to, control);

        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QCOMPARE(readWholeFile(to), content);
        QVERIFY(::access(to.c_str(), X_OK) == 0);
        QVERIFY(!fs::exists(from));
        QVERIFY(!fs::exists(control.record));
        QCOMPARE(namesIn(out.path), QStringList{"arc.exe"});

        const PathString again = box.writeFile("job/arc.exe", "second");
        const fileops::Failure second = fileops::moveFileNoReplace(again, to, control);
        QVERIFY2(second.contains(QLatin1String("already exists")), qPrintable(second));
        QCOMPARE(readWholeFile(to), content);
        QCOMPARE(readWholeFile(again), QByteArray("second"));
        QCOMPARE(namesIn(out.path), QStringList{"arc.exe"});
    }

    // Two deliveries of one name at the same time, where only an exclusive
    // create can keep the name: exactly one arrives, whole; the other says
    // the file exists, and its archive stays where it was.
    void twoAtOnceOneArrives_data() { addDeliveryRows(); }
    void twoAtOnceOneArrives()
    {
        QFETCH(QByteArray, where);
        QFETCH(bool, refused);
        Sandbox box;
        OutputFolder out(box, where);
        if (!out.skip.isEmpty())
            QSKIP(qPrintable(out.skip));
        RenameRefused seam(refused);
        for (int round = 0; round < 5; ++round) {
            const QByteArray a = noise(2 * 1024 * 1024, quint32(10 + round));
            const QByteArray b = noise(2 * 1024 * 1024, quint32(20 + round));
            const PathString fromA = box.writeFile("a/arc.exe", a);
            const PathString fromB = box.writeFile("b/arc.exe", b);
            const PathString to = out.path + "/arc.exe";
            fileops::Failure failedA, failedB;
            std::thread other([&] { failedB = fileops::moveFileNoReplace(fromB, to); });
            failedA = fileops::moveFileNoReplace(fromA, to);
            other.join();

            QVERIFY2(failedA.isEmpty() != failedB.isEmpty(), qPrintable(failedA + QLatin1Char('|') + failedB));
            const QString failure = failedA.isEmpty() ? failedB : failedA;
            QVERIFY2(failure.contains(QLatin1String("already exists")), qPrintable(failure));
            QCOMPARE(readWholeFile(to), failedA.isEmpty() ? a : b);
            QCOMPARE(readWholeFile(failedA.isEmpty() ? fromB : fromA), failedA.isEmpty() ? b : a);
            QCOMPARE(namesIn(out.path), QStringList{"arc.exe"});
            fs::remove(to);
            fs::remove(fromA);
            fs::remove(fromB);
        }
    }

    // A stop during a slow copy ends it soon after, and leaves nothing in
    // the output folder: neither the archive nor a partial file.
    void stopDuringSlowCopy_data() { addDeliveryRows(); }
    void stopDuringSlowCopy()
    {
        QFETCH(QByteArray, where);
        QFETCH(bool, refused);
        if (where == "same" && !refused)
            QSKIP("a rename does not copy");
        Sandbox box;
        OutputFolder out(box, where);
        if (!out.skip.isEmpty())
            QSKIP(qPrintable(out.skip));
        RenameRefused seam(refused);
        const QByteArray content = noise(24 * 1024 * 1024, 2); // 24 pieces
        const PathString from = box.writeFile("job/arc.exe", content);
        const PathString to = out.path + "/arc.exe";
        std::atomic<bool> stop{false};
        std::atomic<int> pieces{0};
        fileops::MoveControl control;
        control.record = box.path("job/delivering");
        // A slow disk: each piece takes a while.
        control.stopRequested = [&] {
            ++pieces;
            std::this_thread::sleep_for(20ms);
            return stop.load();
        };
        QElapsedTimer sinceStop;
        std::thread stopper([&] {
            while (pieces < 3)
                std::this_thread::sleep_for(1ms);
            sinceStop.start();
            stop = true;
        });

        const fileops::Failure failed = fileops::moveFileNoReplace(from, to, control);
        const qint64 stoppedAfter = sinceStop.elapsed();
        stopper.join();

        QCOMPARE(failed, fileops::moveStoppedText());
        QVERIFY2(stoppedAfter < 1000, qPrintable(QString::number(stoppedAfter)));
        QVERIFY(pieces < 20); // it did not go on to the end
        QCOMPARE(namesIn(out.path), QStringList{});
        QCOMPARE(readWholeFile(from), content);
        QVERIFY(!fs::exists(control.record));
    }

    // A run killed while it copies into the output folder: the next run in
    // the same staging folder removes the partial file it left, and its run
    // folder, whichever output folder that next run delivers to.
    void killedMidCopyIsClearedByTheNextRun_data() { addDeliveryRows(); }
    void killedMidCopyIsClearedByTheNextRun()
    {
        QFETCH(QByteArray, where);
        QFETCH(bool, refused);
        if (where == "same" && !refused)
            QSKIP("a rename does not copy");
        Sandbox box;
        OutputFolder out(box, where);
        if (!out.skip.isEmpty())
            QSKIP(qPrintable(out.skip));
        RenameRefused seam(refused); // the child inherits it
        const PathString staging = box.path("cache/omvd.tmp");
        const QByteArray content = noise(16 * 1024 * 1024, 3);
        const PathString to = out.path + "/arc.exe";

        const pid_t child = ::fork();
        if (child == 0) {
            RunFolder run(staging);
            PathString job = run.path() + "/job-1";
            ::mkdir(job.c_str(), 0700);
            QFile file(toDisplay(job + "/arc.exe"));
            file.open(QIODevice::WriteOnly);
            file.write(content);
            file.close();
            fileops::MoveControl control;
            control.record = deliveryRecordIn(job);
            control.stopRequested = [] {
                std::this_thread::sleep_for(200ms);
                return false;
            };
            fileops::moveFileNoReplace(job + "/arc.exe", to, control);
            ::_exit(0);
        }
        QVERIFY(child > 0);
        // Mid-copy: a partial file with some of the bytes is in the output folder.
        auto partialBytes = [&] {
            const QStringList names = namesIn(out.path);
            std::error_code ec;
            return names.isEmpty() ? 0 : fs::file_size(out.path + "/" + fromDisplay(names[0]), ec);
        };
        QTRY_VERIFY_WITH_TIMEOUT(partialBytes() > 0, 10000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(namesIn(staging).size(), 1);

        {
            RunFolder next(staging);
            QVERIFY2(next.error().isEmpty(), qPrintable(next.error()));
            QCOMPARE(namesIn(out.path), QStringList{});
            QCOMPARE(namesIn(staging), QStringList{toDisplay(fs::path(next.path()).filename().native())});
        }
        QVERIFY(!fs::exists(staging));
    }

    // Runs side by side in one staging folder: each has its own folder; one
    // ending removes only its own; a living run's folder, empty or not, is
    // never cleared by another; a dead one's is.
    void runsKeepToTheirOwnFolders()
    {
        Sandbox box;
        const PathString staging = box.path("cache/omvd.tmp");
        auto first = std::make_unique<RunFolder>(staging);
        auto second = std::make_unique<RunFolder>(staging);
        QVERIFY(first->error().isEmpty() && second->error().isEmpty());
        QVERIFY(first->path() != second->path());
        box.writeFile(first->path().substr(box.rootString().size() + 1) + "/job-x/dm1.exe", "first's");

        // Another program's run, alive, then dead.
        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        const pid_t child = ::fork();
        if (child == 0) {
            RunFolder run(staging);
            char byte = 1;
            [[maybe_unused]] auto n = ::write(ready[1], &byte, 1);
            ::pause();
            ::_exit(0);
        }
        char byte = 0;
        QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));
        ::close(ready[0]);
        ::close(ready[1]);
        QCOMPARE(namesIn(staging).size(), 3);

        // The close-time clean-up and a new run leave the living alone.
        removeStagingFolderIfEmpty(staging);
        RunFolder(staging).path();
        QCOMPARE(namesIn(staging).size(), 3);
        QCOMPARE(readWholeFile(first->path() + "/job-x/dm1.exe"), QByteArray("first's"));

        second.reset();
        QCOMPARE(namesIn(staging).size(), 2);
        QCOMPARE(readWholeFile(first->path() + "/job-x/dm1.exe"), QByteArray("first's"));

        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        { RunFolder after(staging); }
        QCOMPARE(namesIn(staging), QStringList{toDisplay(fs::path(first->path()).filename().native())});
        first.reset();
        QVERIFY(!fs::exists(staging));
    }

    // Runs made and ended on several threads at once, while others sweep
    // and clean up: none loses its folder to another.
    void runsMadeAtOnce()
    {
        Sandbox box;
        const PathString staging = box.path("cache/omvd.tmp");
        std::atomic<int> lost{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < 50; ++i) {
                    RunFolder run(staging);
                    const PathString file = run.path() + "/job-" + std::to_string(t);
                    if (!run.error().isEmpty() || ::mkdir(file.c_str(), 0700) != 0)
                        ++lost;
                    removeStagingFolderIfEmpty(staging);
                    if (!fs::is_directory(file))
                        ++lost;
                }
            });
        for (auto& t : threads)
            t.join();
        QCOMPARE(lost.load(), 0);
        QVERIFY(!fs::exists(staging));
    }
};

QTEST_GUILESS_MAIN(TestDelivery)
#include "tst_delivery.moc"
