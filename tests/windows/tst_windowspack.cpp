// trelvik.exe pack under Wine with the stand-in beside it: a map with its
// companion and the texture it names, a Quake 1 MOD and a Quake 2 MOD (one
// of each with spaces and non-ASCII letters) become archives in the output
// folder that unpack, run with "/S" in a fresh folder, to the same files,
// bytes and dates; a clash in the output folder keeps the file there; two
// runs at once into one folder deliver the archive once; an archiver that
// stalls is ended after the settings file's StallSeconds.
#include "BspBuilder.h"

#include "WineTestFiles.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

const QDateTime kOld = QDateTime(QDate(2003, 2, 1), QTime(8, 15, 0), Qt::UTC);

// archive, run with "/S" in a fresh folder into, leaves exactly the
// expected files, bytes and dates.
void checkUnpacks(const QString& archive, const QString& into, const Files& expected)
{
    const Files got = unpacked(archive, into);
    QCOMPARE(got.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QVERIFY2(got[it.key()].first == it.value().first, qPrintable(it.key()));
        QCOMPARE(got[it.key()].second, it.value().second);
    }
}

} // namespace

class TestWindowsPack : public QObject {
    Q_OBJECT
private slots:
    void pack_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("name");
        QTest::newRow("Quake 1 map with its companion") << "maps" << "e1m1";
        QTest::newRow("Quake 2 map with its texture, non-ASCII") << "maps" << "q2 Größe";
        QTest::newRow("Q1 MOD") << "q1mods" << "ctf";
        QTest::newRow("Q2 MOD, spaces and non-ASCII") << "q2mods" << "Mödé ñ";
    }

    void pack()
    {
        if (!haveMakensis())
            QSKIP("makensis.exe is not in the Windows folder's nsis/Bin/ (scripts/windows-backends)");
        QFETCH(QString, mode);
        QFETCH(QString, name);
        QTemporaryDir box(QDir::tempPath() + "/trelvik-pack Ünïcode-XXXXXX");
        QVERIFY(box.isValid());
        Files expected;
        auto add = [&](const QString& path, const QString& inArchive, const QByteArray& bytes) {
            writeFile(box.filePath(path), bytes, kOld);
            expected.insert(inArchive, {bytes, kOld.toSecsSinceEpoch()});
        };
        QString given;
        if (mode == "maps" && name == "e1m1") {
            add("Quake/id1/maps/e1m1.bsp", "id1/maps/e1m1.bsp",
                BspBuilder{MapGame::Quake1, {{0, "{ classname worldspawn }"}, {1, noise(5000, 1)}}}.build());
            add("Quake/id1/maps/e1m1.lit", "id1/maps/e1m1.lit", noise(700, 2));
            writeFile(box.filePath("Quake/id1/maps/e1m2.bsp"), "another map", kOld);
            given = box.filePath("Quake/id1/maps/e1m1.bsp");
        } else if (mode == "maps") {
            add("Quake2/baseq2/maps/" + name + ".bsp", "baseq2/maps/" + name + ".bsp",
                BspBuilder{MapGame::Quake2, {{0, "{ classname worldspawn }"}, {5, q2TexInfo({"e1u1/floor"})}}}.build());
            add("Quake2/baseq2/textures/e1u1/floor.wal", "baseq2/textures/e1u1/floor.wal", noise(900, 3));
            writeFile(box.filePath("Quake2/baseq2/textures/e1u1/other.wal"), "not named by the map", kOld);
            given = box.filePath("Quake2/baseq2/maps/" + name + ".bsp");
        } else if (mode == "q1mods") {
            add("Quake/" + name + "/progs.dat", "progs.dat", noise(4000, 4));
            add("Quake/" + name + "/maps/start.bsp", "maps/start.bsp", noise(3000, 5));
            given = box.filePath("Quake/" + name);
        } else {
            add("Quake2/" + name + "/gamex86.dll", name + "/gamex86.dll", noise(6000, 6));
            add("Quake2/" + name + "/pak0.pak", name + "/pak0.pak", noise(9000, 7));
            given = box.filePath("Quake2/" + name);
        }
        const QString out = box.filePath("out put");
        QDir().mkpath(out);
        const QString base = name.section('.', 0, 0);
        const Run r = run(distFolder() + "/trelvik.exe", {"pack", mode, "-o", QDir::toNativeSeparators(out),
                                                         QDir::toNativeSeparators(given)},
                          box.path());
        if (r.code != 0 && r.said.contains("7zz"))
            QSKIP(qPrintable("this build checks Windows archives with 7-Zip, which it does not have: " + r.said));
        QVERIFY2(r.code == 0, r.said.constData());
        const QString archive = out + "/" + base + ".exe";
        QVERIFY2(QFileInfo(archive).isFile(), qPrintable(QDir(out).entryList().join(", ")));

        checkUnpacks(archive, box.filePath("unpacked"), expected);
    }

    // An archive of the name already in the output folder stays as it is,
    // and the job says so.
    void clashInOutputFolder()
    {
        if (!haveMakensis())
            QSKIP("makensis.exe is not in the Windows folder's nsis/Bin/ (scripts/windows-backends)");
        QTemporaryDir box(QDir::tempPath() + "/trelvik-pack Ünïcode-XXXXXX");
        writeFile(box.filePath("Quake2/ctf/gamex86.dll"), noise(2000, 8), kOld);
        writeFile(box.filePath("out/ctf.exe"), "the user's own archive", kOld);
        const Run r = run(distFolder() + "/trelvik.exe",
                          {"pack", "q2mods", "-o", QDir::toNativeSeparators(box.filePath("out")),
                           QDir::toNativeSeparators(box.filePath("Quake2/ctf"))},
                          box.path());
        QVERIFY2(r.code != 0, r.said.constData());
        QFile kept(box.filePath("out/ctf.exe"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the user's own archive"));
        QCOMPARE(QDir(box.filePath("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"ctf.exe"});
        QVERIFY(QFileInfo::exists(box.filePath("Quake2/ctf/gamex86.dll")));
    }

    // Two runs of the same MOD at once into one folder: the archive arrives
    // once, whole, and the run that finds it there says so.
    void twoRunsAtOnceIntoOneFolder()
    {
        if (!haveMakensis())
            QSKIP("makensis.exe is not in the Windows folder's nsis/Bin/ (scripts/windows-backends)");
        QTemporaryDir box(QDir::tempPath() + "/trelvik-pack Ünïcode-XXXXXX");
        const QByteArray dll = noise(3 * 1024 * 1024, 9);
        writeFile(box.filePath("Quake2/ctf/gamex86.dll"), dll, kOld);
        QDir().mkpath(box.filePath("out"));
        const QStringList words{"pack", "q2mods", "-o", QDir::toNativeSeparators(box.filePath("out")),
                                QDir::toNativeSeparators(box.filePath("Quake2/ctf"))};
        QProcess a, b;
        for (QProcess* p : {&a, &b}) {
            p->setProcessChannelMode(QProcess::MergedChannels);
            p->setStandardInputFile(QProcess::nullDevice());
            p->setWorkingDirectory(box.path());
            p->start(distFolder() + "/trelvik.exe", words);
        }
        QVERIFY(a.waitForFinished(240000) && b.waitForFinished(240000));
        const QByteArray said = a.readAll() + "\n----\n" + b.readAll();
        QVERIFY2((a.exitCode() == 0) != (b.exitCode() == 0), said.constData());
        QVERIFY2(said.contains("already exists and is not replaced"), said.constData());
        QCOMPARE(QDir(box.filePath("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"ctf.exe"});
        checkUnpacks(box.filePath("out/ctf.exe"), box.filePath("unpacked"),
                     {{"ctf/gamex86.dll", {dll, kOld.toSecsSinceEpoch()}}});
    }

    // An archiver that stops saying or doing anything is ended after the
    // settings file's StallSeconds, and nothing is delivered.
    void stallLimitFromTheSettings()
    {
        const QString fake = QCoreApplication::applicationDirPath() + "/trelvik_fakearchiver.exe";
        QVERIFY2(QFileInfo::exists(fake), qPrintable(fake));
        QTemporaryDir box(QDir::tempPath() + "/trelvik-pack Ünïcode-XXXXXX");
        writeFile(box.filePath("Quake2/ctf/gamex86.dll"), noise(2000, 10), kOld);
        for (const char* folder : {"app", "out"})
            QDir().mkpath(box.filePath(folder));
        // Windows archives are made by Trelvik's own archiver, beside the
        // program, whatever the search path holds: the fake stands in for it
        // there, with the settings file, which lies beside the program too.
        QVERIFY(QFile::copy(distFolder() + "/trelvik.exe", box.filePath("app/trelvik.exe")));
        for (const char* name : {"rar.exe", "winrar95.exe"})
            QVERIFY(QFile::copy(fake, box.filePath("app/") + name));
        writeFile(box.filePath("app/fake.conf"), "hang\n", kOld);
        writeFile(box.filePath("app/Omvard.ini"), "[Archive]\nStallSeconds=1\n", kOld);
        QElapsedTimer took;
        took.start();
        const Run r = run(box.filePath("app/trelvik.exe"),
                          {"pack", "q2mods", "-o", QDir::toNativeSeparators(box.filePath("out")),
                           QDir::toNativeSeparators(box.filePath("Quake2/ctf"))},
                          box.path());
        QVERIFY2(r.code == 1, r.said.constData());
        QVERIFY2(r.said.contains("for 1 seconds"), r.said.constData());
        QVERIFY2(took.elapsed() < 60000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(QDir(box.filePath("out")).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestWindowsPack)
#include "tst_windowspack.moc"
