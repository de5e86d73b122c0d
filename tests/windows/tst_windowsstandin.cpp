// The stand-in archiver built for Windows, run under Wine as Trelvik's jobs
// run it: the map, Q1 MOD and Q2 MOD command lines make Windows archives that
// unpack, run with "/S" in a fresh folder, to the same files, bytes and dates;
// names with spaces and non-ASCII letters; a clash with a file of the
// archive's name; a stop mid-build; the Linux target refused with its code;
// its messages read in Trelvik as it wrote them.
#include "platform/NativePath.h"
#include "platform/Process.h"

#include "WineTestFiles.h"

#include <QTemporaryDir>

namespace {

QString standIn(const QString& name) { return distFolder() + "/" + name + ".exe"; }

const QDateTime kOld = QDateTime(QDate(2001, 7, 4), QTime(12, 30, 0), Qt::UTC);

} // namespace

class TestWindowsStandIn : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo::exists(standIn("rar")) && QFileInfo::exists(standIn("winrar95")),
                 qPrintable(distFolder()));
    }

    void linuxTargetIsRefused()
    {
        QTemporaryDir box(QDir::tempPath() + "/trelvik-standin Ünïcode-XXXXXX");
        writeFile(box.filePath("ctf/progs.dat"), "progs");
        const Run r = run(standIn("rar"), {"a", "-r", "-sfx", "--", "ctf"}, box.filePath("ctf"));
        QCOMPARE(r.code, 13);
        QVERIFY2(r.said.contains("rar: Linux archives are not made on Windows"), r.said.constData());
        QVERIFY(!QFileInfo::exists(box.filePath("ctf/ctf.exe")));
    }

    void archives_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("kind"); // map, q1, q2
        QTest::addColumn<QString>("name");
        QTest::newRow("map with companions") << "winrar95" << "map" << "q2dm1";
        QTest::newRow("Q1 MOD") << "rar" << "q1" << "ctf";
        QTest::newRow("Q2 MOD") << "winrar95" << "q2" << "ctf";
        QTest::newRow("Q2 MOD, spaces and non-ASCII") << "winrar95" << "q2" << "Mödé Größe ñ";
        QTest::newRow("Q1 MOD, spaces and non-ASCII") << "rar" << "q1" << "Ça va été";
    }

    void archives()
    {
        if (!haveMakensis())
            QSKIP("makensis.exe is not in the Windows folder's nsis/Bin/ (scripts/windows-backends)");
        QFETCH(QString, program);
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QTemporaryDir box(QDir::tempPath() + "/trelvik-standin Ünïcode-XXXXXX");
        QVERIFY(box.isValid());
        Files expected;
        auto add = [&](const QString& root, const QString& relative, const QByteArray& bytes) {
            writeFile(root + "/" + relative, bytes, kOld);
            expected.insert(relative, {bytes, kOld.toSecsSinceEpoch()});
        };
        QString folder;
        QStringList words;
        QString archive;
        if (kind == "map") {
            // Staged as a job stages it: the map, its companions and the loose
            // files it names, each at its place in the archive.
            folder = box.filePath("stage");
            add(folder, "baseq2/maps/" + name + ".bsp", noise(70000));
            add(folder, "baseq2/maps/" + name + ".lit", noise(3000));
            add(folder, "baseq2/textures/e1u1/floor1_1.wal", noise(5000));
            add(folder, "baseq2/sound/world/drip é.wav", noise(900));
            words = QStringList{"m", "-r", "-sfxwindows.sfx", "--", name};
            archive = folder + "/" + name + ".exe";
        } else if (kind == "q1") {
            folder = box.filePath("Quake/" + name);
            add(folder, "progs.dat", noise(20000));
            add(folder, "maps/start.bsp", noise(40000));
            add(folder, "sound/ü/x.wav", "");
            words = QStringList{"a", "-r", "-sfxwindows.sfx", "--", name};
            archive = folder + "/" + name + ".exe";
        } else {
            folder = box.filePath("Quake2");
            add(folder, name + "/gamex86.dll", noise(30000));
            add(folder, name + "/pak0.pak", noise(60000));
            add(folder, name + "/maps/ctf1.bsp", noise(10000));
            writeFile(box.filePath("Quake2/baseq2/pak0.pak"), "not part of the MOD");
            words = QStringList{"a", "-r", "-sfxwindows.sfx", "--", name, name};
            archive = folder + "/" + name + ".exe";
        }
        const Run r = run(standIn(program), words, folder);
        QVERIFY2(r.code == 0, r.said.constData());
        QVERIFY(QFileInfo(archive).isFile());
        QFile made(archive);
        QVERIFY(made.open(QIODevice::ReadOnly));
        QCOMPARE(made.read(2), QByteArray("MZ")); // a Windows program
        made.close();
        if (kind == "map") {
            // "m" moved the staged files into the archive.
            QVERIFY2(filesBelow(folder).keys() == QStringList{name + ".exe"}, qPrintable(filesBelow(folder).keys().join(", ")));
        }
        // The archive is the only new name in the working folder: its
        // private build folder is gone.
        QCOMPARE(QDir(folder).entryList({".standin-*"}, QDir::AllEntries | QDir::Hidden), QStringList());

        const auto got = unpacked(archive, box.filePath("unpacked"));
        QCOMPARE(got.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            QVERIFY2(got[it.key()].first == it.value().first, qPrintable(it.key()));
            QCOMPARE(got[it.key()].second, it.value().second);
        }
    }

    // A file of the archive's name is never replaced or changed.
    void clashIsRefused()
    {
        if (!haveMakensis())
            QSKIP("makensis.exe is not in the Windows folder's nsis/Bin/ (scripts/windows-backends)");
        QTemporaryDir box(QDir::tempPath() + "/trelvik-standin Ünïcode-XXXXXX");
        writeFile(box.filePath("Quake2/ctf/gamex86.dll"), noise(1000));
        writeFile(box.filePath("Quake2/ctf.exe"), "the user's own file");
        const Run r = run(standIn("winrar95"), {"a", "-r", "-sfxwindows.sfx", "--", "ctf", "ctf"},
                          box.filePath("Quake2"));
        QCOMPARE(r.code, 9);
        QVERIFY2(r.said.contains("already exists; it is not replaced"), r.said.constData());
        QFile kept(box.filePath("Quake2/ctf.exe"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the user's own file"));
        QVERIFY(QFileInfo::exists(box.filePath("Quake2/ctf/gamex86.dll")));
    }

    // What the stand-in says (UTF-8) reaches Trelvik's words unchanged,
    // non-ASCII names too.
    void messagesReadAsWritten()
    {
        QTemporaryDir box(QDir::tempPath() + "/trelvik-standin Ünïcode-XXXXXX");
        writeFile(box.filePath("maps/e1m1.bsp"), "map");
        Process p;
        QVERIFY2(p.start(fromDisplay(standIn("winrar95")),
                         {fromDisplay("a"), fromDisplay("-sfxwindows.sfx"), fromDisplay("--"),
                          fromDisplay("e1m1"), fromDisplay("Größe ñ.bsp")},
                         fromDisplay(QDir::toNativeSeparators(box.filePath("maps")))),
                 qPrintable(p.errorString()));
        QVERIFY(p.waitForExit(60000));
        QVERIFY(p.exitedNormally() && p.exitCode() != 0);
        QVERIFY2(p.lastOutputLine().contains("\"Größe ñ.bsp\" does not exist"), qPrintable(p.lastOutputLine()));
    }

    // Ended mid-build (as a stop ends it), the stand-in leaves no archive
    // under the final name, and its makensis ends with it.
    void stopMidBuild()
    {
        if (!haveMakensis())
            QSKIP("makensis.exe is not in the Windows folder's nsis/Bin/ (scripts/windows-backends)");
        QTemporaryDir box(QDir::tempPath() + "/trelvik-standin Ünïcode-XXXXXX");
        for (int i = 0; i < 6; ++i)
            writeFile(box.filePath(QString("Quake2/big/pak%1.pak").arg(i)), noise(8 * 1024 * 1024 + i));
        QProcess p;
        p.setProgram(standIn("winrar95"));
        p.setArguments({"a", "-r", "-sfxwindows.sfx", "--", "big", "big"});
        p.setWorkingDirectory(box.filePath("Quake2"));
        p.start();
        QVERIFY(p.waitForStarted());
        // makensis is under way once the stand-in's build folder holds its script.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(box.filePath("Quake2")).entryList({".standin-*"}, QDir::Dirs | QDir::Hidden).isEmpty(), 20000);
        QTest::qWait(1500);
        QVERIFY2(p.state() == QProcess::Running, "the build ended before it could be stopped");
        p.kill();
        QVERIFY(p.waitForFinished());
        // Long enough for a makensis left running to finish the archive.
        QTest::qWait(15000);
        QVERIFY(!QFileInfo::exists(box.filePath("Quake2/big.exe")));
        for (const QString& left : QDir(box.filePath("Quake2")).entryList({".standin-*"}, QDir::Dirs | QDir::Hidden)) {
            const QString archive = box.filePath("Quake2/" + left + "/archive");
            const qint64 before = QFileInfo(archive).size();
            QTest::qWait(2000);
            QCOMPARE(QFileInfo(archive).size(), before); // nothing writes on
        }
        for (int i = 0; i < 6; ++i)
            QCOMPARE(QFileInfo(box.filePath(QString("Quake2/big/pak%1.pak").arg(i))).size(), qint64(8 * 1024 * 1024 + i));
    }
};

QTEST_GUILESS_MAIN(TestWindowsStandIn)
#include "tst_windowsstandin.moc"
