// The scanner's mask handling without any folder tree: comma text in both
// directions, the sorted mask list with case-insensitive duplicates, and
// wildcard matching of names.
#include "scanner/CommaText.h"
#include "scanner/TreeScan.h"
#include "scanner/WildcardMatch.h"
#include "platform/NativeBytes.h"

#include <QtTest>

// Qt Test runs each slot once per row added by the slot of the same name with "_data" appended,
// and QFETCH reads that row's columns by name; the slots cover commaText join and split,
// TTreeScanner's two mask properties, and WildcardMatch on raw name bytes.
class TestScanMasks : public QObject {
    Q_OBJECT
private slots:
    void join_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("text");
        // An empty list joins to nothing, while a list holding one empty entry writes a pair of
        // quotes, so split can tell the two apart (split_data's "pair of quotes" row).
        QTest::newRow("empty list") << QStringList{} << "";
        QTest::newRow("one empty entry") << QStringList{""} << "\"\"";
        QTest::newRow("plain entries") << QStringList{"*.bsp", "progs.dat"} << "*.bsp,progs.dat";
        QTest::newRow("space") << QStringList{"my maps", "x"} << "\"my maps\",x";
        QTest::newRow("comma") << QStringList{"a,b"} << "\"a,b\"";
        // An entry holding a space, comma, tab or double quote is written in quotes, and each
        // double quote inside is doubled: say "hi" becomes "say ""hi""".
        QTest::newRow("double quote doubled") << QStringList{"say \"hi\""} << "\"say \"\"hi\"\"\"";
        QTest::newRow("quote without space") << QStringList{"a\"b"} << "\"a\"\"b\"";
        QTest::newRow("tab") << QStringList{"a\tb"} << "\"a\tb\"";
        // An empty entry followed by others is left bare, because the comma alone marks it: {"",
        // "a"} joins to ",a".
        QTest::newRow("empty entry among others") << QStringList{"", "a"} << ",a";
        // Letters outside ASCII alone do not make an entry quoted.
        QTest::newRow("non-ASCII left bare")
            << QStringList{QString::fromUtf8("\xC3\xA9t\xC3\xA9")} << QString::fromUtf8("\xC3\xA9t\xC3\xA9");
    }
    void join()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, text);
        QCOMPARE(commaText::join(entries), text);
    }

    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("empty text") << "" << QStringList{};
        // Text of blanks only splits to no entries, as empty text does, matching join's empty
        // list.
        QTest::newRow("only blanks") << "  \t\n " << QStringList{};
        QTest::newRow("pair of quotes") << "\"\"" << QStringList{""};
        QTest::newRow("comma") << "a,b" << QStringList{"a", "b"};
        // A bare space separates entries just as a comma does, which is why join quotes entries
        // that hold one.
        QTest::newRow("space") << "a b" << QStringList{"a", "b"};
        QTest::newRow("comma with spaces") << "  a  ,  b  " << QStringList{"a", "b"};
        QTest::newRow("control characters") << "\ta\r\n,\x01"
                                               "b"
                                            << QStringList{"a", "b"};
        // Two commas in a row hold an empty entry and a leading comma gives one, but a trailing
        // comma adds none.
        QTest::newRow("two commas hold an empty entry") << "a,,b" << QStringList{"a", "", "b"};
        QTest::newRow("leading comma") << ",a" << QStringList{"", "a"};
        QTest::newRow("trailing comma adds nothing") << "a," << QStringList{"a"};
        QTest::newRow("quoted with space and comma") << "\"my maps, all\",x" << QStringList{"my maps, all", "x"};
        QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\"" << QStringList{"say \"hi\""};
        QTest::newRow("quote inside bare entry") << "a\"b" << QStringList{"a\"b"};
        // A closing quote ends the entry even without a comma after it, so "a"b,c gives three
        // entries.
        QTest::newRow("text right after closing quote") << "\"a\"b,c" << QStringList{"a", "b", "c"};
        // A quote never closed takes the rest of the text, commas and spaces included.
        QTest::newRow("unclosed quote runs to the end") << "x,\"ab, c" << QStringList{"x", "ab, c"};
        QTest::newRow("non-ASCII") << QString::fromUtf8("\xC3\xA9t\xC3\xA9,b")
                                   << QStringList{QString::fromUtf8("\xC3\xA9t\xC3\xA9"), "b"};
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, entries);
        QCOMPARE(commaText::split(text), entries);
    }

    // Everything join writes, split reads back.
    void joinThenSplit_data() { join_data(); }
    void joinThenSplit()
    {
        QFETCH(QStringList, entries);
        QCOMPARE(commaText::split(commaText::join(entries)), entries);
    }

    void scannerMaskList_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("first");
        QTest::newRow("sorted") << "progs.dat,*.bsp"
                                << "*.bsp,progs.dat"
                                << "*.bsp";
        QTest::newRow("sorted without regard to case") << "b,A,c"
                                                       << "A,b,c"
                                                       << "A";
        QTest::newRow("case duplicates dropped") << "*.bsp,*.BSP,*.Bsp"
                                                 << "*.bsp"
                                                 << "*.bsp";
        QTest::newRow("exact duplicates dropped") << "a,a"
                                                  << "a"
                                                  << "a";
        // The space outside the quotes splits "x" off as a second mask, and the entry holding a
        // space is quoted again when read back.
        QTest::newRow("quoted entry kept whole") << "\"my maps.bsp\" x"
                                                 << "\"my maps.bsp\",x"
                                                 << "my maps.bsp";
        QTest::newRow("one empty entry") << "\"\""
                                         << "\"\""
                                         << "";
        // The empty entry sorts before every other, so FileMask then reads as empty.
        QTest::newRow("empty entry sorts first") << "b,,a"
                                                 << ",a,b"
                                                 << "";
        QTest::newRow("empty text") << ""
                                    << ""
                                    << "";
    }
    void scannerMaskList()
    {
        QFETCH(QString, written);
        QFETCH(QString, read);
        QFETCH(QString, first);
        TTreeScanner s;
        // Writing "old" first shows that the next write replaces the list rather than adding to
        // it; the "empty text" row then checks that "" clears it.
        s.setFileMaskCommaText(QStringLiteral("old"));
        s.setFileMaskCommaText(written);
        QCOMPARE(s.FileMaskCommaText(), read);
        // FileMask reads the first entry of the sorted list: "b,A,c" sorts to A,b,c and gives "A".
        QCOMPARE(s.FileMask(), first);
    }

    void scannerFileMask_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("commaText");
        QTest::newRow("plain") << "*.bsp"
                               << "*.bsp";
        QTest::newRow("with space") << "my map.bsp"
                                    << "\"my map.bsp\"";
        // A mask set through setFileMask is never split, so a comma stays inside one mask and
        // FileMaskCommaText quotes it.
        QTest::newRow("with comma, stays one mask") << "a,b"
                                                    << "\"a,b\"";
        QTest::newRow("empty") << ""
                               << "\"\"";
    }
    // Writing FileMask replaces the whole list with one entry.
    void scannerFileMask()
    {
        QFETCH(QString, mask);
        QFETCH(QString, commaText);
        TTreeScanner s;
        // Starting from three masks shows that setFileMask leaves only one entry, not a changed
        // first entry.
        s.setFileMaskCommaText(QStringLiteral("x,y,z"));
        s.setFileMask(mask);
        QCOMPARE(s.FileMask(), mask);
        QCOMPARE(s.FileMaskCommaText(), commaText);
    }

    void wildcard_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("matches");
        // Case is ignored on both sides, whichever of mask or name holds the capitals.
        QTest::newRow("extension, capitals") << "*.bsp" << QByteArray("DM1.BSP") << true;
        QTest::newRow("exact name, capitals") << "progs.dat" << QByteArray("PROGS.DAT") << true;
        QTest::newRow("mask in capitals") << "GAMEX86.DLL" << QByteArray("gamex86.dll") << true;
        QTest::newRow("longer extension") << "*.bsp" << QByteArray("x.bspx") << false;
        // A star may match no characters, so ".bsp" matches "*.bsp".
        QTest::newRow("extension only") << "*.bsp" << QByteArray(".bsp") << true;
        QTest::newRow("question mark is one character") << "?.bsp" << QByteArray("ab.bsp") << false;
        QTest::newRow("question marks") << "e?m?.bsp" << QByteArray("E1M8.bsp") << true;
        QTest::newRow("question mark needs a character") << "dm?" << QByteArray("dm") << false;
        QTest::newRow("stars around") << "*dm*" << QByteArray("q2dm8.bsp") << true;
        // Twenty letters "a" with no "b" must fail after the stars are tried at every split; the
        // next row, ending in "b", must succeed.
        QTest::newRow("back-tracking fails") << "*a*a*a*b" << QByteArray("aaaaaaaaaaaaaaaaaaaa") << false;
        QTest::newRow("back-tracking succeeds") << "*a*a*a*b" << QByteArray("aaaaaaaaaaaaaaaaaaab") << true;
        // Brackets are not a character class: "[a].bsp" matches only a name holding the brackets
        // themselves, case still ignored.
        QTest::newRow("brackets are plain") << "[a].bsp" << QByteArray("a.bsp") << false;
        QTest::newRow("brackets match themselves") << "[a].bsp" << QByteArray("[A].bsp") << true;
        // A mask ending in ".*" also matches a name with no dot, yet "readme.*" still needs the
        // part before the dot to match whole, so "readme2" fails.
        QTest::newRow("star dot star, no dot") << "*.*" << QByteArray("README") << true;
        QTest::newRow("name dot star, no dot") << "readme.*" << QByteArray("README") << true;
        QTest::newRow("name dot star, other name") << "readme.*" << QByteArray("readme2") << false;
        QTest::newRow("empty mask") << "" << QByteArray("a") << false;
        QTest::newRow("non-ASCII name, ASCII mask") << "*.bsp" << QByteArray("\xC3\x86R\xC3\x98.BSP") << true;
        // Case folding covers letters outside ASCII too: "é*" matches "ÉTÉ".
        QTest::newRow("non-ASCII letters in other case")
            << QString::fromUtf8("\xC3\xA9*") << QByteArray("\xC3\x89T\xC3\x89") << true;
        // "?" stands for one decoded character, not one byte, so the two-byte "ø" matches it.
        QTest::newRow("two-byte letter is one character") << "?" << QByteArray("\xC3\xB8") << true;
        // Bytes that are not valid UTF-8 are still matched, here by the star.
        QTest::newRow("invalid UTF-8 still matches star") << "*.bsp" << QByteArray("\xFF\xFE.bsp") << true;
        QTest::newRow("non-ASCII mask, ASCII name")
            << QString::fromUtf8("\xC3\xA9.bsp") << QByteArray("e.bsp") << false;
    }
    void wildcard()
    {
        QFETCH(QString, mask);
        QFETCH(QByteArray, name);
        QFETCH(bool, matches);
        // The name is kept as raw bytes in the table and turned into the platform path string by
        // fromNativeBytes, the type matches takes.
        const PathString native = fromNativeBytes(name.toStdString());
        QCOMPARE(WildcardMatch(mask).matches(native), matches);
    }
};

QTEST_GUILESS_MAIN(TestScanMasks)
#include "tst_scanmasks.moc"
