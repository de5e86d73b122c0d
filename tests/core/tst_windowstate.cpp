// The window's remembered choices: read back as written, broken files
// ignored, several windows saving into one file without undoing each other.
#include "Sandbox.h"
#include "core/WindowState.h"

#include <QtTest>
#include <sys/stat.h>

// Registering both optional types lets the data columns and QFETCH in values() carry them, where
// an unset optional stands for nothing remembered.
Q_DECLARE_METATYPE(std::optional<ArchiveTarget>)
Q_DECLARE_METATYPE(std::optional<bool>)

class TestWindowState : public QObject {
    Q_OBJECT
private slots:
    // The folder values hold a non-ASCII letter, a comma, an equals sign, quotes and a semicolon,
    // which INI syntax treats specially; each must come back as the same single string after a
    // save and a fresh load.
    void roundTrip()
    {
        Sandbox box;
        // Its folder does not exist yet: the save makes it.
        const PathString file = box.path("conf/trelvik/state.ini");
        // Loading a path that is not there yet gives an empty state: no mode, and both optionals
        // unset.
        WindowState state = WindowState::load(file);
        QCOMPARE(state.mode(), QString());
        QVERIFY(!state.target() && !state.companions());
        state.setMode(QStringLiteral("Q1 MODs"));
        // Output folders are kept per mode name, so "Q1 MODs" and "Maps" each hold their own, and
        // a mode never set reads as an empty string.
        state.setOutputFolder(QStringLiteral("Q1 MODs"), QString::fromUtf8("/out/\u00e6 q1, with comma"));
        state.setOutputFolder(QStringLiteral("Maps"), QStringLiteral("/out/maps=\"quoted\";x"));
        state.setTarget(ArchiveTarget::Linux);
        state.setCompanions(false);
        QString problem;
        // save() reports failure by its result and, given a pointer, puts the reason in problem,
        // which QVERIFY2 prints when the check fails.
        QVERIFY2(state.save(&problem), qPrintable(problem));

        const WindowState again = WindowState::load(file);
        QCOMPARE(again.mode(), QStringLiteral("Q1 MODs"));
        QCOMPARE(again.outputFolder(QStringLiteral("Q1 MODs")), QString::fromUtf8("/out/\u00e6 q1, with comma"));
        QCOMPARE(again.outputFolder(QStringLiteral("Maps")), QStringLiteral("/out/maps=\"quoted\";x"));
        QCOMPARE(again.outputFolder(QStringLiteral("Q2 MODs")), QString());
        QCOMPARE(again.target(), std::optional(ArchiveTarget::Linux));
        QCOMPARE(again.companions(), std::optional(false));
    }

