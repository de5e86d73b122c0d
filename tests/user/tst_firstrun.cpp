// A newcomer's first start: `scripts/run` in a fresh clone of the sources
// (the commit checked out in the source folder this test was built from), on
// a desktop of its own. The script installs nothing here (the packages are present), builds,
// and shows the window; the build folder then holds the program and its
// archiver, and no test or benchmark program.
//
// It is a real build, so it is slow; ccache, which the scripts install, is
// shared with the user's own cache, so the clone's build reuses what the
// test's own build compiled: at least 90 % of its compilations must come
// from the cache when that build went through ccache (CCACHE_DISABLE=1
// turns this off, and the build then compiles everything). The script runs
// in a process group of its own with no input, and the whole group is ended
// at the end, whatever happened; the test guard ends anything left besides.

#include "Desktop.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

// The build may compile everything on a loaded 2-core machine; QtTest's
// limit for the test function, and CTest's for the test, are set above this
// (tests/user/CMakeLists.txt), so a build that hangs fails here, by name.
constexpr int kBuildBoundMs = 40 * 60 * 1000;

struct Result {
    bool ok = false;
    QString output;
};

// Runs git with safe.directory open: the sources may belong to another user
// than the one running the tests (a CI checkout, run as root).
Result git(const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral("git"), QStringList{QStringLiteral("-c"), QStringLiteral("safe.directory=*")} + args);
    const bool finished = p.waitForFinished(300000);
    return {finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
            QString::fromLocal8Bit(p.readAll()).trimmed()};
}

// ccache's cache folder as this test's user has it, so that the build on the
// desktop (with a home of its own) shares it. Empty without ccache.
QString ccacheFolder()
{
    QProcess p;
    p.start(QStringLiteral("ccache"), {QStringLiteral("-k"), QStringLiteral("cache_dir")});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// What ccache's statistics log (CCACHE_STATSLOG) says of the compilations
// it saw: one counter name a line for each, "# <path>" lines between.
struct CacheUse {
    int hits = 0;
    int misses = 0;
    int calls() const { return hits + misses; }
};

CacheUse cacheUse(const QString& statsLog)
{
    CacheUse use;
    QFile f(statsLog);
    if (!f.open(QIODevice::ReadOnly))
        return use;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QByteArray counter = line.trimmed();
        if (counter == "direct_cache_hit" || counter == "preprocessed_cache_hit")
            ++use.hits;
        else if (counter == "cache_miss")
            ++use.misses;
    }
    return use;
}

// Programs (ELF files with the executable bit) in the build folder, relative
// to it; CMake's own probes in CMakeFiles/ aside.
QStringList programsIn(const QString& build)
{
    QStringList found;
    QDirIterator it(build, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString relative = QDir(build).relativeFilePath(path);
        if (info.isSymLink() || !info.isExecutable() || relative.startsWith(QLatin1String("CMakeFiles/")))
            continue;
        QFile f(path);
        if (f.open(QIODevice::ReadOnly) && f.read(4) == QByteArray("\177ELF"))
            found << relative;
    }
    found.sort();
    return found;
}

QString tail(const QString& file, int lines)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("(no output)");
    const QStringList all = QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'));
    return all.mid(std::max<qsizetype>(0, all.size() - lines)).join(QLatin1Char('\n'));
}

// The script and everything it started: it runs in a group of its own.
struct Group {
    QProcess process;
    qint64 id = 0;
    ~Group() { end(); }
    // Asks the whole group to end, then makes it; true once none is left.
    bool end()
    {
        if (id <= 0)
            return true;
        ::kill(pid_t(-id), SIGTERM);
        process.waitForFinished(10000);
        for (int i = 0; i < 50 && ::kill(pid_t(-id), 0) == 0; ++i)
            QThread::msleep(100);
        ::kill(pid_t(-id), SIGKILL);
        process.waitForFinished(5000);
        for (int i = 0; i < 50 && ::kill(pid_t(-id), 0) == 0; ++i)
            QThread::msleep(100);
        const bool gone = ::kill(pid_t(-id), 0) != 0 && errno == ESRCH;
        if (gone)
            id = 0;
        return gone;
    }
};

} // namespace

