// The check before delivery reads a Windows archive in this process on
// Windows as on Linux: there is no 7-Zip beside Trelvik there, so an archive
// the in-process reader could not read would end as not checked, never as
// sound. A byte that differs, in a source or in the archive's data, fails it.
// The archives are made by the host's makensis and by the Windows back end's
// makensis.exe; what the latter makes unpacks here as it was packed.
#include "packaging/ArchiveVerifier.h"
#include "packaging/OutcomeWords.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

void flipByte(const fs::path& file, std::streamoff fromEnd)
{
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(-fromEnd, std::ios::end);
    char c = 0;
    f.get(c);
    f.seekp(-fromEnd, std::ios::end);
    f.put(char(c ^ 0x55));
}

std::string contentOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const fs::path kFixture = fs::path(TRELVIK_NSIS_FIXTURE);

// The archive made by maker and its sources, copied into a fresh folder of
// non-ASCII letters and a space; empty when that archive was not made.
fs::path laidOut(const QTemporaryDir& box, const QString& maker)
{
    const fs::path archive = kFixture / (maker.toStdString() + ".exe");
    if (!fs::exists(archive))
        return {};
    const fs::path root = fs::path(box.path().toStdWString());
    fs::copy(kFixture / "maps", root / "maps");
    fs::copy_file(kFixture / "readme.txt", root / "readme.txt");
    fs::copy_file(archive, root / "arc.exe");
    return root;
}

} // namespace

class TestNsisArchiveCheck : public QObject {
    Q_OBJECT

private slots:
    void check_data()
    {
        QTest::addColumn<QString>("maker");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("named");
        for (const QString maker : {"host", "windows"}) {
            const QByteArray by = (maker == "host" ? " (host makensis)" : " (makensis.exe)");
            QTest::newRow("as made" + by) << maker << "" << int(CheckCode::Sound) << "";
            QTest::newRow("a byte of a source differs" + by)
                << maker << "source" << int(CheckCode::Failed) << "e1m1.bsp";
            QTest::newRow("a byte of the archive's data differs" + by)
                << maker << "archive" << int(CheckCode::Failed) << "";
        }
    }

    void check()
    {
        QFETCH(QString, maker);
        QFETCH(QString, damage);
        QFETCH(int, code);
        QFETCH(QString, named);

        QTemporaryDir box(QDir::tempPath() + "/Prüfung ünd-XXXXXX");
        QVERIFY(box.isValid());
        const fs::path root = laidOut(box, maker);
        if (root.empty())
            QSKIP("no makensis.exe: configured without TRELVIK_WINDOWS_BACKENDS");
        if (damage == "source")
            flipByte(root / "maps" / "e1m1.bsp", 5000);
        if (damage == "archive")
            flipByte(root / "arc.exe", 2000); // inside the LZMA stream, before the CRC

        const ExpectedArchive expected{(root / "arc.exe").native(),
                                       ArchiveTarget::Windows,
                                       {{L"readme.txt", (root / "readme.txt").native()},
                                        {L"maps/e1m1.bsp", (root / "maps" / "e1m1.bsp").native()}}};
        const CheckOutcome outcome = verifyArchive(expected);
        const QString why = checkReason(outcome);
        qInfo().noquote() << why;
        QCOMPARE(int(outcome.code), code);
        QVERIFY2(why.contains(named), qPrintable(why));
    }

    void unpacksAsPacked()
    {
        QTemporaryDir box(QDir::tempPath() + "/Entpäckt ünd-XXXXXX");
        QVERIFY(box.isValid());
        const fs::path root = laidOut(box, "windows");
        if (root.empty())
            QSKIP("no makensis.exe: configured without TRELVIK_WINDOWS_BACKENDS");
        const fs::path into = root / "unpacked";
        fs::create_directory(into);
        fs::copy_file(root / "arc.exe", into / "arc.exe");

        QProcess run;
        run.setWorkingDirectory(QString::fromStdWString(into.native()));
        run.start(QString::fromStdWString((into / "arc.exe").native()), {"/S"});
        QVERIFY2(run.waitForFinished(60000), qPrintable(run.errorString()));
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(contentOf(into / "readme.txt"), contentOf(root / "readme.txt"));
        QCOMPARE(contentOf(into / "maps" / "e1m1.bsp"), contentOf(root / "maps" / "e1m1.bsp"));
        QVERIFY(!contentOf(into / "maps" / "e1m1.bsp").empty());
    }
};

QTEST_GUILESS_MAIN(TestNsisArchiveCheck)
#include "tst_nsisarchivecheck.moc"
