// The output folder as typed, checked before any archive is built.
#include "Sandbox.h"
#include "TestMount.h"
#include "packaging/OutputFolder.h"
#include "platform/PathRules.h"

#include <QtTest>

class TestOutputFolder : public QObject {
    Q_OBJECT
private slots:
    // Only a leading "~" that stands alone or is followed by the separator is replaced, so "~bob"
    // and a later "~" stay as typed. Joining drops a doubled separator: "~/out" with home
    // "/home/me/" gives "/home/me/out", and with home "/" gives "/out", not "//out". An empty home
    // leaves the text unchanged.
    void expandHome_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("expanded");
        QTest::newRow("tilde alone") << "~"
                                     << "/home/me"
                                     << "/home/me";
        QTest::newRow("tilde slash") << "~/out"
                                     << "/home/me/"
                                     << "/home/me/out";
        QTest::newRow("home is the root") << "~/out"
                                          << "/"
                                          << "/out";
        QTest::newRow("another user's is left") << "~bob/out"
                                                << "/home/me"
                                                << "~bob/out";
        QTest::newRow("tilde later is left") << "/x/~/out"
                                             << "/home/me"
                                             << "/x/~/out";
        QTest::newRow("no home known") << "~/out"
                                       << ""
                                       << "~/out";
        QTest::newRow("backslash form") << "~\\out"
                                        << "C:\\Users\\me"
                                        << "C:\\Users\\me\\out";
    }
    void expandHome()
    {
        QFETCH(QString, text);
        QFETCH(QString, home);
        QFETCH(QString, expanded);
        // The separator comes from the typed text, and any backslash selects '\\'. Only the
        // "backslash form" row has one, so every other row is expanded with '/'.
        const char16_t sep = text.contains('\\') ? u'\\' : u'/';
        QCOMPARE(QString::fromStdU16String(paths::expandHome(text.toStdU16String(), home.toStdU16String(), sep)),
                 expanded);
    }

    void refusedAndAccepted_data()
    {
        // root/ holds: out/ (usable), file (a regular file), link -> out,
        // ro/ (read-only mount), full/ (a full file system).
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("says"); // empty: accepted
        // '@' stands for the sandbox root and is replaced before the check. Rows without it are
        // given to the check exactly as typed.
        QTest::newRow("a folder") << "@/out" << QString();
        QTest::newRow("with trailing separator") << "@/out/" << QString();
        QTest::newRow("a link to a folder") << "@/link" << QString();
        QTest::newRow("home") << "~/out" << QString();
        QTest::newRow("relative") << "out"
                                  << "is not a full path";
        QTest::newRow("dot relative") << "./out"
                                      << "is not a full path";
        QTest::newRow("missing") << "@/nowhere"
                                 << "does not exist";
        QTest::newRow("a file") << "@/file"
                                << "is not a folder";
        // The expected words are the system's error texts for a read-only file system and for a
        // full one. The check must therefore pass on the OS reason for a failed write, not just
        // say that writing failed.
        QTest::newRow("read-only") << "@/ro"
                                   << "Read-only file system";
        QTest::newRow("full") << "@/full"
                              << "No space left on device";
    }
    void refusedAndAccepted()
    {
        QFETCH(QString, typed);
        QFETCH(QString, says);
        Sandbox box;
        box.makeDir("out");
        box.writeFile("file", "x");
        std::filesystem::create_directory_symlink(box.path("out"), box.path("link"));
        // Each mount helper returns a value that tests false when mounting is not possible. The
        // skip below then drops only the row that needs that mount, and the other rows still run.
        const auto ro = TestMount::readOnly(box.makeDir("ro"));
        const auto full = TestMount::full(box.makeDir("full"));
        if ((typed == "@/ro" && !ro) || (typed == "@/full" && !full))
            QSKIP("mounting is not allowed here");
        // HOME is pointed at the sandbox root so that "~/out" resolves to the sandbox's out
        // folder. It is restored right after the check and before any QVERIFY, because a failed
        // QVERIFY returns early and would otherwise leave HOME changed for the rows that follow.
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", QByteArray::fromStdString(box.rootString()));
        const QString text = QString(typed).replace('@', toDisplay(box.rootString()));
        const OutputFolderCheck check = checkOutputFolder(text);
        qputenv("HOME", home);
        if (says.isEmpty()) {
            QVERIFY2(check.error.isEmpty(), qPrintable(check.error));
            QVERIFY(!check.folder.empty());
            // Every accepted row resolves to the same out folder, reached through a link, a
            // trailing separator or home. An empty folder afterwards shows that the check's write
            // test removed what it made.
            QVERIFY(std::filesystem::is_empty(box.path("out"))); // the probe left nothing
        } else {
            QVERIFY2(check.error.contains(says), qPrintable(check.error));
            QVERIFY(check.folder.empty());
            // The message names the path as it is meant.
            const QString named = typed.startsWith('@') ? text : typed;
            QVERIFY2(check.error.contains(named.chopped(named.endsWith('/') ? 1 : 0)), qPrintable(check.error));
        }
    }
};

QTEST_GUILESS_MAIN(TestOutputFolder)
#include "tst_outputfolder.moc"
