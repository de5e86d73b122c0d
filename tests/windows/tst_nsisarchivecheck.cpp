// The check before delivery reads a Windows archive in this process on
// Windows as on Linux: there is no 7-Zip beside Trelvik there, so an archive
// the in-process reader could not read would end as not checked, never as
// sound. A byte that differs, in a source or in the archive's data, fails it.
#include "packaging/ArchiveVerifier.h"

#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>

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

} // namespace

class TestNsisArchiveCheck : public QObject {
    Q_OBJECT

private slots:
    void check_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("named");
        QTest::newRow("as made") << "" << int(CheckCode::Sound) << "";
        QTest::newRow("a byte of a source differs") << "source" << int(CheckCode::Failed) << "e1m1.bsp";
        QTest::newRow("a byte of the archive's data differs") << "archive" << int(CheckCode::Failed) << "";
    }

    void check()
    {
        QFETCH(QString, damage);
        QFETCH(int, code);
        QFETCH(QString, named);

        // The archive and its sources in a folder of non-ASCII letters and a space.
        QTemporaryDir box(QDir::tempPath() + "/Prüfung ünd-XXXXXX");
        QVERIFY(box.isValid());
        const fs::path root = fs::path(box.path().toStdWString());
        const fs::path fixture = fs::path(TRELVIK_NSIS_FIXTURE);
        std::error_code ec;
        fs::copy(fixture / "maps", root / "maps", ec);
        QVERIFY2(!ec, ec.message().c_str());
        fs::copy_file(fixture / "readme.txt", root / "readme.txt", ec);
        QVERIFY2(!ec, ec.message().c_str());
        fs::copy_file(fixture / "fixture.exe", root / "arc.exe", ec);
        QVERIFY2(!ec, ec.message().c_str());
        if (damage == "source")
            flipByte(root / "maps" / "e1m1.bsp", 5000);
        if (damage == "archive")
            flipByte(root / "arc.exe", 2000); // inside the LZMA stream, before the CRC

        const ExpectedArchive expected{(root / "arc.exe").native(),
                                       ArchiveTarget::Windows,
                                       {{L"readme.txt", (root / "readme.txt").native()},
                                        {L"maps/e1m1.bsp", (root / "maps" / "e1m1.bsp").native()}}};
        const CheckOutcome outcome = verifyArchive(expected);
        qInfo().noquote() << outcome.why;
        QCOMPARE(int(outcome.code), code);
        QVERIFY2(outcome.why.contains(named), qPrintable(outcome.why));
    }
};

QTEST_GUILESS_MAIN(TestNsisArchiveCheck)
#include "tst_nsisarchivecheck.moc"
