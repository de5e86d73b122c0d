// Starting programs: exact words, the working folder given, empty input,
// output kept for the reason, and where a program is looked for.
#include "ArchiverBin.h"
#include "FakeArchiverPaths.h"
#include "Sandbox.h"
#include "platform/Process.h"

#include <QtTest>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Copies exactly size() bytes from the PathString, so paths and words holding bytes that are not
// valid UTF-8, such as "\xe9", compare byte for byte rather than as decoded text.
QByteArray bytes(const PathString& p) { return QByteArray(p.data(), qsizetype(p.size())); }
} // namespace

class TestProcess : public QObject {
    Q_OBJECT
private slots:
    void wordsAndFolderArriveExactly()
    {
        Sandbox box;
        ArchiverBin bin(box);
        // The folder name holds a space, a UTF-8 letter and "$x", all of which a shell would split
        // or expand if the start went through one.
        const PathString folder = box.makeDir("work \xc3\xa6 $x");
        // Each word must reach the program unchanged as its own argument. This covers quotes,
        // shell metacharacters, a lone non-UTF-8 byte, a leading dash, and a final empty word that
        // must not be dropped.
        const std::vector<PathString> words = {"a", "two words", "it's \"q\"", "$HOME;x", "caf\xe9", "-r", ""};
        Process p;
        QVERIFY2(p.start(bin.folder() + "/rar", words, folder), qPrintable(p.errorString()));
        QVERIFY(p.waitForExit(60000));
        QVERIFY(p.exitedNormally());
        QCOMPARE(p.exitCode(), 0);
        // The fake archiver records one entry per run, holding its working folder, whether its
        // input was empty and its argument words. Exactly one entry means it ran exactly once.
        const auto calls = bin.calls();
        QCOMPARE(calls.size(), std::size_t(1));
        QCOMPARE(calls[0].cwd, bytes(folder));
        QVERIFY(calls[0].stdinEmpty);
        QList<QByteArray> expected;
        for (const auto& w : words)
            expected << bytes(w);
        QCOMPARE(calls[0].words, expected);
    }

    void refusesToStart_data()
    {
        QTest::addColumn<QByteArray>("program"); // relative to the sandbox; "fake" is the fake archiver
        QTest::addColumn<QByteArray>("folder");
        QTest::newRow("working folder missing") << QByteArray("fake") << QByteArray("gone");
        QTest::newRow("working folder is a file") << QByteArray("fake") << QByteArray("file");
        // This folder cannot exist, because one part of its path is a regular file.
        QTest::newRow("working folder under a file") << QByteArray("fake") << QByteArray("file/sub");
        QTest::newRow("program missing") << QByteArray("bin/none") << QByteArray("here");
        QTest::newRow("program not executable") << QByteArray("file") << QByteArray("here");
    }
    void refusesToStart()
    {
        QFETCH(QByteArray, program);
        QFETCH(QByteArray, folder);
        Sandbox box;
        ArchiverBin bin(box);
        box.writeFile("file", "x");
        box.makeDir("here");
        // "fake" selects the fake archiver. Every other value is a path inside the sandbox, which
        // may be missing or not executable.
        const PathString prog = program == "fake" ? bin.folder() + "/rar" : box.path(program.toStdString());
        Process p;
        QVERIFY(!p.start(prog, {"a", "x"}, box.path(folder.toStdString())));
        QVERIFY(!p.errorString().isEmpty());
        // No recorded call shows that start() refused before the program ever ran, rather than
        // reporting a failure only after the child exited.
        QVERIFY(bin.calls().empty());
    }

