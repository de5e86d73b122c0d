// The stand-in's path rules with either system's separators: the archive's
// folder (where its temporary folder goes), its last name (a MOD's name), and
// operands named absolutely or relative to the working folder.
#include "archiver/StandinPaths.h"

#include <QtTest>

// Each row pairs a separator with a path and the folder, last name and absoluteness that the
// helpers must report for it; '/' rows follow POSIX rules and '\\' rows follow drive-letter rules.
class TestStandInPaths : public QObject {
    Q_OBJECT
private slots:
    void paths_data()
    {
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("absolute");
        // A name with no separator has "." as its folder.
        QTest::newRow("bare name") << '/' << "q2dm1" << "." << "q2dm1" << false;
        QTest::newRow("in a folder") << '/' << "out/ctf" << "out" << "ctf" << false;
        QTest::newRow("in the root") << '/' << "/ctf" << "/" << "ctf" << true;
        // Trailing separators are skipped to find the last name, but the folder in this row keeps
        // one of them: "/games/id1//" gives folder "/games/id1/" and last name "id1".
        QTest::newRow("trailing separators") << '/' << "/games/id1//" << "/games/id1/" << "id1" << true;
        // With '/' as the separator, a backslash is an ordinary character, so "a\\b" is one name
        // in ".".
        QTest::newRow("backslash is a letter on POSIX") << '/' << "a\\b" << "." << "a\\b" << false;
        QTest::newRow("Windows: bare name") << '\\' << "Mödé" << "." << "Mödé" << false;
        QTest::newRow("Windows: drive root") << '\\' << "C:\\ctf" << "C:\\" << "ctf" << true;
        // With '\\' as the separator, a forward slash also splits names, as the mixed-separator
        // row below shows too.
        QTest::newRow("Windows: drive root, slash") << '\\' << "C:/ctf" << "C:/" << "ctf" << true;
        QTest::newRow("Windows: folder") << '\\' << "D:\\out\\my map" << "D:\\out" << "my map" << true;
        QTest::newRow("Windows: mixed separators") << '\\' << "D:\\out/sub\\ctf" << "D:\\out/sub" << "ctf" << true;
        // "C:ctf" names a drive but no root, so it is not absolute and its folder is the bare
        // "C:".
        QTest::newRow("Windows: drive-relative") << '\\' << "C:ctf" << "C:" << "ctf" << false;
        // A share path counts as absolute, and its folder keeps the leading double backslash.
        QTest::newRow("Windows: share") << '\\' << "\\\\server\\share\\ctf" << "\\\\server\\share" << "ctf"
                                        << true;
        QTest::newRow("Windows: trailing separator") << '\\' << "C:\\Quake\\ctf\\" << "C:\\Quake\\ctf" << "ctf"
                                                     << true;
    }

    void paths()
    {
        QFETCH(char, separator);
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, last);
        QFETCH(bool, absolute);
        // toStdString yields UTF-8, so the helpers receive multi-byte names such as the one in the
        // "Windows: bare name" row as UTF-8 bytes.
        const std::string p = path.toStdString();
        QCOMPARE(QString::fromStdString(standin::folderOf(p, separator)), folder);
        QCOMPARE(QString::fromStdString(standin::lastName(p, separator)), last);
        QCOMPARE(standin::isAbsolutePath(p, separator), absolute);
    }

    void inFolder_data()
    {
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("joined");
        // inFolder adds a separator only when the folder does not already end in one: "/" plus
        // ".standin-" gives "/.standin-", not "//.standin-".
        QTest::newRow("POSIX") << '/' << "/out" << "/out/.standin-";
        QTest::newRow("POSIX root") << '/' << "/" << "/.standin-";
        QTest::newRow("Windows") << '\\' << "D:\\out" << "D:\\out\\.standin-";
        QTest::newRow("Windows root") << '\\' << "C:\\" << "C:\\.standin-";
        // A folder that already ends in '/' keeps that slash even under '\\' rules, and no
        // backslash is added.
        QTest::newRow("Windows, slash at the end") << '\\' << "C:/out/" << "C:/out/.standin-";
    }

    void inFolder()
    {
        QFETCH(char, separator);
        QFETCH(QString, folder);
        QFETCH(QString, joined);
        QCOMPARE(QString::fromStdString(standin::inFolder(folder.toStdString(), ".standin-", separator)), joined);
    }
};

QTEST_GUILESS_MAIN(TestStandInPaths)
#include "tst_standinpaths.moc"
