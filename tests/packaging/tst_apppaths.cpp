// Where Trelvik keeps its things: the staging folder by the cache rules, the
// program folder and the stand-in beside it.
#include "platform/AppPaths.h"

#include <QtTest>

class TestAppPaths : public QObject {
    Q_OBJECT
private slots:
    void stagingFolder_data()
    {
        QTest::addColumn<QByteArray>("xdg"); // "-": unset
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QByteArray>("staging");
        QTest::newRow("cache folder set")
            << QByteArray("/c/\xc3\xa6 cache") << QByteArray("/h") << QByteArray("/c/\xc3\xa6 cache/omvd.tmp");
        QTest::newRow("trailing separator") << QByteArray("/c/") << QByteArray("/h") << QByteArray("/c/omvd.tmp");
        QTest::newRow("unset") << QByteArray("-") << QByteArray("/h") << QByteArray("/h/.cache/omvd.tmp");
        QTest::newRow("empty") << QByteArray("") << QByteArray("/h") << QByteArray("/h/.cache/omvd.tmp");
        QTest::newRow("relative is ignored")
            << QByteArray("rel/cache") << QByteArray("/h") << QByteArray("/h/.cache/omvd.tmp");
    }
    void stagingFolder()
    {
        QFETCH(QByteArray, xdg);
        QFETCH(QByteArray, home);
        QFETCH(QByteArray, staging);
        const QByteArray oldXdg = qgetenv("XDG_CACHE_HOME"), oldHome = qgetenv("HOME");
        const bool hadXdg = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
        if (xdg == "-")
            qunsetenv("XDG_CACHE_HOME");
        else
            qputenv("XDG_CACHE_HOME", xdg);
        qputenv("HOME", home);
        const PathString result = ::stagingFolder();
        hadXdg ? qputenv("XDG_CACHE_HOME", oldXdg) : qunsetenv("XDG_CACHE_HOME");
        qputenv("HOME", oldHome);
        QCOMPARE(QByteArray::fromStdString(result), staging);
    }

    void programFolders()
    {
        const PathString exe = executableFolder();
        QVERIFY(!exe.empty() && exe.front() == '/' && exe.back() == '/');
        QCOMPARE(QString::fromStdString(exe), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
        QCOMPARE(standInFolder(), exe + TRELVIK_TEST_STANDIN_RELDIR);
    }
};

QTEST_GUILESS_MAIN(TestAppPaths)
#include "tst_apppaths.moc"