    void exitStatusAndOutput_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<bool>("normal");
        QTest::addColumn<int>("code");
        QTest::newRow("exit 0") << QByteArray("exit 0") << true << 0;
        QTest::newRow("exit 3") << QByteArray("exit 3") << true << 3;
        // A crash is not a normal exit, and exitCode() gives -1 for it. The signal itself is
        // checked separately below.
        QTest::newRow("crash") << QByteArray("crash") << false << -1;
    }
    void exitStatusAndOutput()
    {
        QFETCH(QByteArray, mode);
        QFETCH(bool, normal);
        QFETCH(int, code);
        Sandbox box;
        ArchiverBin bin(box);
        bin.setMode(mode);
        Process p;
        QVERIFY(p.start(bin.folder() + "/rar", {"a", "x"}, box.rootString()));
        QVERIFY(p.waitForExit(60000));
        QCOMPARE(p.exitedNormally(), normal);
        QCOMPARE(p.exitCode(), code);
        if (!normal)
            QCOMPARE(p.exitSignal(), SIGABRT);
    }

    void hangingChildIsStopped()
    {
        Sandbox box;
        ArchiverBin bin(box);
        bin.setMode("hang");
        Process p;
        QVERIFY(p.start(bin.folder() + "/rar", {"a", "x"}, box.rootString()));
        // It says "ready" and then nothing more.
        while (!p.takeActivity())
            QVERIFY(!p.waitForExit(50));
        QCOMPARE(p.lastOutputLine(), QStringLiteral("ready"));
        // After "ready" the child writes nothing more, so a second takeActivity() finds no new
        // output. This shows that the first call used up the activity it reported.
        QVERIFY(!p.waitForExit(50));
        QVERIFY(!p.takeActivity());
        // hasExited() is true straight after kill(), so kill() does not return until the child is
        // gone.
        p.kill();
        QVERIFY(p.hasExited());
        QVERIFY(!p.exitedNormally());
    }

    void killStopsTheWholeGroup()
    {
        Sandbox box;
        ArchiverBin bin(box);
        bin.setMode("hangkids");
        Process p;
        QVERIFY(p.start(bin.folder() + "/rar", {"a", "x"}, box.rootString()));
        // In this mode the fake starts a child of its own, and both record their pids. The test
        // waits until both are listed before killing.
        QTRY_COMPARE(bin.pids().size(), std::size_t(2));
        p.kill();
        // Both the fake and the child it started must die, so kill() must reach the whole process
        // group and not only the direct child.
        for (int pid : bin.pids())
            QTRY_VERIFY2(!processAlive(pid), qPrintable(QString::number(pid)));
    }

    // An archiver that ends, successfully or not, while something it started
    // runs on: what it left in its process group is ended with it.
    // What the child's process group has read counts a member the child
    // started (here tail, reading a 3 MB file through and staying to follow
    // it), not the child alone.
    void groupBytesReadCountsTheWholeGroup()
    {
        Sandbox box;
        // 3 << 20 is 3145728 bytes.
        constexpr qint64 size = 3 << 20;
        const PathString file = box.writeFile("big.bin");
        fs::resize_file(file, size);
        Process p;
        // tail keeps following the file after reading it through, so the shell waits on it and
        // never exits by itself. Only the group's count can show what tail read.
        QVERIFY(p.start("/bin/sh", {"-c", "tail -c +1 -f big.bin > /dev/null; :"}, box.rootString()));
        QVERIFY(p.groupBytesRead() >= 0);
        // The comma operator first lets the process run for 10 ms and then tests the count. QTRY
        // repeats the pair for up to 20 s.
        QTRY_VERIFY_WITH_TIMEOUT((p.waitForExit(10), p.groupBytesRead() >= size), 20000);
        QVERIFY(!p.hasExited());
        p.kill();
        QCOMPARE(p.groupBytesRead(), qint64(-1)); // nothing runs to tell
    }

    void exitEndsWhatItLeftRunning_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("success") << 0;
        QTest::newRow("failure") << 2;
    }
    void exitEndsWhatItLeftRunning()
    {
        QFETCH(int, status);
        Sandbox box;
        Process p;
        // The shell puts sleep in the background, prints its pid and exits with the given status.
        // Sleep's output goes to /dev/null so it does not hold the output pipe open.
        QVERIFY(p.start("/bin/sh", {"-c", "sleep 60 >/dev/null 2>&1 & echo $!; exit " + std::to_string(status)},
                        box.rootString()));
        QVERIFY(p.waitForExit(10000));
        QCOMPARE(p.exitCode(), status);
        bool ok = false;
        // The last output line is the background sleep's pid, as printed by echo.
        const int left = p.lastOutputLine().toInt(&ok);
        QVERIFY2(ok && left > 0, qPrintable(p.lastOutputLine()));
        // Sleep must be gone within 5 s even though nothing killed the shell. Ending after a
        // normal exit must also sweep the group.
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(left), 5000);
    }

    void childDiesWithItsParent()
    {
        // A process that started the fake is killed outright: the fake must
        // not live on as an orphan.
        Sandbox box;
        ArchiverBin bin(box);
        bin.setMode("hang");
        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        // The forked child starts the fake, sends one byte saying whether that worked, then pauses
        // forever. After that, only the SIGKILL below ends it.
        const pid_t parent = ::fork();
        if (parent == 0) {
            Process p;
            const bool started = p.start(bin.folder() + "/rar", {"a", "x"}, box.rootString());
            const char byte = started ? 1 : 0;
            [[maybe_unused]] auto n = ::write(ready[1], &byte, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char byte = 0;
        // This read blocks until the forked child writes its byte. Because the parent closed its
        // own write end above, the read returns 0 instead of hanging if the child dies first.
        QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));
        ::close(ready[0]);
        QCOMPARE(byte, char(1));
        // Waits until the fake has recorded its pid, so it is known to be running before its
        // parent is killed.
        QTRY_COMPARE(bin.pids().size(), std::size_t(1));
        ::kill(parent, SIGKILL);
        int status = 0;
        ::waitpid(parent, &status, 0);
        // The fake must die within 5 s of its parent's death, although the parent had no chance to
        // kill it.
        QTRY_VERIFY_WITH_TIMEOUT(!processAlive(bin.pids()[0]), 5000);
    }

    void failureReasonIsTheLastErrorLine()
    {
        Sandbox box;
        Process p;
        // The rar in TRELVIK_STANDIN_DIR is given the lone word "x". It must fail with code 7, and
        // its error line must become the last output line.
        QVERIFY(p.start(TRELVIK_STANDIN_DIR "/rar", {"x"}, box.rootString()));
        QVERIFY(p.waitForExit(60000));
        QCOMPARE(p.exitCode(), 7);
        QVERIFY2(p.lastOutputLine().startsWith(QLatin1String("rar: unknown command")), qPrintable(p.lastOutputLine()));
    }

    // <box>/first/rar, <box>/second/rar, <box>/fallback/rar
    void programLookup_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("found");
        QTest::newRow("first on the path wins") << QStringList{"first", "second"} << "fallback"
                                                << "first";
        QTest::newRow("skips a folder without it") << QStringList{"empty", "second"} << "fallback"
                                                   << "second";
        QTest::newRow("falls back to the stand-in") << QStringList{"empty"} << "fallback"
                                                    << "fallback";
        // The fallback folder has no rar either, so the result is an empty path.
        QTest::newRow("nowhere") << QStringList{"empty"} << "empty"
                                 << "";
        // An empty fallback means no fallback folder is given at all.
        QTest::newRow("a non-executable file is skipped") << QStringList{"plain", "second"} << ""
                                                          << "second";
    }
    void programLookup()
    {
        QFETCH(QStringList, path);
        QFETCH(QString, fallback);
        QFETCH(QString, found);
        Sandbox box;
        // first, second and fallback each hold a rar that is a link to the fake archiver, so any
        // of them can be found.
        for (const char* f : {"first", "second", "fallback"})
            fs::create_symlink(TRELVIK_FAKE_ARCHIVER, box.makeDir(f) + "/rar");
        box.makeDir("empty");
        // plain/rar is a regular file without execute permission, so the lookup must pass over it.
        box.writeFile("plain/rar", "not a program");
        std::vector<PathString> folders;
        for (const auto& f : path)
            folders.push_back(box.path(f.toStdString()));
        const PathString fallbackFolder = fallback.isEmpty() ? PathString() : box.path(fallback.toStdString());

        const PathString result = findProgram("rar", folders, fallbackFolder);

        // A found program is returned as its folder joined with "/rar", and not being found
        // returns an empty path.
        QCOMPARE(bytes(result), found.isEmpty() ? QByteArray() : bytes(box.path(found.toStdString() + "/rar")));
    }
};

QTEST_GUILESS_MAIN(TestProcess)
#include "tst_process.moc"