class TestFirstRun : public QObject {
    Q_OBJECT
private slots:
    void scriptsRunBuildsOnlyWhatItStarts()
    {
        const QString sources = QStringLiteral(TRELVIK_SOURCE_DIR);
        const Result head = git({QStringLiteral("-C"), sources, QStringLiteral("rev-parse"), QStringLiteral("HEAD")});
        if (!head.ok)
            QSKIP(qPrintable(QStringLiteral("the sources are not a git checkout here: ") + head.output));

        Desktop d(QStringLiteral("firstRun"));
        QVERIFY2(d.start(), qPrintable(d.error()));

        QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/trelvik-firstrun-XXXXXX"));
        QVERIFY(folder.isValid());
        const QString clone = folder.filePath(QStringLiteral("trelvik"));
        const Result cloned = git(
            {QStringLiteral("clone"), QStringLiteral("--quiet"), QStringLiteral("--no-checkout"), sources, clone});
        QVERIFY2(cloned.ok, qPrintable(cloned.output));
        const Result checkedOut = git({QStringLiteral("-C"), clone, QStringLiteral("checkout"),
                                       QStringLiteral("--quiet"), QStringLiteral("--detach"), head.output});
        QVERIFY2(checkedOut.ok, qPrintable(checkedOut.output));
        const QString program = QFileInfo(clone).canonicalFilePath() + QStringLiteral("/build/bin/trelvik");

        QProcessEnvironment env = d.displayEnvironment();
        // The tools as the test's user finds them (cmake, ninja, g++, apt-get).
        env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH", QStringLiteral("/usr/bin:/bin")));
        if (const QString cache = ccacheFolder(); !cache.isEmpty())
            env.insert(QStringLiteral("CCACHE_DIR"), cache);
        const QString statsLog = folder.filePath(QStringLiteral("ccache-stats.log"));
        env.insert(QStringLiteral("CCACHE_STATSLOG"), statsLog);
        for (const char* name : {"CI", "http_proxy", "https_proxy", "CCACHE_DISABLE"})
            if (qEnvironmentVariableIsSet(name))
                env.insert(QLatin1String(name), qEnvironmentVariable(name));

        const QString log = folder.filePath(QStringLiteral("run.log"));
        Group run;
        run.process.setProcessEnvironment(env);
        run.process.setWorkingDirectory(clone);
        run.process.setStandardInputFile(QProcess::nullDevice());
        run.process.setStandardOutputFile(log);
        run.process.setProcessChannelMode(QProcess::MergedChannels);
        // No terminal and a group of its own: nothing can wait for an
        // answer, and the whole build can be ended at once.
        run.process.setChildProcessModifier([] { ::setsid(); });
        run.process.start(clone + QStringLiteral("/scripts/run"), {});
        QVERIFY2(run.process.waitForStarted(30000), qPrintable(run.process.errorString()));
        run.id = run.process.processId();

        // The script ends by becoming trelvik; until then it builds.
        QElapsedTimer clock;
        clock.start();
        const auto becameTrelvik
            = [&] { return QFileInfo(QStringLiteral("/proc/%1/exe").arg(run.id)).symLinkTarget() == program; };
        while (!becameTrelvik() && run.process.state() != QProcess::NotRunning && clock.elapsed() < kBuildBoundMs)
            run.process.waitForFinished(1000);
        QVERIFY2(run.process.state() != QProcess::NotRunning,
                 qPrintable(QStringLiteral("scripts/run, or the trelvik it started, ended (exit code %1):\n%2")
                                .arg(run.process.exitCode())
                                .arg(tail(log, 40))));
        QVERIFY2(becameTrelvik(),
                 qPrintable(QStringLiteral("scripts/run did not start trelvik within %1 minutes:\n%2")
                                .arg(kBuildBoundMs / 60000)
                                .arg(tail(log, 40))));
        const auto window = d.waitForWindow(QStringLiteral("Trelvik"), QSize(424, 324), 60000);
        QVERIFY2(window, qPrintable(d.failure(QStringLiteral("trelvik started, but its window did not appear"))));
        qInfo("the window appeared %.0f s after scripts/run started", double(clock.elapsed()) / 1000.0);

        const CacheUse use = cacheUse(statsLog);
        qInfo("ccache: %d of %d compilations came from the cache", use.hits, use.calls());
#ifdef TRELVIK_BUILT_THROUGH_CCACHE
        if (!qEnvironmentVariableIsSet("CCACHE_DISABLE"))
            QVERIFY2(use.calls() > 0 && use.hits * 10 >= use.calls() * 9,
                     qPrintable(QStringLiteral("only %1 of the clone's %2 compilations came from the cache, though "
                                               "this build went through it")
                                    .arg(use.hits)
                                    .arg(use.calls())));
#endif

        QCOMPARE(programsIn(clone + QStringLiteral("/build")),
                 QStringList({QStringLiteral("bin/trelvik"), QStringLiteral("lib/trelvik/rar")}));

        QVERIFY2(run.end(), "trelvik, or something scripts/run started, did not end");
        QVERIFY(d.waitUntilGone(QStringLiteral("Trelvik"), QSize(424, 324)));
    }
};

QTEST_GUILESS_MAIN(TestFirstRun)
#include "tst_firstrun.moc"