    // What a file says, value by value; anything unexpected reads as
    // nothing remembered for that value.
    void values_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("mapsFolder");
        QTest::addColumn<std::optional<ArchiveTarget>>("target");
        QTest::addColumn<std::optional<bool>>("companions");
        // An unset target, used by every row that remembers none.
        const std::optional<ArchiveTarget> none;
        QTest::newRow("as written") << QByteArray("[Window]\nMode=Maps\n[OutputFolder]\nMaps=/o\n"
                                                  "[Archive]\nTarget=Windows\nCompanions=true\n")
                                    << "Maps"
                                    << "/o" << std::optional(ArchiveTarget::Windows) << std::optional(true);
        // The target is matched without regard to case, so "lINUX" reads as Linux, while the
        // missing Companions key stays unset.
        QTest::newRow("target in another case")
            << QByteArray("[Archive]\nTarget=lINUX\n") << "" << "" << std::optional(ArchiveTarget::Linux)
            << std::optional<bool>();
        // Neither an unknown target name nor a value that is not a truth value gives a guess; both
        // read as unset.
        QTest::newRow("unknown target, companions not a truth value")
            << QByteArray("[Archive]\nTarget=Mac\nCompanions=maybe\n") << "" << "" << none << std::optional<bool>();
        // A comma makes the value a list, and a list is not taken as a folder, so the Maps folder
        // reads as empty.
        QTest::newRow("a list is no folder")
            << QByteArray("[OutputFolder]\nMaps=/a, /b\n") << "" << "" << none << std::optional<bool>();
        QTest::newRow("empty file") << QByteArray() << "" << "" << none << std::optional<bool>();
        // One malformed line makes the whole file unreadable, so even Mode=Maps before it is
        // dropped.
        QTest::newRow("lines that are no INI: all ignored")
            << QByteArray("[Window]\nMode=Maps\n[unclosed\nx\n") << "" << "" << none << std::optional<bool>();
        // The length is given because the literal holds a NUL byte that would otherwise end it: 9
        // + 10 + 4 bytes make 23.
        QTest::newRow("binary: all ignored") << QByteArray("[Window]\nMode=Maps\n\0\x01\xff\n", 23) << ""
                                             << "" << none << std::optional<bool>();
    }
    void values()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, mode);
        QFETCH(QString, mapsFolder);
        QFETCH(std::optional<ArchiveTarget>, target);
        QFETCH(std::optional<bool>, companions);
        Sandbox box;
        // writeFile returns the path of the file it wrote, which is then loaded.
        const WindowState state = WindowState::load(box.writeFile("state.ini", content));
        QCOMPARE(state.mode(), mode);
        QCOMPARE(state.outputFolder(QStringLiteral("Maps")), mapsFolder);
        QCOMPARE(state.target(), target);
        QCOMPARE(state.companions(), companions);
    }

    // A broken file is replaced by what the window changed, and nothing of
    // it is carried over.
    void brokenFileIsRewritten_data()
    {
        QTest::addColumn<QByteArray>("content");
        // 9 + 10 + 15 + 8 bytes of valid lines plus the 4 trailing bytes make 46; the NUL byte
        // needs the length spelled out.
        QTest::newRow("binary") << QByteArray("[Window]\nMode=Maps\n[OutputFolder]\nMaps=/o\n\0\x01\xff\n", 46);
        QTest::newRow("no INI") << QByteArray("[OutputFolder]\nMaps=/o\n[unclosed\nx\n");
    }
    void brokenFileIsRewritten()
    {
        QFETCH(QByteArray, content);
        Sandbox box;
        const PathString file = box.writeFile("state.ini", content);
        WindowState state = WindowState::load(file);
        state.setMode(QStringLiteral("Q2 MODs"));
        QVERIFY(state.save());
        const WindowState again = WindowState::load(file);
        QCOMPARE(again.mode(), QStringLiteral("Q2 MODs"));
        // The Maps folder the broken file held is not carried into the rewrite.
        QCOMPARE(again.outputFolder(QStringLiteral("Maps")), QString());
        QVERIFY(!readWholeFile(file).contains('\0'));
    }

    void tooLarge()
    {
        Sandbox box;
        QByteArray content = "[Window]\nMode=Maps\n";
        // The padding alone is kMaxFileSize bytes, so with the header lines the file is over the
        // limit.
        content += "[Pad]\nx=" + QByteArray(WindowState::kMaxFileSize, 'x') + "\n";
        const PathString file = box.writeFile("state.ini", content);
        WindowState state = WindowState::load(file);
        // A file over the limit is not read at all, so even its leading Mode=Maps is not seen.
        QCOMPARE(state.mode(), QString());
        // Not read, so not merged into either: left as it is, and said.
        state.setMode(QStringLiteral("Maps"));
        QString problem;
        QVERIFY(!state.save(&problem));
        QVERIFY2(problem.contains(QStringLiteral("larger than 64 KB")), qPrintable(problem));
        // The refused save leaves the file byte for byte as it was written.
        QCOMPARE(readWholeFile(file), content);
    }

    // Something else of that name is neither read (a FIFO would block)
    // nor replaced; the save says why. So is a folder path through a file.
    void notAFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("a file where its folder should be") << "file as folder";
    }
    void notAFile()
    {
        QFETCH(QString, kind);
        Sandbox box;
        PathString file = box.path("state.ini");
        // Three things can stand at the path: a folder, a FIFO made with mode 0600 (mkfifo returns
        // 0 on success), or a path whose parent is a regular file.
        if (kind == "folder")
            box.makeDir("state.ini");
        else if (kind == "fifo")
            QVERIFY(::mkfifo(file.c_str(), 0600) == 0);
        else
            file = box.writeFile("trelvik", "a file") + "/state.ini";
        WindowState state = WindowState::load(file);
        QCOMPARE(state.mode(), QString());
        state.setMode(QStringLiteral("Maps"));
        QString problem;
        QVERIFY(!state.save(&problem));
        // Only the opening of the message, naming the path as toDisplay shows it, is fixed; the
        // reason after the colon is not checked.
        QVERIFY2(problem.startsWith(QStringLiteral("The window's choices could not be remembered in \"%1\": ")
                                        .arg(toDisplay(file))),
                 qPrintable(problem));
    }

    // Two windows open at once, each changing something else: both changes
    // stay. A value both change ends as the last save left it.
    void twoWindows()
    {
        Sandbox box;
        const PathString file = box.path("state.ini");
        // Both windows load before either saves, so neither has seen the other's changes.
        WindowState first = WindowState::load(file);
        WindowState second = WindowState::load(file);
        first.setMode(QStringLiteral("Maps"));
        first.setOutputFolder(QStringLiteral("Maps"), QStringLiteral("/first"));
        QVERIFY(first.save());
        second.setTarget(ArchiveTarget::Linux);
        second.setOutputFolder(QStringLiteral("Q1 MODs"), QStringLiteral("/second"));
        QVERIFY(second.save());
        first.setOutputFolder(QStringLiteral("Q1 MODs"), QStringLiteral("/first again"));
        QVERIFY(first.save()); // its mode is saved already and not written again
        const WindowState now = WindowState::load(file);
        QCOMPARE(now.mode(), QStringLiteral("Maps"));
        QCOMPARE(now.outputFolder(QStringLiteral("Maps")), QStringLiteral("/first"));
        // Both windows set the Q1 MODs folder; the later save by first decides it.
        QCOMPARE(now.outputFolder(QStringLiteral("Q1 MODs")), QStringLiteral("/first again"));
        // second's target outlives first's later save, since first never changed the target.
        QCOMPARE(now.target(), std::optional(ArchiveTarget::Linux));
        // No lock file or temporary file is left beside it.
        QCOMPARE(QDir(toDisplay(box.rootString())).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("state.ini")});
    }

    void nothingChangedWritesNothing()
    {
        Sandbox box;
        const PathString file = box.path("state.ini");
        WindowState state = WindowState::load(file);
        // A save with nothing changed succeeds without creating the file.
        QVERIFY(state.save());
        QVERIFY(!QFileInfo::exists(toDisplay(file)));
        WindowState nowhere; // no file at all
        nowhere.setMode(QStringLiteral("Maps"));
        QVERIFY(nowhere.save());
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestWindowState)
#include "tst_windowstate.moc"
