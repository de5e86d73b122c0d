// A child on Windows gets one command line and splits it by the C runtime's
// rules; each word must come back as it was given. The rows are the rules'
// edge cases: spaces, quotes, and backslashes that count only before a quote.
#include "platform/ArgumentQuoting.h"

#include <QtTest>

class TestArgumentQuoting : public QObject {
    Q_OBJECT
private slots:
    void quoted_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << "q2dm1" << "q2dm1";
        QTest::newRow("switch") << "-sfx" << "-sfx";
        QTest::newRow("empty") << "" << "\"\"";
        QTest::newRow("space") << "my map" << "\"my map\"";
        QTest::newRow("tab") << "a\tb" << "\"a\tb\"";
        QTest::newRow("path with spaces") << "C:\\Program Files\\Quake" << "\"C:\\Program Files\\Quake\"";
        QTest::newRow("backslashes alone stay") << "C:\\omvd.tmp\\baseq2\\" << "C:\\omvd.tmp\\baseq2\\";
        QTest::newRow("quote inside") << "ab\"c" << "\"ab\\\"c\"";
        QTest::newRow("backslash before quote") << "a\\\"b" << "\"a\\\\\\\"b\"";
        QTest::newRow("trailing backslash in quotes") << "my maps\\" << "\"my maps\\\\\"";
        QTest::newRow("two trailing backslashes") << "a b\\\\" << "\"a b\\\\\\\\\"";
        QTest::newRow("backslashes inside stay") << "a\\\\b c" << "\"a\\\\b c\"";
    }
    void quoted()
    {
        QFETCH(QString, word);
        QFETCH(QString, quoted);
        QCOMPARE(QString::fromStdWString(arguments::quotedForWindows(word.toStdWString())), quoted);
        QCOMPARE(QString::fromStdString(arguments::quotedForWindows(word.toStdString())), quoted);
    }

    void commandLine()
    {
        const std::wstring line = arguments::windowsCommandLine<std::wstring>(
            L"C:\\Program Files\\WinRAR\\winrar95.exe", {L"m", L"-r", L"-sfx", L"my map", L""});
        QCOMPARE(QString::fromStdWString(line),
                 QStringLiteral("\"C:\\Program Files\\WinRAR\\winrar95.exe\" m -r -sfx \"my map\" \"\""));
    }
};

QTEST_GUILESS_MAIN(TestArgumentQuoting)
#include "tst_argumentquoting.moc"
