// The guard every test runs under: whatever the guarded program starts is
// gone when the guard exits, however the program ended, and the guard exits
// with the program's status.

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>

namespace {

bool alive(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

} // namespace

class TestGuard : public QObject {
    Q_OBJECT
private slots:
    void leavesNothingRunning_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("status");

        // Each script writes the pid of what it leaves behind into "$1". The
        // one left keeps the guard's standard output open, as the programs
        // left by an aborted test held CTest's pipe.
        QTest::newRow("aborted, with a detached child")
            << QStringLiteral("setsid sleep 600 & echo $! > \"$1\"; kill -ABRT $$") << 128 + SIGABRT;
        QTest::newRow("killed, with a detached child")
            << QStringLiteral("setsid sleep 600 & echo $! > \"$1\"; kill -KILL $$") << 128 + SIGKILL;
        QTest::newRow("passed, with a double-forked child")
            << QStringLiteral("(setsid sh -c 'sleep 600 & echo $! > \"$0\"; wait' \"$1\" &); "
                              "while [ ! -s \"$1\" ]; do sleep 0.05; done; exit 0")
            << 0;
        QTest::newRow("failed, with a child deaf to SIGTERM")
            << QStringLiteral("setsid sh -c 'trap \"\" TERM; echo $$ > \"$0\"; while :; do sleep 0.1; done' \"$1\" & "
                              "while [ ! -s \"$1\" ]; do sleep 0.05; done; exit 3")
            << 3;
    }
    void leavesNothingRunning()
    {
        QFETCH(QString, script);
        QFETCH(int, status);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString pidFile = dir.filePath(QStringLiteral("left.pid"));

        QProcess guard;
        guard.setProcessChannelMode(QProcess::SeparateChannels);
        QElapsedTimer clock;
        clock.start();
        guard.start(QStringLiteral(TRELVIK_TEST_GUARD),
                    {QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("guarded"), pidFile});
        QVERIFY2(guard.waitForFinished(30000), "the guard did not exit within 30 s");
        const QByteArray errors = guard.readAllStandardError();
        QCOMPARE(guard.exitStatus(), QProcess::NormalExit);
        QCOMPARE(guard.exitCode(), status);
        // The grace before SIGKILL is three seconds.
        QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));

        QFile f(pidFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const qint64 left = f.readAll().trimmed().toLongLong();
        QVERIFY(left > 0);
        QVERIFY2(!alive(left), qPrintable(QStringLiteral("process %1 outlived the guard").arg(left)));
        QVERIFY2(errors.contains("the test left running"), errors.constData());
    }

    // Nothing left: nothing named, the status passed through.
    void cleanRunSaysNothing()
    {
        QProcess guard;
        guard.start(QStringLiteral(TRELVIK_TEST_GUARD), {QStringLiteral("sh"), QStringLiteral("-c"),
                                                          QStringLiteral("echo out; exit 5")});
        QVERIFY(guard.waitForFinished(30000));
        QCOMPARE(guard.exitCode(), 5);
        QCOMPARE(guard.readAllStandardOutput(), QByteArray("out\n"));
        QCOMPARE(guard.readAllStandardError(), QByteArray());
    }

    // CTest stops a test with SIGTERM first: the program gets it, and what
    // it started is ended all the same.
    void termIsPassedOn()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString pidFile = dir.filePath(QStringLiteral("left.pid"));
        QProcess guard;
        guard.start(QStringLiteral(TRELVIK_TEST_GUARD),
                    {QStringLiteral("sh"), QStringLiteral("-c"),
                     QStringLiteral("setsid sleep 600 & echo $! > \"$1\"; sleep 600"), QStringLiteral("guarded"),
                     pidFile});
        QVERIFY(guard.waitForStarted());
        QTRY_VERIFY(QFile(pidFile).size() > 0);
        guard.terminate();
        QVERIFY(guard.waitForFinished(30000));
        QCOMPARE(guard.exitCode(), 128 + SIGTERM);
        QFile f(pidFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!alive(f.readAll().trimmed().toLongLong()));
    }
};

QTEST_GUILESS_MAIN(TestGuard)
#include "tst_testguard.moc"
